// What the Linux and Windows platform layers share: the failure numbers, the
// failure report, and what the report asks of each layer.
#ifndef KELVO_GEMEINSAM_H
#define KELVO_GEMEINSAM_H

#include "plattform.h"

// Failure numbers, also the exit statuses modulo 256.
enum {
    Nr_verzeichnis = 401,
    Nr_positionieren = 431,
    Nr_platte_voll = 434,
    Nr_teilsatz = 435,
    Nr_lesen_oeffnen = 442,
    Nr_schreiben_oeffnen = 443,
    Nr_stat = 446,
    Nr_nicht_schreibbar = 450,
    Nr_lesen_ueber_ende = 454,
    Nr_lesefehler = 464,
    Nr_schreibfehler = 466,
    Nr_selbe_datei = 470,
    Nr_kopf_zu_gross = 471,
    Nr_konsole = 472,
    Nr_kopf_vorhanden = 473
};

// The console's text reaches the screen at most once in this many
// milliseconds; a wait for a pipe looks for a stop as often.
static const int Auffrischen_ms = 100;

// A wrong command line ends with the status usual for one.
static const int Status_falscher_aufruf = 2;

void Fehler_datei(int nummer, const char *name);  // leave a failure pending
bool Fehler_offen();
void Fehler_vergessen();      // no failure pending: for tests, each of which starts a run of its own
void Programm_setzen(const char *name);

// The write buffer (puffer.cpp): written out when full and when the file closes.
void Dat_einrichten(Datei &f, Text name, T_griff h, bool schreibend);  // a file just opened
void Ausschreiben(Datei &f);

// The copies of the sample loops (drehen.cpp), best first; Drehen16/24 run the first that laeuft().
struct Fassung {
    const char *name;
    void (*drehen16)(T_byte *p, T_laenge n);
    void (*drehen24)(T_byte *p, T_laenge n);
    bool (*laeuft)();
};
extern const Fassung Fassungen[];
extern const int Fassungen_zahl;

// Supplied by each layer.
// Write up to n bytes at the file position, or at stelle leaving the position
// alone; 0 on a failure, with nummer set to the failure's number.
T_laenge Dat_roh_schreiben(Datei &f, const T_byte *bytes, T_laenge n, int &nummer);
T_laenge Dat_roh_schreiben_bei(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n, int &nummer);
bool Dat_kuerzen(Datei &f, T_bytes laenge);   // the file ends at laenge
bool Dat_zu(Datei &f, int &nummer);           // closes the handle; false with nummer set on a failure
void Fehler_ausgeben(const char *text, T_laenge n);  // a piece of the report line, to standard error
void Fehler_cp437(const char *text);   // the program's own words in it, from code page 437
void Kon_beenden();           // bring the screen up to date, then leave the console as the run found it
[[noreturn]] void Ende(int status);

// A shell's rules for one word (wort.cpp). Letters and digits of ASCII stay
// bare, and so does a word of only them and the bytes of bar; any other goes
// between two zeichen, with statt for a zeichen inside. A name with a
// control character or one of the sequences of nie has no word. A name
// beginning with "-" gets strich before it, so that no program takes it for
// an option.
struct Schale {
    const char *bar;
    const char *const *nie;  // ends with nullptr
    char zeichen;
    const char *statt;
    const char *strich;
};
// The name as such a word through aus; false with nothing written when it has none.
bool Wort_schreiben(Text name, const Schale &s, void (*aus)(const char *text, T_laenge n));

// The way out after a stop (status 255) or a reported failure: the targets
// written out, the header's sizes set, every file closed, each failure met
// meanwhile told after the cause.
[[noreturn]] void Auslaufen(int status);
void Dateien_ausschreiben();  // write out what the targets buffer, whatever fails
void Dateien_freigeben();     // write out and close every open file, whatever fails

#endif
