// What the pieces of the DOS platform layer ask of each other.
#ifndef KELVO_DOS_H
#define KELVO_DOS_H

#include "dienste.h"
#include "plattform.h"

extern "C" uint16_t Psp_segment;   // set by the start-up code

// The run-time errors the program gives of its own, besides DOS's codes
// passed through; each is also the exit code.
enum Dos_nummer : uint16_t {
    Nr_pfad_nicht_gefunden = 3,   // DOS's code for a path it cannot follow: a name too long
    Nr_zugriff_verweigert = 5,    // DOS's code for access denied: the target is the source
    Nr_lesen_ueber_ende = 100,    // Turbo Pascal's disk read error: the source ended inside a frame
    Nr_platte_voll = 101,         // its disk write error: a write stored fewer bytes than given
    Nr_kritisch = 150,            // 150 + the code a critical error hands to INT 24h
    Nr_teilung = 200,             // its division by zero
    Nr_zu_gross = 201,            // its range check error: a source of 2 GiB or more
    Nr_kopf_vorhanden = 217,      // the source already has a header
    Nr_stopp = 255                // Ctrl-Break or Ctrl-C; no coprocessor
};

// Run-time support (laufzeit.cpp).
void Fehler_nr(uint16_t nummer);       // leave a run-time error pending; the first one counts
// The same with a line before the report: "file `NAME' " and text.
void Fehler_nr(uint16_t nummer, Text datei, const char *text);
void Fehler_dos(uint16_t code);        // the same from a failed DOS request
bool Fehler_verwerfen();               // drop a pending run-time error; true when there was one
// Ctrl-Break seen by the screen driver: pending from now on, unless
// something is pending already or the run is on its way out; false then.
bool Stopp_setzen();
void Hook_setzen(uint8_t nummer);      // put one of the program's interrupt handlers in place

// The other pieces, in the order the start-up calls them.
bool Koprozessor_da();
void Koprozessor_einstellen();
void Bild_starten();
void Befehlszeile_lesen();

#endif
