// Win32 files behind the converter: plain reads of the source straight into
// the target's write buffer, the names in UTF-16 as typed, and Windows' error
// codes turned into the program's numbers.
#include <windows.h>

#include "plattform.h"
#include "fenster.h"

// Room for a full path in the \\?\ form, the longest Windows takes.
static const DWORD Pfadgrenze = 32768;
static wchar_t Pfad[Pfadgrenze + 8];

// A name whose full path is MAX_PATH or longer goes to Windows in the \\?\ form,
// which has no length limit; shorter ones, device names (NUL) and
// names already in that form go as typed.
static const wchar_t *Dateiname(const char *name)
{
    const wchar_t *breit = Breiter_name(name);
    wchar_t *voll = Pfad + 8;
    DWORD n = GetFullPathNameW(breit, Pfadgrenze, voll, nullptr);
    if (n < MAX_PATH || n >= Pfadgrenze || (voll[0] == L'\\' && voll[1] == L'\\' &&
                                            (voll[2] == L'?' || voll[2] == L'.')))
        return breit;
    // \\server\share becomes \\?\UNC\server\share.
    if (voll[0] == L'\\' && voll[1] == L'\\') {
        voll -= 6;
        CopyMemory(voll, L"\\\\?\\UNC\\", 8 * sizeof(wchar_t));
        return voll;
    }
    voll -= 4;
    CopyMemory(voll, L"\\\\?\\", 4 * sizeof(wchar_t));
    return voll;
}

