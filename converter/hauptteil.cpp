// The main body and the run of one conversion: files opened and checked in
// an order that touches nothing before the command is known to be sound.
#include "kelvo.h"

static bool Ziel_versucht;

// A target that is not open is opened once more for the header's sizes. Its
// failure is news only where the samples' open was never tried; a name that
// leads to the source by then is refused by the open, nothing touched.
bool Ziel_fuer_kopf()
{
    if (Dat_offen(F_out))
        return false;
    bool neu = !Ziel_versucht;
    Ziel_versucht = true;
    Dat_oeffnen_schreiben(F_out, Datout, F_in);
    return neu;
}

static void Ziel_oeffnen()
{
    Ziel_versucht = true;
    if (Gleich(Aktion, "2wav"))
        Dat_oeffnen_schreiben(F_out, Datout, F_in);
    else
        Dat_erzeugen(F_out, Datout, F_in, false);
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
        ende = Daten_ab(ende);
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
    Dat_rahmen(Rahmenbreite());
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
    // The way out's steps, each checked: the samples go out before the
    // header's sizes are set, so that a failure of each is told in that order.
    Ziele_ausschreiben();
    Pruefen();
    Kopf_setzen();
    Pruefen();
    Dateien_schliessen();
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
    Lauf_beenden(0);
}
