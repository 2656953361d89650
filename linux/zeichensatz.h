#ifndef KELVO_ZEICHENSATZ_H
#define KELVO_ZEICHENSATZ_H

// The letter a terminal without code page 437 shows for a byte of it.
char Grundbuchstabe(unsigned char zeichen);

#endif
