// What the Windows tests need of Windows itself, run under Wine beside kelvo.exe:
//   helfer shell -- PROGRAM ARGS...          PROGRAM in this console, as cmd starts
//                                            it: the console shared, Ctrl-C left to
//                                            PROGRAM, PROGRAM named by its full path
//   helfer prompt TEXT -- PROGRAM ARGS...    TEXT on the console first, as a shell's prompt
//   helfer codepage N -- PROGRAM ARGS...     the console's output code page set to N first
//   helfer redirect FILE -- PROGRAM ARGS...  standard output into FILE
//   helfer detached FILE -- PROGRAM ARGS...  no console at all, standard error into FILE
//   helfer errappend FILE -- PROGRAM ARGS... standard error appended to FILE, as by
//                                            cmd's 2>>: what FILE holds stays
//   helfer closed x -- PROGRAM ARGS...       standard output a pipe that nobody reads
//   helfer stalled x -- PROGRAM ARGS...      standard output a full pipe whose reader
//                                            stays but never reads
//   helfer hold write|exclusive FILE -- PROGRAM ARGS...
//                                            FILE held open while PROGRAM runs: for
//                                            writing by a recorder that lets others
//                                            read, or for writing with no sharing
//   helfer short FILE                        prints FILE's 8.3 short name
// Ends with PROGRAM's exit status.
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <wchar.h>

#include <string>

static std::wstring Quoted(const wchar_t *arg)
{
    std::wstring s = L"\"";
    for (const wchar_t *p = arg; *p != 0; ++p) {
        if (*p == L'"')
            s += L'\\';
        s += *p;
    }
    return s + L"\"";
}

static int Run(wchar_t **argv, int from, int argc, DWORD flags, HANDLE out, HANDLE err)
{
    std::wstring line;
    for (int k = from; k < argc; ++k)
        line += (k > from ? L" " : L"") + Quoted(argv[k]);
    STARTUPINFOW si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    if (out != nullptr || err != nullptr) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        si.hStdOutput = out != nullptr ? out : GetStdHandle(STD_OUTPUT_HANDLE);
        si.hStdError = err != nullptr ? err : GetStdHandle(STD_ERROR_HANDLE);
    }
    PROCESS_INFORMATION pi;
    // Wine now and then fails a start with an internal error under load; a
    // second try starts it.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, flags, nullptr, nullptr, &si, &pi);
        if (!started && GetLastError() != ERROR_INTERNAL_ERROR)
            break;
        if (!started)
            Sleep(200);
    }
    if (!started) {
        fwprintf(stderr, L"helfer: cannot start %ls (%lu)\n", line.c_str(), GetLastError());
        return 125;
    }
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 125;
    GetExitCodeProcess(pi.hProcess, &status);
    return (int)status;
}

// A shell lives on through a Ctrl-C that stops the program it started.
static BOOL WINAPI Ignore(DWORD)
{
    return TRUE;
}

// Writes into the pipe until it is full, and stays there.
static DWORD WINAPI Fill(void *pipe)
{
    static char block[65536];
    DWORD written;
    while (WriteFile((HANDLE)pipe, block, sizeof block, &written, nullptr)) {
    }
    return 0;
}

