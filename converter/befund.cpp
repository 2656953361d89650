// Sound is smooth from one sample to the next; noise is not. Read under the
// right width and byte order, a recording's neighbouring samples differ by
// far less than its level; under a wrong one the low bytes land in the high
// places and it reads as white noise, whose neighbours differ by about twice
// its variance. Interleaved channels are smooth two samples apart.
#include "befund.h"

T_byte Pegel[Lesarten][Bloecke];
T_laenge Pegelbloecke;

struct Summen {
    int64_t summe;                // of the samples
    uint64_t quadrate;            // of the samples squared
    uint64_t innen, aussen;       // neighbours' differences squared: within a frame of two, across
    uint64_t abstand2;            // differences two samples apart, squared
    uint32_t n, n_innen, n_aussen, n_abstand2;
};

static Summen Messung[Lesarten];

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

// Levels: -54, -36, -21 and -9 dB below a 16-bit full scale, as mean squares.
static T_byte Pegel_aus(uint64_t quadrate, uint32_t n)
{
    static const uint32_t schwellen[] = {4225, 270400, 8526400, 135163876};
    T_byte pegel = 0;
    for (uint32_t schwelle : schwellen)
        if (quadrate >= (uint64_t)schwelle * n)
            ++pegel;
    return pegel;
}

// One block under one reading; only the high 16 bits of a 24-bit sample
// count, which is all a level or a smoothness needs.
static T_byte Block_messen(const T_byte *b, T_laenge n, Lesart l, Summen &s)
{
    static const T_byte hoch[] = {0, 1, 0, 2};
    static const T_byte tief[] = {1, 0, 1, 1};
    T_laenge breite = Lesart_bits(l) / 8;
    T_laenge h = hoch[l], t = tief[l];
    int32_t vorher = 0, davor = 0;
    uint64_t block = 0;
    uint32_t k = 0;
    for (T_laenge i = 0; i + breite <= n; i += breite, ++k) {
        int32_t x = (int16_t)(uint16_t)(b[i + h] << 8 | b[i + t]);
        uint32_t q = (uint32_t)(x * x);
        s.summe += x;
        block += q;
        if (k >= 1) {
            uint32_t d = (uint32_t)(x - vorher);
            uint32_t dd = d * d;
            if (k & 1) {
                s.innen += dd;
                ++s.n_innen;
            } else {
                s.aussen += dd;
                ++s.n_aussen;
            }
        }
        if (k >= 2) {
            uint32_t d = (uint32_t)(x - davor);
            s.abstand2 += d * d;
            ++s.n_abstand2;
        }
        davor = vorher;
        vorher = x;
    }
    s.quadrate += block;
    s.n += k;
    return k == 0 ? 0 : Pegel_aus(block, k);
}

static long double Zahl(uint64_t u)
{
    return (long double)(int64_t)u;
}

// The smoothness of one reading: differences squared against the variance,
// for neighbours (mono) and for samples two apart (two channels).
struct Glaette {
    long double varianz, nachbarn, zwei, innen, aussen;
};

static Glaette Glaette_aus(const Summen &s)
{
    Glaette g = {0, 0, 0, 0, 0};
    if (s.n == 0 || s.n_innen == 0 || s.n_aussen == 0 || s.n_abstand2 == 0)
        return g;
    long double mittel = (long double)s.summe / s.n;
    g.varianz = Zahl(s.quadrate) / s.n - mittel * mittel;
    if (g.varianz <= 0)
        return g;
    g.innen = Zahl(s.innen) / s.n_innen / g.varianz;
    g.aussen = Zahl(s.aussen) / s.n_aussen / g.varianz;
    g.nachbarn = (g.innen + g.aussen) / 2;
    g.zwei = Zahl(s.abstand2) / s.n_abstand2 / g.varianz;
    return g;
}

static long double Kleiner(long double a, long double b)
{
    return a < b ? a : b;
}

static long double Groesser(long double a, long double b)
{
    return a > b ? a : b;
}

