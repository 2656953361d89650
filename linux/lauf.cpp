// The command line as the system passed it, and the pieces of the way out
// that only the process can do: the warning, standard output, the exit.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "plattform.h"
#include "linux.h"

// Nothing can be told when not even a pipe stands in for a closed standard
// descriptor; the status of a terminal that cannot be started says it.
static const int Status_keine_kanaele = 1;

static int Anzahl;
static char **Werte;

// A closed standard descriptor would go to the next file opened, and the
// console or the failure report would then write into the target. Where
// /dev/null cannot be opened (a bare chroot or container), a pipe takes its
// place: 0 reads its end at once, 1 and 2 write into one without a reader
// and fail harmlessly, since SIGPIPE is ignored.
static bool Belegen(int fd)
{
    int ersatz = open("/dev/null", O_RDWR);
    if (ersatz < 0) {
        int rohr[2];
        if (pipe(rohr) < 0)
            return false;
        ersatz = fd == 0 ? rohr[0] : rohr[1];
        close(fd == 0 ? rohr[1] : rohr[0]);
    }
    if (ersatz != fd) {
        if (dup2(ersatz, fd) < 0)
            return false;
        close(ersatz);
    }
    return true;
}

static void Standardkanaele_belegen()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && !Belegen(fd))
            _exit(Status_keine_kanaele);
}

void Prozess_vorbereiten()
{
    // A reader that went away fails the write with EPIPE, reported as any
    // write failure, instead of ending the program unreported.
    signal(SIGPIPE, SIG_IGN);
    Standardkanaele_belegen();
    // A file-size limit then fails the write with EFBIG, reported as any
    // write failure, instead of ending the program unreported.
    signal(SIGXFSZ, SIG_IGN);
}

void Argumente_setzen(int anzahl, char **werte)
{
    Anzahl = anzahl;
    Werte = werte;
    Programm_setzen(anzahl > 0 ? werte[0] : "");
}

T_z Arg_anzahl()
{
    return (T_z)(Anzahl - 1);
}

Text Arg(T_z n)
{
    Text t = {Werte[n], strlen(Werte[n])};
    return t;
}

void Fehler_ausgeben(const char *text, T_laenge n)
{
    fwrite(text, 1, n, stderr);
}

// The warning is the last line, on standard error; the console has ended by now.
void Warnung_aus(const char *text, T_laenge n)
{
    fwrite(text, 1, n, stderr);
}

void Warnung_zeilenende()
{
    fputc('\n', stderr);
}

// A help or look that never reached its reader is a failure.
void Ausgabe_pruefen()
{
    if (Text_verloren())
        Fehler_nr(Nr_schreibfehler, "standard output");
}

void Prozess_beenden(int status)
{
    exit(status);
}
