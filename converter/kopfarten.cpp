// Container signatures and the fields of their headers.
#include "kopfarten.h"

// The bytes of one header: every read is checked against n first.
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
    T_laenge laenge = 0;
    while (text[laenge] != 0)
        ++laenge;
    if (!Da(d, stelle, laenge))
        return false;
    for (T_laenge k = 0; k < laenge; ++k)
        if (d.b[stelle + k] != (T_byte)text[k])
            return false;
    return true;
}

static uint32_t Be(const Bytes &d, T_laenge stelle, int laenge)
{
    uint32_t wert = 0;
    for (int k = 0; k < laenge; ++k)
        wert = wert << 8 | d.b[stelle + k];
    return wert;
}

static uint32_t Le(const Bytes &d, T_laenge stelle, int laenge)
{
    uint32_t wert = 0;
    for (int k = laenge - 1; k >= 0; --k)
        wert = wert << 8 | d.b[stelle + k];
    return wert;
}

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

// .snd: a data offset of at least its 24 header bytes, a known encoding and
// a channel count, all big-endian.
static bool Sun(const Bytes &d)
{
    if (!Ist(d, 0, ".snd") || !Da(d, 0, 24))
        return false;
    uint32_t anfang = Be(d, 4, 4), kodierung = Be(d, 12, 4), kanaele = Be(d, 20, 4);
    return anfang >= 24 && kodierung >= 1 && kodierung <= 27 && kanaele >= 1 && kanaele <= 255;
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

Kopfart Kopf_erkennen(const T_byte *b, T_laenge n)
{
    Bytes d = {b, n};
    if (Ist(d, 8, "WAVE")) {
        if (Ist(d, 0, "RIFF"))
            return Kopf_riff;
        if (Ist(d, 0, "RIFX"))
            return Kopf_rifx;
        if (Ist(d, 0, "RF64"))
            return Kopf_rf64;
        if (Ist(d, 0, "BW64"))
            return Kopf_bw64;
    }
    if (Wave64(d))
        return Kopf_w64;
    if (Ist(d, 0, "FORM") && Ist(d, 8, "AIFF"))
        return Kopf_aiff;
    if (Ist(d, 0, "FORM") && Ist(d, 8, "AIFC"))
        return Kopf_aifc;
    // Version 1, flags 0.
    if (Ist(d, 0, "caff") && Da(d, 0, 8) && Be(d, 4, 4) == 0x00010000)
        return Kopf_caf;
    if (Sun(d))
        return Kopf_snd;
    // The first metadata block is STREAMINFO (type 0, the last-block bit either
    // way), 34 bytes long.
    if (Ist(d, 0, "fLaC") && Da(d, 0, 8) && (d.b[4] & 0x7F) == 0 && Be(d, 5, 3) == 34)
        return Kopf_flac;
    // Stream structure version 0; only the three low bits of the flags are defined.
    if (Ist(d, 0, "OggS") && Da(d, 0, 6) && d.b[4] == 0 && (d.b[5] & 0xF8) == 0)
        return Kopf_ogg;
    if (Id3(d))
        return Kopf_id3;
    return Kein_kopf;
}

const char *Kopfname(Kopfart art)
{
    switch (art) {
    case Kopf_riff: return "RIFF WAVE";
    case Kopf_rifx: return "RIFX WAVE";
    case Kopf_rf64: return "RF64 WAVE";
    case Kopf_bw64: return "BW64 WAVE";
    case Kopf_w64: return "Wave64";
    case Kopf_aiff: return "AIFF";
    case Kopf_aifc: return "AIFF-C";
    case Kopf_caf: return "CAF";
    case Kopf_snd: return "Sun/NeXT .snd";
    case Kopf_flac: return "FLAC";
    case Kopf_ogg: return "Ogg";
    case Kopf_id3: return "ID3 tag (MP3)";
    case Kein_kopf: break;
    }
    return "";
}

// A chunk that claims more bytes than the file has left is damage; where the
// file's size is not known (a pipe), nothing can be checked.
static bool Passt(T_bytes groesse, T_laenge stelle, uint32_t laenge)
{
    if (groesse <= 0)
        return true;
    if ((T_bytes)stelle > groesse)
        return false;
    return (uint64_t)laenge <= (uint64_t)(groesse - (T_bytes)stelle);
}

static void Angaben(Kopfangaben &k, uint32_t kanaele, uint32_t bits, uint32_t rate)
{
    k.kanaele = kanaele;
    k.bits = bits;
    k.rate = rate;
    k.vollstaendig = true;
    if (kanaele == 0 || bits == 0 || rate == 0)
        k.beschaedigt = true;
}

// RIFF, RIFX, RF64 and BW64: chunks of a four-letter name and a 32-bit size
// from byte 12, padded to even lengths; "fmt " holds the fields.
static void Wave_lesen(const Bytes &d, bool gross, T_bytes groesse, Kopfangaben &k)
{
    T_laenge stelle = 12;
    while (Da(d, stelle, 8)) {
        uint32_t laenge = gross ? Be(d, stelle + 4, 4) : Le(d, stelle + 4, 4);
        if (Ist(d, stelle, "fmt ")) {
            if (laenge < 16 || !Da(d, stelle + 8, 16)) {
                k.beschaedigt = true;
                return;
            }
            uint32_t (*lies)(const Bytes &, T_laenge, int) = gross ? Be : Le;
            Angaben(k, lies(d, stelle + 10, 2), lies(d, stelle + 22, 2), lies(d, stelle + 12, 4));
            return;
        }
        // RF64 states the sizes of big chunks in ds64 and FFFFFFFFh here.
        if (laenge == 0xFFFFFFFFu || !Passt(groesse, stelle + 8, laenge)) {
            k.beschaedigt = true;
            return;
        }
        uint32_t weiter = laenge + (laenge & 1);
        if (weiter > d.n)
            break;
        stelle += 8 + (T_laenge)weiter;
    }
    // The whole file was read and has no fmt chunk.
    if (groesse > 0 && (T_bytes)d.n >= groesse)
        k.beschaedigt = true;
}

// Wave64: chunks of a 16-byte GUID and a 64-bit size that counts its own
// 24 header bytes, 8-byte aligned.
static void W64_lesen(const Bytes &d, T_bytes groesse, Kopfangaben &k)
{
    T_laenge stelle = 40;
    while (Da(d, stelle, 24)) {
        uint32_t laenge = Le(d, stelle + 16, 4);
        if (Le(d, stelle + 20, 4) != 0 || laenge < 24 || !Passt(groesse, stelle, laenge)) {
            k.beschaedigt = true;
            return;
        }
        if (Ist(d, stelle, "fmt ")) {
            if (laenge < 24 + 16 || !Da(d, stelle + 24, 16)) {
                k.beschaedigt = true;
                return;
            }
            Angaben(k, Le(d, stelle + 26, 2), Le(d, stelle + 38, 2), Le(d, stelle + 28, 4));
            return;
        }
        uint32_t weiter = (laenge + 7) & ~7u;
        if (weiter < laenge) {
            k.beschaedigt = true;
            return;
        }
        if (weiter > d.n)
            break;
        stelle += (T_laenge)weiter;
    }
}

// An 80-bit extended float's whole part, big-endian; 0 outside 1 to 2^32.
static uint32_t Erweitert(const Bytes &d, T_laenge stelle)
{
    uint32_t exponent = Be(d, stelle, 2);
    uint32_t mantisse = Be(d, stelle + 2, 4);
    if (exponent & 0x8000 || exponent < 16383 || exponent > 16383 + 31)
        return 0;
    return mantisse >> (16383 + 31 - exponent);
}

// AIFF and AIFF-C: big-endian chunks from byte 12, padded to even lengths;
// COMM holds channels, frames, width and the rate as an extended float.
static void Aiff_lesen(const Bytes &d, T_bytes groesse, Kopfangaben &k)
{
    T_laenge stelle = 12;
    while (Da(d, stelle, 8)) {
        uint32_t laenge = Be(d, stelle + 4, 4);
        if (Ist(d, stelle, "COMM")) {
            if (laenge < 18 || !Da(d, stelle + 8, 18)) {
                k.beschaedigt = true;
                return;
            }
            Angaben(k, Be(d, stelle + 8, 2), Be(d, stelle + 14, 2), Erweitert(d, stelle + 16));
            return;
        }
        if (!Passt(groesse, stelle + 8, laenge)) {
            k.beschaedigt = true;
            return;
        }
        uint32_t weiter = laenge + (laenge & 1);
        if (weiter > d.n)
            break;
        stelle += 8 + (T_laenge)weiter;
    }
}

// A double's whole part, big-endian; 0 outside 1 to 2^32.
static uint32_t Doppelt(const Bytes &d, T_laenge stelle)
{
    uint32_t oben = Be(d, stelle, 4), unten = Be(d, stelle + 4, 4);
    uint32_t exponent = oben >> 20 & 0x7FF;
    if (oben & 0x80000000u || exponent < 1023 || exponent > 1023 + 31)
        return 0;
    uint32_t mantisse = 0x80000000u | (oben & 0xFFFFF) << 11 | unten >> 21;
    return mantisse >> (1023 + 31 - exponent);
}

// CAF: the desc chunk comes first, right behind the 8-byte file header.
static void Caf_lesen(const Bytes &d, Kopfangaben &k)
{
    if (!Ist(d, 8, "desc") || !Da(d, 20, 32) || Be(d, 12, 4) != 0 || Be(d, 16, 4) < 32) {
        k.beschaedigt = true;
        return;
    }
    Angaben(k, Be(d, 44, 4), Be(d, 48, 4), Doppelt(d, 20));
}

static void Sun_lesen(const Bytes &d, Kopfangaben &k)
{
    // Encodings 1 to 7: mu-law, 8-, 16-, 24- and 32-bit integers, float, double; 27 A-law.
    static const uint8_t bits[] = {0, 8, 8, 16, 24, 32, 32, 64};
    // Read only behind the recogniser, but the promise is kept here too.
    if (!Da(d, 0, 24)) {
        k.beschaedigt = true;
        return;
    }
    uint32_t kodierung = Be(d, 12, 4);
    uint32_t breite = kodierung < 8 ? bits[kodierung] : kodierung == 27 ? 8 : 0;
    if (breite == 0) {
        k.beschaedigt = true;
        return;
    }
    Angaben(k, Be(d, 20, 4), breite, Be(d, 16, 4));
}

// STREAMINFO's data from byte anfang (8 in a FLAC file); behind its block
// and frame sizes, 20 bits of rate, 3 of channels less one, 5 of width less one.
static void Flac_lesen(const Bytes &d, T_laenge anfang, Kopfangaben &k)
{
    if (!Da(d, anfang, 14)) {
        k.beschaedigt = true;
        return;
    }
    const T_byte *s = d.b + anfang + 10;
    Angaben(k, ((s[2] >> 1) & 7) + 1u, ((s[2] & 1u) << 4 | s[3] >> 4) + 1u,
            (uint32_t)s[0] << 12 | (uint32_t)s[1] << 4 | s[2] >> 4);
}

// The first page's first packet names the codec.
static void Ogg_lesen(const Bytes &d, Kopfangaben &k)
{
    if (!Da(d, 0, 27) || !Da(d, 27, d.b[26])) {
        k.beschaedigt = true;
        return;
    }
    T_laenge p = 27 + (T_laenge)d.b[26];
    if (Ist(d, p, "\x01vorbis") && Da(d, p, 16)) {
        k.genauer = "Vorbis";
        Angaben(k, d.b[p + 11], 0, Le(d, p + 12, 4));
        k.bits = 0;
        k.beschaedigt = k.kanaele == 0 || k.rate == 0;
    } else if (Ist(d, p, "OpusHead") && Da(d, p, 16)) {
        k.genauer = "Opus";
        Angaben(k, d.b[p + 9], 0, Le(d, p + 12, 4));
        k.bits = 0;
        k.beschaedigt = k.kanaele == 0;
    } else if (Ist(d, p, "\x7f" "FLAC") && Ist(d, p + 9, "fLaC")) {
        k.genauer = "FLAC";
        // 0x7F "FLAC", version and header count (9 bytes), "fLaC", the block's 4-byte header.
        Flac_lesen(d, p + 9 + 4 + 4, k);
    }
}

Kopfangaben Kopf_lesen(Kopfart art, const T_byte *b, T_laenge n, T_bytes groesse)
{
    Kopfangaben k = {false, false, nullptr, 0, 0, 0};
    Bytes d = {b, n};
    switch (art) {
    case Kopf_riff: case Kopf_rf64: case Kopf_bw64:
        Wave_lesen(d, false, groesse, k);
        break;
    case Kopf_rifx:
        Wave_lesen(d, true, groesse, k);
        break;
    case Kopf_w64:
        W64_lesen(d, groesse, k);
        break;
    case Kopf_aiff: case Kopf_aifc:
        Aiff_lesen(d, groesse, k);
        break;
    case Kopf_caf:
        Caf_lesen(d, k);
        break;
    case Kopf_snd:
        Sun_lesen(d, k);
        break;
    case Kopf_flac:
        Flac_lesen(d, 8, k);
        break;
    case Kopf_ogg:
        Ogg_lesen(d, k);
        break;
    case Kopf_id3: case Kein_kopf:
        break;
    }
    return k;
}
