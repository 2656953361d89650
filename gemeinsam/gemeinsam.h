// What the Linux and Windows platform layers share: the failure numbers, the
// failure report and what is pending, and what the report asks of each layer.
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

void Fehler_nr(int nummer, const char *name);  // leave a failure pending
bool Fehler_offen();
void Fehler_vergessen();      // nothing pending: for tests, each of which starts a run of its own
void Programm_setzen(const char *name);
// A stop (the interrupt key, a signal, a closed window) taken by the console:
// pending from now on, unless something is pending already or the run is on
// its way out. A call that waits gives up while Stopp_offen, keeping what it
// has not done for the way out.
void Stopp_setzen();
bool Stopp_offen();

// The write buffer (puffer.cpp): written out when full and when the file closes.
void Dat_einrichten(Datei &f, Text name, T_griff h, bool schreibend);  // a file just opened
// A pipe's or device's buffer is full: its write-out may wait, and the
// console shows the progress first.
bool Schreiben_steht_an();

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
// alone; 0 on a failure, with nummer set to the failure's number, or left 0
// when a stop came first.
T_laenge Dat_roh_schreiben(Datei &f, const T_byte *bytes, T_laenge n, int &nummer);
T_laenge Dat_roh_schreiben_bei(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n, int &nummer);
bool Dat_kuerzen(Datei &f, T_bytes laenge);   // the file ends at laenge
bool Dat_zu(Datei &f, int &nummer);           // closes the handle; false with nummer set on a failure
void Fehler_ausgeben(const char *text, T_laenge n);  // a piece of the report line, to standard error
void Fehler_cp437(const char *text);   // the program's own words in it, from code page 437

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

#endif
