// Sound is predictable: read under the right width and byte order, each
// sample follows from the two before it (a tone at any pitch, an alarm, a
// sweep, speech) far better than from nothing, while under a wrong one the
// low bytes land in the high places and nothing predicts them. Interleaved
// channels are predicted from their own samples, two and four places back.
// A byte that is zero in every sample is the low byte of coarse samples (8
// bits in 16, 16 in 24), which names width and order at once. All of it is
// integer arithmetic, so that every processor comes to the same verdict.
#include "befund.h"

T_byte Pegel[Lesarten][Bloecke];
T_laenge Pegelbloecke;

// A reading's sums over the blocks, each block's in 16-bit steps squared:
// the block's own 32-bit values, taken together in 64 bits.
enum Feld {
    Quadrate,          // of the samples squared
    Zentriert,         // the same about each block's mean
    Fehler_einzeln,    // each sample predicted from the two before it
    Fehler_paar,       // from the two before it in its channel
    Zwei_halb,         // half the differences squared of samples two apart
    In_a, In_b, In_ab, // the halves of a frame squared about their means, and their product
    Aus_a, Aus_b, Aus_ab, // the same of neighbours across frames
    Ungleich, Haelften,   // per block, how far the halves' levels differ, and their sum
    Felder
};

struct Summen {
    int64_t feld[Felder];
    int64_t summe;                    // of the samples
    uint32_t n, n_bewegt, n_innen, n_aussen, n_zwei;  // samples: all, in blocks not constant, pairs
    T_byte grob;                      // blocks whose low bytes are all zero
    T_byte blind;                     // blocks whose bytes it reads are all zero
};

static Summen Messung[Lesarten];
static T_byte Bewegte_bloecke;        // blocks with a byte other than zero
static T_laenge Gemessen;             // bytes of the blocks so far

T_byte Lesart_bits(Lesart l)
{
    return l == Lesart_16_gross || l == Lesart_16_klein ? 16 : 24;
}

bool Lesart_klein(Lesart l)
{
    return l == Lesart_16_klein || l == Lesart_24_klein;
}

Lesart Andere_reihenfolge(Lesart l)
{
    static const Lesart andere[] = {Lesart_16_klein, Lesart_16_gross, Lesart_24_klein, Lesart_24_gross};
    return andere[l];
}

// Levels: -54, -36, -21 and -9 dB below a 16-bit full scale, as mean
// squares; q is the block's n samples squared in steps of 2^(k/2).
static T_byte Pegel_aus(uint32_t q, uint32_t n, T_byte k)
{
    static const uint32_t schwellen[] = {4225, 270400, 8526400, 135163876};
    uint32_t mittel = (q / n) << k;
    T_byte pegel = 0;
    for (uint32_t schwelle : schwellen)
        if (mittel >= schwelle)
            ++pegel;
    return pegel;
}

// One block's sums under one reading, its samples shifted right so that no
// 32-bit sum can overflow: gerade, ungerade (g, u) are the even and odd
// places, the two halves of a frame of two. The port sums the pairs.
struct Block : Paarsummen {
    int32_t erstes, zweites, vorletztes, letztes;
    uint32_t n;
};

// Only the high 16 bits of a 24-bit sample count. Every place of a 12-byte
// group, where frames of 2 and 3 bytes start, is the same in every block.
struct Lage {
    T_byte breite, hoch, tief;
};

static const Lage Lagen[Lesarten] = {{2, 0, 1}, {2, 1, 0}, {3, 0, 1}, {3, 2, 1}};

static int32_t Wert(const T_byte *p, const Lage &lage, T_byte schieben)
{
    return (int16_t)(uint16_t)(p[lage.hoch] << 8 | p[lage.tief]) >> schieben;
}

// Sample k of the block, 0 before its start.
static int32_t Wert_bei(const T_byte *b, int32_t k, const Lage &lage, T_byte schieben)
{
    return k < 0 ? 0 : Wert(b + k * lage.breite, lage, schieben);
}

