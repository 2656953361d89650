// A console its user paused (the Pause key, a selection in a legacy console)
// holds every write up until it runs again, and Wine's holds up every call
// while its terminal is stopped. The calls therefore go through a thread of
// their own; a stop leaves one held up, and the run ends without the console.
#include <windows.h>

#include "bote.h"

// Room for the longest text handed over at once, the failure report's.
static const DWORD Platz = 40000;

// A stop gives the call under way this long before the console counts as
// holding it up; a close leaves five seconds for the whole way out.
static const DWORD Frist_ms = 500;

enum Art { Art_modus, Art_lage, Art_gehen, Art_schreiben };

// What one call takes and gives. A call left held up may still read it, so
// once the console is given up nothing writes it again.
struct Auftrag {
    Art art;
    HANDLE h;
    CONSOLE_SCREEN_BUFFER_INFO lage;
    COORD stelle;
    DWORD n;
    wchar_t text[Platz];
};

static Auftrag A;
static HANDLE Faden, Da, Fertig, Stopp;
static BOOL Gelungen;
static bool Aufgegeben;

static BOOL Modus(Auftrag &a)
{
    DWORD modus;
    return GetConsoleMode(a.h, &modus);
}

static BOOL Lage(Auftrag &a)
{
    return GetConsoleScreenBufferInfo(a.h, &a.lage);
}

static BOOL Gehen(Auftrag &a)
{
    return SetConsoleCursorPosition(a.h, a.stelle);
}

static BOOL Schreiben(Auftrag &a)
{
    DWORD k;
    return WriteConsoleW(a.h, a.text, a.n, &k, nullptr);
}

static BOOL (*const Aufrufe[])(Auftrag &) = {Modus, Lage, Gehen, Schreiben};

static DWORD WINAPI Laufen(void *)
{
    for (;;) {
        WaitForSingleObject(Da, INFINITE);
        Gelungen = Aufrufe[A.art](A);
        SetEvent(Fertig);
    }
}

void Bote_starten()
{
    Da = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Fertig = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    Stopp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (Da != nullptr && Fertig != nullptr && Stopp != nullptr)
        Faden = CreateThread(nullptr, 0, Laufen, nullptr, 0, nullptr);
}

void Bote_stopp()
{
    if (Stopp != nullptr)
        SetEvent(Stopp);
}

bool Konsole_aufgegeben()
{
    return Aufgegeben;
}

// The call as A holds it. Before the console has started, or without the
// thread, it is made here: no stop is taken up then.
static bool Ausfuehren(Art art, HANDLE h)
{
    A.art = art;
    A.h = h;
    if (Faden == nullptr)
        return Aufrufe[art](A) != FALSE;
    SetEvent(Da);
    HANDLE beide[] = {Fertig, Stopp};
    if (WaitForMultipleObjects(2, beide, FALSE, INFINITE) == WAIT_OBJECT_0 ||
        WaitForSingleObject(Fertig, Frist_ms) == WAIT_OBJECT_0)
        return Gelungen != FALSE;
    Aufgegeben = true;
    return false;
}

bool Bote_modus(HANDLE h)
{
    return !Aufgegeben && Ausfuehren(Art_modus, h);
}

bool Bote_lage(HANDLE h, CONSOLE_SCREEN_BUFFER_INFO &info)
{
    if (Aufgegeben || !Ausfuehren(Art_lage, h))
        return false;
    info = A.lage;
    return true;
}

bool Bote_gehe(HANDLE h, COORD stelle)
{
    if (Aufgegeben)
        return false;
    A.stelle = stelle;
    return Ausfuehren(Art_gehen, h);
}

bool Bote_schreiben(HANDLE h, const wchar_t *text, DWORD n)
{
    while (n > 0 && !Aufgegeben) {
        A.n = n < Platz ? n : Platz;
        CopyMemory(A.text, text, A.n * sizeof *text);
        if (!Ausfuehren(Art_schreiben, h))
            return false;
        text += A.n;
        n -= A.n;
    }
    return !Aufgegeben;
}
