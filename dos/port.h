// Widths of the program-wide variables and the file record of the DOS build.
#ifndef KELVO_PORT_H
#define KELVO_PORT_H

#include <stdint.h>

typedef uint8_t T_byte;
typedef uint16_t T_bitrate;
typedef int32_t T_samprate;
typedef int16_t T_z;
typedef int32_t T_bytes;    // Ziel and I
typedef int32_t T_zahl;     // a converted argument; Bitrate keeps its low 16 bits
typedef int32_t T_gross;    // the widest number the screen shows
typedef uint16_t T_laenge;  // all data lies in one 64 KiB segment

struct Datei {
    bool offen;             // zero-initialised, so every file starts closed
    bool schreibend;
    bool gut;               // no write has failed: what is buffered may still go out
    bool kopf;              // the header's file: one record
    uint16_t handle;        // DOS file handle
    const char *name;       // zero-terminated, as the command line gave it
    T_byte *puffer;
    T_laenge groesse;       // of the buffer as used: whole frames
    T_laenge anfang, ende;  // unread bytes (reading) or unwritten bytes (writing)
    int32_t stelle;         // DOS's file position
    int32_t daten_ab;       // where the samples start: the position the target was set to
};

#endif
