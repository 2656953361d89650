// What the pieces of the Windows platform layer ask of each other.
#ifndef KELVO_FENSTER_H
#define KELVO_FENSTER_H

#include "gemeinsam.h"

void Argumente_setzen();
// The name as the command line gave it, in UTF-16, for a name that Arg handed out.
const wchar_t *Breiter_name(const char *name);

// Console side.
void Vor_dem_warten();        // a read may wait: bring the progress on the screen first
bool Schliessen_verlangt();   // the console window is closing, or the user logs off

bool Text_verloren();         // standard output's plain text could not all be written
void Auf_taste_warten();      // in a console window of its own: until a key is pressed

#endif
