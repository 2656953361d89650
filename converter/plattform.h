// Everything the converter asks of the system it runs on. Each platform layer
// (linux/, windows/ and dos/) implements this list and nothing more, and
// supplies "port.h" with the widths of the program-wide variables and its file
// record. Every call goes this way, from the converter down to the platform:
// a failing operation, or a stop, only leaves its cause pending, and the
// converter's Pruefen, right after it, takes the run on its way out.
#ifndef KELVO_PLATTFORM_H
#define KELVO_PLATTFORM_H

#include "port.h"

// An argument as the system handed it over. It points into the argument
// itself, so a name is never cut, whatever its length.
struct Text {
    const char *Zeichen;
    T_laenge Laenge;
};

#include "texthilfen.h"

// The program itself, supplied by the converter: the platform's entry point
// starts it once its own start-up is done. It does not return.
[[noreturn]] void Hauptteil();

// Failures that the converter finds itself, outside any file operation.
enum Fehlerart {
    Fehler_selbe_datei,    // the target names the source file itself
    Fehler_kopf_zu_gross,  // the source is too large for the header's 32-bit sizes
    Fehler_quelle_zu_ende, // the source ended before a whole frame was read
    Fehler_kopf_vorhanden  // the source begins with a known header, which worte names
};

// What is pending: the first failure or stop counts, later ones are its consequences.
enum Anlass { Kein_anlass, Anlass_fehler, Anlass_stopp };

// Run ------------------------------------------------------------------------
void Fehler_setzen(Fehlerart art, Text name, const char *worte = nullptr);  // leave one pending
// Nonzero while something may be pending, set and cleared by the platform
// alone: Pruefen, after every operation, asks no further while it is 0.
extern volatile uint8_t Anlass_da;
Anlass Anlass_offen();
// Takes what is pending, nothing pending after; gives the exit status it
// asks for. stelle: where the converter found it. From the first one taken
// the run is on its way out, and a stop is not taken any more.
int Anlass_nehmen(const void *stelle);

// The way out's pieces (the order is the converter's, converter/auslauf.cpp).
// Leave the console as the run found it; a stop first leaves its mark there
// where this platform shows one.
void Kon_verlassen(bool gestoppt);
void Fehler_melden();                 // the report of the failure taken last
// A wrong command line, zeile (code page 437) on the console already: told
// again where this platform tells it; the status such a run ends with.
int Abweisung_melden(const char *zeile);
// The warning line, in pieces, where this platform shows it, then its end.
void Warnung_aus(const char *text, T_laenge n);
void Warnung_zeilenende();
void Ausgabe_pruefen();               // standard output's plain text all written, or a failure pending
[[noreturn]] void Prozess_beenden(int status);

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
void Dat_oeffnen_schreiben(Datei &f, Text name, const Datei &quelle); // existing file, for writing, not emptied
// Create, or empty. kopf: the header's file, written as one record, which
// comes out whole or as a partly written record; otherwise whole frames.
void Dat_erzeugen(Datei &f, Text name, const Datei &quelle, bool kopf);
// The bytes of one frame of the targets, before any target is opened: their
// buffers hold whole frames, and a write cut short ends on the last whole one.
void Dat_rahmen(T_laenge breite);
void Dat_nicht_quelle(const Datei &quelle, Text name); // failure when name is the open source
void Dat_nicht_konsole(Text name);               // failure when name is where the console or the report writes
T_bytes Dat_groesse(Datei &f);                   // of a target: with what is buffered written out first
bool Dat_offen(const Datei &f);
bool Dat_schreibbar(const Datei &f);             // open for writing, not for reading only
void Dat_ausschreiben(Datei &f);                 // what f buffers; a failure left pending
void Dat_setzen(Datei &f, T_bytes stelle);
void Dat_schliessen(Datei &f);                   // writes out what is buffered; a stop meanwhile leaves it open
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
// A progress text was noted: true when the screen is due, and the text is to
// be written now; otherwise the converter writes it before a read that may wait.
bool Kon_stand_gemerkt();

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

#endif
