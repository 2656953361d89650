#ifndef KELVO_CP437_H
#define KELVO_CP437_H

#include <stdint.h>

// The Unicode character a byte of code page 437 stands for.
uint16_t Unicode_aus_cp437(unsigned char zeichen);

#endif