static void Block_lesen(Lesart l, const T_byte *b, T_laenge laenge, T_byte schieben, Block &s)
{
    const Lage &lage = Lagen[l];
    T_laenge paare = (T_laenge)(laenge / (2 * lage.breite));
    Paare_summen(b, paare, (T_byte)l, schieben, s);
    int32_t k = 2 * (int32_t)paare;
    s.n = (uint32_t)k;
    s.erstes = s.zweites = 0;
    s.vorletztes = Wert_bei(b, k - 2, lage, schieben);
    s.letztes = Wert_bei(b, k - 1, lage, schieben);
    if ((T_laenge)(2 * paare * lage.breite + lage.breite) <= laenge) {
        int32_t g = Wert_bei(b, k, lage, schieben), u1 = s.letztes;
        s.s_g += g;
        s.q_g += g * g;
        s.aussen += g * u1;
        s.zwei_g += g * s.vorletztes;
        s.vier_g += g * Wert_bei(b, k - 4, lage, schieben);
        s.vorletztes = u1;
        s.letztes = g;
        ++s.n;
    }
    if (s.n >= 2) {
        s.erstes = Wert(b, lage, schieben);
        s.zweites = Wert(b + lage.breite, lage, schieben);
    }
}

// The error of the best prediction of a sample from the two before it, out
// of the autocorrelations r0, r1 and r2 of a block (Levinson's recursion in
// 14-bit fractions, after r0 is brought below 2^16).
static int32_t Fehler_zwei(int32_t r0, int32_t r1, int32_t r2)
{
    if (r0 <= 0)
        return 0;
    int kuerzen = r0 >= 65536 ? 16 - __builtin_clz((uint32_t)r0) : 0;
    int32_t a = r0 >> kuerzen, b = r1 >> kuerzen, c = r2 >> kuerzen;
    const int32_t eins = 16384;
    int32_t k1 = b >= a ? eins : b <= -a ? -eins : (b * eins) / a;
    int32_t rho2 = c >= a ? eins : c <= -a ? -eins : (c * eins) / a;
    int32_t quadrat = (k1 * k1) >> 14;
    int32_t e1 = eins - quadrat;
    int32_t zahl = rho2 - quadrat;
    if (e1 <= 0 || zahl >= e1 || zahl <= -e1)
        return 0;
    int32_t k2 = (zahl * eins) / e1;
    int32_t e2 = (e1 * (eins - ((k2 * k2) >> 14))) >> 14;
    // r0 * e2 / 2^14 without 64 bits: r0 is below 2^30, e2 at most 2^14.
    return (r0 >> 14) * e2 + (((r0 & 16383) * e2) >> 14);
}

// A channel's autocorrelations about its mean, 0, 1 and 2 places back in
// the channel, of n samples.
static int32_t Kanal_fehler(int32_t summe, int32_t q, int32_t zwei, int32_t vier, int32_t n)
{
    if (n < 3)
        return 0;
    int32_t m = summe / n;
    int32_t mm = m * m;
    return Fehler_zwei(q - mm * n, zwei - mm * (n - 1), vier - mm * (n - 2));
}

// wert * 2^k, k at most 8, into a 64-bit sum.
static void Dazu(int64_t &summe, int32_t wert, T_byte k)
{
    summe += (int64_t)((uint64_t)(int64_t)wert << k);
}

static int32_t Positiv32(int32_t x)
{
    return x < 0 ? 0 : x;
}

