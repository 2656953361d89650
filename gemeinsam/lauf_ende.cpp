// The orderly end of a run of the Linux and Windows builds: the console left,
// the files closed, a failure on closing reported.
#include "kelvo.h"
#include "gemeinsam.h"

static void Freigeben(Datei &f)
{
    if (!f.offen)
        return;
    Dat_schliessen(f);
    Pruefen();
}

void Lauf_beenden(int status)
{
    Kon_beenden();
    Freigeben(F_out);
    Freigeben(F_in);
    Ende(status);
}