// One channel takes the rougher of within and across a frame: two identical
// channels read in the wrong byte order still match within each frame, and
// the average alone let that pass for sound.
static long double Beste(const Glaette &g)
{
    return Kleiner(Groesser(g.innen, g.aussen), g.zwei);
}

// Thresholds measured on the corpus of tests/corpus (speech, instruments,
// tones, sweeps, noise, silence in all eight forms).
// Below this many bytes a verdict would rest on too few samples.
static const T_laenge Mindestens = 1200;
// A variance below 4 (an RMS of two 16-bit steps) is silence: a constant or
// a hiss of one step read 0.1 to 1.5, speech peaking 65 dB below full scale
// 6, and it reads right.
static const long double Stille_varianz = 4;
// Sound reads smoother than this: speech at 44100 Hz below 0.15, at 8000 Hz
// 0.57, drums 0.31. White noise reads 1.87 and up in every reading; cymbals
// alone (0.9 to 1.03), a sweep's top octaves and tones from 8 kHz up read
// rougher and are left open.
static const long double Klang = 0.8L;
// Another reading within this factor of the best leaves the data open: the
// right one was at least 3.4 times smoother than any other on all real
// material (8000 Hz speech nearest), the made-up misleading ones 1.6.
static const long double Abstand = 2.5L;
// Sure takes a factor of 6, the others reading as noise (1 and up) and the
// best one smooth (below 0.3): drums and quiet speech, at 5.4 to 5.8, and
// 8000 Hz speech stay probable.
static const long double Abstand_sicher = 6;
static const long double Rauh = 1;
static const long double Glatt_sicher = 0.3L;
// Quiet samples, whose high byte only carries the sign, read in another
// byte order or width with that byte low and their sound high: as smooth,
// and hundreds of times louder. Speech peaking 65 dB below full scale read
// 27000 times louder in the 24-bit readings of its 16 bits; the quietest
// smooth reading is the one.
static const long double Spiegel_lauter = 1000;

// The other readings must read far rougher than the best one.
static Sicherheit Abstand_zu_anderen(const Glaette *g, Lesart beste, const bool *gespiegelt)
{
    long double b = Beste(g[beste]);
    Sicherheit s = Sicher;
    for (int l = 0; l < Lesarten; ++l) {
        if (l == beste || gespiegelt[l])
            continue;
        long double a = Beste(g[l]);
        if (a < Abstand * b)
            return Unsicher;
        if (a < Rauh || a < Abstand_sicher * b)
            s = Wahrscheinlich;
    }
    if (b >= Glatt_sicher)
        s = Wahrscheinlich;
    return s;
}

// A reading as smooth as a far quieter one holds quiet samples turned
// round: it is set aside, and the verdict is never sure.
static bool Spiegel_finden(const Glaette *g, bool *gespiegelt)
{
    bool gefunden = false;
    for (int l = 0; l < Lesarten; ++l) {
        gespiegelt[l] = false;
        for (int m = 0; m < Lesarten; ++m)
            if (m != l && Beste(g[l]) < Klang && Beste(g[m]) < Klang && Beste(g[l]) < Abstand * Beste(g[m]) &&
                g[l].varianz >= Spiegel_lauter * g[m].varianz)
                gespiegelt[l] = true;
        gefunden = gefunden || gespiegelt[l];
    }
    return gefunden;
}

// Two channels: each is smooth two samples apart while neighbours belong to
// different channels (zwei far below nachbarn), or the channels are nearly
// alike, so differences within a frame are far below those across frames.
// One channel: neighbours are smoother than samples two apart, and within and
// across make no difference. A tone near half the rate reads like two
// channels in anti-phase (nachbarn 3.5 to 4); such a reading decides nothing.
// Two unrelated channels read nachbarn up to 2.5 on the corpus. A mono
// recording under a strong tone near half the rate reads like two channels
// of any nachbarn: the bytes are the same, no measure tells them apart.
static const long double Gegenphase = 2.8L;
// zwei / nachbarn: real mono material read 1.5 and up (a sweep, pink noise),
// smooth mono about 4. Nearly alike channels that differ by more than a
// sample's step (a clarinet in the middle, the synthesizer's effects apart)
// read 0.3 to 0.7 in half-second pieces, within and across alike; with the
// bound at 0.5 some were taken for one channel. Below 0.8 two channels, from
// 1.2 one, between them open.
// Sure takes below 0.25 (unrelated channels read 0.1 and below, 8000 Hz
// speech 0.28) or from 1.4.
static const long double Zwei_kanaele = 0.8L;
static const long double Zwei_sicher = 0.25L;
static const long double Ein_kanal = 1.2L;
static const long double Ein_sicher = 1.4L;
// Within against across a frame: channels alike read 0.08 and below, one
// channel 0.79 and up (drums); sure takes below 0.15 or from 0.8.
static const long double Paar = 0.3L;
static const long double Paar_sicher = 0.15L;
static const long double Einzeln = 0.6L;
static const long double Einzeln_sicher = 0.8L;

