// The help text and the version, for a user's first try: plain text, no
// console, status 0.
#include "kelvo.h"

// Code page 437: "\x81" is u with diaeresis, "\x84" a with diaeresis.
static const char *const Hilfetext[] = {
    "kelvo: dreht die bytes jedes samples einer rohen big-endian-aufnahme um",
    "",
    "  kelvo SOURCE TARGET ACTION WIDTH RATE [CHANNELS]",
    "  kelvo SOURCE TARGET ACTION  liest breite, rate und kan\x84le aus dem kopf",
    "                              (AIFF, AIFF-C, RIFX, .au, CAF)",
    "  kelvo SOURCE                zeigt, was eine unbekannte datei enth\x84lt",
    "",
    "  SOURCE    rohe samples ohne kopf, oder eine datei mit kopf; wird nur gelesen",
    "  TARGET    wird ersetzt; nicht die quelle selbst",
    "  ACTION    2wav (wave-kopf, dann samples) oder 2sd (nur samples)",
    "  WIDTH     16 oder 24 (bit je sample)",
    "  RATE      1000 bis 768000 (hz)",
    "  CHANNELS  1 bis 8; ohne angabe 1 (mono)",
    "",
    "  beispiel: kelvo take1.raw take1.wav 2wav 24 48000 2",
    "            kelvo take2.aif take2.wav 2wav",
    "",
    "status 0: fertig. die \x81" "brigen status und meldungen stehen in der",
    "anleitung: man kelvo, README.txt (windows), KELVO.TXT (dos).",
    nullptr};

// Adds the line end itself, so the texts passed in carry none. The length is measured up to the
// zero byte.
static void Zeile(const char *text)
{
    Text_schreiben(text, Textlaenge(text));
    Text_zeilenende();
}

void Hilfe()
{
    // The closing null pointer ends the loop, not a count: new help lines go before it, and
    // without it the loop would read past the array.
    for (const char *const *z = Hilfetext; *z != nullptr; ++z)
        Zeile(*z);
    // Does not return, so a caller of Hilfe never gets control back and needs no exit of its own.
    Lauf_beenden(0);
}

void Version()
{
    // The compiler joins the two adjacent literals into one, so KELVO_VERSION has to be a macro
    // for a string literal; a number or a variable would not compile here.
    Zeile("kelvo " KELVO_VERSION);
    Lauf_beenden(0);
}
