// The sample loops of the DOS build, in place in the file buffer.
#include "kelvo.h"

void Drehen16(T_byte *p, T_laenge n)
{
    for (; n != 0; --n, p += 2) {
        uint16_t w;
        __builtin_memcpy(&w, p, 2);
        w = (uint16_t)((w << 8) | (w >> 8));
        __builtin_memcpy(p, &w, 2);
    }
}

void Drehen24(T_byte *p, T_laenge n)
{
    for (; n != 0; --n, p += 3) {
        T_byte t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}
