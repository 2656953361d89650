// The command line: five arguments and an optional channel count, three
// where the source's header says the rest, or one argument alone, which asks
// for the help, the version or a look at a file.
#include "kelvo.h"

// The messages are stored in code page 437: "\x81" is the u with diaeresis.
static const char Nutzung[] = "quell-, zieldatei, aktion, bit- und samplerate \x81" "bergeben";
static const char Falsche_aktion[] = "ung\x81" "ltige aktion";
static const char Falsche_bitrate[] = "ung\x81" "ltige bitrate";
static const char Falsche_samplerate[] = "ung\x81" "ltige samplerate";
static const char Falsche_kanalzahl[] = "ung\x81" "ltige kanalzahl";
static const char Ohne_kopf[] = "quelldatei ohne kopf: bit- und samplerate \x81" "bergeben";

// A wrong command line is not a failure: one line on the console, then the
// platform's own end for it.
static void Ablehnen(const char *zeile)
{
    Schreib_zeile(zeile);
    Lauf_abweisen(zeile);
}

// Each of these ends the run. A name that cannot be opened stays a wrong
// command line, as one argument always was.
static void Ein_argument()
{
    Text a = Arg(1);
    if (Gleich(a, "-h") || Gleich(a, "--help") || Gleich(a, "/?") || Gleich(a, "-?"))
        Hilfe();
    if (Gleich(a, "--version"))
        Version();
    if (!Dat_probieren(F_in, a))
        Ablehnen(Nutzung);
    Datin = a;
    Ansehen();
}

void Ohne_kopf_abweisen()
{
    Ablehnen(Ohne_kopf);
}

void Parameter()
{
    if (Arg_anzahl() == 1)
        Ein_argument();
    if (Arg_anzahl() != 3 && Arg_anzahl() != 5 && Arg_anzahl() != 6)
        Ablehnen(Nutzung);
    Datin = Arg(1);
    Datout = Arg(2);
    Aktion = Arg(3);
    if (!Gleich(Aktion, "2wav") && !Gleich(Aktion, "2sd"))
        Ablehnen(Falsche_aktion);
    Kopf_entscheidet = Arg_anzahl() == 3;
    if (Kopf_entscheidet)
        return;
    Bitrate = (T_bitrate)Zahl_wandeln(Arg(4));
    if (Z != 0 || (Bitrate != 16 && Bitrate != 24))
        Ablehnen(Falsche_bitrate);
    Samprate = (T_samprate)Zahl_wandeln(Arg(5));
    if (Z != 0 || Samprate < 1000 || Samprate > 768000)
        Ablehnen(Falsche_samplerate);
    Kanaele = 1;
    if (Arg_anzahl() == 6) {
        // Taken as written: a count that the number type cannot hold is
        // wrong, not the few bits a wrapped value leaves.
        T_zahl kanaele = Zahl_genau(Arg(6));
        if (Z != 0 || kanaele < 1 || kanaele > 8)
            Ablehnen(Falsche_kanalzahl);
        Kanaele = (T_byte)kanaele;
    }
}
