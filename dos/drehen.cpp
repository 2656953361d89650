// The sample loops of the DOS build, in place in the file buffer. In an
// emulator every instruction costs alike, so the loops are the fewest
// instructions that turn the samples: one rotate per 16-bit sample, three
// per pair of 24-bit samples, in unrolled rounds of 256 rotates (16 bits) and
// 384 rotates (24 bits), whose upkeep of three instructions is then next to
// nothing; a checkpoint's 2048 samples or pairs are whole rounds.
#include "plattform.h"

// A round: 256 samples of 2 bytes (512 bytes), or 128 pairs of samples of 3
// bytes (768 bytes). The unrolled rounds and the pointer's step are made from these.
static const T_laenge Runde16 = 256;
static const T_laenge Runde24 = 128;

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
        ".set .Ldrehen_o, 0\n\t"
        ".rept %c2\n\t"
        "rolw $8, .Ldrehen_o(%0)\n\t"
        ".set .Ldrehen_o, .Ldrehen_o + 2\n\t"
        ".endr\n\t"
        "addw %3, %0\n\t"
        "decw %1\n\t"
        "jnz 1b"
        : "+b"(z), "+c"(runden) : "i"(Runde16), "i"(2 * Runde16) : "memory", "cc");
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
            ".set .Ldrehen_o, 0\n\t"
            ".rept %c2\n\t"
            "roll $16, .Ldrehen_o(%0)\n\t"
            "roll $16, .Ldrehen_o+1(%0)\n\t"
            "roll $16, .Ldrehen_o+2(%0)\n\t"
            ".set .Ldrehen_o, .Ldrehen_o + 6\n\t"
            ".endr\n\t"
            "addw %3, %0\n\t"
            "decw %1\n\t"
            "jnz 1b"
            : "+b"(z), "+c"(runden) : "i"(Runde24), "i"(6 * Runde24) : "memory", "cc");
    // An odd last sample alone: a rotate would reach into the next one.
    if (n % 2 != 0) {
        p += 3 * (n - 1);
        T_byte t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

// a0 a1 a2 a3: the low word's bytes, then the words, then the low word's
// bytes again give a3 a2 a1 a0. Rare enough for one sample a turn.
void Drehen32(T_byte *p, T_laenge n)
{
    uint16_t z = (uint16_t)(uintptr_t)p;
    for (; n != 0; --n, z += 4)
        asm volatile("rolw $8, (%0)\n\troll $16, (%0)\n\trolw $8, (%0)" : : "b"(z) : "memory");
}
