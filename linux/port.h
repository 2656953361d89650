// Widths of the program-wide variables and the file record of the Linux build.
#ifndef KELVO_PORT_H
#define KELVO_PORT_H

#include <stddef.h>
#include <stdint.h>

typedef uint8_t T_byte;
typedef uint32_t T_bitrate;
typedef int64_t T_samprate;
typedef int32_t T_z;
typedef int64_t T_bytes;    // Ziel and I
typedef uint64_t T_zahl;    // a converted argument before it is cut to its variable
typedef int64_t T_gross;    // the widest number the console writes
typedef size_t T_laenge;

struct Datei {
    bool offen;             // zero-initialised, so every file starts closed
    int fd;
    const char *name;       // as the command line gave it, for the failure report
    T_byte *puffer;
    T_laenge anfang, ende;  // unread bytes (reading) or unwritten bytes (writing)
    T_laenge groesse;       // room in the buffer
    bool schreibend;
    bool nur_lesen;         // a target that could be opened again for reading only
    bool strom;             // a pipe or device, whose reads may wait for data
    int64_t stelle;         // the file position, moved by writes
    int64_t muster_ab;      // where the samples start: the position the target was set to
};

#endif
