#include "kelvo.h"

// I reaches a multiple of 4096 every 2048 samples of 2 bytes, every 4096 of 3.
static const T_bytes Abstand16 = 4096;
static const T_bytes Abstand24 = 3 * 4096;

static T_laenge Min(T_laenge a, T_laenge b)
{
    return a < b ? a : b;
}

// One sample as a word with its bytes exchanged: a single rotation on a 386.
__attribute__((always_inline)) static inline void Wort(const T_byte *q, T_byte *z)
{
    uint16_t w;
    __builtin_memcpy(&w, q, 2);
    w = (uint16_t)((w << 8) | (w >> 8));
    __builtin_memcpy(z, &w, 2);
}

// Eight samples a round: an emulated 386 pays per instruction, and the
// round's bookkeeping is then shared by eight of them.
KELVO_SCHNELL static void Drehen16(const T_byte *q, T_byte *z, T_laenge muster)
{
    for (; muster >= 8; muster -= 8, q += 16, z += 16)
#pragma GCC unroll 8
        for (int k = 0; k < 16; k += 2)
            Wort(q + k, z + k);
    for (; muster != 0; --muster, q += 2, z += 2)
        Wort(q, z);
}

typedef T_byte Block16 __attribute__((vector_size(16)));

// Five samples at a time through one 16-byte shuffle (a single instruction
// where the processor has one); the 16th byte written is rewritten by the
// next round, so a round needs a sixth sample's room behind it.
KELVO_SCHNELL static void Drehen24(const T_byte *q, T_byte *z, T_laenge muster)
{
    const Block16 folge = {2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15};
    for (; muster >= 6; muster -= 5, q += 15, z += 15) {
        Block16 b;
        __builtin_memcpy(&b, q, 16);
        b = __builtin_shuffle(b, folge);
        __builtin_memcpy(z, &b, 16);
    }
    for (; muster != 0; --muster, q += 3, z += 3) {
        z[0] = q[2];
        z[1] = q[1];
        z[2] = q[0];
    }
}

// One sample the slow way, a request per byte: used where the buffers hold
// less than a sample, and so the place where a missing byte is found.
static void Einzeln16()
{
    A = Dat_lies(F_in);
    Pruefen();
    B = Dat_lies(F_in);
    Pruefen();
    T_byte muster[2] = {B, A};
    Bytes_schreiben(F_out, muster, 2);
    Pruefen();
}

static void Einzeln24()
{
    A = Dat_lies(F_in);
    Pruefen();
    B = Dat_lies(F_in);
    Pruefen();
    C = Dat_lies(F_in);
    Pruefen();
    T_byte muster[3] = {C, B, A};
    Bytes_schreiben(F_out, muster, 3);
    Pruefen();
}

// Whole samples that both buffers hold, stopping at the next checkpoint.
static T_laenge Fenster(T_laenge breite, T_bytes abstand, const T_byte *&q, T_byte *&z)
{
    T_laenge vorrat;
    q = Dat_lesefenster(F_in, vorrat);
    Pruefen();
    if (vorrat < breite)
        return 0;
    T_laenge platz;
    z = Dat_schreibfenster(F_out, platz);
    Pruefen();
    T_laenge bis_stand = (T_laenge)((abstand - I % abstand) / (T_bytes)breite);
    return Min(Min(vorrat, platz) / breite, bis_stand);
}

static bool Weiter()
{
    if (I % 4096 == 0)
        Fortschritt();
    bool ende = Dat_ende(F_in);
    Pruefen();
    return !ende;
}

// The loop of both widths: whole samples in bulk while the buffers hold them,
// one at a time by byte requests where they do not, a checkpoint wherever I
// reaches a multiple of 4096, and the end test after every step.
static void Tauschen(T_laenge breite, T_bytes abstand, void (*drehen)(const T_byte *, T_byte *, T_laenge),
                     void (*einzeln)())
{
    I = 0;
    do {
        const T_byte *q;
        T_byte *z;
        T_laenge muster = Fenster(breite, abstand, q, z);
        if (muster == 0) {
            einzeln();
            muster = 1;
        } else {
            drehen(q, z, muster);
            Dat_gelesen(F_in, breite * muster);
            Dat_geschrieben(F_out, breite * muster);
        }
        I += (T_bytes)(breite * muster);
    } while (Weiter());
    Endzahl();
}

void Tausch16()
{
    Tauschen(2, Abstand16, Drehen16, Einzeln16);
}

void Tausch24()
{
    Tauschen(3, Abstand24, Drehen24, Einzeln24);
}
