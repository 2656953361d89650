// The command line as Windows passed it, in UTF-16 and as UTF-8 for the
// converter, and the pieces of the way out that only the process can do.
#include <windows.h>
#include <shellapi.h>

#include "plattform.h"
#include "fenster.h"
#include "cp437.h"
#include "bote.h"

static int Anzahl;
static wchar_t **Breit;      // the arguments as Windows gave them
static char **Schmal;        // the same in UTF-8

// Any string Windows allows converts; a lone surrogate only here, and the
// file is still opened under its UTF-16 name.
static char *Utf8(const wchar_t *w)
{
    int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    char *s = (char *)HeapAlloc(GetProcessHeap(), 0, n > 0 ? n : 1);
    if (s == nullptr)
        ExitProcess(1);
    if (n <= 0 || WideCharToMultiByte(CP_UTF8, 0, w, -1, s, n, nullptr, nullptr) <= 0)
        s[0] = 0;
    return s;
}

void Argumente_setzen()
{
    Breit = CommandLineToArgvW(GetCommandLineW(), &Anzahl);
    if (Breit == nullptr)
        Anzahl = 0;
    Schmal = (char **)HeapAlloc(GetProcessHeap(), 0, sizeof(char *) * (Anzahl + 1));
    if (Schmal == nullptr)
        ExitProcess(1);
    for (int k = 0; k < Anzahl; ++k)
        Schmal[k] = Utf8(Breit[k]);
    Programm_setzen(Anzahl > 0 ? Schmal[0] : "");
}

T_z Arg_anzahl()
{
    return (T_z)(Anzahl - 1);
}

Text Arg(T_z n)
{
    Text t = {Schmal[n], Textlaenge(Schmal[n])};
    return t;
}

const wchar_t *Breiter_name(const char *name)
{
    for (int k = 0; k < Anzahl; ++k)
        if (Schmal[k] == name)
            return Breit[k];
    return L"";
}

// A console takes the report in UTF-16, so every name shows as typed; a file
// or pipe gets it in UTF-8. A console given up by a stop gets nothing more.
void Fehler_ausgeben(const char *text, T_laenge n)
{
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE || n == 0)
        return;
    DWORD geschrieben;
    if (Bote_modus(h)) {
        static wchar_t breit[40000];
        int k = MultiByteToWideChar(CP_UTF8, 0, text, (int)n, breit, (int)(sizeof breit / sizeof breit[0]));
        for (int i = 0; i < k; ++i)
            if (breit[i] == L'\n') {
                Bote_schreiben(h, breit, i);
                Bote_schreiben(h, L"\r\n", 2);
                Bote_schreiben(h, breit + i + 1, k - i - 1);
                return;
            }
        Bote_schreiben(h, breit, k);
        return;
    }
    if (Konsole_aufgegeben() && GetFileType(h) == FILE_TYPE_CHAR)
        return;
    while (n > 0 && WriteFile(h, text, (DWORD)n, &geschrieben, nullptr) && geschrieben > 0) {
        text += geschrieben;
        n -= geschrieben;
    }
}

// A wrong command line: the line stays on the console, where the user saw
// it; a standard error that is not that console (a file, a pipe, a run with
// no console) gets it too, in UTF-8 as the failure report.
// The program's own words in the report's UTF-8.
void Fehler_cp437(const char *text)
{
    for (const char *p = text; *p != 0; ++p) {
        char utf8[3];
        Fehler_ausgeben(utf8, (T_laenge)Utf8_aus_cp437((unsigned char)*p, utf8));
    }
}

int Abweisung_melden(const char *zeile)
{
    DWORD modus;
    if (!GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &modus)) {
        Fehler_cp437(zeile);
        Fehler_ausgeben("\n", 1);
    }
    return Status_falscher_aufruf;
}

// The warning is the last line, on standard error as the report; the
// console has ended by now.
void Warnung_aus(const char *text, T_laenge n)
{
    Fehler_ausgeben(text, n);
}

void Warnung_zeilenende()
{
    Fehler_ausgeben("\n", 1);
}

// A help or look that never reached its reader is a failure.
void Ausgabe_pruefen()
{
    if (Text_verloren())
        Fehler_nr(Nr_schreibfehler, "standard output");
}

// A console window of its own waits for a key.
void Prozess_beenden(int status)
{
    Auf_taste_warten();
    ExitProcess((UINT)status);
}
