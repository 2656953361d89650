// The containers kelvo knows by their first bytes, and what their headers
// state. Reading a header is reading untrusted bytes: nothing here looks
// outside the bytes it is given.
#ifndef KELVO_KOPFARTEN_H
#define KELVO_KOPFARTEN_H

#include "kelvo.h"

// In the order of the table of formats.
enum Kopfart {
    Kein_kopf,
    Kopf_riff, Kopf_rifx, Kopf_rf64, Kopf_bw64, Kopf_w64,
    Kopf_aiff, Kopf_aifc, Kopf_caf, Kopf_snd,
    Kopf_flac, Kopf_ogg, Kopf_id3,
    Kopfarten
};

// The bytes a signature needs at most (a .snd header's 24); fewer decide
// too, from what is there.
static const T_laenge Kennung_laenge = 24;

// The most bytes a reader asks for at once: an Ogg page's head and segment
// table with the start of its first packet.
static const T_laenge Kopf_fenster = 320;

// Only signatures that raw samples cannot plausibly begin with: several
// fixed bytes, or fixed bytes with fields that must hold sane values.
Kopfart Kopf_erkennen(const T_byte *b, T_laenge n);
const char *Kopfname(Kopfart art);

// How a sample of the container becomes a WAVE's: its bytes reversed, kept
// as they are (little-endian data, unsigned 8-bit), or its sign bit turned
// (signed 8-bit, which a WAVE holds unsigned).
enum Wendung { Umdrehen, Behalten, Vorzeichen_kippen };

struct Kopfangaben {
    bool beschaedigt;       // a size past the file's end, a field cut short, nonsense
    bool vollstaendig;      // channels and rate were found, and the width where the data is PCM
    const char *genauer;    // the codec or compression, or 0
    bool rate_offen;        // the header leaves the rate unspecified
    uint32_t kanaele, bits, rate;   // rate rounded to a whole number
    uint32_t rate_zehntausendstel;  // the rate's fraction, cut to four digits
    bool rate_gerundet;     // the rate is not a whole number
    bool gleitkomma;        // floating-point samples
    bool klein;             // little-endian samples
    bool acht_mit_vorzeichen; // 8-bit samples are signed
    T_byte breite;          // bytes of a sample as stored
    bool daten_da;          // where the sound data starts is known
    bool daten_offen;       // its length left unspecified: to the source's end
    bool beschreibung_danach; // the description comes behind the samples, past what a pipe can read
    uint64_t daten_ab;      // file position of the first sample
    uint64_t daten_laenge;  // as stated; not with daten_offen
};

// Where a reader finds the bytes of a source: up to n (at most
// Kopf_fenster) bytes at stelle, da of them there; fewer only at its end, or
// before it where a pipe cannot go back.
typedef const T_byte *(*Kopf_holen)(uint64_t stelle, T_laenge n, T_laenge &da);

// What a header states. groesse is the file's size, 0 where it is not known
// (a pipe); rueckwaerts says whether holen can go back to an earlier stelle.
Kopfangaben Kopf_lesen_mit(Kopfart art, Kopf_holen holen, T_bytes groesse, bool rueckwaerts);
// The same for a header held in memory, the file's first n bytes.
Kopfangaben Kopf_lesen(Kopfart art, const T_byte *b, T_laenge n, T_bytes groesse);

// What a converted header needs, and why one cannot be converted.
enum Hindernis {
    Kein_hindernis, Hindernis_beschaedigt, Hindernis_unvollstaendig, Hindernis_kein_pcm,
    Hindernis_gepackt, Hindernis_gleitkomma, Hindernis_kanaele, Hindernis_breite,
    Hindernis_pc_folge, Hindernis_beschreibung_danach
};
Hindernis Kopf_hindernis(Kopfart art, const Kopfangaben &k);
Wendung Kopf_wendung(const Kopfangaben &k);

// The report's words for a header: the format, its codec, and what stands
// in the way; code page 437, through aus.
void Kopf_benennen(Kopfart art, const Kopfangaben &k, void (*aus)(const char *text, T_laenge n));

#endif