static void Block_zaehlen(const Block &s, T_byte schieben, Summen &z)
{
    if (s.n < 4)
        return;
    T_byte hoch2 = (T_byte)(2 * schieben);
    int32_t n = (int32_t)s.n;
    int32_t n_g = (n + 1) / 2, n_u = n / 2, n_aus = n_g - 1;
    int32_t summe = s.s_g + s.s_u, q = s.q_g + s.q_u;
    int32_t m = summe / n, mm = m * m;
    int32_t r0 = q - mm * n;
    Dazu(z.summe, summe, schieben);
    Dazu(z.feld[Quadrate], q, hoch2);
    z.n += s.n;
    if (r0 <= 0)
        return;
    z.n_bewegt += s.n;
    z.n_innen += (uint32_t)n_u;
    z.n_aussen += (uint32_t)n_aus;
    z.n_zwei += s.n - 2;
    // The pairs within a frame leave out a last sample at an even place,
    // those across the first one and a last one at an odd place.
    bool ungerade = s.n & 1;
    int32_t erst2 = s.erstes * s.erstes, letzt2 = s.letztes * s.letztes;
    int32_t g_in = s.q_g - (ungerade ? letzt2 : 0), u_aus = s.q_u - (ungerade ? 0 : letzt2);
    int32_t g_aus = s.q_g - erst2;
    int32_t m_g = s.s_g / n_g, m_u = s.s_u / n_u;
    int32_t pegel_g = Positiv32(s.q_g - m_g * m_g * n_g), pegel_u = Positiv32(s.q_u - m_u * m_u * n_u);
    int32_t wert[Felder] = {
        q,
        r0,
        Fehler_zwei(r0, s.innen + s.aussen - mm * (n - 1), s.zwei_g + s.zwei_u - mm * (n - 2)),
        Kanal_fehler(s.s_g, s.q_g, s.zwei_g, s.vier_g, n_g) + Kanal_fehler(s.s_u, s.q_u, s.zwei_u, s.vier_u, n_u),
        q - (erst2 + s.zweites * s.zweites + letzt2 + s.vorletztes * s.vorletztes) / 2 - s.zwei_g - s.zwei_u,
        g_in - m_g * m_g * n_u,
        s.q_u - m_u * m_u * n_u,
        s.innen - m_g * m_u * n_u,
        g_aus - m_g * m_g * n_aus,
        u_aus - m_u * m_u * n_aus,
        s.aussen - m_g * m_u * n_aus,
        pegel_g > pegel_u ? pegel_g - pegel_u : pegel_u - pegel_g,
        pegel_g + pegel_u,
    };
    for (int f = Zentriert; f < Felder; ++f)
        Dazu(z.feld[f], wert[f], hoch2);
}

// The bytes at each of the 12 places of a group: which are zero throughout
// the block, and how far the largest of them lies from zero, as the highest
// bit in which a byte differs from the one below it.
static const T_laenge Gruppe = 12;

struct Stellen {
    T_byte oder[Gruppe];
    // The differences, four places a word in the bytes' order; bit 0 of a
    // byte may hold its neighbour's bit 7 and counts for nothing.
    uint32_t abstand[Gruppe / 4];
};

static void Stellen_lesen(const T_byte *b, T_laenge n, Stellen &st)
{
    uint32_t oder[Gruppe / 4] = {0, 0, 0}, abstand[Gruppe / 4] = {0, 0, 0};
    T_laenge i = 0;
    for (; i + Gruppe <= n; i += Gruppe)
#pragma GCC unroll 3
        for (T_laenge w = 0; w < Gruppe / 4; ++w) {
            uint32_t x;
            __builtin_memcpy(&x, b + i + 4 * w, 4);
            oder[w] |= x;
            abstand[w] |= x ^ x << 1;
        }
    T_byte rest[Gruppe] = {};
    for (T_laenge k = 0; i + k < n; ++k)
        rest[k] = b[i + k];
    for (T_laenge w = 0; w < Gruppe / 4; ++w) {
        uint32_t x;
        __builtin_memcpy(&x, rest + 4 * w, 4);
        oder[w] |= x;
        st.abstand[w] = abstand[w] | (x ^ x << 1);
    }
    __builtin_memcpy(st.oder, oder, Gruppe);
}

// The places of a reading's high and low bytes within a group, as bits.
static constexpr uint16_t Hohe_stellen[Lesarten] = {0x555, 0xAAA, 0x249, 0x924};
static const uint16_t Niedere_stellen[Lesarten] = {0xAAA, 0x555, 0x924, 0x249};
// The places whose bytes a reading takes: 24 bits keep their high 16.
static const uint16_t Gelesene_stellen[Lesarten] = {0xFFF, 0xFFF, 0x6DB, 0xDB6};

// A reading's high places as bytes, bit 0 left out.
struct Maske {
    T_byte b[Gruppe];
};

static constexpr Maske Maske_aus(uint16_t stellen)
{
    Maske m{};
    for (T_laenge k = 0; k < Gruppe; ++k)
        m.b[k] = stellen >> k & 1 ? 0xFE : 0;
    return m;
}

