// What the pieces of the Linux platform layer ask of each other.
#ifndef KELVO_LINUX_H
#define KELVO_LINUX_H

#include "plattform.h"

// Failure numbers of the Linux build, also its exit statuses modulo 256.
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
    Nr_konsole = 472
};

void Prozess_vorbereiten();   // before anything else: the standard descriptors and signals
void Fehler_datei(int nummer, const char *name);  // leave a failure pending
bool Fehler_offen();
void Programm_setzen(const char *name);
void Argumente_setzen(int anzahl, char **werte);

void Dateien_ausschreiben();  // write out what the targets buffer, whatever fails
void Dateien_freigeben();     // write out and close every open file, whatever fails
// The way out after a stop (status 255) or a reported failure: the targets
// written out, the header's sizes set, every file closed, each failure met
// meanwhile told after the cause.
[[noreturn]] void Auslaufen(int status);

// Console side: everything after the console has started.
void Kon_beenden();           // bring the screen up to date, then normal terminal mode
void Unterbrechung_pruefen(); // a blocked read or write returned early: stop or redraw
// Until fd has data or its writer is gone, taking up stops and redraws
// meanwhile; for fd < 0 a pause of at most 0.1 s.
void Warten(int fd);
[[noreturn]] void Ende(int status);

#endif
