// The command line as the system passed it, and the ends of a run.
#include <stdlib.h>
#include <string.h>

#include "kelvo.h"
#include "linux.h"

static int Anzahl;
static char **Werte;

void Argumente_setzen(int anzahl, char **werte)
{
    Anzahl = anzahl;
    Werte = werte;
    Programm_setzen(anzahl > 0 ? werte[0] : "");
}

T_z Arg_anzahl()
{
    return (T_z)(Anzahl - 1);
}

Text Arg(T_z n)
{
    Text t = {Werte[n], strlen(Werte[n])};
    return t;
}

static void Freigeben(Datei &f)
{
    if (!f.offen)
        return;
    Dat_schliessen(f);
    Pruefen();
}

void Lauf_beenden()
{
    Kon_beenden();
    Freigeben(F_out);
    Freigeben(F_in);
    Ende(0);
}

void Ende(int status)
{
    exit(status);
}
