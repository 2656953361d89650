// A wrong command line: the console showed the line on a page that vanishes
// with the run on most terminals, so it is repeated on standard error for the
// user and for scripts, and the status is the usual one for a wrong command line.
#include <stdio.h>

#include "plattform.h"
#include "linux.h"
#include "zeichensatz.h"
#include "cp437.h"

// The program's own words on standard error, as the locale shows them.
void Fehler_cp437(const char *text)
{
    bool utf8 = Utf8_umgebung();
    for (const char *p = text; *p != 0; ++p) {
        char zeichen[3];
        int n = 1;
        if (utf8)
            n = Utf8_aus_cp437((unsigned char)*p, zeichen);
        else
            zeichen[0] = Grundbuchstabe((unsigned char)*p);
        fwrite(zeichen, 1, (size_t)n, stderr);
    }
}

int Abweisung_melden(const char *zeile)
{
    Fehler_cp437(zeile);
    fputc('\n', stderr);
    fflush(stderr);
    return Status_falscher_aufruf;
}
