// The 44-byte RIFF/WAVE header: written before the samples, its sizes set
// again once the target's length is known.
#include "kelvo.h"

static const T_laenge Kopf_laenge = 44;
// The RIFF size counts the header's bytes after its own field, then the data.
static const T_laenge Riff_zusatz = Kopf_laenge - 8;

static void Wort32(T_byte *ziel, uint32_t wert)
{
    ziel[0] = (T_byte)wert;
    ziel[1] = (T_byte)(wert >> 8);
    ziel[2] = (T_byte)(wert >> 16);
    ziel[3] = (T_byte)(wert >> 24);
}

static void Wort16(T_byte *ziel, uint16_t wert)
{
    ziel[0] = (T_byte)wert;
    ziel[1] = (T_byte)(wert >> 8);
}

static void Kennung(T_byte *ziel, const char *vier)
{
    for (int k = 0; k < 4; ++k)
        ziel[k] = (T_byte)vier[k];
}

// Largest data size the header holds: the RIFF size in 32 bits.
static const uint64_t Groesste_daten = 4294967295u - Riff_zusatz;

// Compared unsigned and 64 bits wide, so a 32-bit size never meets the limit.
bool Kopf_fasst(T_bytes daten)
{
    return (uint64_t)daten <= Groesste_daten;
}

// The canonical 44-byte PCM header, little-endian whatever the host.
void Kopf_fuellen(T_byte *kopf, T_bytes daten)
{
    // In 32 bits as the field holds them: a rate a source's header states may
    // be any number, and a float cut to an integer that cannot hold it is undefined.
    uint32_t rahmen = (uint32_t)(Bitrate / 8) * Kanaele;
    Kennung(kopf, "RIFF");
    Wort32(kopf + 4, (uint32_t)(daten + Riff_zusatz));
    Kennung(kopf + 8, "WAVE");
    Kennung(kopf + 12, "fmt ");
    Wort32(kopf + 16, 16);
    Wort16(kopf + 20, 1);
    Wort16(kopf + 22, Kanaele);
    Wort32(kopf + 24, (uint32_t)Samprate);
    Wort32(kopf + 28, (uint32_t)Samprate * rahmen);
    Wort16(kopf + 32, (uint16_t)rahmen);
    Wort16(kopf + 34, (uint16_t)Bitrate);
    Kennung(kopf + 36, "data");
    Wort32(kopf + 40, (uint32_t)daten);
}

T_bytes Kopf_datengroesse(T_bytes laenge)
{
    if (laenge <= (T_bytes)Kopf_laenge)
        return 0;
    T_bytes rahmen = (T_bytes)Rahmenbreite();
    T_bytes daten = laenge - (T_bytes)Kopf_laenge;
    daten -= daten % rahmen;
    // A source that grew past what 32 bits hold: the largest whole-frame size
    // the header can state, never one wrapped round to a small number.
    uint32_t groesste = (uint32_t)Groesste_daten - (uint32_t)Groesste_daten % (uint32_t)rahmen;
    if ((uint64_t)daten > groesste)
        daten = (T_bytes)groesste;
    return daten;
}

T_bytes Daten_ab(T_bytes laenge)
{
    return laenge < (T_bytes)Kopf_laenge ? (T_bytes)Kopf_laenge : laenge;
}

// From the header's file created to its sizes set. A rewrite that failed is
// not tried again, and told again, on the way out that reports it; one that
// a stop cut short is left whole to the way out.
static bool Angelegt, Gesetzt;

bool Kopf_faellig()
{
    return Angelegt && !Gesetzt;
}

void Kopf_nachtragen()
{
    T_bytes laenge = Dat_groesse(F_out);
    if (laenge >= (T_bytes)Kopf_laenge && Anlass_offen() == Kein_anlass) {
        T_byte kopf[Kopf_laenge];
        Kopf_fuellen(kopf, Kopf_datengroesse(laenge));
        Dat_ueberschreiben(F_out, 0, kopf, Kopf_laenge);
    }
    Gesetzt = Anlass_offen() != Anlass_stopp;
}

// A few bytes into a file's write buffer, across a write-out where it fills.
static void Bytes_schreiben(Datei &f, const T_byte *bytes, T_laenge n)
{
    while (n > 0) {
        T_laenge platz;
        T_byte *ziel = Dat_schreibfenster(f, platz);
        if (platz == 0)
            return;
        T_laenge teil = n < platz ? n : platz;
        for (T_laenge k = 0; k < teil; ++k)
            ziel[k] = bytes[k];
        Dat_geschrieben(f, teil);
        bytes += teil;
        n -= teil;
    }
}

// A complete run converts the source's whole frames and no more: stated
// first, they make a header into a pipe, which is never rewritten, true.
void Wav_kopf()
{
    T_byte kopf[Kopf_laenge];
    Kopf_fuellen(kopf, Ziel - Ziel % (T_bytes)Rahmenbreite());
    Dat_erzeugen(F_wav, Datout, F_in, true);
    Angelegt = Dat_offen(F_wav);
    Pruefen();
    Bytes_schreiben(F_wav, kopf, Kopf_laenge);
    Pruefen();
    Dat_schliessen(F_wav);
    Pruefen();
    Schreib_zeile("wave-header geschrieben");
}