static constexpr Maske Hohe_masken[Lesarten] = {Maske_aus(Hohe_stellen[0]), Maske_aus(Hohe_stellen[1]),
                                                 Maske_aus(Hohe_stellen[2]), Maske_aus(Hohe_stellen[3])};

// A reading's samples are shifted right so that they stay within 12 bits:
// the high bytes of its places lie in [-2^t, 2^t).
static T_byte Schieben(const Stellen &st, Lesart l)
{
    uint32_t abstand = 0;
    for (T_laenge w = 0; w < Gruppe / 4; ++w) {
        uint32_t maske;
        __builtin_memcpy(&maske, Hohe_masken[l].b + 4 * w, 4);
        abstand |= st.abstand[w] & maske;
    }
    abstand |= abstand >> 16;
    abstand |= abstand >> 8;
    T_byte hoechste = (T_byte)abstand;
    T_byte t = hoechste == 0 ? 0 : (T_byte)(31 - __builtin_clz(hoechste));
    return t > 3 ? (T_byte)(t - 3) : 0;
}

static uint16_t Nullstellen(const Stellen &st)
{
    uint16_t null = 0;
    for (T_laenge k = 0; k < Gruppe; ++k)
        if (st.oder[k] == 0)
            null = (uint16_t)(null | 1u << k);
    return null;
}

void Befund_anfangen()
{
    Pegelbloecke = 0;
    Gemessen = 0;
    Bewegte_bloecke = 0;
    for (int l = 0; l < Lesarten; ++l)
        Messung[l] = Summen();
}

void Befund_block(const T_byte *block, T_laenge n)
{
    if (Pegelbloecke >= Bloecke)
        return;
    Stellen st;
    Stellen_lesen(block, n, st);
    uint16_t null = Nullstellen(st);
    bool bewegt = null != 0xFFF;
    if (bewegt)
        ++Bewegte_bloecke;
    for (int l = 0; l < Lesarten; ++l) {
        T_byte schieben = Schieben(st, (Lesart)l);
        Block s;
        Block_lesen((Lesart)l, block, n, schieben, s);
        Block_zaehlen(s, schieben, Messung[l]);
        T_byte hoch2 = (T_byte)(2 * schieben);
        Pegel[l][Pegelbloecke] = s.n == 0 ? 0 : Pegel_aus((uint32_t)(s.q_g + s.q_u), s.n, hoch2);
        if (bewegt && (null & Niedere_stellen[l]) == Niedere_stellen[l] && (null & Hohe_stellen[l]) != Hohe_stellen[l])
            ++Messung[l].grob;
        if (bewegt && (null & Gelesene_stellen[l]) == Gelesene_stellen[l])
            ++Messung[l].blind;
    }
    ++Pegelbloecke;
    Gemessen += n;
}

// a / b in 16-bit fractions, at most 256.
static const uint32_t Eins = 65536;

static uint32_t Bruch(uint64_t a, uint64_t b)
{
    if (b == 0)
        return a == 0 ? 0 : 256 * Eins;
    while (b >= ((uint64_t)1 << 38)) {
        a >>= 1;
        b >>= 1;
    }
    if (b == 0)
        return 256 * Eins;
    if (a >= b << 8)
        return 256 * Eins;
    uint64_t rest = a << 16;
    uint32_t q = 0;
    for (int bit = 23; bit >= 0; --bit)
        if (rest >= b << bit) {
            rest -= b << bit;
            q |= (uint32_t)1 << bit;
        }
    return q;
}

static uint64_t Positiv(int64_t x)
{
    return x < 0 ? 0 : (uint64_t)x;
}

static uint64_t Kleiner(int64_t a, int64_t b)
{
    return Positiv(a < b ? a : b);
}

// 1 - r^2 for the correlation r of two halves, their squares at fields f
// and f + 1 and their product at f + 2.
static uint32_t Unerklaert(const Summen &s, int f)
{
    uint64_t a = Positiv(s.feld[f]), b = Positiv(s.feld[f + 1]);
    int64_t ab = s.feld[f + 2];
    uint64_t p = ab < 0 ? (uint64_t)-ab : (uint64_t)ab;
    while (a >= ((uint64_t)1 << 31) || b >= ((uint64_t)1 << 31) || p >= ((uint64_t)1 << 31)) {
        a >>= 1;
        b >>= 1;
        p >>= 1;
    }
    uint64_t nenner = a * b;
    return Bruch(nenner > p * p ? nenner - p * p : 0, nenner);
}

