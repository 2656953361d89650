#include "terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include "emulator.h"

namespace {

const char Leave_alternate[] = "\033[?1049l";

// The Linux console's own font is code page 437; these are its upper 128 glyphs.
const uint16_t Cp437_high[128] = {
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7, 0x00ea, 0x00eb, 0x00e8, 0x00ef,
    0x00ee, 0x00ec, 0x00c4, 0x00c5, 0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9,
    0x00ff, 0x00d6, 0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192, 0x00e1, 0x00ed, 0x00f3, 0x00fa,
    0x00f1, 0x00d1, 0x00aa, 0x00ba, 0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255d, 0x255c, 0x255b, 0x2510, 0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f,
    0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256b, 0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
    0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4, 0x03a6, 0x0398, 0x03a9, 0x03b4,
    0x221e, 0x03c6, 0x03b5, 0x2229, 0x2261, 0x00b1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00f7, 0x2248,
    0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0};

void append_utf8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | c >> 6);
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3f));
        out += char(0x80 | (c >> 6 & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

long long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// The terminal's answers to queries (cursor position reports) go back to the program.
void answer(const char *bytes, size_t length, void *user)
{
    int fd = *static_cast<int *>(user);
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n <= 0)
            return;
        bytes += n;
        length -= size_t(n);
    }
}

Colour colour_of(const VTermColor &c, bool fg)
{
    bool def = fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
    if (def)
        return {true, -1};
    if (VTERM_COLOR_IS_INDEXED(&c))
        return {false, c.indexed.idx};
    return {false, -1};
}

}  // namespace

// The file a runner under Wine writes its console's verdict into, as
// tests/windows/starten.sh and helfer.exe know it: '1' it has the terminal's
// console, '0' it has none and ended, '-' kelvo.exe runs alone and says nothing.
const char Console_mark_variable[] = "KELVO_CONSOLE_MARK";
const char Console_missing = '0';
const char Console_never_started = 'e';

Terminal::Terminal(const Options &options) : rows_(options.rows), columns_(options.columns)
{
    vt_ = vterm_new(rows_, columns_);
    vterm_set_utf8(vt_, 1);
    VTermScreen *screen = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    vterm_output_set_callback(vt_, answer, &master_);
    pc_charset_ = options.term.rfind("linux", 0) == 0;

    if (!Emulator_tells_console) {
        start(options, {});
        return;
    }
    // Wine now and then fails to start the first program on a terminal, or
    // starts it without the console it makes for that terminal. The runner
    // says which before it starts anything, and either way the run starts again.
    char mark[] = "/tmp/kelvo-console-XXXXXX";
    int fd = mkstemp(mark);
    if (fd < 0) {
        ADD_FAILURE() << "mkstemp: " << strerror(errno);
        start(options, {});
        return;
    }
    close(fd);
    for (int attempt = 1;; ++attempt) {
        close(open(mark, O_WRONLY | O_TRUNC));
        start(options, std::string(Console_mark_variable) + "=" + mark);
        const char verdict = console_verdict(mark);
        if ((verdict != Console_missing && verdict != Console_never_started) || attempt == 3)
            break;
        reap(true);
        close(master_);
        close(err_fd_);
        master_ = err_fd_ = -1;
        done_ = false;
        master_open_ = true;
    }
    unlink(mark);
}

// The runner's verdict on its console: what it wrote into the mark, or that
// it ended without a word, before any program of the test could run; 0 when
// it has said nothing for half a minute.
char Terminal::console_verdict(const std::string &mark)
{
    for (long long end = now_ms() + 30000; now_ms() < end;) {
        // Whether it has ended is asked first: what it wrote before is in the mark by then.
        reap(false);
        const bool ended = done_;
        char verdict = 0;
        int fd = open(mark.c_str(), O_RDONLY);
        bool said = fd >= 0 && read(fd, &verdict, 1) == 1;
        if (fd >= 0)
            close(fd);
        if (said)
            return verdict;
        if (ended)
            return Console_never_started;
        usleep(5000);
    }
    return 0;
}

