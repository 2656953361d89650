// Widths of the program-wide variables and the file record of the Linux build.
#ifndef KELVO_PORT_H
#define KELVO_PORT_H

typedef int T_griff;        // a file descriptor

#include "dateisatz.h"

#endif
