/* Preloaded into kelvo by the end-to-end tests: makes one call on the
 * program's own files fail, or cuts the source short, or raises a signal
 * while the console starts. Only files whose last name component is listed in
 * KELVO_FAULT_FILES are counted, so the terminal and ncurses are left alone.
 *
 *   KELVO_FAULT_FILES   names to watch, separated by ':'
 *   KELVO_FAULT_CALL    open, read, write, pwrite, close, fstat or lseek; a
 *                       failing pwrite is followed by failing ones, as on a
 *                       device that has gone
 *   KELVO_FAULT_NTH     which call of that kind on a watched file fails, from 1
 *   KELVO_FAULT_ERRNO   the errno it fails with
 *   KELVO_FAULT_SHORT   write only: the failing write writes this many bytes
 *                       and returns; every later write then fails
 *   KELVO_FAULT_FIRED   a file created when the fault has been injected
 *   KELVO_FAULT_CUT     "N:LENGTH": before the N-th read, the file read is
 *                       truncated to LENGTH, as by another program
 *   KELVO_FAULT_SIGNAL  a signal raised as newterm returns
 *   KELVO_FAULT_RAISE   "N:SIGNAL": the N-th write raises the signal and
 *                       returns EINTR, having written nothing; writes and
 *                       pwrites are counted together
 *   KELVO_FAULT_RAISE_AFTER "CALL:N:SIGNAL": the N-th open or close (CALL)
 *                       raises the signal once it has done its work
 *   KELVO_FAULT_PWRITE_ERRNO  every pwrite fails with this errno, whatever
 *                       else fails
 *   KELVO_FAULT_PAUSE   "N:MS": the N-th write first waits MS milliseconds
 *   KELVO_FAULT_LINK    "CALL:N:KIND:NAME:FILE": before the N-th open or
 *                       lseek (CALL) on a watched file, NAME is made another
 *                       name of FILE, a hard or a symbolic link (KIND hard
 *                       or soft), as another program could make it meanwhile
 *   KELVO_FAULT_SLOW    "MS": every write first waits MS milliseconds, as
 *                       on a slow disk, so that a stop finds the run going
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

enum { Most_fds = 1024 };

static char *watched_path[Most_fds]; /* a watched file's path by descriptor */
static long calls;                   /* calls of the faulty kind so far */
static int failing;                  /* a short write came: later writes fail */
static long reads;
static long writes;                  /* writes on watched files so far */
static long raising_calls;           /* calls of KELVO_FAULT_RAISE_AFTER's kind */
static long linking_calls;           /* calls of KELVO_FAULT_LINK's kind */

static const char *env(const char *name)
{
    const char *v = getenv(name);
    return v != NULL ? v : "";
}

static void *next(const char *name)
{
    return dlsym(RTLD_NEXT, name);
}

static int is_watched_name(const char *path)
{
    const char *base = strrchr(path, '/');
    base = base != NULL ? base + 1 : path;
    size_t length = strlen(base);
    const char *list = env("KELVO_FAULT_FILES");
    while (*list != 0) {
        const char *end = strchr(list, ':');
        size_t n = end != NULL ? (size_t)(end - list) : strlen(list);
        if (n == length && strncmp(list, base, n) == 0)
            return 1;
        list += n + (end != NULL);
    }
    return 0;
}

static int watched(int fd)
{
    return fd >= 0 && fd < Most_fds && watched_path[fd] != NULL;
}

static void fired(void)
{
    const char *marker = env("KELVO_FAULT_FIRED");
    if (*marker == 0)
        return;
    int (*real_open)(const char *, int, ...) = next("open");
    int (*real_close)(int) = next("close");
    int fd = real_open(marker, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0)
        real_close(fd);
}

/* True when this call of kind `call` is the one to fail. */
static int due(const char *call)
{
    if (strcmp(env("KELVO_FAULT_CALL"), call) != 0)
        return 0;
    if (++calls != atol(env("KELVO_FAULT_NTH")))
        return 0;
    fired();
    return 1;
}

static int fault_errno(void)
{
    return atoi(env("KELVO_FAULT_ERRNO"));
}

/* After a call of kind `call` has done its work: the signal, if due. */
static void raise_after(const char *call)
{
    char kind[16];
    long nth;
    int sig;
    if (sscanf(env("KELVO_FAULT_RAISE_AFTER"), "%15[a-z]:%ld:%d", kind, &nth, &sig) != 3 ||
        strcmp(kind, call) != 0 || ++raising_calls != nth)
        return;
    fired();
    raise(sig);
}

/* Before a call of kind `call`: the link, if due. */
static void link_before(const char *call)
{
    char kind[16], how[8], name[4096], file[4096];
    long nth;
    if (sscanf(env("KELVO_FAULT_LINK"), "%15[a-z]:%ld:%7[a-z]:%4095[^:]:%4095s", kind, &nth, how,
               name, file) != 5 ||
        strcmp(kind, call) != 0 || ++linking_calls != nth)
        return;
    unlink(name);
    if ((strcmp(how, "soft") == 0 ? symlink(file, name) : link(file, name)) == 0)
        fired();
}

static int opened(const char *path, int fd)
{
    if (fd >= 0 && fd < Most_fds) {
        free(watched_path[fd]);
        watched_path[fd] = strdup(path);
    }
    return fd;
}