void Terminal::start(const Options &options, const std::string &mark)
{
    int errpipe[2];
    if (pipe2(errpipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << strerror(errno);
        return;
    }

    std::string program = options.program.empty() ? KELVO_PATH : options.program;
    std::vector<std::string> argv{options.argv0.empty() ? program : options.argv0};
    if (Emulator[0] != nullptr) {
        // A build for another processor runs under qemu-user, which passes the
        // invocation name on with -0; Wine takes the program alone.
        std::vector<std::string> through(Emulator, Emulator + sizeof Emulator / sizeof *Emulator - 1);
        // A library to preload is the guest's: the host's loader would refuse it aloud.
        for (auto &e : options.env)
            if (e.rfind("LD_PRELOAD=", 0) == 0)
                through.insert(through.end(), {"-E", e});
        if (Emulator_name_option[0] != 0)
            through.insert(through.end(), {Emulator_name_option, argv[0]});
        through.push_back(program);
        argv = through;
        program = argv[0];
    }
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    // LC_ALL=C unless the test sets a locale of its own.
    std::vector<std::string> env{"PATH=/usr/bin:/bin"};
    bool locale_given = false;
    for (auto &e : options.env)
        locale_given = locale_given || e.rfind("LC_ALL=", 0) == 0;
    if (!locale_given)
        env.push_back("LC_ALL=C");
    if (!options.term.empty())
        env.push_back("TERM=" + options.term);
    for (auto &e : options.env)
        if (Emulator[0] == nullptr || e.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(e);
    if (!mark.empty())
        env.push_back(mark);

    std::vector<char *> cargv = exec_list(argv), cenv = exec_list(env);

    winsize size{};
    size.ws_row = (unsigned short)rows_;
    size.ws_col = (unsigned short)columns_;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
        dup2(errpipe[1], 2);
        if (!options.dir.empty() && chdir(options.dir.c_str()) != 0)
            _exit(126);
        // The test runner may ignore or block these; the program must meet them fresh.
        ::signal(SIGINT, SIG_DFL);
        ::signal(SIGTERM, SIG_DFL);
        ::signal(SIGHUP, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGXFSZ, SIG_DFL);
        if (options.file_limit >= 0) {
            rlimit limit{rlim_t(options.file_limit), rlim_t(options.file_limit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        // As in a bare chroot or container: no /dev/null to open. Needs root.
        if (options.without_dev_null &&
            (unshare(CLONE_NEWNS) != 0 ||
             // Inside a chroot "/" is no mount point, but its /dev is.
             (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 &&
              mount(nullptr, "/dev", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ||
             mount("kelvo-test", "/dev", "tmpfs", 0, "size=16k") != 0 || access("/dev/null", F_OK) == 0))
            _exit(125);
        for (int fd : options.closed)
            close(fd);
        execve(program.c_str(), cargv.data(), cenv.data());
        _exit(127);
    }
    close(errpipe[1]);
    err_fd_ = errpipe[0];
    if (pid_ < 0) {
        ADD_FAILURE() << "forkpty: " << strerror(errno);
        done_ = true;
        return;
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(err_fd_, F_SETFL, fcntl(err_fd_, F_GETFL) | O_NONBLOCK);
}

Terminal::~Terminal()
{
    if (!done_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0)
        close(master_);
    if (err_fd_ >= 0)
        close(err_fd_);
    vterm_free(vt_);
}

void Terminal::feed_mapped(const char *bytes, size_t length)
{
    if (!pc_charset_) {
        vterm_input_write(vt_, bytes, length);
        return;
    }
    std::string mapped;
    for (size_t i = 0; i < length; ++i) {
        unsigned char b = bytes[i];
        if (b < 0x80)
            mapped += char(b);
        else
            append_utf8(mapped, Cp437_high[b - 0x80]);
    }
    vterm_input_write(vt_, mapped.data(), mapped.size());
}

void Terminal::feed(const char *bytes, size_t length)
{
    raw_.append(bytes, length);
    pending_.append(bytes, length);
    const size_t marker = sizeof Leave_alternate - 1;
    for (;;) {
        size_t at = pending_.find(Leave_alternate);
        if (at == std::string::npos)
            break;
        feed_mapped(pending_.data(), at);
        alternate_rows_ = rows();
        feed_mapped(pending_.data() + at, marker);
        pending_.erase(0, at + marker);
    }
    // Hold back a tail that may be the start of the marker split across reads.
    size_t keep = 0;
    for (size_t k = std::min(marker - 1, pending_.size()); k > 0; --k)
        if (pending_.compare(pending_.size() - k, k, Leave_alternate, k) == 0) {
            keep = k;
            break;
        }
    feed_mapped(pending_.data(), pending_.size() - keep);
    pending_.erase(0, pending_.size() - keep);
}

void Terminal::reap(bool block)
{
    if (done_ || pid_ <= 0)
        return;
    int st;
    pid_t r = waitpid(pid_, &st, block ? 0 : WNOHANG);
    if (r == pid_) {
        done_ = true;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 1000 + WTERMSIG(st);
    }
}

void Terminal::pump(int timeout_ms)
{
    pollfd fds[2] = {{master_open_ ? master_ : -1, POLLIN, 0}, {err_fd_, POLLIN, 0}};
    poll(fds, 2, timeout_ms);
    char buf[65536];
    if (master_open_) {
        for (;;) {
            ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) {
                feed(buf, size_t(n));
                continue;
            }
            // EIO: every slave descriptor is closed, the program and its children are gone.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                master_open_ = false;
            break;
        }
    }
    if (err_fd_ >= 0) {
        for (;;) {
            ssize_t n = read(err_fd_, buf, sizeof buf);
            if (n > 0) {
                err_.append(buf, size_t(n));
                continue;
            }
            if (n == 0) {
                close(err_fd_);
                err_fd_ = -1;
            }
            break;
        }
    }
    reap(false);
}

bool Terminal::wait_for(const std::function<bool(const Terminal &)> &ready, int timeout_ms)
{
    long long end = now_ms() + timeout_ms;
    for (;;) {
        if (ready(*this))
            return true;
        if (done_ && !master_open_)
            return false;
        long long left = end - now_ms();
        if (left <= 0)
            return false;
        pump(int(std::min(left, 20LL)));
    }
}

void Terminal::send(const std::string &bytes)
{
    answer(bytes.data(), bytes.size(), &master_);
}

void Terminal::interrupt_losing_queued_output()
{
    char buf[65536];
    while (master_open_ && read(master_, buf, sizeof buf) > 0) {
    }
    send("\x03");
}

void Terminal::signal(int number)
{
    if (!done_)
        kill(pid_, number);
}

void Terminal::resize(int rows, int columns)
{
    rows_ = rows;
    columns_ = columns;
    vterm_set_size(vt_, rows, columns);
    winsize size{};
    size.ws_row = (unsigned short)rows;
    size.ws_col = (unsigned short)columns;
    // The pty driver sends the size-change signal to the program.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0)
        ADD_FAILURE() << "TIOCSWINSZ: " << strerror(errno);
}

void Terminal::finish(int timeout_ms)
{
    long long end = now_ms() + timeout_ms;
    while (!done_ || master_open_ || err_fd_ >= 0) {
        if (now_ms() > end) {
            ADD_FAILURE() << "kelvo still running after " << timeout_ms << " ms; killed. Screen:\n"
                          << ::testing::PrintToString(rows());
            if (!done_) {
                kill(pid_, SIGKILL);
                reap(true);
            }
            break;
        }
        pump(20);
    }
    feed_mapped(pending_.data(), pending_.size());
    pending_.clear();
}

Cell Terminal::cell(int row, int column) const
{
    VTermScreen *screen = vterm_obtain_screen(vt_);
    VTermScreenCell c;
    VTermPos pos{row - 1, column - 1};
    vterm_screen_get_cell(screen, pos, &c);
    Cell out;
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && c.chars[i] != 0; ++i)
        append_utf8(out.text, c.chars[i]);
    if (out.text.empty())
        out.text = " ";
    out.fg = colour_of(c.fg, true);
    out.bg = colour_of(c.bg, false);
    return out;
}

std::string Terminal::row(int number) const
{
    std::string line;
    for (int column = 1; column <= columns_; ++column)
        line += cell(number, column).text;
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

std::vector<std::string> Terminal::rows() const
{
    std::vector<std::string> all;
    for (int r = 1; r <= rows_; ++r)
        all.push_back(row(r));
    return all;
}

bool runs_windows()
{
    return Emulator_is_wine;
}

Outcome run_kelvo(const Terminal::Options &options)
{
    Terminal t(options);
    t.finish();
    return {t.rows(), t.alternate_rows(), t.raw(), t.err(), t.status()};
}

unsigned Terminal::local_modes() const
{
    termios modes{};
    tcgetattr(master_, &modes);
    return unsigned(modes.c_lflag);
}
