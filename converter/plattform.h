// Everything the converter asks of the system it runs on. Each platform layer
// (linux/ and dos/) implements this list and nothing more, and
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
    Fehler_selbe_datei,   // the target names the source file itself
    Fehler_kopf_zu_gross  // the source is too large for the header's 32-bit sizes
};

// Run ------------------------------------------------------------------------
void Pruefen();                                 // a pending failure: report it and end the run
void Fehler_setzen(Fehlerart art, Text name);   // leave a failure of the converter's own pending
void Lauf_beenden();                            // orderly end with status 0; does not return

// Command line ---------------------------------------------------------------
T_z Arg_anzahl();                  // arguments after the program name
Text Arg(T_z n);                   // argument n, from 1
T_zahl Zahl_wandeln(Text t);       // number conversion; sets Z, 0 on failure

// Files ----------------------------------------------------------------------
void Dat_oeffnen_lesen(Datei &f, Text name);     // existing file, for reading only
void Dat_oeffnen_anhaengen(Datei &f, Text name); // existing file, for writing, not emptied
void Dat_erzeugen(Datei &f, Text name);          // create or empty, for writing
void Dat_nicht_quelle(const Datei &quelle, Text name); // failure when name is the open source
T_bytes Dat_groesse(Datei &f);
void Dat_setzen(Datei &f, T_bytes stelle);
T_byte Dat_lies(Datei &f);                       // next byte; past the end a failure
bool Dat_ende(Datei &f);                         // no further byte in the source
void Dat_schliessen(Datei &f);                   // writes out what is buffered

// Bulk access to the file buffers, so the loops need not make a call per byte.
// Lesefenster: the bytes read ahead (refilling when none are left, 0 at the end).
// Schreibfenster: room for at least one more byte (writing out a full buffer).
const T_byte *Dat_lesefenster(Datei &f, T_laenge &n);
void Dat_gelesen(Datei &f, T_laenge n);
T_byte *Dat_schreibfenster(Datei &f, T_laenge &n);
void Dat_geschrieben(Datei &f, T_laenge n);

// Console --------------------------------------------------------------------
// Columns and rows count from 1 at the top left of the output window.
void Kon_schreib(const char *zeichen, T_laenge n);
void Kon_zeilenende();
T_byte Kon_spalte();
T_byte Kon_zeile();
void Kon_gehe(T_byte spalte, T_byte zeile);  // outside the window: no move
void Kon_stand_gemerkt();     // a progress text was noted: write it now or before the screen is next shown

// Supplied by the converter: writes the progress text noted last, if any. The
// console calls it before it shows the screen or changes it otherwise.
void Fortschritt_nachtragen();

#endif
