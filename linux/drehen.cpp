// The sample loops of the Linux build, in place in the target's buffer. Every
// round loads all its bytes before it stores any, so the stores never wait on
// loads of the same memory. GCC's and clang's generic vectors become SSSE3 or
// AVX2 on x86 (a clone per instruction set, picked at start-up), NEON on
// arm64, and whatever the processor offers elsewhere, down to plain loops.
#include "kelvo.h"

#if defined(__x86_64__) || defined(__i386__)
#define SCHNELL __attribute__((target_clones("avx2", "ssse3", "default")))
#else
#define SCHNELL
#endif

typedef T_byte Block16 __attribute__((vector_size(16)));
typedef T_byte Block32 __attribute__((vector_size(32)));

// Through references: a vector passed by value would change the calling
// convention between the clones.
template <typename T>
static inline void Laden(T &b, const T_byte *p)
{
    __builtin_memcpy(&b, p, sizeof b);
}

template <typename T>
static inline void Ablegen(T_byte *p, const T &b)
{
    __builtin_memcpy(p, &b, sizeof b);
}

// Sixteen samples a round.
SCHNELL static void Runden16(T_byte *p, T_laenge n)
{
    for (; n >= 16; n -= 16, p += 32) {
        Block32 b;
        Laden(b, p);
        b = __builtin_shufflevector(b, b, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 17, 16,
                                    19, 18, 21, 20, 23, 22, 25, 24, 27, 26, 29, 28, 31, 30);
        Ablegen(p, b);
    }
    for (; n != 0; --n, p += 2) {
        T_byte t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
}

// Sixteen samples, 48 bytes, a round: output byte i comes from byte
// 3 * (i / 3) + 2 - i % 3, and the middle block draws on all three.
SCHNELL static void Runden24(T_byte *p, T_laenge n)
{
    for (; n >= 16; n -= 16, p += 48) {
        Block16 a, b, c;
        Laden(a, p);
        Laden(b, p + 16);
        Laden(c, p + 32);
        Block16 x = __builtin_shufflevector(a, b, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 17);
        Block16 m = __builtin_shufflevector(a, b, 16, 15, 20, 19, 18, 23, 22, 21, 26, 25, 24, 29, 28, 27, 0, 31);
        Block16 y = __builtin_shufflevector(m, c, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 15);
        Block16 z = __builtin_shufflevector(b, c, 14, 19, 18, 17, 22, 21, 20, 25, 24, 23, 28, 27, 26, 31, 30, 29);
        Ablegen(p, x);
        Ablegen(p + 16, y);
        Ablegen(p + 32, z);
    }
    for (; n != 0; --n, p += 3) {
        T_byte t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

// The clones stay inside this file: clang before version 16 names their
// dispatcher NAME.ifunc, which callers in other files would not find.
void Drehen16(T_byte *p, T_laenge n)
{
    Runden16(p, n);
}

void Drehen24(T_byte *p, T_laenge n)
{
    Runden24(p, n);
}
