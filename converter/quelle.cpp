// The source looked at before anything is created: its first bytes against
// the known headers, and a bounded sample of it for what it most likely
// holds. A header kelvo converts gives the width, rate, channels and where
// the samples lie. A pipe's bytes read ahead are handed to the conversion.
#include "quelle.h"

// Bytes of the source from Fenster_ab on, for the header's readers; for a
// pipe, also the samples read ahead, which the conversion takes from Genommen on.
static T_byte Fenster[Kopf_fenster];
static uint64_t Fenster_ab;
static T_laenge Fenster_n;
static T_laenge Genommen;
static bool Strom;              // the source cannot go back: a pipe or a device

static Kopfart Gefunden;
static Kopfangaben Angaben;

// The blocks the look reads, taken as the conversion passes them: block k
// starts at k * Block_schritt; the one being filled is gathered in Block.
static bool Mitlesen;
static T_bytes Block_schritt;
static T_laenge Naechster_block;
static T_byte Block[Blocklaenge];
static T_laenge Block_n;
// Where the next byte the blocks take lies; beyond any once they have all.
static T_bytes Naechste_stelle;
static bool Quelle_durch;       // the conversion read the source to its end
// Sound bytes still to read; -1 to the source's end. Above 0 when the source
// has ended, it held less than its header stated.
static T_bytes Rest = -1;

// Up to n bytes at ziel, fewer only where the source ends.
static T_laenge Voll_lesen(T_byte *ziel, T_laenge n)
{
    T_laenge gelesen = 0;
    while (gelesen < n) {
        T_laenge k = Dat_einlesen(F_in, ziel + gelesen, n - gelesen);
        Pruefen();
        if (k == 0)
            break;
        gelesen += k;
    }
    return gelesen;
}

// A pipe moves on to stelle: what lies before it is dropped, read if need be.
// It cannot go back: an earlier stelle stays where the pipe is.
static void Strom_vor(uint64_t stelle)
{
    if (stelle < Fenster_ab)
        stelle = Fenster_ab;
    uint64_t ende = Fenster_ab + Fenster_n;
    if (stelle < ende) {
        T_laenge weg = (T_laenge)(stelle - Fenster_ab);
        for (T_laenge k = weg; k < Fenster_n; ++k)
            Fenster[k - weg] = Fenster[k];
        Fenster_n -= weg;
    } else {
        for (uint64_t rest = stelle - ende; rest > 0;) {
            T_laenge k = Dat_einlesen(F_in, Fenster, rest < Kopf_fenster ? (T_laenge)rest : Kopf_fenster);
            Pruefen();
            if (k == 0)
                break;
            rest -= k;
        }
        Fenster_n = 0;
    }
    Fenster_ab = stelle;
}

// The readers' view of the source: a file is read where they ask, a pipe
// only forward and no further than they ask, so a late writer is not waited for.
static const T_byte *Aus_quelle(uint64_t stelle, T_laenge n, T_laenge &da)
{
    da = 0;
    if (stelle < Fenster_ab || stelle + n > Fenster_ab + Fenster_n) {
        if (Strom) {
            if (stelle < Fenster_ab)
                return nullptr;
            Strom_vor(stelle);
            Fenster_n += Voll_lesen(Fenster + Fenster_n, n - Fenster_n);
        } else {
            if (stelle >= (uint64_t)Groesste_stelle)
                return nullptr;
            Dat_setzen(F_in, (T_bytes)stelle);
            Pruefen();
            Fenster_ab = stelle;
            Fenster_n = Voll_lesen(Fenster, Kopf_fenster);
        }
    }
    T_laenge vorn = (T_laenge)(stelle - Fenster_ab);
    T_laenge da_ist = Fenster_n - vorn;
    da = n < da_ist ? n : da_ist;
    return Fenster + vorn;
}

T_laenge Anfang_lesen(T_byte *puffer)
{
    return Voll_lesen(puffer, Bloecke * Blocklaenge);
}

// Where the look's blocks lie: spread over a file larger than they are, else
// one behind the other from the start, as for a pipe's first part.
static T_bytes Schritt_der_bloecke()
{
    if (Ziel <= (T_bytes)(Bloecke * Blocklaenge))
        return (T_bytes)Blocklaenge;
    T_bytes schritt = (Ziel - (T_bytes)Blocklaenge) / (T_bytes)(Bloecke - 1);
    return schritt - schritt % 12;
}