static Sicherheit Kanaele_bestimmen(const Glaette &g, T_byte &kanaele)
{
    long double c = g.zwei / g.nachbarn;
    long double p = Kleiner(g.innen, g.aussen) / Groesser(g.innen, g.aussen);
    if ((c < Zwei_kanaele && g.nachbarn < Gegenphase) || p < Paar) {
        kanaele = 2;
        return c < Zwei_sicher || p < Paar_sicher ? Sicher : Wahrscheinlich;
    }
    kanaele = 1;
    if (c >= Ein_kanal && p >= Einzeln)
        return c >= Ein_sicher && p >= Einzeln_sicher ? Sicher : Wahrscheinlich;
    return Unsicher;
}

static T_laenge Gemessen;    // bytes of the blocks so far

void Befund_anfangen()
{
    Pegelbloecke = 0;
    Gemessen = 0;
    for (int l = 0; l < Lesarten; ++l)
        Messung[l] = Summen{0, 0, 0, 0, 0, 0, 0, 0, 0};
}

void Befund_block(const T_byte *block, T_laenge n)
{
    if (Pegelbloecke >= Bloecke)
        return;
    for (int l = 0; l < Lesarten; ++l)
        Pegel[l][Pegelbloecke] = Block_messen(block, n, (Lesart)l, Messung[l]);
    ++Pegelbloecke;
    Gemessen += n;
}

Befund Befund_schliessen()
{
    Befund befund = {Zu_wenig, Unsicher, Lesart_16_gross, 1};
    if (Gemessen < Mindestens)
        return befund;
    Glaette g[Lesarten];
    long double leiseste = -1;
    for (int l = 0; l < Lesarten; ++l) {
        g[l] = Glaette_aus(Messung[l]);
        if (leiseste < 0 || g[l].varianz < leiseste)
            leiseste = g[l].varianz;
    }
    befund.grund = Stille;
    if (leiseste < Stille_varianz)
        return befund;
    bool gespiegelt[Lesarten];
    bool spiegel = Spiegel_finden(g, gespiegelt);
    int beste = -1;
    for (int l = 0; l < Lesarten; ++l)
        if (!gespiegelt[l] && (beste < 0 || Beste(g[l]) < Beste(g[beste])))
            beste = l;
    befund.lesart = (Lesart)beste;
    befund.grund = Rauschen;
    if (Beste(g[beste]) >= Klang)
        return befund;
    befund.grund = Mehrdeutig;
    Sicherheit art = Abstand_zu_anderen(g, befund.lesart, gespiegelt);
    if (spiegel && art == Sicher)
        art = Wahrscheinlich;
    Sicherheit kanaele = Kanaele_bestimmen(g[beste], befund.kanaele);
    if (art == Unsicher || kanaele == Unsicher)
        return befund;
    befund.grund = Entschieden;
    befund.sicherheit = art < kanaele ? art : kanaele;
    return befund;
}

Befund Befund_bilden(const T_byte *daten, T_laenge n)
{
    Befund_anfangen();
    for (T_laenge anfang = 0; anfang < n; anfang += Blocklaenge)
        Befund_block(daten + anfang, n - anfang < Blocklaenge ? n - anfang : Blocklaenge);
    return Befund_schliessen();
}
