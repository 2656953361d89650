// What the pieces of the Linux platform layer ask of each other.
#ifndef KELVO_LINUX_H
#define KELVO_LINUX_H

#include "gemeinsam.h"

void Prozess_vorbereiten();   // before anything else: the standard descriptors and signals
void Argumente_setzen(int anzahl, char **werte);

// Console side: everything after the console has started.
void Unterbrechung_pruefen(); // a blocked read or write returned early: stop or redraw
// Until fd has data or its writer is gone, taking up stops and redraws
// meanwhile; for fd < 0 a pause of at most 0.1 s.
void Warten(int fd);

// Standard output's plain text could not all be written.
bool Text_verloren();

#endif
