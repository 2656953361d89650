// The file record of the Linux and Windows builds; port.h names T_griff,
// the system's handle of an open file, first.
#ifndef KELVO_DATEISATZ_H
#define KELVO_DATEISATZ_H

#include "breiten.h"

struct Datei {
    bool offen;             // zero-initialised, so every file starts closed
    T_griff h;
    const char *name;       // as the command line gave it, for the failure report
    T_byte *puffer;
    T_laenge anfang, ende;  // unwritten bytes
    T_laenge groesse;       // room in the buffer
    bool schreibend;
    bool nur_lesen;         // a target that could be opened again for reading only
    bool strom;             // a pipe or device, whose reads may wait for data
    bool kopf;              // the header's file: one record
    int64_t stelle;         // the file position, moved by writes
    int64_t daten_ab;      // where the samples start: the position the target was set to
};

#endif
