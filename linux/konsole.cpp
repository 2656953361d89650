// The full-screen console of the Linux build, on ncurses. The screen reaches
// the terminal through a one-shot timer of one redraw period rather than on every write; the
// signal handlers only raise flags, and the flags are acted on between writes.
#include <curses.h>
#include <term.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <termios.h>
#include <unistd.h>

#include "plattform.h"
#include "linux.h"
#include "zeichensatz.h"

static bool Aktiv, Gestartet;
static bool Pc_zeichensatz;      // the Linux text console shows code page 437 itself
static bool Uhr_laeuft;          // a redraw is scheduled
static volatile sig_atomic_t Faellig;       // the scheduled redraw is due
static volatile sig_atomic_t Groesse_neu;
static volatile sig_atomic_t Stoppsignal;   // SIGINT, SIGTERM or SIGHUP, 0 for none
static bool Stopp_mit_zeichen;   // the stop taken came from the interrupt key: "^C" on the way out
static struct sigaction Vor_curses_tstp;    // the suspend key's handling before ncurses took it
static int Ausgabe = -1;         // ncurses writes here: a copy of standard output
static int Sackgasse = -1;       // a pipe's reading end: no terminal, and writes on it fail at once
static volatile sig_atomic_t Gekappt;       // Ausgabe leads to Sackgasse now
static volatile sig_atomic_t Im_stoppen;
static struct termios Modi_vorher;
static bool Modi_bekannt;

// The console's output can go on: it has room, and the terminal is not
// another job's (a background run that touches it is stopped).
static bool Ausgabe_frei()
{
    struct pollfd p = {Ausgabe, POLLOUT, 0};
    if (poll(&p, 1, 0) != 1)
        return false;
    pid_t vorne = tcgetpgrp(Ausgabe);
    return vorne < 0 || vorne == getpgrp();
}

// A stop does not wait for the console's output (a paused terminal, a pipe
// nobody reads, a terminal that belongs to another job): ncurses's writes
// then fail at once, and what they held stays unshown. Safe in a handler.
static void Ausgabe_kappen()
{
    int fehler = errno;
    if (Ausgabe >= 0 && Sackgasse >= 0 && !Gekappt && !Ausgabe_frei()) {
        dup2(Sackgasse, Ausgabe);
        Gekappt = 1;
    }
    errno = fehler;
}

static void Bei_uhr(int)
{
    Faellig = 1;
    if (Im_stoppen)
        Ausgabe_kappen();
}

static void Bei_groesse(int)
{
    Groesse_neu = 1;
}

// The first stop is the one the run ends with, as on Windows: a later one
// finds the run already on its way out.
static void Bei_stopp(int signal)
{
    if (Stoppsignal == 0)
        Stoppsignal = signal;
    Ausgabe_kappen();
}

// No SA_RESTART: a read that blocks returns early, so a stop or a redraw does
// not wait for data. The stop signals wait while any handler runs, so the
// first of two always takes the flag.
static void Fangen(int signal, void (*behandlung)(int))
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = behandlung;
    sigemptyset(&sa.sa_mask);
    sigaddset(&sa.sa_mask, SIGINT);
    sigaddset(&sa.sa_mask, SIGTERM);
    sigaddset(&sa.sa_mask, SIGHUP);
    sigaction(signal, &sa, nullptr);
}

static void Uhr(long mikrosekunden, bool wiederholen = false)
{
    struct itimerval t;
    memset(&t, 0, sizeof t);
    t.it_value.tv_usec = mikrosekunden;
    if (wiederholen)
        t.it_interval = t.it_value;
    setitimer(ITIMER_REAL, &t, nullptr);
}

// ncurses gets its own copy of standard output, which a stop can cut off
// without touching standard output itself.
static FILE *Ausgabe_einrichten()
{
    Modi_bekannt = tcgetattr(STDOUT_FILENO, &Modi_vorher) == 0;
    int rohr[2];
    if (pipe2(rohr, O_CLOEXEC) != 0)
        return stdout;
    close(rohr[1]);
    Sackgasse = rohr[0];
    Ausgabe = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    FILE *aus = Ausgabe >= 0 ? fdopen(Ausgabe, "w") : nullptr;
    if (aus != nullptr)
        return aus;
    if (Ausgabe >= 0)
        close(Ausgabe);
    Ausgabe = -1;
    return stdout;
}

