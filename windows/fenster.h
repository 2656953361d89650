// What the pieces of the Windows platform layer ask of each other.
#ifndef KELVO_FENSTER_H
#define KELVO_FENSTER_H

#include "gemeinsam.h"

void Argumente_setzen();
// The name as the command line gave it, in UTF-16, for a name that Arg handed out.
const wchar_t *Breiter_name(const char *name);

// Console side.
void Stopp_pruefen();         // a Ctrl-C, Ctrl-Break or close seen: end the run now
void Vor_dem_warten();        // a read may wait: bring the progress on the screen first

#endif
