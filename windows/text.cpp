// Plain text on standard output for the help and the look. A console gets
// it in UTF-16, so the shades and every name show whatever the code page; a
// file or pipe gets UTF-8 with CR LF line ends, as Notepad and type read it.
#include <windows.h>

#include "plattform.h"
#include "fenster.h"
#include "cp437.h"

static int Art;               // 0 not asked yet, 1 console, 2 file or pipe, 3 none
static HANDLE Ausgabe;
static bool Verloren;         // a write failed or stopped short

static void Festlegen()
{
    Ausgabe = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD modus;
    if (Ausgabe == nullptr || Ausgabe == INVALID_HANDLE_VALUE)
        Art = 3;
    else
        Art = GetConsoleMode(Ausgabe, &modus) ? 1 : 2;
}

static void Breit_aus(const wchar_t *text, DWORD n)
{
    while (n > 0 && !Verloren) {
        DWORD k = 0;
        if (!WriteConsoleW(Ausgabe, text, n, &k, nullptr) || k == 0)
            Verloren = true;
        text += k;
        n -= k;
    }
}

static void Bytes_aus(const char *text, DWORD n)
{
    while (n > 0 && !Verloren) {
        DWORD k = 0;
        if (!WriteFile(Ausgabe, text, n, &k, nullptr) || k == 0)
            Verloren = true;
        text += k;
        n -= k;
    }
}

// Without any standard output (started by a program that gave none) the
// text has nowhere to go, as into NUL.
static bool Bereit()
{
    if (Art == 0)
        Festlegen();
    return Art != 3;
}

void Text_schreiben(const char *zeichen, T_laenge n)
{
    if (!Bereit())
        return;
    wchar_t breit[256];
    char utf8[256 * 3];
    while (n > 0) {
        DWORD k = 0;
        for (; k < 256 && k < n; ++k)
            breit[k] = (wchar_t)Unicode_aus_cp437((unsigned char)zeichen[k]);
        if (Art == 1) {
            Breit_aus(breit, k);
        } else {
            int m = WideCharToMultiByte(CP_UTF8, 0, breit, (int)k, utf8, sizeof utf8, nullptr, nullptr);
            Bytes_aus(utf8, m > 0 ? (DWORD)m : 0);
        }
        zeichen += k;
        n -= k;
    }
}

void Text_zeilenende()
{
    if (!Bereit())
        return;
    if (Art == 1)
        Breit_aus(L"\r\n", 2);
    else
        Bytes_aus("\r\n", 2);
}

// A console shows a whole argument as Windows handed it over, even one that
// UTF-8 cannot hold (a lone surrogate), and a piece of one or the quotes
// around it from the converter's UTF-8; a file takes that UTF-8 as it is.
void Name_schreiben(Text name)
{
    if (!Bereit())
        return;
    if (Art == 2)
        return Bytes_aus(name.Zeichen, (DWORD)name.Laenge);
    const wchar_t *breit = Breiter_name(name.Zeichen);
    if (breit[0] != 0 && name.Zeichen[name.Laenge] == 0)
        return Breit_aus(breit, (DWORD)lstrlenW(breit));
    static wchar_t stueck[32768];
    int k = MultiByteToWideChar(CP_UTF8, 0, name.Zeichen, (int)name.Laenge, stueck, 32768);
    Breit_aus(stueck, k > 0 ? (DWORD)k : 0);
}

// cmd takes all between double quotes as it is but %, which names a
// variable even there; the quote itself fits in no word. PowerShell, which
// the users' text names too, reads $, ` and the typographic double quotes
// inside them as well, and an @ in front of a bare word. No file's name ends
// in a backslash, which a program would take with the closing quote for a quote.
static const char *const Cmd_nie[] = {"%", "\"", "$", "`", "\xE2\x80\x9C", "\xE2\x80\x9D", "\xE2\x80\x9E", nullptr};
static const Schale Cmd = {"._-\\/:+", Cmd_nie, '"', "", ".\\"};

bool Name_als_wort(Text name, void (*aus)(const char *text, T_laenge n))
{
    return Wort_schreiben(name, Cmd, aus);
}

// Told once, on the way out.
bool Text_verloren()
{
    bool verloren = Verloren;
    Verloren = false;
    return verloren;
}
