// The program-wide variables and the program's procedures.
#ifndef KELVO_KELVO_H
#define KELVO_KELVO_H

#include "plattform.h"

extern Text Datin, Datout, Aktion;
extern T_bitrate Bitrate;
extern T_samprate Samprate;
extern T_byte Kanaele;
extern T_z Z;
extern T_bytes Ziel;
extern T_bytes I;
extern T_byte Tmp_x, Tmp_y;
extern Datei F_in, F_out, F_wav;
// Three arguments: the source's header gives the width, rate and channels.
extern bool Kopf_entscheidet;

// The largest file position the program's numbers hold.
static const T_bytes Groesste_stelle = (T_bytes)(((uint64_t)1 << (8 * sizeof(T_bytes) - 1)) - 1);

// Same length and same bytes: case and blanks count.
bool Gleich(const Text &t, const char *wort);

// The way out (auslauf.cpp). Pruefen after every operation of the platform:
// a failure or stop pending ends the run there. Every end of a run goes out
// through Auslaufen; Lauf_beenden is the end of a run that did its job, with
// its status, Lauf_abweisen that of a wrong command line, zeile on the console.
enum Ausgang { Ausgang_fertig, Ausgang_fehler, Ausgang_stopp, Ausgang_abgewiesen };
void Pruefen();
[[noreturn]] void Auslaufen(Ausgang grund, int status);
[[noreturn]] void Lauf_beenden(int status);
[[noreturn]] void Lauf_abweisen(const char *zeile);
// Its steps, which a complete run takes at its end too: the targets'
// buffers written out, the header's sizes set, every file closed.
void Ziele_ausschreiben();
void Kopf_setzen();
void Dateien_schliessen();

void Parameter();
void Start();
void Wav_kopf();
void Kopf_fuellen(T_byte *kopf, T_bytes daten);  // the 44-byte header for daten bytes at Bitrate, Samprate, Kanaele
// The header's file was created and its sizes are not set yet: the way out
// sets them. Kopf_nachtragen sets them from the target's length, F_out
// open for writing; a failure is left pending.
bool Kopf_faellig();
void Kopf_nachtragen();
// The way out opens a target that is not open for the header's sizes; true
// when a failure of that open is news (hauptteil.cpp).
bool Ziel_fuer_kopf();
T_bytes Kopf_datengroesse(T_bytes laenge);  // the data size a header states for a target of laenge bytes
bool Kopf_fasst(T_bytes daten);       // the header can state a source of this size
// Where a 2wav target of laenge bytes takes its samples: behind them, and never
// before the header's end, also where a device states no size.
T_bytes Daten_ab(T_bytes laenge);
void Tausch16();
void Tausch24();
void Wandeln();                      // the samples' loop for their width and turn

// Bytes of one frame: a sample of every channel. The conversion and the
// header keep whole frames only.
T_laenge Rahmenbreite();

// The source before anything is created: a known header refuses the run,
// and a sample of it is judged for the warning at the end. With the header
// deciding, the source is set to its samples instead.
void Quelle_pruefen();
// Three arguments: the source opened and its header read, before the start
// line; a source without one is a wrong command line.
void Kopf_uebernehmen();
void Ohne_kopf_abweisen();

// One argument alone; each ends the run.
void Hilfe();
void Version();
void Ansehen();                      // F_in open on Datin

// Console helpers shared by the procedures.
void Schreib(const char *text);      // a text ending in a zero byte
void Schreib_zeile(const char *text);
void Schreib_zahl(T_gross zahl);

// Progress field of the conversion loops.
void Fortschritt();                  // at every progress checkpoint
void Fortschritt_nachtragen();       // the progress text noted last, if it is not written yet
void Endzahl();                      // the byte count that replaces the field
T_laenge Prozent_text(T_bytes stand, T_bytes ziel, char *text);
// The same text for counts that grow from one call to the next, at less cost.
T_laenge Prozent_folgend(T_bytes stand, T_bytes ziel, char *text);

#endif
