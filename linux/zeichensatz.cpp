#include "zeichensatz.h"

// Code page 437's accented letters 0x80 to 0xA5, each as its base letter, for
// terminals that have no PC character set; 0 where there is no base letter.
static const char Grundbuchstaben[] =
    "CueaaaaceeeiiiAA"  // 80-8F
    "E\0\0ooouuyOU\0\0\0\0\0"  // 90-9F
    "aiounN";           // A0-A5

char Grundbuchstabe(unsigned char zeichen)
{
    if (zeichen < 0x80)
        return (char)zeichen;
    unsigned stelle = zeichen - 0x80u;
    if (stelle < sizeof Grundbuchstaben - 1 && Grundbuchstaben[stelle] != 0)
        return Grundbuchstaben[stelle];
    return '?';
}