static HANDLE Create(const wchar_t *name)
{
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    return CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Wine now and then starts the first program on a terminal without the
// console it makes for that terminal, and a program started from there would
// get a console of its own that nobody sees. The test's terminal learns which
// through the file KELVO_CONSOLE_MARK names, and starts the run again on '0'
// (or when nothing was written: Wine never got this program going).
static bool Console_told()
{
    wchar_t mark[32768] = L"Z:";
    if (GetEnvironmentVariableW(L"KELVO_CONSOLE_MARK", mark + 2, 32766) - 1 >= 32765)
        return true;
    // The programs this one starts share its console; they have nothing to tell.
    SetEnvironmentVariableW(L"KELVO_CONSOLE_MARK", nullptr);
    DWORD list[4];
    bool has = GetConsoleProcessList(list, 4) > 0;
    HANDLE h = CreateFileW(mark, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    if (h != INVALID_HANDLE_VALUE) {
        WriteFile(h, has ? "1" : "0", 1, &written, nullptr);
        CloseHandle(h);
    }
    return has;
}

int main()
{
    int argc;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc >= 3 && wcscmp(argv[1], L"short") == 0) {
        wchar_t name[32768];
        DWORD n = GetShortPathNameW(argv[2], name, 32768);
        if (n == 0 || n >= 32768)
            return 1;
        DWORD written;
        char utf8[65536];
        int k = WideCharToMultiByte(CP_UTF8, 0, name, (int)n, utf8, sizeof utf8, nullptr, nullptr);
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8, (DWORD)k, &written, nullptr);
        return 0;
    }
    int dash = 0;
    for (int k = 1; k < argc; ++k)
        if (wcscmp(argv[k], L"--") == 0) {
            dash = k;
            break;
        }
    if (dash < 2 || dash + 1 >= argc) {
        fwprintf(stderr, L"helfer: usage\n");
        return 125;
    }
    if (!Console_told())
        return 124;
    const wchar_t *mode = argv[1];
    if (wcscmp(mode, L"shell") == 0 && dash == 2) {
        SetConsoleCtrlHandler(Ignore, TRUE);
        static wchar_t full[32768];
        if (GetFullPathNameW(argv[dash + 1], 32768, full, nullptr) > 0)
            argv[dash + 1] = full;
        return Run(argv, dash + 1, argc, 0, nullptr, nullptr);
    }
    if (wcscmp(mode, L"prompt") == 0) {
        DWORD written;
        HANDLE con = GetStdHandle(STD_OUTPUT_HANDLE);
        WriteConsoleW(con, argv[2], (DWORD)wcslen(argv[2]), &written, nullptr);
        WriteConsoleW(con, L"\r\n", 2, &written, nullptr);
        return Run(argv, dash + 1, argc, 0, nullptr, nullptr);
    }
    if (wcscmp(mode, L"codepage") == 0) {
        SetConsoleOutputCP((UINT)_wtoi(argv[2]));
        return Run(argv, dash + 1, argc, 0, nullptr, nullptr);
    }
    if (wcscmp(mode, L"redirect") == 0)
        return Run(argv, dash + 1, argc, 0, Create(argv[2]), nullptr);
    if (wcscmp(mode, L"errappend") == 0) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE err = CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        return Run(argv, dash + 1, argc, 0, nullptr, err);
    }
    if (wcscmp(mode, L"detached") == 0) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 &sa, OPEN_EXISTING, 0, nullptr);
        return Run(argv, dash + 1, argc, DETACHED_PROCESS, nul, Create(argv[2]));
    }
    if (wcscmp(mode, L"closed") == 0) {
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE reader, writer;
        if (!CreatePipe(&reader, &writer, &sa, 0))
            return 125;
        CloseHandle(reader);
        return Run(argv, dash + 1, argc, 0, writer, nullptr);
    }
    if (wcscmp(mode, L"stalled") == 0) {
        // A Ctrl-C for the program there is meant for it alone.
        SetConsoleCtrlHandler(Ignore, TRUE);
        SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
        HANDLE reader, writer;
        if (!CreatePipe(&reader, &writer, &sa, 0))
            return 125;
        SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
        CreateThread(nullptr, 0, Fill, writer, 0, nullptr);
        DWORD held = 0;
        for (int k = 0; k < 500 && held == 0; ++k)
            if (!PeekNamedPipe(reader, nullptr, 0, nullptr, &held, nullptr) || held == 0)
                Sleep(10);
        return Run(argv, dash + 1, argc, 0, writer, nullptr);
    }
    if (wcscmp(mode, L"hold") == 0 && dash == 4) {
        DWORD share = wcscmp(argv[2], L"write") == 0 ? FILE_SHARE_READ : 0;
        HANDLE h = CreateFileW(argv[3], GENERIC_WRITE, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fwprintf(stderr, L"helfer: cannot hold %ls (%lu)\n", argv[3], GetLastError());
            return 125;
        }
        int status = Run(argv, dash + 1, argc, 0, nullptr, nullptr);
        CloseHandle(h);
        return status;
    }
    fwprintf(stderr, L"helfer: unknown mode %ls\n", mode);
    return 125;
}
