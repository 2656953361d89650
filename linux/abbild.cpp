// A regular source is read through a sliding window of its pages mapped into
// memory: that saves copying every byte into a buffer first, the largest cost
// of the run after the writing itself.
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kelvo.h"
#include "linux.h"

// A multiple of the page size, so that every window starts on a page.
static const size_t Fenstergroesse = 2u << 20;

static T_byte *Fenster;
static size_t Fensterlaenge;
static volatile sig_atomic_t Geschrumpft;

// A file cut short while it is mapped raises SIGBUS at the first page past its
// new end. Zero pages take the place of the missing ones so that the loop can
// finish its round; the read is then reported as failed.
static void Bei_busfehler(int signal, siginfo_t *info, void *)
{
    T_byte *stelle = (T_byte *)info->si_addr;
    if (Fenster == nullptr || stelle < Fenster || stelle >= Fenster + Fensterlaenge) {
        ::signal(signal, SIG_DFL);
        return;
    }
    size_t seite = (size_t)sysconf(_SC_PAGESIZE);
    T_byte *anfang = Fenster + (size_t)(stelle - Fenster) / seite * seite;
    mmap(anfang, (size_t)(Fenster + Fensterlaenge - anfang), PROT_READ,
         MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    Geschrumpft = 1;
}

static void Busfehler_fangen()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = Bei_busfehler;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, nullptr);
}

static void Freigeben()
{
    if (Fenster != nullptr)
        munmap(Fenster, Fensterlaenge);
    Fenster = nullptr;
    Fensterlaenge = 0;
}

bool Abbild_geschrumpft()
{
    return Geschrumpft != 0;
}

// The next window of the source, up to its size at this moment. False where
// there is none to map (at its end, or a file that cannot be mapped): the
// caller then goes on reading from this position.
bool Abbild_weiter(Datei &f)
{
    Freigeben();
    struct stat st;
    if (fstat(f.fd, &st) != 0 || st.st_size <= f.gelesen)
        return false;
    size_t laenge = (size_t)(st.st_size - f.gelesen);
    if (laenge > Fenstergroesse)
        laenge = Fenstergroesse;
    void *p = mmap(nullptr, laenge, PROT_READ, MAP_PRIVATE | MAP_POPULATE, f.fd, (off_t)f.gelesen);
    if (p == MAP_FAILED)
        return false;
    if (Fenster == nullptr && !Geschrumpft)
        Busfehler_fangen();
    Fenster = (T_byte *)p;
    Fensterlaenge = laenge;
    f.puffer = Fenster;
    f.anfang = 0;
    f.ende = laenge;
    f.gelesen += (T_bytes)laenge;
    return true;
}

void Abbild_beenden(Datei &f)
{
    Freigeben();
    f.abbild = false;
}
