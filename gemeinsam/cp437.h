// Code page 437, the character set of the program's texts, as Unicode.
#ifndef KELVO_CP437_H
#define KELVO_CP437_H

#include <stdint.h>

// The Unicode character a byte of code page 437 stands for.
uint16_t Unicode_aus_cp437(unsigned char zeichen);
// The same character in UTF-8, one to three bytes into ziel; returns the count.
int Utf8_aus_cp437(unsigned char zeichen, char *ziel);

#endif
