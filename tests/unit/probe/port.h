// The file record of the stand-in platform that the way out's table runs
// the converter on (auslauf_test.cpp).
#ifndef KELVO_PORT_H
#define KELVO_PORT_H

#include "breiten.h"

struct Datei {
    bool offen;
    bool schreibend;
    const char *name;
    T_laenge gepuffert;     // bytes waiting in the buffer
    T_bytes stelle;         // where the source is read
};

#endif
