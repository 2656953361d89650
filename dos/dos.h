// What the pieces of the DOS platform layer ask of each other.
#ifndef KELVO_DOS_H
#define KELVO_DOS_H

#include "dienste.h"
#include "plattform.h"

extern "C" uint16_t Psp_segment;   // set by the start-up code

// Run-time support (laufzeit.cpp).
void Fehler_nummer(uint16_t nummer);   // leave a run-time error pending; the first one counts
void Fehler_dos(uint16_t code);        // the same from a failed DOS request
// The same with a line before the report: "file `NAME' " and text.
void Fehler_genannt(uint16_t nummer, Text datei, const char *text);
bool Fehler_verwerfen();               // drop a pending run-time error; true when there was one
[[noreturn]] void Beenden(uint8_t status);
void Hook_setzen(uint8_t nummer);      // put one of the program's interrupt handlers in place

// The other pieces, in the order the start-up calls them.
bool Koprozessor_da();
void Koprozessor_einstellen();
void Bild_starten();
void Befehlszeile_lesen();
void Dateien_sichern();                // write out what every good target still buffers
void Warnung_zeigen();                 // the converter's warning, if any, below the last screen line

#endif
