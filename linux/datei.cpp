// POSIX files behind the converter: plain reads of the source straight into
// the target's write buffer, and errno turned into the program's numbers.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kelvo.h"
#include "linux.h"

// A multiple of 12, so that whole 2- and 3-byte samples fill it exactly; 384 KiB
// was the fastest size measured. The header and the samples share it: the
// target is written through one file variable at a time.
static const T_laenge Puffergroesse = 12 * 32768;
static T_byte Schreibpuffer[Puffergroesse];

static void Ausschreiben(Datei &f);

static void Einrichten(Datei &f, Text name, int fd, bool schreibend)
{
    f.offen = true;
    f.fd = fd;
    f.name = name.Zeichen;
    f.puffer = schreibend ? Schreibpuffer : nullptr;
    f.anfang = f.ende = 0;
    f.groesse = schreibend ? Puffergroesse : 0;
    f.schreibend = schreibend;
    f.nur_lesen = false;
    f.strom = false;
    f.stelle = f.muster_ab = 0;
}

static bool Art(int fd, mode_t art)
{
    struct stat st;
    return fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == art;
}

static bool Fifo(const char *name)
{
    struct stat st;
    return stat(name, &st) == 0 && S_ISFIFO(st.st_mode);
}

// A FIFO's open waits for the other end, and a blocking open would end early
// at the console's redraw timer; so the open does not block and the wait takes
// up stops and redraws. A reader is waited for until a writer has written or
// gone again; a writer's open is tried again after each pause.
static int Fifo_oeffnen(const char *name, int flags)
{
    int fd;
    while ((fd = open(name, flags | O_NONBLOCK | O_CLOEXEC, 0666)) < 0) {
        if (errno != ENXIO || (flags & O_ACCMODE) != O_WRONLY || !Fifo(name))
            return -1;
        Warten(-1);
    }
    if ((flags & O_ACCMODE) == O_RDONLY && Art(fd, S_IFIFO))
        Warten(fd);
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Any other file is opened as every program opens it: a file under a lease
// (Samba's oplocks, an NFS server's delegation) refuses a non-blocking open
// but grants a blocking one once the holder has let go.
static int Oeffnen(const char *name, int flags)
{
    if (Fifo(name))
        return Fifo_oeffnen(name, flags);
    int fd;
    while ((fd = open(name, flags | O_CLOEXEC, 0666)) < 0 && errno == EINTR)
        Unterbrechung_pruefen();
    return fd;
}

void Dat_oeffnen_lesen(Datei &f, Text name)
{
    // Only ever read: a read-only file or medium converts as well as any other.
    int fd = Oeffnen(name.Zeichen, O_RDONLY);
    if (fd < 0)
        return Fehler_datei(errno == EISDIR ? Nr_verzeichnis : Nr_lesen_oeffnen, name.Zeichen);
    if (Art(fd, S_IFDIR)) {
        close(fd);
        return Fehler_datei(Nr_verzeichnis, name.Zeichen);
    }
    Einrichten(f, name, fd, false);
    f.strom = !Art(fd, S_IFREG);
}

void Dat_erzeugen(Datei &f, Text name)
{
    int fd = Oeffnen(name.Zeichen, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0)
        return Fehler_datei(errno == EISDIR ? Nr_verzeichnis : Nr_schreiben_oeffnen, name.Zeichen);
    Einrichten(f, name, fd, true);
}

void Dat_oeffnen_anhaengen(Datei &f, Text name)
{
    int fd = Oeffnen(name.Zeichen, O_RDWR);
    bool nur_lesen = false;
    if (fd < 0 && errno == EISDIR)
        return Fehler_datei(Nr_verzeichnis, name.Zeichen);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
        // Still opened, for reading; the first sample written then fails.
        // Never read, so a FIFO need not wait for a writer.
        fd = open(name.Zeichen, O_RDONLY | O_CLOEXEC | (Fifo(name.Zeichen) ? O_NONBLOCK : 0));
        nur_lesen = true;
    }
    if (fd < 0)
        return Fehler_datei(Nr_lesen_oeffnen, name.Zeichen);
    Einrichten(f, name, fd, true);
    f.nur_lesen = nur_lesen;
}

void Dat_nicht_quelle(const Datei &quelle, Text name)
{
    struct stat q, z;
    if (fstat(quelle.fd, &q) != 0 || stat(name.Zeichen, &z) != 0)
        return;
    if (q.st_dev == z.st_dev && q.st_ino == z.st_ino)
        Fehler_datei(Nr_selbe_datei, name.Zeichen);
}

// The console writes to standard output, under whatever name: /dev/stdout, the
// file it was redirected to, a pipe. A sink such as /dev/null mixes nothing.
void Dat_nicht_konsole(Text name)
{
    struct stat k, z;
    if (fstat(STDOUT_FILENO, &k) != 0 || stat(name.Zeichen, &z) != 0)
        return;
    if (S_ISCHR(z.st_mode) && !isatty(STDOUT_FILENO))
        return;
    if (k.st_dev == z.st_dev && k.st_ino == z.st_ino)
        Fehler_datei(Nr_konsole, name.Zeichen);
}