// The Linux console's "PC character set" mode (SGR 11) shows each byte from
// its own font. ncurses uses the alternate character set for that once its
// switching strings are these; its combined attribute string would use SO/SI.
static void Pc_zeichensatz_einrichten()
{
    static char an[] = "\033[11m", aus[] = "\033[10m", normal[] = "\033[0;10m";
    enter_alt_charset_mode = an;
    exit_alt_charset_mode = aus;
    exit_attribute_mode = normal;
    set_attributes = nullptr;
}

static void Farben_einrichten()
{
    if (!has_colors())
        return;
    start_color();
    // COLOR_WHITE without bold is the light grey of a PC screen.
    init_pair(1, COLOR_WHITE, COLOR_BLACK);
    wbkgdset(stdscr, ' ' | COLOR_PAIR(1));
    wattrset(stdscr, COLOR_PAIR(1));
}

static void Starten()
{
    Gestartet = true;
    // Installed before ncurses starts, so that ncurses leaves these to us; a
    // stop while it starts is taken up by the first console operation.
    Fangen(SIGWINCH, Bei_groesse);
    Fangen(SIGINT, Bei_stopp);
    Fangen(SIGTERM, Bei_stopp);
    Fangen(SIGHUP, Bei_stopp);
    sigaction(SIGTSTP, nullptr, &Vor_curses_tstp);
    if (newterm(nullptr, Ausgabe_einrichten(), stdin) == nullptr) {
        fputs("could not init curses", stderr);
        exit(1);
    }
    const char *term = getenv("TERM");
    Pc_zeichensatz = term != nullptr && strncmp(term, "linux", 5) == 0;
    if (Pc_zeichensatz)
        Pc_zeichensatz_einrichten();
    cbreak();
    noecho();
    Farben_einrichten();
    scrollok(stdscr, TRUE);
    idlok(stdscr, TRUE);
    clear();
    Aktiv = true;
    Fangen(SIGALRM, Bei_uhr);
}

static void Zeigen()
{
    Faellig = 0;
    Uhr_laeuft = false;
    wrefresh(stdscr);
}

static void Aenderung()
{
    if (!Uhr_laeuft) {
        Uhr_laeuft = true;
        Uhr(Auffrischen_ms * 1000L);
    }
}

// The stop is taken, once: the console's output holds the run up no more,
// and the converter finds the stop pending behind the operation under way.
static void Stoppen()
{
    if (!Im_stoppen)
        Stopp_mit_zeichen = Stoppsignal == SIGINT;
    Stoppsignal = 0;
    Im_stoppen = 1;
    Ausgabe_kappen();
    Stopp_setzen();
}

static void Groesse_uebernehmen()
{
    Groesse_neu = 0;
    struct winsize w;
    if (ioctl(fileno(stdout), TIOCGWINSZ, &w) == 0 && w.ws_row > 0 && w.ws_col > 0)
        resizeterm(w.ws_row, w.ws_col);
}

// Every console operation begins here: the console starts with the first one,
// a stop or a new window size is taken up, and a waiting progress text is written.
static void Anfang()
{
    if (!Gestartet)
        Starten();
    if (!Aktiv)
        return;
    if (Stoppsignal != 0)
        Stoppen();
    if (Groesse_neu)
        Groesse_uebernehmen();
}

static void Schluss()
{
    Aenderung();
    if (Faellig)
        Zeigen();
}

// Once a stop is taken the operation under way writes nothing more.
void Kon_schreib(const char *zeichen, T_laenge n)
{
    Anfang();
    if (Stopp_offen())
        return;
    for (T_laenge k = 0; k < n; ++k) {
        unsigned char z = (unsigned char)zeichen[k];
        if (z >= 0x80 && Pc_zeichensatz)
            waddch(stdscr, z | A_ALTCHARSET);
        else
            waddch(stdscr, (unsigned char)Grundbuchstabe(z));
    }
    Schluss();
}