// What a reading comes to.
struct Lesung {
    uint32_t rest;         // of the variance, what the better prediction leaves
    uint32_t gleich;       // of the mean square, the mean's square
    bool still;            // a variance below Stille_varianz
};

static const uint32_t Stille_varianz = 4;

static Lesung Lesung_aus(const Summen &s)
{
    Lesung g = {Eins, 0, true};
    if (s.n == 0)
        return g;
    uint64_t fehler = Kleiner(s.feld[Fehler_einzeln], s.feld[Fehler_paar]);
    if (s.feld[Zentriert] > 0)
        g.rest = Bruch(fehler, Positiv(s.feld[Zentriert]));
    uint64_t betrag = s.summe < 0 ? (uint64_t)-s.summe : (uint64_t)s.summe;
    g.gleich = Bruch(betrag * betrag, Positiv(s.feld[Quadrate]) * s.n);
    g.still = Positiv(s.feld[Quadrate]) * s.n < betrag * betrag + (uint64_t)Stille_varianz * s.n * s.n;
    return g;
}

// The variance of a against that of b.
static uint32_t Varianz_zu(const Summen &a, const Summen &b)
{
    return Bruch(Positiv(a.feld[Zentriert]) * b.n_bewegt, Positiv(b.feld[Zentriert]) * a.n_bewegt);
}

static constexpr uint32_t Anteil(uint32_t tausendstel)
{
    return (uint32_t)(((uint64_t)tausendstel * Eins + 500) / 1000);
}

// Thresholds measured on the corpus of tests/corpus and on made-up hard
// material (widened 8-bit effects, alarms, nearly mono music, 8 kHz speech).
// Below this many bytes a verdict would rest on too few samples.
static const T_laenge Mindestens = 1200;
// Sound leaves less of its variance than this to the better prediction:
// speech at 44100 Hz below 0.1, at 8000 Hz 0.36, instruments 0.43, alarms
// 0.41; white noise 0.9 and up in every reading, cymbals 0.48 against 0.77.
static const uint32_t Klang = Anteil(750);
// The best reading must lead every other by this factor, or the data stay open.
static const uint32_t Vorsprung = 2500;   // thousandths
// Sure takes a factor of 6, the others leaving 0.75 and more and the best
// below 0.3: a 24-bit reading of 16-bit samples takes every third sample
// whole and leaves 0.83.
static const uint32_t Vorsprung_sicher = 6000;
static const uint32_t Rauh = Anteil(750);
// Noisy sound (cymbals 0.40 to 0.43) cannot leave 2.5 times as much to the
// others; it need not where every other reading reads as white noise does.
static const uint32_t Rauh_weit = Anteil(920);
static const uint32_t Klang_weit = Anteil(450);
static const uint32_t Glatt_sicher = Anteil(300);
// Quiet samples, whose high byte only carries the sign, read in another
// order or width with that byte low and their sound high: as predictable,
// and hundreds of times louder. The quieter reading is the one, unless its
// mean is most of its level (8-bit samples read with their zero low byte
// high: every sample from 0 to 255).
static const uint32_t Spiegel_leiser = Anteil(1);
static const uint32_t Gleichanteil = Anteil(250);
// A constant off zero with a slow drift: its mean 0.9999 of its mean
// square; quiet speech off zero by ten steps 0.94.
static const uint32_t Fast_gleich = Anteil(990);
// Too few blocks to take the quieter one: a square wave of 44 ms (0x3FFF and
// 0xC000) read as well either way.
static const T_byte Spiegel_bloecke = 8;
// Nor is a verdict sure from fewer blocks that hold sound: three blocks of
// an 8-bit alarm's samples read as two channels.
static const T_byte Sicher_bloecke = 8;
// Coarse samples: a reading's low bytes all zero in this share of the blocks
// that hold anything but zeros.
static const uint32_t Grob_anteil = 900;   // thousandths

static bool Kleiner_als(uint32_t a, uint32_t b, uint32_t tausendstel)
{
    return (uint64_t)a * 1000 < (uint64_t)b * tausendstel;
}

