#ifndef KELVO_ZEICHENSATZ_H
#define KELVO_ZEICHENSATZ_H

// The letter a terminal without code page 437 shows for a byte of it.
char Grundbuchstabe(unsigned char zeichen);
// The same byte in UTF-8, or its base letter where Unicode has no counterpart
// in ISO 8859-1; returns the length, 1 or 2.
int Utf8_zeichen(unsigned char zeichen, char *ziel);

// The locale's name says UTF-8.
bool Utf8_umgebung();

#endif
