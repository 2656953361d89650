// Container signatures and the fields of their headers: one row per format,
// over one walk of the chunks that most of them are made of.
#include "kopfarten.h"

// The bytes of one piece of a header: every read is checked against n first.
struct Bytes {
    const T_byte *b;
    T_laenge n;
};

static bool Da(const Bytes &d, T_laenge stelle, T_laenge laenge)
{
    return stelle <= d.n && laenge <= d.n - stelle;
}

static bool Ist(const Bytes &d, T_laenge stelle, const char *text)
{
    T_laenge laenge = Textlaenge(text);
    if (!Da(d, stelle, laenge))
        return false;
    for (T_laenge k = 0; k < laenge; ++k)
        if (d.b[stelle + k] != (T_byte)text[k])
            return false;
    return true;
}

// Up to 8 bytes as a number in either byte order; the caller checked Da.
static uint64_t Feld(const Bytes &d, T_laenge stelle, int laenge, bool gross)
{
    uint64_t wert = 0;
    for (int k = 0; k < laenge; ++k)
        wert = wert << 8 | d.b[gross ? stelle + k : stelle + laenge - 1 - k];
    return wert;
}

static uint32_t Be(const Bytes &d, T_laenge stelle, int laenge)
{
    return (uint32_t)Feld(d, stelle, laenge, true);
}

static uint32_t Le(const Bytes &d, T_laenge stelle, int laenge)
{
    return (uint32_t)Feld(d, stelle, laenge, false);
}

// Signatures ------------------------------------------------------------------

static bool Wave(const Bytes &d, const char *riff)
{
    return Ist(d, 0, riff) && Ist(d, 8, "WAVE");
}

static bool Riff(const Bytes &d) { return Wave(d, "RIFF"); }
static bool Rifx(const Bytes &d) { return Wave(d, "RIFX"); }
static bool Rf64(const Bytes &d) { return Wave(d, "RF64"); }
static bool Bw64(const Bytes &d) { return Wave(d, "BW64"); }

