// Everything the converter asks of the system it runs on. Each platform layer
// (linux/, windows/ and dos/) implements this list and nothing more, and
// supplies "port.h" with the widths of the program-wide variables and its file
// record. A failing operation only leaves a failure pending; the converter
// calls Pruefen right after it, which reports and ends the run.
#ifndef KELVO_PLATTFORM_H
#define KELVO_PLATTFORM_H

#include "port.h"

// An argument as the system handed it over. It points into the argument
// itself, so a name is never cut, whatever its length.
struct Text {
    const char *Zeichen;
    T_laenge Laenge;
};

// Failures that the converter finds itself, outside any file operation.
enum Fehlerart {
    Fehler_selbe_datei,    // the target names the source file itself
    Fehler_kopf_zu_gross,  // the source is too large for the header's 32-bit sizes
    Fehler_quelle_zu_ende, // the source ended before a whole frame was read
    Fehler_kopf_vorhanden  // the source begins with a known header (Kopf_der_quelle)
};

// Run ------------------------------------------------------------------------
void Pruefen();                                 // a pending failure: report it and end the run
void Fehler_setzen(Fehlerart art, Text name);   // leave a failure of the converter's own pending
void Lauf_beenden(int status);                  // orderly end, files closed; does not return
// A wrong command line: zeile (code page 437) is on the console; end the run as
// this platform ends a rejected command line. Does not return.
void Lauf_abweisen(const char *zeile);

// Command line ---------------------------------------------------------------
T_z Arg_anzahl();                  // arguments after the program name
Text Arg(T_z n);                   // argument n, from 1
T_zahl Zahl_wandeln(Text t);       // number conversion; sets Z, 0 on failure
// The same texts where the value must be the one written: a value the number
// type cannot hold fails (Z at the digit that leaves its range), never wraps.
T_zahl Zahl_genau(Text t);

// Files ----------------------------------------------------------------------
void Dat_oeffnen_lesen(Datei &f, Text name);     // existing file, for reading only
bool Dat_probieren(Datei &f, Text name);         // the same; false with nothing pending when it cannot
// A target's name may have become another name of the open source quelle
// since Dat_nicht_quelle looked: the file opened is compared again, and is
// emptied or written only when it is not quelle (Fehler_selbe_datei, nothing touched).
void Dat_oeffnen_anhaengen(Datei &f, Text name, const Datei &quelle); // existing file, not emptied
void Dat_erzeugen(Datei &f, Text name, const Datei &quelle);          // create, or empty
void Dat_nicht_quelle(const Datei &quelle, Text name); // failure when name is the open source
void Dat_nicht_konsole(Text name);               // failure when name is where the console or the report writes
T_bytes Dat_groesse(Datei &f);                   // of a target: with what is buffered written out first
void Dat_setzen(Datei &f, T_bytes stelle);
void Dat_schliessen(Datei &f);                   // writes out what is buffered
// n bytes at stelle, written at once after what is buffered; the samples go on where they were.
void Dat_ueberschreiben(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n);

// The conversion reads the source straight into the target's write buffer and
// turns the samples there, so every byte is copied once in and once out.
// Schreibfenster: the free room behind the buffered bytes, at least one whole
// sample of either width (a full buffer is written out first).
// Einlesen: up to n bytes of the source; 0 only at its end or on a failure.
T_byte *Dat_schreibfenster(Datei &f, T_laenge &n);
void Dat_geschrieben(Datei &f, T_laenge n);
T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n);
// The write buffer, for a look at the source before any target is open; n
// is its size, at least 24192 bytes.
T_byte *Dat_puffer(T_laenge &n);

// Samples ---------------------------------------------------------------------
// Reverses the bytes of n samples in place; each port picks the loop shapes
// its processors run fastest.
void Drehen16(T_byte *muster, T_laenge n);
void Drehen24(T_byte *muster, T_laenge n);
void Drehen32(T_byte *muster, T_laenge n);

// The judge's sums over one block under one reading (befund.cpp): paare
// frames of two samples g and u from b, each sample the bytes of one
// reading (its Lesart: 0 16 bits big-endian, 1 little, 2 24 bits big, 3
// little) as 16 bits shifted right by schieben. Every sum stays within 32
// bits; the port may take them in any order, the results are the same.
struct Paarsummen {
    int32_t s_g, s_u;            // the samples
    int32_t q_g, q_u;            // squared
    int32_t innen, aussen;       // u g within a frame, g and the u before it across
    int32_t zwei_g, zwei_u;      // each with its channel's sample before it
    int32_t vier_g, vier_u;      // and two before it
};
void Paare_summen(const T_byte *b, T_laenge paare, T_byte lesart, T_byte schieben, Paarsummen &s);

// Console --------------------------------------------------------------------
// Columns and rows count from 1 at the top left of the output window.
void Kon_schreib(const char *zeichen, T_laenge n);
void Kon_zeilenende();
T_byte Kon_spalte();
T_byte Kon_zeile();
void Kon_gehe(T_byte spalte, T_byte zeile);  // outside the window: no move
void Kon_stand_gemerkt();     // a progress text was noted: write it now or before the screen is next shown

// Plain text on standard output, for the help and the look, which run
// without the console. Text_schreiben takes code page 437 and shows it as
// the output can (Unicode, or ASCII stand-ins); Name_schreiben passes a name,
// or a piece of one, as the command line gave it.
void Text_schreiben(const char *zeichen, T_laenge n);
void Text_zeilenende();
void Name_schreiben(Text name);

// A name as one word of the shell that this platform's users paste a command
// line into, through aus in pieces of the name and ASCII; false with nothing
// written when that shell cannot take it as it is (a control character, or
// what the shell reads even inside its quotes).
bool Name_als_wort(Text name, void (*aus)(const char *text, T_laenge n));

// Supplied by the converter: the name of the header found in the source,
// for the report of Fehler_kopf_vorhanden.
const char *Kopf_der_quelle();

// Supplied by the converter: at the end of a run whose source looks, beyond
// doubt, like another width or byte order than the command line says, the
// warning line in pieces through aus, without its line end; false when
// there is none. Its text is ASCII.
bool Warnung_ausgeben(void (*aus)(const char *text, T_laenge n));

// Supplied by the converter: writes the progress text noted last, if any. The
// console calls it before it shows the screen or changes it otherwise.
void Fortschritt_nachtragen();

// Supplied by the converter: a 2wav target's header gets the sizes of the
// samples it holds. The way out of a run calls it after the last write-out and
// before closing, while the target is open for writing; only the first call
// that returns acts. A failure is left pending.
void Kopf_nachtragen();

#endif
