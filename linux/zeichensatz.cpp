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

// The same letters in ISO 8859-1, whose code points are Unicode's; 0 for the
// two that lie outside it.
static const unsigned char Latin1[] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF, 0xEE, 0xEC, 0xC4, 0xC5,
    0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9, 0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x00, 0x00,
    0xE1, 0xED, 0xF3, 0xFA, 0xF1, 0xD1};

int Utf8_zeichen(unsigned char zeichen, char *ziel)
{
    unsigned stelle = zeichen - 0x80u;
    if (zeichen < 0x80 || stelle >= sizeof Latin1 || Latin1[stelle] == 0) {
        ziel[0] = Grundbuchstabe(zeichen);
        return 1;
    }
    ziel[0] = (char)(0xC0 | Latin1[stelle] >> 6);
    ziel[1] = (char)(0x80 | (Latin1[stelle] & 0x3F));
    return 2;
}
