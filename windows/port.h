// Widths of the program-wide variables and the file record of the Windows build.
#ifndef KELVO_PORT_H
#define KELVO_PORT_H

typedef void *T_griff;      // a HANDLE

#include "dateisatz.h"

#endif