static int open_as(const char *name, const char *path, int flags, mode_t mode)
{
    int (*real)(const char *, int, ...) = next(name);
    if (!is_watched_name(path))
        return real(path, flags, mode);
    link_before("open");
    if (due("open")) {
        errno = fault_errno();
        return -1;
    }
    int fd = opened(path, real(path, flags, mode));
    if (fd >= 0)
        raise_after("open");
    return fd;
}

/* The mode is there only when the flags create a file. */
#define OPEN_WITH_MODE(name)                                                 \
    int name(const char *path, int flags, ...)                               \
    {                                                                        \
        va_list a;                                                           \
        va_start(a, flags);                                                  \
        mode_t mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(a, mode_t) : 0; \
        va_end(a);                                                           \
        return open_as(#name, path, flags, mode);                            \
    }

OPEN_WITH_MODE(open)
OPEN_WITH_MODE(open64)

static void cut_if_due(int fd)
{
    long nth;
    long long length;
    if (sscanf(env("KELVO_FAULT_CUT"), "%ld:%lld", &nth, &length) != 2)
        return;
    if (++reads == nth && truncate(watched_path[fd], length) == 0)
        fired();
}

ssize_t read(int fd, void *buffer, size_t n)
{
    ssize_t (*real)(int, void *, size_t) = next("read");
    if (watched(fd)) {
        cut_if_due(fd);
        if (due("read")) {
            errno = fault_errno();
            return -1;
        }
    }
    return real(fd, buffer, n);
}

/* The program's redraw timer and a stop cut a sleep short; it is waited out. */
static void pause_ms(long value)
{
    struct timespec left = {value / 1000, value % 1000 * 1000000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

/* The N-th write's pause or signal, if one is asked for; 1 when the
 * write is to return EINTR. */
static int before_write(void)
{
    long nth, value;
    ++writes;
    if (sscanf(env("KELVO_FAULT_PAUSE"), "%ld:%ld", &nth, &value) == 2 && writes == nth)
        pause_ms(value);
    if (sscanf(env("KELVO_FAULT_SLOW"), "%ld", &value) == 1)
        pause_ms(value);
    if (sscanf(env("KELVO_FAULT_RAISE"), "%ld:%ld", &nth, &value) == 2 && writes == nth) {
        fired();
        raise((int)value);
        return 1;
    }
    return 0;
}

ssize_t write(int fd, const void *buffer, size_t n)
{
    ssize_t (*real)(int, const void *, size_t) = next("write");
    if (!watched(fd))
        return real(fd, buffer, n);
    if (before_write()) {
        errno = EINTR;
        return -1;
    }
    if (failing) {
        errno = fault_errno();
        return -1;
    }
    if (!due("write"))
        return real(fd, buffer, n);
    const char *shortened = env("KELVO_FAULT_SHORT");
    if (*shortened == 0) {
        errno = fault_errno();
        return -1;
    }
    failing = 1;
    size_t part = (size_t)atol(shortened);
    return real(fd, buffer, part < n ? part : n);
}

static ssize_t pwrite_as(const char *name, int fd, const void *buffer, size_t n, off_t at)
{
    static int gone;
    ssize_t (*real)(int, const void *, size_t, off_t) = next(name);
    if (!watched(fd))
        return real(fd, buffer, n, at);
    if (before_write()) {
        errno = EINTR;
        return -1;
    }
    if (*env("KELVO_FAULT_PWRITE_ERRNO") != 0) {
        errno = atoi(env("KELVO_FAULT_PWRITE_ERRNO"));
        return -1;
    }
    if (gone || due("pwrite")) {
        gone = 1;
        errno = fault_errno();
        return -1;
    }
    return real(fd, buffer, n, at);
}

ssize_t pwrite(int fd, const void *buffer, size_t n, off_t at)
{
    return pwrite_as("pwrite", fd, buffer, n, at);
}

ssize_t pwrite64(int fd, const void *buffer, size_t n, off_t at)
{
    return pwrite_as("pwrite64", fd, buffer, n, at);
}

int close(int fd)
{
    int (*real)(int) = next("close");
    if (!watched(fd))
        return real(fd);
    free(watched_path[fd]);
    watched_path[fd] = NULL;
    int r = real(fd);
    raise_after("close");
    if (due("close")) {
        /* The descriptor is gone either way, as with a real failing close. */
        errno = fault_errno();
        return -1;
    }
    return r;
}

int fstat(int fd, struct stat *st)
{
    int (*real)(int, struct stat *) = next("fstat");
    if (watched(fd) && due("fstat")) {
        errno = fault_errno();
        return -1;
    }
    return real(fd, st);
}

off_t lseek(int fd, off_t offset, int whence)
{
    off_t (*real)(int, off_t, int) = next("lseek");
    if (watched(fd))
        link_before("lseek");
    if (watched(fd) && due("lseek")) {
        errno = fault_errno();
        return -1;
    }
    return real(fd, offset, whence);
}

void *newterm(const char *type, FILE *out, FILE *in)
{
    void *(*real)(const char *, FILE *, FILE *) = next("newterm");
    void *screen = real(type, out, in);
    int sig = atoi(env("KELVO_FAULT_SIGNAL"));
    if (sig != 0)
        raise(sig);
    return screen;
}
