// POSIX files behind the converter: plain reads of the source straight into
// the target's write buffer, and errno turned into the program's numbers.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "plattform.h"
#include "linux.h"

// A pipe target is written once from start to end: the header's file stays
// open for the samples, since closing it would end the reader's input, and
// its first bytes are kept, since the header rewritten with the same bytes
// needs no going back.
static int Leitung = -1;
static int64_t Leitung_stelle;
static T_byte Leitung_anfang[64];
static T_laenge Leitung_bekannt;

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
        if (Stopp_offen())
            return -1;
    }
    if ((flags & O_ACCMODE) == O_RDONLY && Art(fd, S_IFIFO))
        Warten(fd);
    // A writer stays non-blocking, so that its wait for a slow reader takes
    // up stops and redraws (Schreiben).
    if ((flags & O_ACCMODE) != O_WRONLY)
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
    while ((fd = open(name, flags | O_CLOEXEC, 0666)) < 0 && errno == EINTR && !Stopp_offen())
        Unterbrechung_pruefen();
    return fd;
}

void Dat_oeffnen_lesen(Datei &f, Text name)
{
    // Only ever read: a read-only file or medium converts as well as any other.
    int fd = Oeffnen(name.Zeichen, O_RDONLY);
    if (fd < 0)
        return Fehler_nr(errno == EISDIR ? Nr_verzeichnis : Nr_lesen_oeffnen, name.Zeichen);
    if (Art(fd, S_IFDIR)) {
        close(fd);
        return Fehler_nr(Nr_verzeichnis, name.Zeichen);
    }
    Dat_einrichten(f, name, fd, false);
    f.strom = !Art(fd, S_IFREG);
}

// Whether the target as opened (its status into z) is another file than the
// source by device and inode, whatever its name led to when it was checked;
// closed when it is the source or that cannot be told.
static bool Nicht_quelle(int fd, const Datei &quelle, Text name, struct stat &z)
{
    struct stat q;
    if (fstat(fd, &z) != 0)
        Fehler_nr(Nr_stat, name.Zeichen);
    else if (quelle.offen && fstat(quelle.h, &q) != 0)
        Fehler_nr(Nr_stat, quelle.name);
    else if (quelle.offen && q.st_dev == z.st_dev && q.st_ino == z.st_ino)
        Fehler_nr(Nr_selbe_datei, name.Zeichen);
    else
        return true;
    close(fd);
    return false;
}

// Emptied only once it is known not to be the source, and, as O_TRUNC would,
// only a regular file: a device or FIFO has nothing to empty. An empty one is
// left alone: a truncation marks it on ext4 for a flush when it is closed.
void Dat_erzeugen(Datei &f, Text name, const Datei &quelle, bool kopf)
{
    int fd = Oeffnen(name.Zeichen, O_WRONLY | O_CREAT);
    if (fd < 0)
        return Fehler_nr(errno == EISDIR ? Nr_verzeichnis : Nr_schreiben_oeffnen, name.Zeichen);
    struct stat z;
    if (!Nicht_quelle(fd, quelle, name, z))
        return;
    if (S_ISREG(z.st_mode) && z.st_size != 0 && ftruncate(fd, 0) != 0) {
        close(fd);
        return Fehler_nr(Nr_schreiben_oeffnen, name.Zeichen);
    }
    Dat_einrichten(f, name, fd, true);
    f.strom = S_ISFIFO(z.st_mode);
    f.kopf = kopf;
}

void Dat_oeffnen_schreiben(Datei &f, Text name, const Datei &quelle)
{
    if (Leitung >= 0) {
        Dat_einrichten(f, name, Leitung, true);
        f.strom = true;
        f.stelle = Leitung_stelle;
        Leitung = -1;
        return;
    }
    int fd = Oeffnen(name.Zeichen, O_RDWR);
    bool nur_lesen = false;
    if (fd < 0 && errno == EISDIR)
        return Fehler_nr(Nr_verzeichnis, name.Zeichen);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY)) {
        // Still opened, for reading; the first sample written then fails.
        // Never read, so a FIFO need not wait for a writer.
        fd = open(name.Zeichen, O_RDONLY | O_CLOEXEC | (Fifo(name.Zeichen) ? O_NONBLOCK : 0));
        nur_lesen = true;
    }
    if (fd < 0)
        return Fehler_nr(Nr_lesen_oeffnen, name.Zeichen);
    struct stat z;
    if (!Nicht_quelle(fd, quelle, name, z))
        return;
    Dat_einrichten(f, name, fd, true);
    f.nur_lesen = nur_lesen;
}

void Dat_nicht_quelle(const Datei &quelle, Text name)
{
    struct stat q, z;
    if (fstat(quelle.h, &q) != 0 || stat(name.Zeichen, &z) != 0)
        return;
    if (q.st_dev == z.st_dev && q.st_ino == z.st_ino)
        Fehler_nr(Nr_selbe_datei, name.Zeichen);
}

// Whether /dev/tty, the terminal that controls the process, stands for the
// terminal on fd. The terminal's session (tcgetsid) would tell, but under
// qemu-user it reads as garbage; samples written onto any terminal would be
// lost anyway, so a controlling terminal beside a console on one counts.
static bool Steuert(int)
{
    int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return false;
    close(tty);
    return true;
}

