// The containers kelvo knows by their first bytes, and what their headers
// state. Reading a header is reading untrusted bytes: nothing here looks
// outside the n bytes it is given.
#ifndef KELVO_KOPFARTEN_H
#define KELVO_KOPFARTEN_H

#include "kelvo.h"

enum Kopfart {
    Kein_kopf,
    Kopf_riff, Kopf_rifx, Kopf_rf64, Kopf_bw64, Kopf_w64,
    Kopf_aiff, Kopf_aifc, Kopf_caf, Kopf_snd,
    Kopf_flac, Kopf_ogg, Kopf_id3
};

// The bytes a signature needs at most (a .snd header's 24); fewer decide
// too, from what is there.
static const T_laenge Kennung_laenge = 24;

// Only signatures that raw samples cannot plausibly begin with: several
// fixed bytes, or fixed bytes with fields that must hold sane values.
Kopfart Kopf_erkennen(const T_byte *b, T_laenge n);
const char *Kopfname(Kopfart art);

struct Kopfangaben {
    bool beschaedigt;       // a size past the file's end, a field cut short, nonsense
    bool vollstaendig;      // channels, width and rate were found
    const char *genauer;    // the codec inside an Ogg stream, or 0
    uint32_t kanaele, bits, rate;
};

// What the header in the file's first n bytes states; groesse is the file's
// size, 0 when it is not known (a pipe).
Kopfangaben Kopf_lesen(Kopfart art, const T_byte *b, T_laenge n, T_bytes groesse);

#endif