// A line end moves down without clearing the rest of the row, as a text screen does.
void Kon_zeilenende()
{
    Anfang();
    if (Stopp_offen())
        return;
    int y = getcury(stdscr);
    if (y >= LINES - 1) {
        scroll(stdscr);
        wmove(stdscr, LINES - 1, 0);
    } else {
        wmove(stdscr, y + 1, 0);
    }
    Schluss();
}

T_byte Kon_spalte()
{
    Anfang();
    return (T_byte)(getcurx(stdscr) + 1);
}

T_byte Kon_zeile()
{
    Anfang();
    return (T_byte)(getcury(stdscr) + 1);
}

void Kon_gehe(T_byte spalte, T_byte zeile)
{
    Anfang();
    if (!Stopp_offen() && spalte >= 1 && spalte <= COLS && zeile >= 1 && zeile <= LINES)
        wmove(stdscr, zeile - 1, spalte - 1);
    Schluss();
}

bool Kon_stand_gemerkt()
{
    if (Stoppsignal != 0)
        Stoppen();
    Aenderung();
    return Faellig || Schreiben_steht_an();
}

void Unterbrechung_pruefen()
{
    if (!Aktiv)
        return;
    if (Stoppsignal != 0)
        Stoppen();
    if (Faellig)
        Zeigen();
}

// Waiting with the signals held back except inside ppoll: a stop or a redraw
// that arrives just before the wait would otherwise wait for the next data.
void Warten(int fd)
{
    sigset_t halten, vorher;
    sigemptyset(&halten);
    static const int signale[] = {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGWINCH};
    for (int s : signale)
        sigaddset(&halten, s);
    sigprocmask(SIG_BLOCK, &halten, &vorher);
    for (;;) {
        // The screen is drawn with the signals let through: a stop must reach
        // a write that the console's output holds up.
        sigprocmask(SIG_SETMASK, &vorher, nullptr);
        Unterbrechung_pruefen();
        sigprocmask(SIG_BLOCK, &halten, nullptr);
        if (Stopp_offen())
            break;
        if (Aktiv && (Stoppsignal != 0 || Faellig))
            continue;
        struct pollfd p = {fd, POLLIN, 0};
        struct timespec pause = {0, Auffrischen_ms * 1000000L};
        int bereit = ppoll(&p, 1, fd < 0 ? &pause : nullptr, &vorher);
        if (fd < 0 || bereit > 0 || (bereit < 0 && errno != EINTR))
            break;
    }
    sigprocmask(SIG_SETMASK, &vorher, nullptr);
}

void Kon_verlassen(bool gestoppt)
{
    if (!Aktiv)
        return;
    if (gestoppt && Stopp_mit_zeichen) {
        // The interrupt key empties the terminal's output queue, so texts
        // ncurses counts as shown may never have reached the screen.
        redrawwin(stdscr);
        waddstr(stdscr, "^C");
    }
    Aktiv = false;
    // After a stop the timer keeps looking whether the output blocks the last screen.
    Uhr(Im_stoppen ? Auffrischen_ms * 1000L : 0, true);
    // ncurses's suspend handler puts the full screen back on resume; once the
    // console is left, a suspend stops the program as it is.
    sigset_t halten, vorher;
    sigemptyset(&halten);
    sigaddset(&halten, SIGTSTP);
    sigprocmask(SIG_BLOCK, &halten, &vorher);
    wrefresh(stdscr);
    endwin();
    Uhr(0);
    // ncurses could not set the modes back through the cut-off copy; in the
    // background they are the shell's already.
    if (Gekappt && Modi_bekannt && tcgetpgrp(STDOUT_FILENO) == getpgrp())
        tcsetattr(STDOUT_FILENO, TCSANOW, &Modi_vorher);
    sigaction(SIGTSTP, &Vor_curses_tstp, nullptr);
    sigprocmask(SIG_SETMASK, &vorher, nullptr);
    signal(SIGALRM, SIG_DFL);
    // The run is ending as its first cause says: a second Ctrl-C while the
    // files are written out must not kill it halfway through a sample.
    signal(SIGINT, SIG_IGN);
    signal(SIGTERM, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
}