// Blocks at even steps from the start to the end, each where frames of 2, 3,
// 4 and 6 bytes start; a source that shrank meanwhile ends the sample early.
T_laenge Verteilt_lesen(T_byte *puffer)
{
    T_bytes schritt = Schritt_der_bloecke();
    T_laenge n = 0;
    for (T_laenge k = 0; k < Bloecke; ++k) {
        Dat_setzen(F_in, schritt * (T_bytes)k);
        Pruefen();
        T_laenge gelesen = Voll_lesen(puffer + n, Blocklaenge);
        n += gelesen;
        if (gelesen < Blocklaenge)
            break;
    }
    return n;
}

Kopfangaben Kopf_ansehen(Kopfart art, const T_byte *b, T_laenge n)
{
    Strom = Ziel <= 0;
    // A pipe's start is in b already and cannot be read again.
    if (Strom)
        return Kopf_lesen(art, b, n, 0);
    return Kopf_lesen_mit(art, Aus_quelle, Ziel, true);
}

// The report names what the header states: a pipe is read on for it, as
// nothing of it will be converted.
static void Kopf_abweisen(const T_byte *b, T_laenge n)
{
    Gefunden = Kopf_erkennen(b, n);
    if (Gefunden != Kein_kopf) {
        Angaben = Kopf_lesen_mit(Gefunden, Aus_quelle, Ziel, !Strom);
        Fehler_setzen(Fehler_kopf_vorhanden, Datin, Kopf_der_quelle());
    }
    Pruefen();
}


// Only the first bytes are looked at before anything is created; what the
// samples are is judged on the way, from the blocks the look reads.
static void Ohne_kopf_pruefen()
{
    Strom = Ziel <= 0;
    T_laenge da;
    const T_byte *anfang = Aus_quelle(0, Kennung_laenge, da);
    Kopf_abweisen(anfang, da);
    if (!Strom) {
        Fenster_n = 0;
        Dat_setzen(F_in, 0);
        Pruefen();
    }
    Mitlesen = true;
    Block_schritt = Schritt_der_bloecke();
    Befund_anfangen();
}

void Quelle_mitlesen(const T_byte *muster, T_laenge n)
{
    T_bytes ab = I, bis = I + (T_bytes)n;
    if (!Mitlesen || bis <= Naechste_stelle)
        return;
    while (Naechster_block < Bloecke) {
        T_bytes stelle = (T_bytes)Naechster_block * Block_schritt + (T_bytes)Block_n;
        if (stelle >= bis) {
            Naechste_stelle = stelle;
            return;
        }
        T_laenge teil = (T_laenge)(bis - stelle);
        if (teil > Blocklaenge - Block_n)
            teil = Blocklaenge - Block_n;
        const T_byte *da = muster + (stelle - ab);
        // A block that lies whole among the samples passed is judged there.
        if (teil == Blocklaenge) {
            Befund_block(da, teil);
            ++Naechster_block;
            continue;
        }
        __builtin_memcpy(Block + Block_n, da, teil);
        Block_n += teil;
        if (Block_n == Blocklaenge) {
            Befund_block(Block, Block_n);
            Block_n = 0;
            ++Naechster_block;
        }
    }
    Naechste_stelle = Groesste_stelle;
}

void Quelle_durchgelesen()
{
    Quelle_durch = true;
}

// The samples of a header-decided source: a file is set to them, a pipe
// drops what lies before them.
static void Zu_den_daten()
{
    if (Strom) {
        Strom_vor(Angaben.daten_ab);
        return;
    }
    Fenster_n = 0;
    Dat_setzen(F_in, (T_bytes)Angaben.daten_ab);
    Pruefen();
}

void Quelle_pruefen()
{
    if (Kopf_entscheidet)
        Zu_den_daten();
    else
        Ohne_kopf_pruefen();
}

static T_bytes Kleiner(uint64_t a, T_bytes b)
{
    return a < (uint64_t)b ? (T_bytes)a : b;
}

