// Plain text on standard output for the help and the look: code page 437 in
// UTF-8 where the locale says so, otherwise in ASCII stand-ins.
#include <stdio.h>

#include "plattform.h"
#include "linux.h"
#include "zeichensatz.h"
#include "cp437.h"

static int Utf8;                 // 0 not asked yet, 1 yes, 2 no
static bool Geschrieben;

// The shades of the look's picture keep their order in ASCII.
static char Ersatz(unsigned char z)
{
    switch (z) {
    case 0xB0: return '.';
    case 0xB1: return ':';
    case 0xB2: return '=';
    case 0xDB: return '#';
    }
    return Grundbuchstabe(z);
}

static void Zeichen(unsigned char z)
{
    if (z < 0x80 || Utf8 == 2) {
        putchar(z < 0x80 ? (char)z : Ersatz(z));
        return;
    }
    char utf8[3];
    fwrite(utf8, 1, (size_t)Utf8_aus_cp437(z, utf8), stdout);
}

void Text_schreiben(const char *zeichen, T_laenge n)
{
    if (Utf8 == 0)
        Utf8 = Utf8_umgebung() ? 1 : 2;
    Geschrieben = true;
    for (T_laenge k = 0; k < n; ++k)
        Zeichen((unsigned char)zeichen[k]);
}

void Text_zeilenende()
{
    Geschrieben = true;
    putchar('\n');
}

void Name_schreiben(Text name)
{
    Geschrieben = true;
    fwrite(name.Zeichen, 1, name.Laenge, stdout);
}

// Any POSIX shell (dash as well as bash): between single quotes nothing is
// special but the quote itself, which ends them for an escaped one.
static const char *const Nichts_weiter[] = {nullptr};
static const Schale Posix = {"._-/+,:@%", Nichts_weiter, '\'', "'\\''", "./"};

bool Name_als_wort(Text name, void (*aus)(const char *text, T_laenge n))
{
    return Wort_schreiben(name, Posix, aus);
}

// A text that never reached its reader (a full disk, a pipe closed early)
// is a failure, not a success.
bool Text_verloren()
{
    return Geschrieben && (fflush(stdout) != 0 || ferror(stdout));
}
