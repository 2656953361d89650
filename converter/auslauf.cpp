// The way out of every run, the same on every platform: one order of its
// steps and one rule for the status, whatever ended the run. The platform
// gives the pieces only it can do; a failure met on the way is told behind
// what came before.
#include "kelvo.h"
#include "quelle.h"

static bool Im_auslauf;        // what fails now is told by the way out, never a new way out
static const char *Abgewiesen; // the wrong command line's text

__attribute__((noinline)) void Pruefen()
{
    if (!Anlass_da || Im_auslauf)
        return;
    Anlass anlass = Anlass_offen();
    if (anlass == Kein_anlass)
        return;
    int status = Anlass_nehmen(__builtin_return_address(0));
    Auslaufen(anlass == Anlass_stopp ? Ausgang_stopp : Ausgang_fehler, status);
}

static void Ausschreiben(Datei &f)
{
    if (Dat_schreibbar(f))
        Dat_ausschreiben(f);
}

void Ziele_ausschreiben()
{
    Ausschreiben(F_wav);
    Ausschreiben(F_out);
}

// Where the run ended after the header's file was written and before the
// target was open for the samples, the target is opened for the sizes; the
// samples' open failing again is told once.
void Kopf_setzen()
{
    if (!Kopf_faellig())
        return;
    if (!Ziel_fuer_kopf() && Anlass_offen() == Anlass_fehler)
        Anlass_nehmen(nullptr);
    if (Dat_schreibbar(F_out))
        Kopf_nachtragen();
}

// The target first, as it is written first.
void Dateien_schliessen()
{
    Dat_schliessen(F_wav);
    Dat_schliessen(F_out);
    Dat_schliessen(F_in);
}

// A failure the step at stelle left pending: taken, told when melden says
// so, and its status in status. False when there was none.
static bool Genommen(const void *stelle, int &status, bool melden)
{
    if (Anlass_offen() != Anlass_fehler)
        return false;
    status = Anlass_nehmen(stelle);
    if (melden)
        Fehler_melden();
    return true;
}

// The status is the cause's, unless the target lacks samples the progress
// counted: only a failed write-out or close tells that, and its number
// takes over. The header's sizes are a correction; their failure is told
// and leaves the status as it is.
void Auslaufen(Ausgang grund, int status)
{
    Im_auslauf = true;
    Fortschritt_nachtragen();
    Kon_verlassen(grund == Ausgang_stopp);
    if (grund == Ausgang_fehler)
        Fehler_melden();
    if (grund == Ausgang_abgewiesen)
        status = Abweisung_melden(Abgewiesen);
    Ziele_ausschreiben();
    bool ausgeschrieben = !Genommen((const void *)Ziele_ausschreiben, status, true);
    int egal;
    Kopf_setzen();
    Genommen((const void *)Kopf_setzen, egal, true);
    // Behind a failed write-out a close failure tells nothing new.
    Dateien_schliessen();
    Genommen((const void *)Dateien_schliessen, ausgeschrieben ? status : egal, ausgeschrieben);
    if (Warnung_zeile(Warnung_aus))
        Warnung_zeilenende();
    Ausgabe_pruefen();
    Genommen((const void *)Ausgabe_pruefen, status, true);
    Prozess_beenden(status);
}

void Lauf_beenden(int status)
{
    Auslaufen(Ausgang_fertig, status);
}

void Lauf_abweisen(const char *zeile)
{
    Abgewiesen = zeile;
    Auslaufen(Ausgang_abgewiesen, 0);
}