// The reading whose low bytes are zero in nearly every block, or -1.
static int Grobe_lesart()
{
    int grob = -1;
    if (Bewegte_bloecke < 2)
        return -1;
    for (int l = 0; l < Lesarten; ++l)
        if ((uint32_t)Messung[l].grob * 1000 >= (uint32_t)Bewegte_bloecke * Grob_anteil) {
            if (grob >= 0)
                return -1;
            grob = l;
        }
    return grob;
}

// Two channels: each predictable two samples apart while neighbours belong
// to different channels (zwei far below nachbarn), or the halves of a frame
// far more alike than neighbours across frames (innen against aussen), or
// predicting each other far better, or each channel predicted from its own
// samples far better than from its neighbours. A tone near half the rate
// reads like two channels in anti-phase (nachbarn 3.5 to 4); such a reading
// decides nothing.
static const uint32_t Gegenphase = Anteil(2800);
// zwei / nachbarn: two channels below 0.8, sure below 0.25; one from 1.2,
// sure from 1.4 (real mono material 1.5 and up, smooth mono about 4).
static const uint32_t Zwei_kanaele = Anteil(800);
static const uint32_t Zwei_sicher = Anteil(250);
static const uint32_t Ein_kanal = Anteil(1200);
static const uint32_t Ein_sicher = Anteil(1400);
// innen / aussen: channels alike 0.08 and below, one channel 0.79 and up.
static const uint32_t Paar = Anteil(300);
static const uint32_t Paar_sicher = Anteil(150);
static const uint32_t Einzeln = Anteil(600);
static const uint32_t Einzeln_sicher = Anteil(800);
// Below this, one channel needs samples two apart to differ far more than
// neighbours: mono so unlike within and across frames (resampled from half
// the rate) 2.06 and up, pieces of nearly mono stereo with a hiss 1.22.
static const uint32_t Einzeln_klar = Anteil(750);
static const uint32_t Weit = Anteil(1600);
// What the other half of a frame leaves unpredicted, within against across:
// mono 0.64 and up on real material, nearly mono stereo 0.2 to 0.53 (with a
// hiss of each channel's own 0.52).
static const uint32_t Halb = Anteil(560);
static const uint32_t Halb_sicher = Anteil(200);
// Unless each channel is predicted far worse from its own samples than
// from its neighbours, as in mono (1.98 and up in short pieces of mono
// resampled from half the rate, whose halves read as alike as nearly mono
// stereo's; that stereo 1.49 at most).
static const uint32_t Halb_getrennt = Anteil(1750);
// Each channel from its own samples against from all neighbours: mono 0.32
// and up (0.32 to 0.9 with loud high frequencies), two tones 0.03 to 0.16.
static const uint32_t Getrennt = Anteil(250);
static const uint32_t Getrennt_sicher = Anteil(100);
// A mono recording with loud high frequencies (8-bit effects with shaped
// dither: zwei / nachbarn 0.15 to 0.76) reads like two channels, the low
// and the high part of the sound added and taken apart; its halves are
// alike in level (within 5 %) and predict each other as well within a frame
// as across (0.86 and up); two channels so alike stay open, unless each
// predicts itself far better than its neighbours do (Getrennt) or their
// levels go their own ways from block to block: one sound's halves differ
// by 0.12 of their level at most, two effects side by side by 0.49 and up.
static const uint32_t Hochton = Anteil(100);
static const uint32_t Gleich_laut = Anteil(870);
static const uint32_t Gleich_gut = Anteil(850);
static const uint32_t Eigene_pegel = Anteil(300);
// Neighbours that oppose each other (2.2 and up; two unrelated channels
// about 2) while samples two apart agree: a tone near half the rate under
// mono sound, or two channels opposed; with halves alike within and across
// frames and of the same level in every block, the data do not decide
// (pieces of speech under a pilot tone, of an 8-bit alarm at 4143 Hz).
static const uint32_t Gegenlaeufig = Anteil(2200);
// One channel needs its neighbours to predict it at least as well as its
// own channel would: real mono material 1.0 and up, two tones near half the
// rate 0.63 (with zwei / nachbarn 2 they read like a tone at a quarter).
static const uint32_t Verbunden = Anteil(1000);
static const uint32_t Verbunden_sicher = Anteil(1400);
// Neighbours unrelated and samples two apart opposed (both near 2): a tone
// at a quarter of the rate, or two tones near half of it, one a channel.
static const uint32_t Viertel_von = Anteil(1800), Viertel_bis = Anteil(2200);