T_bytes Dat_groesse(Datei &f)
{
    if (f.schreibend)
        Ausschreiben(f);
    struct stat st;
    if (fstat(f.fd, &st) != 0) {
        Fehler_datei(Nr_stat, f.name);
        return 0;
    }
    return (T_bytes)st.st_size;
}

void Dat_setzen(Datei &f, T_bytes stelle)
{
    if (lseek(f.fd, (off_t)stelle, SEEK_SET) < 0)
        return Fehler_datei(Nr_positionieren, f.name);
    f.stelle = f.muster_ab = stelle;
}

// A source that is no file (a pipe, a device) is waited for with the stops and
// redraws taken up meanwhile; a regular file answers at once.
T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n)
{
    if (f.strom)
        Warten(f.fd);
    for (;;) {
        ssize_t k = read(f.fd, ziel, n);
        if (k >= 0)
            return (T_laenge)k;
        if (errno != EINTR) {
            Fehler_datei(Nr_lesefehler, f.name);
            return 0;
        }
        Unterbrechung_pruefen();
    }
}

static int Schreibfehler(int fehler)
{
    return fehler == ENOSPC || fehler == EDQUOT ? Nr_platte_voll : Nr_schreibfehler;
}

// A write cut short inside a sample (a file-size limit, a full disk) leaves
// the target ending on the last whole sample, as every other failure does.
static void Ganze_muster(Datei &f)
{
    T_bytes breite = (T_bytes)(Bitrate / 8);
    T_bytes rest = (f.stelle - f.muster_ab) % breite;
    if (rest != 0 && ftruncate(f.fd, (off_t)(f.stelle - rest)) == 0)
        f.stelle -= rest;
}

// The header goes through F_wav as one record; any part of it written makes
// the failure a partly written record.
static void Schreiben_gescheitert(Datei &f, int fehler)
{
    int nummer = Schreibfehler(fehler);
    if (&f == &F_wav && f.stelle > 0)
        nummer = Nr_teilsatz;
    if (&f == &F_out)
        Ganze_muster(f);
    Fehler_datei(nummer, f.name);
}

// Bytes that the device refused are dropped with the failure, so that writing
// out the files at the end of the run does not meet the same failure again.
static void Ausschreiben(Datei &f)
{
    while (f.anfang < f.ende) {
        ssize_t n = write(f.fd, f.puffer + f.anfang, f.ende - f.anfang);
        if (n > 0) {
            f.anfang += (T_laenge)n;
            f.stelle += n;
        } else if (n < 0 && errno == EINTR) {
            Unterbrechung_pruefen();
        } else {
            int fehler = n < 0 ? errno : ENOSPC;
            f.anfang = f.ende = 0;
            return Schreiben_gescheitert(f, fehler);
        }
    }
    f.anfang = f.ende = 0;
}

T_byte *Dat_schreibfenster(Datei &f, T_laenge &n)
{
    n = 0;
    if (f.nur_lesen) {
        Fehler_datei(Nr_nicht_schreibbar, f.name);
        return f.puffer;
    }
    if (f.ende == f.groesse)
        Ausschreiben(f);
    n = f.groesse - f.ende;
    return f.puffer + f.ende;
}

void Dat_geschrieben(Datei &f, T_laenge n)
{
    f.ende += n;
}

void Dat_schliessen(Datei &f)
{
    if (!f.offen)
        return;
    if (f.schreibend)
        Ausschreiben(f);
    bool gut = close(f.fd) == 0 || errno == EINTR;
    if (!gut && f.schreibend && !Fehler_offen())
        Fehler_datei(Schreibfehler(errno), f.name);
    f.offen = false;
}

// pwrite leaves the file position where the samples go on.
void Dat_ueberschreiben(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n)
{
    Ausschreiben(f);
    T_laenge fertig = 0;
    while (fertig < n) {
        ssize_t k = pwrite(f.fd, bytes + fertig, n - fertig, (off_t)(stelle + fertig));
        if (k > 0) {
            fertig += (T_laenge)k;
        } else if (k < 0 && errno == EINTR) {
            Unterbrechung_pruefen();
        } else {
            int fehler = k < 0 ? errno : ENOSPC;
            return Fehler_datei(fertig > 0 ? Nr_teilsatz : Schreibfehler(fehler), f.name);
        }
    }
}

void Dateien_ausschreiben()
{
    Datei *ziele[] = {&F_wav, &F_out};
    for (Datei *f : ziele)
        if (f->offen && f->schreibend)
            Ausschreiben(*f);
}

// The target first, as at the normal end of a run; closing skips what is not open.
void Dateien_freigeben()
{
    Dat_schliessen(F_wav);
    Dat_schliessen(F_out);
    Dat_schliessen(F_in);
}
