// The judge's sums over a block's pairs of samples, in plain C++: the
// compilers of Linux and Windows keep the loop's values in registers.
#include "plattform.h"

template <int Breite, int Hoch, int Tief>
static void Summen(const T_byte *b, T_laenge paare, T_byte schieben, Paarsummen &summen)
{
    // In a local: the bytes read may alias the sums, which would then be
    // stored and loaded again at every pair.
    Paarsummen s = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t g1 = 0, g2 = 0, u1 = 0, u2 = 0;
    for (const T_byte *p = b, *ende = b + 2 * Breite * paare; p != ende; p += 2 * Breite) {
        int32_t g = (int16_t)(uint16_t)(p[Hoch] << 8 | p[Tief]) >> schieben;
        int32_t u = (int16_t)(uint16_t)(p[Breite + Hoch] << 8 | p[Breite + Tief]) >> schieben;
        s.s_g += g;
        s.s_u += u;
        s.q_g += g * g;
        s.q_u += u * u;
        s.innen += u * g;
        s.aussen += g * u1;
        s.zwei_g += g * g1;
        s.zwei_u += u * u1;
        s.vier_g += g * g2;
        s.vier_u += u * u2;
        g2 = g1;
        g1 = g;
        u2 = u1;
        u1 = u;
    }
    summen = s;
}

void Paare_summen(const T_byte *b, T_laenge paare, T_byte lesart, T_byte schieben, Paarsummen &s)
{
    static void (*const lesarten[])(const T_byte *, T_laenge, T_byte, Paarsummen &) = {
        Summen<2, 0, 1>, Summen<2, 1, 0>, Summen<3, 0, 1>, Summen<3, 2, 1>};
    lesarten[lesart](b, paare, schieben, s);
}
