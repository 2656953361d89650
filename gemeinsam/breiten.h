// Widths of the program-wide variables of the 64-bit builds (Linux, Windows).
#ifndef KELVO_BREITEN_H
#define KELVO_BREITEN_H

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

#endif
