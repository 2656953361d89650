// The main body and the run of one conversion: files opened and checked in
// an order that touches nothing before the command is known to be sound.
#include "kelvo.h"

static void Ziel_oeffnen()
{
    if (Gleich(Aktion, "2wav"))
        Dat_oeffnen_anhaengen(F_out, Datout, F_in);
    else
        Dat_erzeugen(F_out, Datout, F_in);
    Pruefen();
    T_bytes ende = Dat_groesse(F_out);
    Pruefen();
    // A header written before the source's size was known (a pipe) is mended
    // at the end: a target that cannot go back to it fails now, before any sample.
    if (Gleich(Aktion, "2wav") && Ziel <= 0) {
        Dat_setzen(F_out, 0);
        Pruefen();
    }
    if (Gleich(Aktion, "2wav"))
        ende = Muster_ab(ende);
    Dat_setzen(F_out, ende);
    Pruefen();
}

void Start()
{
    // A header that decides was read before the start line.
    if (!Kopf_entscheidet) {
        Dat_oeffnen_lesen(F_in, Datin);
        Pruefen();
        Ziel = Dat_groesse(F_in);
        Pruefen();
    }
    // Emptying the target would destroy a source of the same file before it is read.
    Dat_nicht_quelle(F_in, Datout);
    Pruefen();
    // Samples written where the console writes would be mixed with its text.
    Dat_nicht_konsole(Datout);
    Pruefen();
    // A source that already has a header would come out as noise; the
    // target is not touched yet.
    Quelle_pruefen();
    if (Gleich(Aktion, "2wav")) {
        if (!Kopf_fasst(Ziel))
            Fehler_setzen(Fehler_kopf_zu_gross, Datin);
        Pruefen();
        Wav_kopf();
    }
    Ziel_oeffnen();
    Tmp_x = Kon_spalte();
    Pruefen();
    Tmp_y = Kon_zeile();
    Pruefen();
    Wandeln();
    // The samples go out before the header's sizes are set: a failure of
    // each is then told, in that order.
    if (Gleich(Aktion, "2wav")) {
        Dat_groesse(F_out);
        Pruefen();
    }
    Kopf_nachtragen();
    Pruefen();
    Dat_schliessen(F_in);
    Pruefen();
    Dat_schliessen(F_out);
    Pruefen();
}

void Hauptteil()
{
    Parameter();
    if (Kopf_entscheidet)
        Kopf_uebernehmen();
    Schreib("start (");
    Schreib_zahl(Bitrate);
    Schreib(" / ");
    Schreib_zahl(Samprate);
    Schreib_zeile(")...");
    Start();
    Schreib_zeile("ende");
}
