// The look at one file (kelvo SOURCE): its size, a header it has, or what
// its samples most likely are, a picture of its level under that reading
// and under the other byte order, and as the last line what to do with it.
// Plain text, no console: it is read in a scroll-back or a pipe.
#include "quelle.h"

// The status tells a script what was found.
static const int Status_gross = 0;
static const int Status_klein = 3;
static const int Status_kopf = 4;
static const int Status_offen = 5;

static void Aus(const char *text)
{
    Text_schreiben(text, Textlaenge(text));
}

static void Zeile(const char *text)
{
    Aus(text);
    Text_zeilenende();
}

static void Zahl(T_gross zahl)
{
    char text[24];
    Text_schreiben(text, Dezimal(zahl, text));
}

// The name's bytes go out as the command line gave them, so that a name in
// any script shows; the quotes around it are ASCII.
static void Roh(const char *text, T_laenge n)
{
    Text stueck = {text, n};
    Name_schreiben(stueck);
}

static void Nichts(const char *, T_laenge)
{
}

// As one word of the platform's shell, so that a line can be copied as it
// stands, and the same on the first line.
static void Name(Text name)
{
    Name_nennen(name, Roh);
}

// A command line only for a name that the shell can take; else a sentence.
static bool Befehl_moeglich()
{
    if (Name_als_wort(Datin, Nichts))
        return true;
    Zeile(Kein_befehl);
    return false;
}

static void Rate_zeigen(const Kopfangaben &k)
{
    if (k.rate_offen) {
        Aus("rate nicht angegeben");
        return;
    }
    if (!k.rate_gerundet) {
        Zahl(k.rate);
        Aus(" hz");
        return;
    }
    // The fraction with its leading zeros, of the rate before rounding.
    char bruch[5] = {'0', '0', '0', '0', 0};
    for (int k4 = 3, rest = (int)k.rate_zehntausendstel; k4 >= 0; --k4, rest /= 10)
        bruch[k4] = (char)('0' + rest % 10);
    Zahl(k.rate_zehntausendstel >= 5000 ? k.rate - 1 : k.rate);
    Aus(".");
    Aus(bruch);
    Aus(" hz");
}

static void Felder_zeigen(Kopfart art, const Kopfangaben &k)
{
    Aus("die datei hat schon einen kopf: ");
    Aus(Kopfname(art));
    if (k.genauer != nullptr) {
        Aus(" ");
        Aus(k.genauer);
    }
    if (k.beschaedigt) {
        Zeile(", besch\x84" "digt");
        return;
    }
    if (k.vollstaendig) {
        Aus(", ");
        Zahl(k.kanaele);
        Aus(k.kanaele == 1 ? " kanal, " : " kan\x84le, ");
        if (k.bits != 0) {
            Zahl(k.bits);
            Aus(" bit, ");
        }
        Rate_zeigen(k);
    }
    Text_zeilenende();
}

static void Folge_zeigen(const Kopfangaben &k)
{
    if (k.breite == 1)
        Zeile(k.acht_mit_vorzeichen ? "8 bit mit vorzeichen; ein wave h\x84lt sie ohne"
                                    : "8 bit ohne vorzeichen, wie ein wave sie h\x84lt");
    else if (k.klein)
        Zeile("little-endian: das niedere byte zuerst, wie ein pc es erwartet");
    else
        Zeile("big-endian: das h\x94here byte zuerst; ein pc erwartet das niedere zuerst");
    if (k.bits != 8u * k.breite) {
        Aus("je sample ");
        Zahl(k.breite);
        Aus(" byte: im wave-kopf ");
        Zahl(8 * k.breite);
        Zeile(" bit");
    }
    if (k.rate_gerundet) {
        Aus("im wave-kopf gerundet: ");
        Zahl(k.rate);
        Zeile(" hz");
    }
}

// How many bytes of samples there are, and whether the file holds them all.
static void Laenge_zeigen(const Kopfangaben &k)
{
    T_bytes ab = k.daten_ab < (uint64_t)Groesste_stelle ? (T_bytes)k.daten_ab : Groesste_stelle;
    T_bytes da_ist = Ziel > ab ? Ziel - ab : 0;
    Aus("die samples: ab byte ");
    Zahl(ab);
    if (Ziel <= 0 || k.daten_offen) {
        Zeile(k.daten_offen ? ", bis zum ende (der kopf l\x84sst ihre l\x84nge offen)" : "");
        return;
    }
    T_bytes angegeben = k.daten_laenge < (uint64_t)Groesste_stelle ? (T_bytes)k.daten_laenge : Groesste_stelle;
    Aus(", ");
    Zahl(angegeben < da_ist ? angegeben : da_ist);
    Zeile(" byte");
    if (angegeben > da_ist) {
        Aus("die datei ist gek\x81rzt: ihr kopf nennt ");
        Zahl(angegeben);
        Aus(" byte samples, da sind ");
        Zahl(da_ist);
        Zeile("");
    }
}

static void Befehl_kopf()
{
    Zeile("kelvo liest den kopf selbst:");
    if (!Befehl_moeglich())
        return;
    Aus("kelvo ");
    Name(Datin);
    Zeile(" TARGET 2wav");
}