static bool Verzeichnis(const char *name)
{
    DWORD a = GetFileAttributesW(Dateiname(name));
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

static void Einrichten(Datei &f, Text name, HANDLE h, bool schreibend)
{
    Dat_einrichten(f, name, h, schreibend);
    f.strom = GetFileType(h) != FILE_TYPE_DISK;
}

// Every share mode on the source: a recorder that still writes it, or a
// program that would rename or delete it, does not keep it from converting.
void Dat_oeffnen_lesen(Datei &f, Text name)
{
    HANDLE h = CreateFileW(Dateiname(name.Zeichen), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Fehler_nr(Verzeichnis(name.Zeichen) ? Nr_verzeichnis : Nr_lesen_oeffnen, name.Zeichen);
    Einrichten(f, name, h, false);
}

// The same file under another name (a short 8.3 name, a hard link, other
// case, the \\?\ or UNC form) has the same volume and file index.
static bool Selbe_datei(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION x, y;
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// The target as opened is the source, whatever its name stood for when it
// was checked; closed when it is.
static bool Nicht_quelle(HANDLE h, const Datei &quelle, Text name)
{
    if (!quelle.offen || !Selbe_datei(h, (HANDLE)quelle.h))
        return true;
    CloseHandle(h);
    Fehler_nr(Nr_selbe_datei, name.Zeichen);
    return false;
}

// CREATE_ALWAYS, which this open stands in for, refuses to empty a hidden or system file.
static bool Verborgen(HANDLE h)
{
    FILE_BASIC_INFO b;
    return GetFileInformationByHandleEx(h, FileBasicInfo, &b, sizeof b) &&
           (b.FileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

// Others may read the target while it is written, as a player following a
// recording does; a program that holds it open for writing keeps it from us.
// Emptied only once it is known not to be the source; a device has nothing to empty.
void Dat_erzeugen(Datei &f, Text name, const Datei &quelle, bool kopf)
{
    HANDLE h = CreateFileW(Dateiname(name.Zeichen), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Fehler_nr(Verzeichnis(name.Zeichen) ? Nr_verzeichnis : Nr_schreiben_oeffnen, name.Zeichen);
    bool war_da = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!Nicht_quelle(h, quelle, name))
        return;
    if (GetFileType(h) == FILE_TYPE_DISK && ((war_da && Verborgen(h)) || !SetEndOfFile(h))) {
        CloseHandle(h);
        return Fehler_nr(Nr_schreiben_oeffnen, name.Zeichen);
    }
    Einrichten(f, name, h, true);
    f.kopf = kopf;
}

void Dat_oeffnen_schreiben(Datei &f, Text name, const Datei &quelle)
{
    const wchar_t *pfad = Dateiname(name.Zeichen);
    HANDLE h = CreateFileW(pfad, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool nur_lesen = false;
    if (h == INVALID_HANDLE_VALUE && Verzeichnis(name.Zeichen))
        return Fehler_nr(Nr_verzeichnis, name.Zeichen);
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
        // Still opened, for reading; the first sample written then fails.
        h = CreateFileW(pfad, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        nur_lesen = true;
    }
    if (h == INVALID_HANDLE_VALUE)
        return Fehler_nr(Nr_lesen_oeffnen, name.Zeichen);
    if (!Nicht_quelle(h, quelle, name))
        return;
    Einrichten(f, name, h, true);
    f.nur_lesen = nur_lesen;
}

// Whether the file of that name is the file h has open, looked at without
// reading it and whoever else holds it.
static bool Ist_datei_von(HANDLE h, const char *name)
{
    HANDLE z = CreateFileW(Dateiname(name), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (z == INVALID_HANDLE_VALUE)
        return false;
    bool gleich = Selbe_datei(h, z);
    CloseHandle(z);
    return gleich;
}

void Dat_nicht_quelle(const Datei &quelle, Text name)
{
    if (Ist_datei_von((HANDLE)quelle.h, name.Zeichen))
        Fehler_nr(Nr_selbe_datei, name.Zeichen);
}

// Standard error redirected to a file on disk, where the report goes: as
// target it would have the samples mixed with the report.
static bool Ist_fehlerausgabe(const char *name)
{
    HANDLE e = GetStdHandle(STD_ERROR_HANDLE);
    return e != nullptr && e != INVALID_HANDLE_VALUE && GetFileType(e) == FILE_TYPE_DISK &&
           Ist_datei_von(e, name);
}

// The console's own device (CON, CONOUT$, CONIN$) as target would mix the
// samples with the lines; NUL or a file that standard output is redirected
// to mixes nothing, since the lines go to the console itself. Standard error
// is kept apart as on Linux.
void Dat_nicht_konsole(Text name)
{
    if (Ist_fehlerausgabe(name.Zeichen))
        return Fehler_nr(Nr_konsole, name.Zeichen);
    HANDLE h = CreateFileW(Dateiname(name.Zeichen), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD modus;
    bool konsole = GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &modus);
    CloseHandle(h);
    if (konsole)
        Fehler_nr(Nr_konsole, name.Zeichen);
}

// A pipe or a device has no size, as on Linux; a target's buffered bytes count.
T_bytes Dat_groesse(Datei &f)
{
    if (f.schreibend)
        Dat_ausschreiben(f);
    if (f.strom)
        return 0;
    LARGE_INTEGER n;
    if (!GetFileSizeEx((HANDLE)f.h, &n)) {
        Fehler_nr(Nr_stat, f.name);
        return 0;
    }
    return (T_bytes)n.QuadPart;
}

void Dat_setzen(Datei &f, T_bytes stelle)
{
    LARGE_INTEGER s;
    s.QuadPart = stelle;
    if (GetFileType((HANDLE)f.h) == FILE_TYPE_PIPE || !SetFilePointerEx((HANDLE)f.h, s, nullptr, FILE_BEGIN))
        return Fehler_nr(Nr_positionieren, f.name);
    f.stelle = f.daten_ab = stelle;
}

// One request moves at most 1 GiB, well inside a DWORD.
static DWORD Anfrage(T_laenge n)
{
    static const T_laenge Groesste_anfrage = 0x40000000;
    return n > Groesste_anfrage ? (DWORD)Groesste_anfrage : (DWORD)n;
}

// The writer of a pipe closing it is its end, not a failure.
T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n)
{
    if (f.strom)
        Vor_dem_warten();
    if (Stopp_offen())
        return 0;
    DWORD k = 0;
    if (ReadFile((HANDLE)f.h, ziel, Anfrage(n), &k, nullptr))
        return k;
    if (GetLastError() != ERROR_BROKEN_PIPE && GetLastError() != ERROR_HANDLE_EOF)
        Fehler_nr(Nr_lesefehler, f.name);
    return 0;
}

static int Schreibfehler(DWORD fehler)
{
    return fehler == ERROR_DISK_FULL || fehler == ERROR_HANDLE_DISK_FULL ? Nr_platte_voll : Nr_schreibfehler;
}

bool Dat_kuerzen(Datei &f, T_bytes laenge)
{
    LARGE_INTEGER s;
    s.QuadPart = laenge;
    return SetFilePointerEx((HANDLE)f.h, s, nullptr, FILE_BEGIN) && SetEndOfFile((HANDLE)f.h);
}

// A write that stopped part-way gives what it wrote; the next one then fails.
T_laenge Dat_roh_schreiben(Datei &f, const T_byte *bytes, T_laenge n, int &nummer)
{
    DWORD k = 0;
    BOOL gut = WriteFile((HANDLE)f.h, bytes, Anfrage(n), &k, nullptr);
    if (k > 0)
        return k;
    nummer = Schreibfehler(gut ? ERROR_DISK_FULL : GetLastError());
    return 0;
}

// An offset given to a synchronous handle moves its position, which is put back.
T_laenge Dat_roh_schreiben_bei(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n, int &nummer)
{
    LARGE_INTEGER null, vorher;
    null.QuadPart = 0;
    if (!SetFilePointerEx((HANDLE)f.h, null, &vorher, FILE_CURRENT)) {
        nummer = Schreibfehler(GetLastError());
        return 0;
    }
    OVERLAPPED ort;
    ZeroMemory(&ort, sizeof ort);
    ort.Offset = (DWORD)stelle;
    ort.OffsetHigh = (DWORD)((uint64_t)stelle >> 32);
    DWORD k = 0;
    BOOL gut = WriteFile((HANDLE)f.h, bytes, Anfrage(n), &k, &ort);
    DWORD fehler = gut ? ERROR_DISK_FULL : GetLastError();
    SetFilePointerEx((HANDLE)f.h, vorher, nullptr, FILE_BEGIN);
    if (k > 0)
        return k;
    nummer = Schreibfehler(fehler);
    return 0;
}

bool Dat_zu(Datei &f, int &nummer)
{
    if (CloseHandle((HANDLE)f.h))
        return true;
    nummer = Schreibfehler(GetLastError());
    return false;
}
