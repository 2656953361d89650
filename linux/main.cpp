#include <stdlib.h>
#include <string.h>

#include "kelvo.h"
#include "linux.h"

static int Anzahl;
static char **Werte;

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

int main(int argc, char **argv)
{
    Anzahl = argc;
    Werte = argv;
    Programm_setzen(argc > 0 ? argv[0] : "");
    Hauptteil();
    Lauf_beenden();
}
