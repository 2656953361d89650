// The command line as the system passed it, and the ends of a run.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "kelvo.h"
#include "linux.h"

static int Anzahl;
static char **Werte;

// A closed standard descriptor would go to the next file opened, and the
// console or the failure report would then write into the target.
static void Standardkanaele_belegen()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && errno == EBADF && open("/dev/null", O_RDWR) < 0)
            return;
}

void Prozess_vorbereiten()
{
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

void Ende(int status)
{
    exit(status);
}