// What the samples of a header-decided source are, and how many bytes of
// them there are: what the header states, as far as a file holds them.
static void Angaben_uebernehmen()
{
    Bitrate = (T_bitrate)(8 * Angaben.breite);
    Samprate = (T_samprate)Angaben.rate;
    Kanaele = (T_byte)Angaben.kanaele;
    T_bytes rahmen = (T_bytes)Rahmenbreite();
    T_bytes angegeben = Kleiner(Angaben.daten_laenge, Groesste_stelle);
    Rest = Angaben.daten_offen ? -1 : angegeben - angegeben % rahmen;
    if (Strom) {
        Ziel = 0;
        return;
    }
    // Whole frames, as the header of a target that cannot be rewritten states them.
    T_bytes da_ist = Ziel - Kleiner(Angaben.daten_ab, Ziel);
    da_ist -= da_ist % rahmen;
    Ziel = Rest < 0 || Rest > da_ist ? da_ist : Rest;
}

void Kopf_uebernehmen()
{
    Dat_oeffnen_lesen(F_in, Datin);
    Pruefen();
    Ziel = Dat_groesse(F_in);
    Pruefen();
    Strom = Ziel <= 0;
    T_laenge da;
    const T_byte *anfang = Aus_quelle(0, Kennung_laenge, da);
    Gefunden = Kopf_erkennen(anfang, da);
    if (Gefunden == Kein_kopf)
        Ohne_kopf_abweisen();
    Angaben = Kopf_lesen_mit(Gefunden, Aus_quelle, Ziel, !Strom);
    if (Kopf_hindernis(Gefunden, Angaben) != Kein_hindernis || Angaben.daten_ab > (uint64_t)Groesste_stelle)
        Fehler_setzen(Fehler_kopf_vorhanden, Datin, Kopf_der_quelle());
    Pruefen();
    Angaben_uebernehmen();
}

Wendung Quelle_wendung()
{
    return Kopf_entscheidet ? Kopf_wendung(Angaben) : Umdrehen;
}

T_laenge Quelle_einlesen(T_byte *ziel, T_laenge n)
{
    if (Rest == 0)
        return 0;
    // A pipe may keep the run waiting: the screen shows the progress so far meanwhile.
    if (Strom)
        Fortschritt_nachtragen();
    if (Rest > 0 && (T_bytes)n > Rest)
        n = (T_laenge)Rest;
    T_laenge k;
    if (Genommen < Fenster_n) {
        k = Fenster_n - Genommen < n ? Fenster_n - Genommen : n;
        for (T_laenge j = 0; j < k; ++j)
            ziel[j] = Fenster[Genommen + j];
        Genommen += k;
    } else {
        k = Dat_einlesen(F_in, ziel, n);
    }
    if (Rest > 0)
        Rest -= (T_bytes)k;
    return k;
}

bool Quelle_gekuerzt()
{
    return Rest > 0;
}

bool Quelle_leer_angegeben()
{
    return Kopf_entscheidet && Rest == 0;
}

// The report's words for the header found: with a header kelvo converts, the
// way to do it.
static char Kopftext[160];
static T_laenge Kopftext_n;

static void Kopftext_an(const char *text, T_laenge n)
{
    for (T_laenge k = 0; k < n && Kopftext_n + 1u < sizeof Kopftext; ++k)
        Kopftext[Kopftext_n++] = text[k];
    Kopftext[Kopftext_n] = 0;
}

const char *Kopf_der_quelle()
{
    Kopftext_n = 0;
    Kopftext[0] = 0;
    Kopf_benennen(Gefunden, Angaben, Kopftext_an);
    if (!Kopf_entscheidet && Kopf_hindernis(Gefunden, Angaben) == Kein_hindernis) {
        static const char weg[] = "; kelvo SOURCE TARGET ACTION liest den kopf selbst";
        Kopftext_an(weg, sizeof weg - 1);
    }
    return Kopftext;
}

// A sure or probable verdict on headerless samples warns when the width,
// the byte order or the channel count differs: silence, noise, too little
// data or a doubtful reading never do, nor a run that ended before the
// conversion had passed every block the look reads.
bool Warnung_zeile(void (*aus)(const char *text, T_laenge n))
{
    if (!Mitlesen || (Naechster_block < Bloecke && !Quelle_durch))
        return false;
    Mitlesen = false;
    if (Block_n != 0)
        Befund_block(Block, Block_n);
    Befund b = Befund_schliessen();
    if (b.grund != Entschieden)
        return false;
    if (!Lesart_klein(b.lesart) && Lesart_bits(b.lesart) == Bitrate && (b.kanaele == Kanaele || Kanaele_doppelt()))
        return false;
    Warnung_worte(b, aus);
    return true;
}
