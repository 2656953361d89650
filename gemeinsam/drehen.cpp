// The sample loops of the Linux and Windows builds, in place in the target's
// buffer. Every round loads all its bytes before it stores any, so the stores
// never wait on loads of the same memory. GCC's and clang's generic vectors
// become SSSE3 or AVX2 on x86 (a copy per instruction set, picked at the first
// call), NEON on arm64, and whatever the processor offers elsewhere, down to
// plain loops.
#include "plattform.h"
#include "gemeinsam.h"

#define IMMER_EINGEBAUT static inline __attribute__((always_inline))

typedef T_byte Block16 __attribute__((vector_size(16)));
typedef T_byte Block32 __attribute__((vector_size(32)));

// Through references: a vector passed by value would change the calling
// convention between the copies.
template <typename T>
IMMER_EINGEBAUT void Laden(T &b, const T_byte *p)
{
    __builtin_memcpy(&b, p, sizeof b);
}

template <typename T>
IMMER_EINGEBAUT void Ablegen(T_byte *p, const T &b)
{
    __builtin_memcpy(p, &b, sizeof b);
}

// Sixteen samples a round.
IMMER_EINGEBAUT void Runden16(T_byte *p, T_laenge n)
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

// Five samples per 16-byte block, one shuffle each; the block's 16th byte is
// put back as it was and rewritten by the next block. Four blocks a round, and
// the next round's first block is loaded before this round's last is stored,
// so no load waits on a store it overlaps.
IMMER_EINGEBAUT Block16 Fuenf(Block16 b)
{
    return __builtin_shufflevector(b, b, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
}

IMMER_EINGEBAUT void Runden24(T_byte *p, T_laenge n)
{
    // A round reads 16 bytes past its 20 samples.
    if (n >= 26) {
        Block16 a;
        Laden(a, p);
        for (; n >= 26; n -= 20, p += 60) {
            Block16 b, c, d, e;
            Laden(b, p + 15);
            Laden(c, p + 30);
            Laden(d, p + 45);
            Laden(e, p + 60);
            Ablegen(p, Fuenf(a));
            Ablegen(p + 15, Fuenf(b));
            Ablegen(p + 30, Fuenf(c));
            Ablegen(p + 45, Fuenf(d));
            a = e;
        }
    }
    for (; n != 0; --n, p += 3) {
        T_byte t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

static bool Immer()
{
    return true;
}

#if defined(__x86_64__) || defined(__i386__)

// One copy of both loops per instruction set. GCC's target_clones would need
// the loader's ifunc, which Windows has not, so a pointer picks the copy.
#define FASSUNG(NAME, ZIEL)                                                        \
    __attribute__((target(ZIEL))) static void NAME##16(T_byte *p, T_laenge n)     \
    {                                                                              \
        Runden16(p, n);                                                            \
    }                                                                              \
    __attribute__((target(ZIEL))) static void NAME##24(T_byte *p, T_laenge n)     \
    {                                                                              \
        Runden24(p, n);                                                            \
    }

FASSUNG(Avx2_, "avx2")
FASSUNG(Ssse3_, "ssse3")
FASSUNG(Grund_, "default")

// A call before the constructors have run needs the features read first.
static bool Hat_avx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

static bool Hat_ssse3()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

// Best first.
const Fassung Fassungen[] = {
    {"avx2", Avx2_16, Avx2_24, Hat_avx2},
    {"ssse3", Ssse3_16, Ssse3_24, Hat_ssse3},
    {"default", Grund_16, Grund_24, Immer},
};
const int Fassungen_zahl = sizeof Fassungen / sizeof Fassungen[0];

typedef void Schleife(T_byte *, T_laenge);
static Schleife Waehlen16, Waehlen24;
static Schleife *Schleife16 = Waehlen16;
static Schleife *Schleife24 = Waehlen24;

// The first call of either width settles both pointers. The last row runs
// everywhere.
static void Waehlen()
{
    const Fassung *f = Fassungen;
    while (!f->laeuft())
        ++f;
    Schleife16 = f->drehen16;
    Schleife24 = f->drehen24;
}

static void Waehlen16(T_byte *p, T_laenge n)
{
    Waehlen();
    Schleife16(p, n);
}

static void Waehlen24(T_byte *p, T_laenge n)
{
    Waehlen();
    Schleife24(p, n);
}

void Drehen16(T_byte *p, T_laenge n)
{
    Schleife16(p, n);
}

void Drehen24(T_byte *p, T_laenge n)
{
    Schleife24(p, n);
}

#else

// One copy, called straight: no choice to make.
void Drehen16(T_byte *p, T_laenge n)
{
    Runden16(p, n);
}

void Drehen24(T_byte *p, T_laenge n)
{
    Runden24(p, n);
}

const Fassung Fassungen[] = {
    {"portable", Drehen16, Drehen24, Immer},
};
const int Fassungen_zahl = sizeof Fassungen / sizeof Fassungen[0];

#endif

// 32-bit samples are rare: one plain loop, which the compiler widens where it can.
void Drehen32(T_byte *p, T_laenge n)
{
    for (; n != 0; --n, p += 4) {
        uint32_t w;
        __builtin_memcpy(&w, p, 4);
        w = __builtin_bswap32(w);
        __builtin_memcpy(p, &w, 4);
    }
}
