// The program-wide variables.
#include "kelvo.h"

Text Datin, Datout, Aktion;
T_bitrate Bitrate;
T_samprate Samprate;
T_byte Kanaele = 1;         // mono unless the command line says otherwise
T_z Z;
T_bytes Ziel;
T_bytes I;
T_byte Tmp_x, Tmp_y;
Datei F_in, F_out, F_wav;
bool Kopf_entscheidet;