// Why kelvo leaves a container alone, before the tool that reads it.
static const char *Warum(Hindernis h)
{
    switch (h) {
    case Hindernis_pc_folge:
        return "schon in der bytefolge eines pc, ein spieler liest sie so";
    case Hindernis_gepackt:
    case Hindernis_kein_pcm:
        return "komprimiert: kelvo wandelt sie nicht";
    case Hindernis_gleitkomma:
        return "gleitkomma-samples: kelvo wandelt sie nicht";
    case Hindernis_kanaele:
        return "mehr als 8 kan\x84le: kelvo wandelt sie nicht";
    case Hindernis_breite:
        return "mehr als 32 bit je sample: kelvo wandelt sie nicht";
    case Hindernis_beschreibung_danach:
        return "der kopf steht hinter den samples: kelvo wandelt sie aus einer pipe nicht";
    case Hindernis_unvollstaendig:
        return "der kopf ist unvollst\x84ndig: kelvo wandelt sie nicht";
    default:
        return "der kopf ist besch\x84" "digt: kelvo wandelt sie nicht";
    }
}

static void Kopf_zeigen(Kopfart art, const T_byte *b, T_laenge n)
{
    Kopfangaben k = Kopf_ansehen(art, b, n);
    Felder_zeigen(art, k);
    Hindernis h = Kopf_hindernis(art, k);
    if (h == Kein_hindernis) {
        Folge_zeigen(k);
        Laenge_zeigen(k);
        Befehl_kopf();
        return;
    }
    if (!Name_als_wort(Datin, Nichts)) {
        Aus(Warum(h));
        Aus("; ");
        Zeile(Kein_befehl);
        return;
    }
    Aus(Warum(h));
    Aus("; sonst etwa: ffmpeg -i ");
    Name(Datin);
    Zeile(" TARGET.wav");
}

static void Bild_zeile(Lesart l)
{
    // Code page 437's shades, from nothing to a full block.
    static const char stufen[] = {' ', '\xB0', '\xB1', '\xB2', '\xDB'};
    T_laenge anfang = 0;
    char zeile[24 + Bloecke + 1];
    const char *name = Lesart_name(l);
    for (; name[anfang] != 0; ++anfang)
        zeile[anfang] = name[anfang];
    while (anfang < 22)
        zeile[anfang++] = ' ';
    zeile[anfang++] = '|';
    for (T_laenge k = 0; k < Pegelbloecke; ++k)
        zeile[anfang++] = stufen[Pegel[l][k]];
    zeile[anfang++] = '|';
    Text_schreiben(zeile, anfang);
    Text_zeilenende();
}

static void Bild(Lesart l)
{
    Zeile("pegel vom anfang bis zum ende der datei, so gelesen und andersherum:");
    Bild_zeile(l);
    Bild_zeile(Andere_reihenfolge(l));
}

static void Befehl_gross(const Befund &b)
{
    if (!Befehl_moeglich())
        return;
    Aus("kelvo ");
    Name(Datin);
    Aus(" TARGET 2wav ");
    Zahl(Lesart_bits(b.lesart));
    Aus(" RATE ");
    Zahl(b.kanaele);
    Text_zeilenende();
}

static void Befehl_klein(const Befund &b)
{
    Zeile("schon in der bytefolge eines pc; es fehlt nur ein kopf, etwa mit sox:");
    if (!Befehl_moeglich())
        return;
    Aus("sox -t raw -r RATE -e signed -b ");
    Zahl(Lesart_bits(b.lesart));
    Aus(" -c ");
    Zahl(b.kanaele);
    Aus(" -L ");
    Name(Datin);
    Zeile(" TARGET.wav");
}

static void Offen_zeigen(const Befund &b)
{
    switch (b.grund) {
    case Zu_wenig:
        Zeile("zu wenig daten, um zu sagen, wie sie zu lesen sind");
        break;
    case Stille:
        Zeile("die daten entscheiden nichts: sie sind still");
        break;
    case Rauschen:
        Zeile("die daten entscheiden nichts: sie klingen in jeder lesart wie rauschen");
        break;
    default:
        Zeile("die daten entscheiden nichts: mehr als eine lesart passt");
        break;
    }
    if (b.grund != Zu_wenig)
        Bild(b.lesart);
    Zeile("kelvo kann nicht sagen, wie diese datei zu lesen ist");
}

static int Samples_zeigen(const Befund &b)
{
    if (b.grund != Entschieden) {
        Offen_zeigen(b);
        return Status_offen;
    }
    Aus("die samples sind am ehesten ");
    Lesart_beschreiben(b, Text_schreiben);
    Zeile(b.sicherheit == Sicher ? " (sicher)" : " (wahrscheinlich)");
    Zeile(Lesart_klein(b.lesart) ? "little-endian: das niedere byte zuerst, wie ein pc es erwartet"
                                 : "big-endian: das h\x94here byte zuerst; ein pc erwartet das niedere zuerst");
    Bild(b.lesart);
    if (Lesart_klein(b.lesart)) {
        Befehl_klein(b);
        return Status_klein;
    }
    Befehl_gross(b);
    return Status_gross;
}

void Ansehen()
{
    Ziel = Dat_groesse(F_in);
    Pruefen();
    Name(Datin);
    Aus(": ");
    Zahl(Ziel);
    Zeile(" byte");
    T_laenge groesse;
    T_byte *puffer = Dat_puffer(groesse);
    T_laenge n = Anfang_lesen(puffer);
    Kopfart art = Kopf_erkennen(puffer, n);
    int status = Status_kopf;
    if (art != Kein_kopf) {
        Kopf_zeigen(art, puffer, n);
    } else {
        if (Ziel > (T_bytes)(Bloecke * Blocklaenge))
            n = Verteilt_lesen(puffer);
        status = Samples_zeigen(Befund_bilden(puffer, n));
    }
    Lauf_beenden(status);
}