// Whether z is fd's file under any name. A sink such as /dev/null mixes
// nothing; a terminal is also reached through another node of its device
// and, when it controls the process, through /dev/tty.
static bool Selbe_wie(int fd, const struct stat &z)
{
    struct stat k;
    if (fstat(fd, &k) != 0)
        return false;
    bool terminal = isatty(fd);
    if (S_ISCHR(z.st_mode) && !terminal)
        return false;
    if (k.st_dev == z.st_dev && k.st_ino == z.st_ino)
        return true;
    if (!terminal || !S_ISCHR(z.st_mode))
        return false;
    // Device 5,0 is /dev/tty, the terminal that controls the process.
    return z.st_rdev == k.st_rdev || (z.st_rdev == makedev(5, 0) && Steuert(fd));
}

// The console writes to standard output, under whatever name: /dev/stdout, the
// file it was redirected to, a pipe, the terminal. The failure report goes to
// standard error, which is kept apart the same way.
void Dat_nicht_konsole(Text name)
{
    struct stat z;
    if (stat(name.Zeichen, &z) != 0)
        return;
    if (Selbe_wie(STDOUT_FILENO, z) || Selbe_wie(STDERR_FILENO, z))
        Fehler_nr(Nr_konsole, name.Zeichen);
}

// A pipe target's size is what went into it.
T_bytes Dat_groesse(Datei &f)
{
    if (f.schreibend)
        Dat_ausschreiben(f);
    if (f.schreibend && f.strom)
        return (T_bytes)f.stelle;
    struct stat st;
    if (fstat(f.h, &st) != 0) {
        Fehler_nr(Nr_stat, f.name);
        return 0;
    }
    // A block device states no size; as a target it holds what this run wrote.
    if (f.schreibend && S_ISBLK(st.st_mode))
        return (T_bytes)f.stelle;
    return (T_bytes)st.st_size;
}

void Dat_setzen(Datei &f, T_bytes stelle)
{
    // A pipe target is where it is; anywhere else it cannot go.
    if (f.schreibend && f.strom && stelle == f.stelle) {
        f.daten_ab = stelle;
        return;
    }
    if (lseek(f.h, (off_t)stelle, SEEK_SET) < 0)
        return Fehler_nr(Nr_positionieren, f.name);
    f.stelle = f.daten_ab = stelle;
}

// A source that is no file (a pipe, a device) is waited for with the stops and
// redraws taken up meanwhile; a regular file answers at once.
T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n)
{
    if (f.strom)
        Warten(f.h);
    while (!Stopp_offen()) {
        ssize_t k = read(f.h, ziel, n);
        if (k >= 0)
            return (T_laenge)k;
        if (errno != EINTR) {
            Fehler_nr(Nr_lesefehler, f.name);
            return 0;
        }
        Unterbrechung_pruefen();
    }
    return 0;
}

static int Schreibfehler(int fehler)
{
    return fehler == ENOSPC || fehler == EDQUOT ? Nr_platte_voll : Nr_schreibfehler;
}

bool Dat_kuerzen(Datei &f, T_bytes laenge)
{
    return ftruncate(f.h, (off_t)laenge) == 0;
}

// stelle < 0: at the file position; otherwise pwrite, which leaves the file
// position where the samples go on.
static T_laenge Schreiben(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n, int &nummer)
{
    while (!Stopp_offen()) {
        ssize_t k = stelle < 0 ? write(f.h, bytes, n) : pwrite(f.h, bytes, n, (off_t)stelle);
        if (k > 0)
            return (T_laenge)k;
        if (k < 0 && errno == EINTR) {
            Unterbrechung_pruefen();
            continue;
        }
        // A full pipe: waited for a redraw period at a time, stops and redraws between.
        if (k < 0 && errno == EAGAIN) {
            Unterbrechung_pruefen();
            struct pollfd p = {f.h, POLLOUT, 0};
            poll(&p, 1, Auffrischen_ms);
            continue;
        }
        nummer = Schreibfehler(k < 0 ? errno : ENOSPC);
        return 0;
    }
    return 0;
}

T_laenge Dat_roh_schreiben(Datei &f, const T_byte *bytes, T_laenge n, int &nummer)
{
    T_laenge k = Schreiben(f, -1, bytes, n, nummer);
    for (T_laenge i = 0; f.strom && i < k && f.stelle + i < (int64_t)sizeof Leitung_anfang; ++i) {
        Leitung_anfang[f.stelle + i] = bytes[i];
        Leitung_bekannt = (T_laenge)(f.stelle + i + 1);
    }
    return k;
}

// Into a pipe only the bytes that went there already, which need nothing;
// other bytes would need going back, which a pipe cannot.
static bool Schon_geschrieben(T_bytes stelle, const T_byte *bytes, T_laenge n)
{
    if (stelle + (T_bytes)n > (T_bytes)Leitung_bekannt)
        return false;
    for (T_laenge i = 0; i < n; ++i)
        if (Leitung_anfang[stelle + i] != bytes[i])
            return false;
    return true;
}

T_laenge Dat_roh_schreiben_bei(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n, int &nummer)
{
    if (!f.strom)
        return Schreiben(f, stelle, bytes, n, nummer);
    if (Schon_geschrieben(stelle, bytes, n))
        return n;
    nummer = Nr_positionieren;
    return 0;
}

bool Dat_zu(Datei &f, int &nummer)
{
    if (f.kopf && f.strom) {
        Leitung = f.h;
        Leitung_stelle = f.stelle;
        return true;
    }
    if (close(f.h) == 0 || errno == EINTR)
        return true;
    nummer = Schreibfehler(errno);
    return false;
}