static bool Viertel(uint32_t x)
{
    return x >= Viertel_von && x <= Viertel_bis;
}

static uint32_t Kleineres_zu_groesserem(uint64_t a, uint64_t b)
{
    return a < b ? Bruch(a, b) : Bruch(b, a);
}

// The halves' differences squared, each about its channel's mean: a channel
// off zero by a constant does not read as the other's opposite.
static uint64_t Abstand_quadrat(const Summen &s, int f)
{
    return Positiv(s.feld[f] + s.feld[f + 1] - 2 * s.feld[f + 2]);
}

static bool Halbe_gleich;    // of the last verdict's reading

bool Kanaele_doppelt()
{
    return Halbe_gleich;
}

static Sicherheit Kanaele_bestimmen(const Summen &s, T_byte &kanaele)
{
    Halbe_gleich = Abstand_quadrat(s, In_a) == 0;
    uint32_t innen = Bruch(Abstand_quadrat(s, In_a) * s.n_bewegt, Positiv(s.feld[Zentriert]) * s.n_innen);
    uint32_t aussen = Bruch(Abstand_quadrat(s, Aus_a) * s.n_bewegt, Positiv(s.feld[Zentriert]) * s.n_aussen);
    uint32_t zwei = Bruch(2 * Positiv(s.feld[Zwei_halb]) * s.n_bewegt, Positiv(s.feld[Zentriert]) * s.n_zwei);
    uint32_t nachbarn = (innen + aussen) / 2;
    uint32_t c = Bruch(zwei, nachbarn);
    uint32_t p = Kleineres_zu_groesserem(innen, aussen);
    uint32_t rest_in = Unerklaert(s, In_a);
    uint32_t h = Bruch(rest_in, Unerklaert(s, Aus_a));
    uint32_t getrennt = Bruch(Positiv(s.feld[Fehler_paar]), Positiv(s.feld[Fehler_einzeln]));
    bool glatt = c < Zwei_kanaele && nachbarn < Gegenphase;
    uint32_t eigen = Bruch(Positiv(s.feld[Ungleich]), Positiv(s.feld[Haelften]));
    bool halbe_wie_eine = h >= Gleich_gut && h < 2 * Eins - Gleich_gut && eigen < Eigene_pegel;
    if (glatt && nachbarn >= Gegenlaeufig && halbe_wie_eine)
        return Unsicher;
    if (glatt && c >= Hochton && p >= Gleich_gut && h >= Gleich_gut && h < 2 * Eins - Gleich_gut &&
        Kleineres_zu_groesserem(Positiv(s.feld[In_a]), Positiv(s.feld[In_b])) >= Gleich_laut && getrennt >= Getrennt) {
        if (eigen < Eigene_pegel)
            return Unsicher;
        kanaele = 2;
        return Wahrscheinlich;
    }
    if (glatt || p < Paar || (h < Halb && nachbarn < Gegenphase && getrennt < Halb_getrennt) || getrennt < Getrennt) {
        kanaele = 2;
        return (glatt && c < Zwei_sicher) || p < Paar_sicher || h < Halb_sicher || getrennt < Getrennt_sicher
                   ? Sicher
                   : Wahrscheinlich;
    }
    kanaele = 1;
    if (Viertel(c) && Viertel(nachbarn))
        return Unsicher;
    if (c >= Ein_kanal && p >= Einzeln && (p >= Einzeln_klar || c >= Weit) && getrennt >= Verbunden)
        return c >= Ein_sicher && p >= Einzeln_sicher && getrennt >= Verbunden_sicher ? Sicher : Wahrscheinlich;
    return Unsicher;
}

