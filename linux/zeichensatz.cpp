// Code page 437 text on a terminal that has another character set.
#include <stdlib.h>
#include <string.h>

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

// The locale's name is read, not loaded: a locale's data may be missing or, under
// an emulator of another byte order, unreadable, while its name still tells.
bool Utf8_umgebung()
{
    static const char *const namen[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char *name : namen) {
        const char *wert = getenv(name);
        if (wert == nullptr || *wert == 0)
            continue;
        return strcasestr(wert, "UTF-8") != nullptr || strcasestr(wert, "UTF8") != nullptr;
    }
    return false;
}
