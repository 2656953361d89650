// A wrong command line: the console showed the line on a page that vanishes
// with the run on most terminals, so it is repeated on standard error for the
// user and for scripts, and the status is the usual one for a wrong command line.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kelvo.h"
#include "linux.h"
#include "zeichensatz.h"

static const int Status_falscher_aufruf = 2;

// The locale's name is read, not loaded: a locale's data may be missing or, under
// an emulator of another byte order, unreadable, while its name still tells.
static bool Utf8_umgebung()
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

void Lauf_abweisen(const char *zeile)
{
    Kon_beenden();
    bool utf8 = Utf8_umgebung();
    for (const char *p = zeile; *p != 0; ++p) {
        char zeichen[2];
        int n = 1;
        if (utf8)
            n = Utf8_zeichen((unsigned char)*p, zeichen);
        else
            zeichen[0] = Grundbuchstabe((unsigned char)*p);
        fwrite(zeichen, 1, (size_t)n, stderr);
    }
    fputc('\n', stderr);
    fflush(stderr);
    Ende(Status_falscher_aufruf);
}