// The best reading but those set aside, with how sure the others leave it.
static Sicherheit Abstand_zu_anderen(const Lesung *g, int beste, const bool *beiseite, bool grob)
{
    Sicherheit s = Sicher;
    for (int l = 0; l < Lesarten; ++l) {
        if (l == beste || beiseite[l])
            continue;
        if (Kleiner_als(g[l].rest, g[beste].rest, Vorsprung)) {
            if (!grob && (g[l].rest < Rauh_weit || g[beste].rest >= Klang_weit))
                return Unsicher;
            s = Wahrscheinlich;
        }
        if (g[l].rest < Rauh || Kleiner_als(g[l].rest, g[beste].rest, Vorsprung_sicher))
            s = Wahrscheinlich;
    }
    return g[beste].rest < Glatt_sicher ? s : Wahrscheinlich;
}

// A reading that takes only bytes that are zero in every block (the high
// 16 bits of a 24-bit reading of 8-bit samples) tells nothing: it is set
// aside, and its silence is no silence of the data. So is a reading as
// predictable as a far quieter one.
static bool Blind(int l)
{
    return Bewegte_bloecke > 0 && Messung[l].blind == Bewegte_bloecke;
}

static bool Spiegel_setzen(const Lesung *g, int grob, bool *beiseite)
{
    bool spiegel = false;
    for (int l = 0; l < Lesarten; ++l) {
        beiseite[l] = Blind(l);
        for (int m = 0; m < Lesarten && l != grob; ++m)
            if (m != l && !Blind(m) && g[l].rest < Klang && g[m].rest < Klang && g[m].gleich < Gleichanteil &&
                Varianz_zu(Messung[m], Messung[l]) < Spiegel_leiser) {
                beiseite[l] = true;
                spiegel = true;
            }
    }
    return spiegel;
}

// The most predictable reading of those not set aside; the coarse one
// against it: a most predictable one that is mostly its mean gives way to
// it, else they disagree and -1 leaves the data open.
static int Beste_lesart(const Lesung *g, const bool *beiseite, int grob)
{
    int beste = -1;
    for (int l = 0; l < Lesarten; ++l)
        if (!beiseite[l] && (beste < 0 || g[l].rest < g[beste].rest))
            beste = l;
    if (grob < 0 || grob == beste)
        return beste;
    if (g[grob].rest >= Klang || g[beste].gleich < Gleichanteil)
        return -1;
    return grob;
}

Befund Befund_schliessen()
{
    Befund befund = {Zu_wenig, Unsicher, Lesart_16_gross, 1};
    Halbe_gleich = false;
    if (Gemessen < Mindestens)
        return befund;
    Lesung g[Lesarten];
    befund.grund = Entschieden;
    for (int l = 0; l < Lesarten; ++l) {
        g[l] = Lesung_aus(Messung[l]);
        if (g[l].still && !Blind(l))
            befund.grund = Stille;
    }
    if (befund.grund == Stille)
        return befund;
    int grob = Grobe_lesart();
    bool beiseite[Lesarten];
    bool spiegel = Spiegel_setzen(g, grob, beiseite);
    int beste = Beste_lesart(g, beiseite, grob);
    befund.grund = Mehrdeutig;
    if (beste < 0 || (spiegel && Bewegte_bloecke < Spiegel_bloecke))
        return befund;
    befund.lesart = (Lesart)beste;
    if (g[beste].gleich >= Fast_gleich) {
        befund.grund = Stille;
        return befund;
    }
    if (g[beste].rest >= Klang) {
        befund.grund = Rauschen;
        return befund;
    }
    Sicherheit art = Abstand_zu_anderen(g, beste, beiseite, grob == beste);
    if (spiegel && art == Sicher)
        art = Wahrscheinlich;
    Sicherheit kanaele = Kanaele_bestimmen(Messung[beste], befund.kanaele);
    if (art == Unsicher || kanaele == Unsicher)
        return befund;
    befund.grund = Entschieden;
    befund.sicherheit = art < kanaele ? art : kanaele;
    if (befund.sicherheit == Sicher && Bewegte_bloecke < Sicher_bloecke)
        befund.sicherheit = Wahrscheinlich;
    return befund;
}

Befund Befund_bilden(const T_byte *daten, T_laenge n)
{
    Befund_anfangen();
    for (T_laenge anfang = 0; anfang < n; anfang += Blocklaenge)
        Befund_block(daten + anfang, n - anfang < Blocklaenge ? n - anfang : Blocklaenge);
    return Befund_schliessen();
}