// Wave64's first GUID, "riff" and the rest of {66666972-912E-11CF-A5D6-28DB04C10000}.
static const T_byte W64_riff[16] = {0x72, 0x69, 0x66, 0x66, 0x2E, 0x91, 0xCF, 0x11,
                                    0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

static bool Wave64(const Bytes &d)
{
    if (!Da(d, 0, 16))
        return false;
    for (int k = 0; k < 16; ++k)
        if (d.b[k] != W64_riff[k])
            return false;
    return true;
}

static bool Aiff(const Bytes &d) { return Ist(d, 0, "FORM") && Ist(d, 8, "AIFF"); }
static bool Aifc(const Bytes &d) { return Ist(d, 0, "FORM") && Ist(d, 8, "AIFC"); }

// Version 1, flags 0.
static bool Caf(const Bytes &d)
{
    return Ist(d, 0, "caff") && Da(d, 0, 8) && Be(d, 4, 4) == 0x00010000;
}

// .snd: a data offset of at least its 24 header bytes, a known encoding and
// a channel count, all big-endian.
static bool Sun(const Bytes &d)
{
    if (!Ist(d, 0, ".snd") || !Da(d, 0, 24))
        return false;
    uint32_t anfang = Be(d, 4, 4), kodierung = Be(d, 12, 4), kanaele = Be(d, 20, 4);
    return anfang >= 24 && kodierung >= 1 && kodierung <= 27 && kanaele >= 1 && kanaele <= 255;
}

// The first metadata block is STREAMINFO (type 0, the last-block bit either
// way), 34 bytes long.
static bool Flac(const Bytes &d)
{
    return Ist(d, 0, "fLaC") && Da(d, 0, 8) && (d.b[4] & 0x7F) == 0 && Be(d, 5, 3) == 34;
}

// Stream structure version 0; only the three low bits of the flags are defined.
static bool Ogg(const Bytes &d)
{
    return Ist(d, 0, "OggS") && Da(d, 0, 6) && d.b[4] == 0 && (d.b[5] & 0xF8) == 0;
}

// An ID3v2 tag: version 2 to 4, a revision below FFh, and a size of four
// bytes that each keep bit 7 clear.
static bool Id3(const Bytes &d)
{
    if (!Ist(d, 0, "ID3") || !Da(d, 0, 10))
        return false;
    if (d.b[3] < 2 || d.b[3] > 4 || d.b[4] == 0xFF)
        return false;
    for (int k = 6; k < 10; ++k)
        if (d.b[k] & 0x80)
            return false;
    return true;
}

static bool Keine(const Bytes &)
{
    return false;
}

// The header being read ---------------------------------------------------------

static Kopf_holen Holen;
static T_bytes Groesse;
static bool Rueckwaerts;
static Kopfart Art;
static uint32_t Rahmen_angegeben;   // AIFF's frame count
static char Kodec[5];                // four letters of a codec, for genauer

static Bytes Holen_bytes(uint64_t stelle, T_laenge n)
{
    Bytes d = {nullptr, 0};
    d.b = Holen(stelle, n, d.n);
    if (d.b == nullptr)
        d.n = 0;
    return d;
}

// A piece that claims more bytes than the file has left; where the file's
// size is not known (a pipe), nothing can be checked.
static bool Passt(uint64_t stelle, uint64_t laenge)
{
    if (Groesse <= 0)
        return true;
    uint64_t groesse = (uint64_t)Groesse;
    return stelle <= groesse && laenge <= groesse - stelle;
}

static void Pruefen_ob_vollstaendig(Kopfangaben &k, bool pcm)
{
    k.vollstaendig = true;
    if (k.kanaele == 0 || (k.rate == 0 && !k.rate_offen) || (pcm && (k.bits == 0 || k.breite == 0)))
        k.beschaedigt = true;
}

// The four letters of a codec, trailing blanks left off.
static const char *Kodec_name(const Bytes &d, T_laenge stelle)
{
    int n = 4;
    for (int k = 0; k < 4; ++k)
        Kodec[k] = (char)(d.b[stelle + k] >= 0x20 && d.b[stelle + k] < 0x7F ? d.b[stelle + k] : '?');
    while (n > 0 && Kodec[n - 1] == ' ')
        --n;
    Kodec[n] = 0;
    return Kodec;
}

// A rate of mantisse * 2^(exponent - 63), the mantissa's top bit set: its
// whole part rounded, and four digits of its fraction. 0 outside 1 to 2^32.
static void Rate_setzen(Kopfangaben &k, int32_t exponent, uint64_t mantisse)
{
    k.rate = 0;
    if (exponent < 0 || exponent > 31 || !(mantisse >> 63))
        return;
    int schieben = 63 - exponent;
    uint32_t ganz = (uint32_t)(mantisse >> schieben);
    // The fraction as a 32-bit binary fraction.
    uint64_t rest = mantisse << (64 - schieben) >> 32;
    uint32_t bruch = (uint32_t)rest;
    if (ganz == 0xFFFFFFFFu && bruch >= 0x80000000u)
        return;
    k.rate = ganz + (bruch >= 0x80000000u ? 1 : 0);
    k.rate_zehntausendstel = (uint32_t)((uint64_t)bruch * 10000 >> 32);
    k.rate_gerundet = bruch != 0;
}

// An 80-bit extended float, big-endian, as AIFF states its rate.
static void Rate_erweitert(Kopfangaben &k, const Bytes &d, T_laenge stelle)
{
    uint32_t exponent = Be(d, stelle, 2);
    if (exponent & 0x8000)
        return;
    Rate_setzen(k, (int32_t)exponent - 16383, Feld(d, stelle + 2, 8, true));
}

// A double, big-endian, as CAF states its rate.
static void Rate_doppelt(Kopfangaben &k, const Bytes &d, T_laenge stelle)
{
    uint64_t bits = Feld(d, stelle, 8, true);
    if (bits >> 63)
        return;
    uint32_t exponent = (uint32_t)(bits >> 52) & 0x7FF;
    Rate_setzen(k, (int32_t)exponent - 1023, 1ull << 63 | (bits & 0xFFFFFFFFFFFFFull) << 11);
}

// Descriptions of the samples: each reads one chunk's content -------------------

struct Kodierung {
    uint16_t nummer;
    const char *name;
};

// Codecs by number, where a format numbers them; 0 ends a list.
static const char *Kodierung_name(const Kodierung *liste, uint32_t nummer)
{
    for (; liste->nummer != 0; ++liste)
        if (liste->nummer == nummer)
            return liste->name;
    return "komprimiert";
}

static const Kodierung Wave_kodierungen[] = {
    {2, "MS-ADPCM"}, {6, "A-law"}, {7, "mu-law"}, {0x11, "IMA-ADPCM"}, {0x55, "MP3"}, {0, nullptr}};

// WAVEFORMAT: tag, channels, rate, bytes per second, frame, bits; an
// extensible one names PCM or float in its subformat's first field. A RIFX
// writer may turn that 32-bit field whole or, as sox does, in 16-bit halves.
static void Fmt_lesen(const Bytes &d, Kopfangaben &k)
{
    bool gross = Art == Kopf_rifx;
    if (!Da(d, 0, 16)) {
        k.beschaedigt = true;
        return;
    }
    uint32_t tag = (uint32_t)Feld(d, 0, 2, gross);
    if (tag == 0xFFFE && Da(d, 24, 4)) {
        tag = (uint32_t)Feld(d, 24, 4, gross);
        if (tag > 0xFFFF)
            tag >>= 16;
    }
    k.kanaele = (uint32_t)Feld(d, 2, 2, gross);
    k.rate = (uint32_t)Feld(d, 4, 4, gross);
    uint32_t rahmen = (uint32_t)Feld(d, 12, 2, gross);
    k.bits = (uint32_t)Feld(d, 14, 2, gross);
    k.klein = !gross;
    if (k.kanaele != 0 && rahmen % k.kanaele == 0 && rahmen / k.kanaele < 256)
        k.breite = (T_byte)(rahmen / k.kanaele);
    k.gleitkomma = tag == 3;
    if (tag != 1 && tag != 3) {
        k.genauer = Kodierung_name(Wave_kodierungen, tag);
        k.bits = 0;
    }
    Pruefen_ob_vollstaendig(k, k.genauer == nullptr);
    if (k.bits > 8u * k.breite)
        k.beschaedigt = true;
}

// COMM: channels, frames, width, the rate as an extended float; AIFF-C adds
// the compression.
static void Comm_lesen(const Bytes &d, Kopfangaben &k)
{
    if (!Da(d, 0, 18) || (Art == Kopf_aifc && !Da(d, 0, 22))) {
        k.beschaedigt = true;
        return;
    }
    k.kanaele = Be(d, 0, 2);
    Rahmen_angegeben = Be(d, 2, 4);
    k.bits = Be(d, 6, 2);
    k.breite = (T_byte)((k.bits + 7) / 8);
    Rate_erweitert(k, d, 8);
    k.acht_mit_vorzeichen = true;
    if (Art == Kopf_aifc && !Ist(d, 18, "NONE") && !Ist(d, 18, "twos")) {
        if (Ist(d, 18, "sowt"))
            k.klein = true;
        else if (Ist(d, 18, "fl32") || Ist(d, 18, "FL32") || Ist(d, 18, "fl64") || Ist(d, 18, "FL64"))
            k.gleitkomma = true;
        else
            k.genauer = Kodec_name(d, 18);
    }
    if (k.genauer != nullptr)
        k.bits = 0;
    Pruefen_ob_vollstaendig(k, k.genauer == nullptr);
}

// desc: the rate as a double, the format, its flags, bytes per packet,
// frames per packet, channels, bits per channel.
static void Desc_lesen(const Bytes &d, Kopfangaben &k)
{
    if (!Da(d, 0, 32)) {
        k.beschaedigt = true;
        return;
    }
    Rate_doppelt(k, d, 0);
    uint32_t flaggen = Be(d, 12, 4), paket = Be(d, 16, 4);
    k.kanaele = Be(d, 24, 4);
    k.bits = Be(d, 28, 4);
    if (Ist(d, 8, "lpcm")) {
        k.gleitkomma = (flaggen & 1) != 0;
        k.klein = (flaggen & 2) != 0;
        // CAF's integer samples are signed at every width: its flags name only float and order.
        k.acht_mit_vorzeichen = true;
        if (k.kanaele != 0 && paket % k.kanaele == 0 && paket / k.kanaele < 256 && Be(d, 20, 4) == 1)
            k.breite = (T_byte)(paket / k.kanaele);
    } else {
        k.genauer = Kodec_name(d, 8);
        k.bits = 0;
    }
    Pruefen_ob_vollstaendig(k, k.genauer == nullptr);
    if (k.bits > 8u * k.breite)
        k.beschaedigt = true;
}

// The table of formats ------------------------------------------------------------

// How a format's chunks lie: the first one's position, the bytes of a chunk's
// name and of its size, the size's byte order, whether it counts the chunk's
// own head, and the multiple that chunks start on.
struct Gliederung {
    T_byte anfang, kennung, groesse;
    bool gross, mit_kopf;
    T_byte ausrichtung;
};

static const Gliederung Riff_chunks = {12, 4, 4, false, false, 2};
static const Gliederung Rifx_chunks = {12, 4, 4, true, false, 2};
static const Gliederung Aiff_chunks = {12, 4, 4, true, false, 2};
static const Gliederung W64_chunks = {40, 16, 8, false, true, 8};
static const Gliederung Caf_chunks = {8, 4, 8, true, false, 1};

// What kelvo does with a format's samples.
enum Umgang { Nur_nennen, Schon_pc_folge, Umwandeln };

struct Format {
    const char *name;
    bool (*erkennen)(const Bytes &);
    void (*lesen)(const Format &f, Kopfangaben &k);
    const Gliederung *chunks;
    const char *beschreibung, *daten;    // the names of the chunks that hold them
    void (*beschreiben)(const Bytes &inhalt, Kopfangaben &k);
    T_byte vorlauf;        // bytes at the data chunk's start before the samples
    bool versatz;          // the vorlauf begins with an offset to the first sample
    bool platzhalter;      // a FORM size can leave the length open
    Umgang umgang;
};

static void Gehen(const Format &f, Kopfangaben &k);
static void Sun_lesen(const Format &f, Kopfangaben &k);
static void Flac_lesen(const Format &f, Kopfangaben &k);
static void Ogg_lesen(const Format &f, Kopfangaben &k);
static void Nichts_lesen(const Format &, Kopfangaben &) {}

static const Format Formate[Kopfarten] = {
    {"", Keine, Nichts_lesen, nullptr, nullptr, nullptr, nullptr, 0, false, false, Nur_nennen},
    {"RIFF WAVE", Riff, Gehen, &Riff_chunks, "fmt ", "data", Fmt_lesen, 0, false, false, Schon_pc_folge},
    {"RIFX WAVE", Rifx, Gehen, &Rifx_chunks, "fmt ", "data", Fmt_lesen, 0, false, false, Umwandeln},
    {"RF64 WAVE", Rf64, Gehen, &Riff_chunks, "fmt ", "data", Fmt_lesen, 0, false, false, Schon_pc_folge},
    {"BW64 WAVE", Bw64, Gehen, &Riff_chunks, "fmt ", "data", Fmt_lesen, 0, false, false, Schon_pc_folge},
    {"Wave64", Wave64, Gehen, &W64_chunks, "fmt ", "data", Fmt_lesen, 0, false, false, Schon_pc_folge},
    {"AIFF", Aiff, Gehen, &Aiff_chunks, "COMM", "SSND", Comm_lesen, 8, true, true, Umwandeln},
    {"AIFF-C", Aifc, Gehen, &Aiff_chunks, "COMM", "SSND", Comm_lesen, 8, true, true, Umwandeln},
    {"CAF", Caf, Gehen, &Caf_chunks, "desc", "data", Desc_lesen, 4, false, false, Umwandeln},
    {"Sun/NeXT .snd", Sun, Sun_lesen, nullptr, nullptr, nullptr, nullptr, 0, false, false, Umwandeln},
    {"FLAC", Flac, Flac_lesen, nullptr, nullptr, nullptr, nullptr, 0, false, false, Nur_nennen},
    {"Ogg", Ogg, Ogg_lesen, nullptr, nullptr, nullptr, nullptr, 0, false, false, Nur_nennen},
    {"ID3 tag (MP3)", Id3, Nichts_lesen, nullptr, nullptr, nullptr, nullptr, 0, false, false, Nur_nennen},
};

Kopfart Kopf_erkennen(const T_byte *b, T_laenge n)
{
    Bytes d = {b, n};
    for (int art = 0; art < Kopfarten; ++art)
        if (Formate[art].erkennen(d))
            return (Kopfart)art;
    return Kein_kopf;
}

const char *Kopfname(Kopfart art)
{
    return Formate[art].name;
}

// The chunk walk --------------------------------------------------------------------

// A FORM size that no file has, or none at all: sox's and ffmpeg's marks for
// a header written into a pipe, whose length they could not know.
static const uint32_t Form_platzhalter = 0x7F000000u;
// Chunks this large are no description but damage.
static const uint64_t Groesste_beschreibung = 4096;
// Beyond any file: a size this large cannot be walked past.
static const uint64_t Groesster_chunk = 1ull << 48;

static bool Alle_einsen(uint64_t wert, int bytes)
{
    return bytes == 8 ? wert == ~0ull : wert == 0xFFFFFFFFull;
}

// The data chunk: where its samples start and how many bytes it states.
static void Daten_merken(const Format &f, uint64_t inhalt, uint64_t laenge, bool offen, Kopfangaben &k)
{
    uint64_t vorlauf = f.vorlauf;
    if (f.versatz) {
        Bytes d = Holen_bytes(inhalt, 4);
        if (!Da(d, 0, 4)) {
            k.beschaedigt = Groesse > 0;
            return;
        }
        vorlauf += Be(d, 0, 4);
    }
    if (!offen && laenge < vorlauf) {
        k.beschaedigt = true;
        return;
    }
    k.daten_da = true;
    k.daten_ab = inhalt + vorlauf;
    k.daten_offen = offen;
    k.daten_laenge = offen ? 0 : laenge - vorlauf;
}

static void Beschreibung_lesen(const Format &f, uint64_t inhalt, uint64_t laenge, Kopfangaben &k)
{
    T_laenge n = (T_laenge)(laenge < Kopf_fenster ? laenge : Kopf_fenster);
    // A description cut short: the reader finds its fields missing.
    f.beschreiben(Holen_bytes(inhalt, n), k);
}

// Chunk by chunk until the description and the data are both found. A pipe
// cannot pass over the samples, so its description must come before them.
static void Gehen(const Format &f, Kopfangaben &k)
{
    const Gliederung &g = *f.chunks;
    const T_laenge kopf = (T_laenge)(g.kennung + g.groesse);
    uint64_t stelle = g.anfang;
    bool beschrieben = false;
    // Read first: a pipe cannot come back for it.
    bool form_offen = false;
    if (f.platzhalter) {
        Bytes d = Holen_bytes(0, 8);
        uint32_t form = Da(d, 4, 4) ? Be(d, 4, 4) : 1;
        form_offen = form == 0 || form >= Form_platzhalter;
    }
    for (;;) {
        Bytes d = Holen_bytes(stelle, kopf);
        if (d.n < kopf)
            break;
        uint64_t laenge = Feld(d, g.kennung, g.groesse, g.gross);
        bool offen = Alle_einsen(laenge, g.groesse);
        if (g.mit_kopf && !offen) {
            if (laenge < kopf) {
                k.beschaedigt = true;
                return;
            }
            laenge -= kopf;
        }
        uint64_t inhalt = stelle + kopf;
        bool passt = !offen && laenge < Groesster_chunk && Passt(inhalt, laenge);
        if (Ist(d, 0, f.daten)) {
            offen = offen || form_offen;
            Daten_merken(f, inhalt, laenge, offen, k);
            if (k.beschaedigt || beschrieben)
                return;
            if (!passt || offen || !Rueckwaerts) {
                // Cut short, open or in a pipe: nothing lies reachable behind the samples.
                k.beschreibung_danach = !Rueckwaerts;
                k.beschaedigt = Rueckwaerts;
                return;
            }
        } else if (offen || !passt) {
            k.beschaedigt = true;
            return;
        } else if (Ist(d, 0, f.beschreibung)) {
            if (laenge > Groesste_beschreibung) {
                k.beschaedigt = true;
                return;
            }
            Beschreibung_lesen(f, inhalt, laenge, k);
            beschrieben = true;
            if (k.beschaedigt || k.daten_da)
                return;
        }
        uint64_t weiter = kopf + laenge;
        weiter = (weiter + g.ausrichtung - 1) & ~(uint64_t)(g.ausrichtung - 1);
        stelle += weiter;
    }
    // The walk reached the file's end without a description.
    if (!beschrieben && Groesse > 0 && stelle >= (uint64_t)Groesse)
        k.beschaedigt = true;
}

// AIFF states the frames twice, in COMM and by SSND's size; the smaller counts.
static void Aiff_abschliessen(const Format &f, Kopfangaben &k)
{
    if (!f.platzhalter || !k.daten_da || k.daten_offen || k.beschaedigt)
        return;
    uint64_t angegeben = (uint64_t)Rahmen_angegeben * k.breite * k.kanaele;
    if (angegeben < k.daten_laenge)
        k.daten_laenge = angegeben;
}

// .snd's fixed header: the data's offset and size, encoding, rate, channels.
struct Sun_kodierung {
    uint8_t nummer;
    T_byte breite;       // bytes of a linear or float sample, 0 for a codec
    bool gleitkomma;
};

static const Sun_kodierung Sun_linear[] = {{2, 1, false}, {3, 2, false}, {4, 3, false}, {5, 4, false},
                                           {6, 4, true},  {7, 8, true}};

static const Kodierung Sun_kodierungen[] = {
    {1, "mu-law"}, {23, "G.721"}, {24, "G.722"}, {25, "G.723"}, {26, "G.723"}, {27, "A-law"}, {0, nullptr}};

static void Sun_lesen(const Format &, Kopfangaben &k)
{
    Bytes d = Holen_bytes(0, 24);
    // Read only behind the recogniser, but the promise is kept here too.
    if (!Da(d, 0, 24)) {
        k.beschaedigt = true;
        return;
    }
    uint32_t kodierung = Be(d, 12, 4);
    k.genauer = Kodierung_name(Sun_kodierungen, kodierung);
    for (const Sun_kodierung &s : Sun_linear)
        if (s.nummer == kodierung) {
            k.genauer = nullptr;
            k.breite = s.breite;
            k.bits = 8u * s.breite;
            k.gleitkomma = s.gleitkomma;
        }
    k.acht_mit_vorzeichen = true;
    k.kanaele = Be(d, 20, 4);
    k.rate = Be(d, 16, 4);
    Pruefen_ob_vollstaendig(k, k.genauer == nullptr);
    uint32_t laenge = Be(d, 8, 4);
    k.daten_da = true;
    k.daten_ab = Be(d, 4, 4);
    if (k.daten_ab < 24 || !Passt(k.daten_ab, 0))
        k.beschaedigt = true;
    k.daten_offen = laenge == 0xFFFFFFFFu;
    k.daten_laenge = k.daten_offen ? 0 : laenge;
}

// STREAMINFO's data from byte anfang (8 in a FLAC file); behind its block
// and frame sizes, 20 bits of rate, 3 of channels less one, 5 of width less one.
static void Streaminfo_lesen(const Bytes &d, T_laenge anfang, Kopfangaben &k)
{
    if (!Da(d, anfang, 14)) {
        k.beschaedigt = true;
        return;
    }
    const T_byte *s = d.b + anfang + 10;
    k.kanaele = ((s[2] >> 1) & 7) + 1u;
    k.bits = ((s[2] & 1u) << 4 | s[3] >> 4) + 1u;
    k.rate = (uint32_t)s[0] << 12 | (uint32_t)s[1] << 4 | s[2] >> 4;
    k.vollstaendig = true;
    k.beschaedigt = k.rate == 0;
}

static void Flac_lesen(const Format &, Kopfangaben &k)
{
    Streaminfo_lesen(Holen_bytes(0, 22), 8, k);
}

// The first page's first packet names the codec. Opus states the rate of
// what was encoded, 0 where that is not known.
static void Ogg_lesen(const Format &, Kopfangaben &k)
{
    Bytes d = Holen_bytes(0, Kopf_fenster);
    if (!Da(d, 0, 27) || !Da(d, 27, d.b[26])) {
        k.beschaedigt = true;
        return;
    }
    T_laenge p = 27 + (T_laenge)d.b[26];
    if (Ist(d, p, "\x01vorbis") && Da(d, p, 16)) {
        k.genauer = "Vorbis";
        k.kanaele = d.b[p + 11];
        k.rate = Le(d, p + 12, 4);
        Pruefen_ob_vollstaendig(k, false);
    } else if (Ist(d, p, "OpusHead") && Da(d, p, 16)) {
        k.genauer = "Opus";
        k.kanaele = d.b[p + 9];
        k.rate = Le(d, p + 12, 4);
        k.rate_offen = k.rate == 0;
        Pruefen_ob_vollstaendig(k, false);
    } else if (Ist(d, p, "\x7f" "FLAC") && Ist(d, p + 9, "fLaC")) {
        k.genauer = "FLAC";
        // 0x7F "FLAC", version and header count (9 bytes), "fLaC", the block's 4-byte header.
        Streaminfo_lesen(d, p + 9 + 4 + 4, k);
    }
}

Kopfangaben Kopf_lesen_mit(Kopfart art, Kopf_holen holen, T_bytes groesse, bool rueckwaerts)
{
    Kopfangaben k = {};
    Holen = holen;
    Groesse = groesse;
    Rueckwaerts = rueckwaerts;
    Art = art;
    Rahmen_angegeben = 0;
    const Format &f = Formate[art];
    f.lesen(f, k);
    Aiff_abschliessen(f, k);
    return k;
}

// Bytes in memory ---------------------------------------------------------------

static const T_byte *Speicher;
static T_laenge Speicher_n;

static const T_byte *Aus_speicher(uint64_t stelle, T_laenge n, T_laenge &da)
{
    da = 0;
    if (stelle >= Speicher_n)
        return nullptr;
    T_laenge rest = (T_laenge)(Speicher_n - stelle);
    da = n < rest ? n : rest;
    return Speicher + stelle;
}

Kopfangaben Kopf_lesen(Kopfart art, const T_byte *b, T_laenge n, T_bytes groesse)
{
    Speicher = b;
    Speicher_n = n;
    return Kopf_lesen_mit(art, Aus_speicher, groesse, true);
}

// What kelvo can write ---------------------------------------------------------------

static const uint32_t Meiste_kanaele = 8;

Hindernis Kopf_hindernis(Kopfart art, const Kopfangaben &k)
{
    const Format &f = Formate[art];
    if (k.beschaedigt)
        return Hindernis_beschaedigt;
    if (f.umgang == Nur_nennen)
        return Hindernis_kein_pcm;
    if (f.umgang == Schon_pc_folge)
        return Hindernis_pc_folge;
    if (k.beschreibung_danach)
        return Hindernis_beschreibung_danach;
    if (!k.vollstaendig || !k.daten_da)
        return Hindernis_unvollstaendig;
    if (k.genauer != nullptr)
        return Hindernis_gepackt;
    if (k.gleitkomma)
        return Hindernis_gleitkomma;
    if (k.kanaele > Meiste_kanaele)
        return Hindernis_kanaele;
    if (k.breite < 1 || k.breite > 4)
        return Hindernis_breite;
    return Kein_hindernis;
}

// A WAVE holds 8-bit samples unsigned and wider ones little-endian.
Wendung Kopf_wendung(const Kopfangaben &k)
{
    if (k.breite == 1)
        return k.acht_mit_vorzeichen ? Vorzeichen_kippen : Behalten;
    return k.klein ? Behalten : Umdrehen;
}

static void Zahl_stueck(void (*aus)(const char *, T_laenge), uint32_t zahl)
{
    char text[24];
    aus(text, Dezimal((T_gross)zahl, text));
}

void Kopf_benennen(Kopfart art, const Kopfangaben &k, void (*aus)(const char *text, T_laenge n))
{
    Stueck(aus, Kopfname(art));
    if (k.genauer != nullptr) {
        Stueck(aus, " ");
        Stueck(aus, k.genauer);
    }
    switch (Kopf_hindernis(art, k)) {
    case Hindernis_beschaedigt:
        Stueck(aus, ", besch\x84" "digt");
        break;
    case Hindernis_gleitkomma:
        Stueck(aus, ", ");
        Zahl_stueck(aus, k.bits);
        Stueck(aus, "-bit float");
        break;
    case Hindernis_kanaele:
        Stueck(aus, ", ");
        Zahl_stueck(aus, k.kanaele);
        Stueck(aus, " kan\x84le");
        break;
    case Hindernis_breite:
        Stueck(aus, ", ");
        Zahl_stueck(aus, k.bits);
        Stueck(aus, " bit");
        break;
    case Hindernis_beschreibung_danach:
        Stueck(aus, ", beschreibung hinter den samples");
        break;
    case Hindernis_unvollstaendig:
        Stueck(aus, ", unvollst\x84ndig");
        break;
    default:
        break;
    }
}
