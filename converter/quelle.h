// Reading the source ahead of the conversion and of the look.
#ifndef KELVO_QUELLE_H
#define KELVO_QUELLE_H

#include "befund.h"
#include "kopfarten.h"

// Into puffer, which holds Bloecke * Blocklaenge bytes: the source's start,
// or blocks spread over a source of known size larger than that. Both
// return the bytes read.
T_laenge Anfang_lesen(T_byte *puffer);
T_laenge Verteilt_lesen(T_byte *puffer);

// A header's fields for the look: b holds the source's first n bytes.
Kopfangaben Kopf_ansehen(Kopfart art, const T_byte *b, T_laenge n);

// The source's sound data for the conversion: up to n bytes, 0 at their end;
// a failure is left pending.
T_laenge Quelle_einlesen(T_byte *ziel, T_laenge n);
// The source ended before the samples its header states.
bool Quelle_gekuerzt();
// The header states no samples, and there were none.
bool Quelle_leer_angegeben();
Wendung Quelle_wendung();
// The conversion's samples at I, before they are turned: the judge takes the
// blocks the look reads from them. Durchgelesen: the source's end was reached.
void Quelle_mitlesen(const T_byte *muster, T_laenge n);
void Quelle_durchgelesen();

// The words for a reading: "16 bit big-endian", then ", mono" or ", stereo".
const char *Lesart_name(Lesart l);
void Lesart_beschreiben(const Befund &b, void (*aus)(const char *text, T_laenge n));

// What stands in place of a command line for a name that the platform's
// shell cannot take. ASCII, as the warning's text is.
extern const char Kein_befehl[];
// The name as the look and the warning show it: one word of the platform's
// shell, or else, false then, with every byte but printable ASCII as "?".
bool Name_nennen(Text name, void (*aus)(const char *text, T_laenge n));

// The warning's words for a verdict that contradicts the command line.
void Warnung_worte(const Befund &b, void (*aus)(const char *text, T_laenge n));
// At the end of a run whose source looks, beyond doubt, like another width
// or byte order than the command line says, the warning line through aus,
// without its line end; false when there is none. Its text is ASCII.
bool Warnung_zeile(void (*aus)(const char *text, T_laenge n));
// The header found in the source in words, for the report of Fehler_kopf_vorhanden.
const char *Kopf_der_quelle();

#endif
