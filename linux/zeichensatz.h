// Code page 437 on a terminal without it, and whether the locale is UTF-8.
#ifndef KELVO_ZEICHENSATZ_H
#define KELVO_ZEICHENSATZ_H

// The letter a terminal without code page 437 shows for a byte of it.
char Grundbuchstabe(unsigned char zeichen);

// The locale's name says UTF-8.
bool Utf8_umgebung();

#endif
