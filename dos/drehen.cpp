// The sample loops of the DOS build, in place in the file buffer. In an
// emulator every instruction costs alike, so the loops are the fewest
// instructions that turn the samples: one rotate per 16-bit sample, three
// per pair of 24-bit samples, 32 rotates a round.
#include "kelvo.h"

// 32 samples of 2 bytes, or 32 pairs' rotates of 3 bytes, a round.
static const T_laenge Runde16 = 32;
static const T_laenge Runde24 = 16;

void Drehen16(T_byte *p, T_laenge n)
{
    uint16_t z = (uint16_t)(uintptr_t)p;
    // The samples that do not fill a round go one by one first.
    for (T_laenge k = n % Runde16; k != 0; --k, z += 2)
        asm volatile("rolw $8, (%0)" : : "b"(z) : "memory");
    uint16_t runden = n / Runde16;
    if (runden == 0)
        return;
    asm volatile(
        "1:\n\t"
        ".irp o, 0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38,40,42,44,46,48,50,52,54,56,58,60,62\n\t"
        "rolw $8, \\o(%0)\n\t"
        ".endr\n\t"
        "addw $64, %0\n\t"
        "decw %1\n\t"
        "jnz 1b"
        : "+b"(z), "+c"(runden) : : "memory", "cc");
}

// a0 a1 a2 b0 b1 b2: rotating the 32 bits at offsets 0, 1 and 2 by 16 gives
// a2 b0 a0 a1 b1 b2, a2 a1 b1 b0 a0 b2, and a2 a1 a0 b2 b1 b0.
void Drehen24(T_byte *p, T_laenge n)
{
    uint16_t z = (uint16_t)(uintptr_t)p;
    T_laenge paare = n / 2;
    for (T_laenge k = paare % Runde24; k != 0; --k, z += 6)
        asm volatile("roll $16, (%0)\n\troll $16, 1(%0)\n\troll $16, 2(%0)"
                     : : "b"(z) : "memory");
    uint16_t runden = paare / Runde24;
    if (runden != 0)
        asm volatile(
            "1:\n\t"
            ".irp o, 0,6,12,18,24,30,36,42,48,54,60,66,72,78,84,90\n\t"
            "roll $16, \\o(%0)\n\t"
            "roll $16, \\o+1(%0)\n\t"
            "roll $16, \\o+2(%0)\n\t"
            ".endr\n\t"
            "addw $96, %0\n\t"
            "decw %1\n\t"
            "jnz 1b"
            : "+b"(z), "+c"(runden) : : "memory", "cc");
    // An odd last sample alone: a rotate would reach into the next one.
    if (n % 2 != 0) {
        p += 3 * (n - 1);
        T_byte t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}
