// The way out of a run that ends early: what the target still waits for is
// written out and a failure of that write is told; a second stop changes
// nothing; a target's reader that has gone is a write failure, not a silent
// death, while the console's leaves the run to complete;
// a file under a lease opens once the holder lets go; and a 2wav header
// states the samples the target holds when the run ends.
#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "emulator.h"
#include "expected.h"
#include "fifo.h"
#include "files.h"
#include "terminal.h"
#include "fault_shim.h"

namespace {

// A small tmpfs over a directory, so that the target's disk fills.
class Tmpfs {
public:
    Tmpfs(const std::string &dir, const char *size) : dir_(dir)
    {
        mkdir(dir.c_str(), 0755);
        mounted_ = mount("kelvo-test", dir.c_str(), "tmpfs", 0, size) == 0;
    }
    ~Tmpfs()
    {
        if (mounted_)
            umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::string dir_;
    bool mounted_;
};

// 200,000 bytes sit converted in the buffer, a 64 KiB disk waits for them,
// and the run is ended: stopped with the source held open, or by a source
// ending inside a sample. The write-out fails and says so behind the cause;
// the status is the full disk's.
struct FullDisk {
    const char *name;
    std::string action;
    int width;
    std::string key;  // the stop: a key, a signal, or the source closed
    int sig;
    std::string tail;  // extra source bytes that end it inside a sample
};

void PrintTo(const FullDisk &c, std::ostream *os) { *os << c.name; }

class StopOnFullDisk : public ::testing::TestWithParam<FullDisk> {};

TEST_P(StopOnFullDisk, WriteOutFailureTold)
{
    const FullDisk &c = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    Scratch s;
    Tmpfs disk(s.path("disk"), "size=64k");
    ASSERT_TRUE(disk.mounted());
    Fifo fifo(s.path("pipe"));
    Terminal t({{"pipe", "disk/out", c.action, std::to_string(c.width), "44100"}, "vt100",
                s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    const std::string data = pattern(200000, 22);
    fifo.feed(t, data + c.tail);
    const int row = c.action == "2wav" ? 3 : 2;
    // 196608 is a checkpoint of both widths.
    ASSERT_TRUE(t.wait_for(row_is(row, "196608 byte"))) << ::testing::PrintToString(t.rows());
    if (!c.key.empty())
        t.send(c.key);
    else if (c.sig != 0)
        t.signal(c.sig);
    else
        fifo.close_end();
    t.finish();

    const std::string full = report("`Put' failed on file `disk/out' - nothing written", 434);
    if (!c.tail.empty()) {
        EXPECT_EQ(t.err(), report("attempt to read past end of file `pipe'", 454) + full);
    } else {
        EXPECT_EQ(t.err(), full);
        EXPECT_EQ(t.row(row), c.key.empty() ? "196608 byte" : "196608 byte^C");
    }
    EXPECT_EQ(t.status(), 434 % 256);
    const std::string got = read_file(s.path("disk/out"));
    const size_t header = c.action == "2wav" ? 44 : 0;
    ASSERT_GE(got.size(), header + 30000) << "the disk took far less than it holds";
    std::string complete = reversed(data, c.width);
    if (header != 0)
        complete = wave_header(uint32_t(complete.size()), 44100, uint16_t(c.width)) + complete;
    const std::string kept = header != 0 ? wav_cut_to(complete, got.size(), uint16_t(c.width))
                                         : complete.substr(0, got.size());
    EXPECT_TRUE(got == kept) << "target of " << got.size() << " bytes";
    EXPECT_EQ((got.size() - header) % size_t(c.width / 8), 0u) << "ends inside a sample";
}

const FullDisk FullDisk_cases[] = {
    {"InterruptKey16", "2sd", 16, "\x03", 0, ""},
    {"InterruptKey24Wav", "2wav", 24, "\x03", 0, ""},
    {"Termination24", "2sd", 24, "", SIGTERM, ""},
    {"HangUp16Wav", "2wav", 16, "", SIGHUP, ""},
    {"SourceEndsInsideSample16", "2sd", 16, "", 0, "x"},
    {"SourceEndsInsideSample24Wav", "2wav", 24, "", 0, "xy"},
};

INSTANTIATE_TEST_SUITE_P(Table, StopOnFullDisk, ::testing::ValuesIn(FullDisk_cases),
                         [](const auto &info) { return std::string(info.param.name); });


// A second stop comes as the first one's write-out starts, and interrupts
// that write: the run still ends as the first stop says, with every whole
// sample written, the terminal restored, and the way out taken once.
struct Twice {
    const char *name;
    std::string action;
    std::string key;  // the first stop: a key or a signal
    int sig;
    int second;       // the signal during the write-out
};

void PrintTo(const Twice &c, std::ostream *os) { *os << c.name; }

class SecondStop : public ::testing::TestWithParam<Twice> {};

TEST_P(SecondStop, ChangesNothing)
{
    const Twice &c = GetParam();
    Scratch s;
    Fifo source(s.path("pipe"));
    Terminal::Options o{{"pipe", "out", c.action, "24", "44100"}, "xterm", s.dir()};
    // The header is the target's first write in a 2wav run.
    const int write_out = c.action == "2wav" ? 2 : 1;
    o.env = {Shim, "KELVO_FAULT_FILES=out",
             "KELVO_FAULT_RAISE=" + std::to_string(write_out) + ":" + std::to_string(c.second),
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    Terminal t(o);
    ASSERT_TRUE(source.open_writer(t));
    const std::string data = pattern(200000, 23);
    source.feed(t, data);
    const int row = c.action == "2wav" ? 3 : 2;
    ASSERT_TRUE(t.wait_for(row_is(row, "196608 byte"))) << ::testing::PrintToString(t.rows());
    if (!c.key.empty())
        t.send(c.key);
    else
        t.signal(c.sig);
    t.finish();

    EXPECT_TRUE(exists(s.path("fired"))) << "the second stop never came";
    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    std::string expected = reversed(data, 24);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(expected.size()), 44100, 24) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected)
        << "target of " << size_of(s.path("out")) << " bytes";
    ASSERT_FALSE(t.alternate_rows().empty()) << "the full-screen page was not left";
    EXPECT_EQ(t.alternate_rows()[row - 1], c.key.empty() ? "196608 byte" : "196608 byte^C");
    EXPECT_NE(t.raw().find("\033[?1049l"), std::string::npos) << "the terminal was not restored";
}

const Twice Twice_cases[] = {
    {"KeyTwice", "2sd", "\x03", 0, SIGINT},
    {"KeyThenTermination", "2wav", "\x03", 0, SIGTERM},
    {"TerminationThenInterrupt", "2sd", "", SIGTERM, SIGINT},
    {"HangUpThenHangUp", "2wav", "", SIGHUP, SIGHUP},
};

INSTANTIATE_TEST_SUITE_P(Table, SecondStop, ::testing::ValuesIn(Twice_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// True once the program holds path open for writing (the test's own reader
// is there too until the child has started the program).
bool writes_to(int pid, const std::string &path)
{
    std::string dir = "/proc/" + std::to_string(pid);
    for (int fd = 3; fd < 64; ++fd) {
        char link[4096];
        ssize_t n = readlink((dir + "/fd/" + std::to_string(fd)).c_str(), link, sizeof link);
        if (n <= 0 || std::string(link, size_t(n)) != path)
            continue;
        std::ifstream info(dir + "/fdinfo/" + std::to_string(fd));
        std::string key, flags;
        while (info >> key >> flags)
            if (key == "flags:" && (std::stoi(flags, nullptr, 8) & O_ACCMODE) == O_WRONLY)
                return true;
    }
    return false;
}

// kelvo SOURCE out 2sd 16 44100 for execve; a build for another processor
// runs under qemu-user.
std::vector<const char *> argv_2sd(const char *source)
{
    std::vector<const char *> argv(Emulator, Emulator + sizeof Emulator / sizeof *Emulator - 1);
    for (const char *a : {KELVO_PATH, source, "out", "2sd", "16", "44100"})
        argv.push_back(a);
    argv.push_back(nullptr);
    return argv;
}

// A named-pipe target whose reader leaves before the header is written: a
// write failure like any other, reported, instead of a death by SIGPIPE.
TEST(BrokenPipe, TargetReaderGone)
{
    Scratch s;
    write_file(s.path("in"), pattern(10000, 24));
    Fifo target(s.path("out"));
    target.open_reader();
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_PAUSE=1:500"};
    Terminal t(o);
    ASSERT_TRUE(t.wait_for([&](const Terminal &t) { return writes_to(t.pid(), s.path("out")); }))
        << "the target was never opened";
    target.close_end();
    t.finish();

    EXPECT_EQ(t.status(), 466 % 256);
    EXPECT_EQ(t.err(), report("error when writing to file `out'", 466));
}

// The console's own output is a pipe whose reader has gone, the terminal is
// on standard input and error: the conversion completes, and the terminal
// gets its modes back.
TEST(BrokenPipe, ConsoleReaderGone)
{
    Scratch s;
    const std::string source = pattern(100000, 25);
    write_file(s.path("in"), source);
    int master, slave;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios before;
    ASSERT_EQ(tcgetattr(slave, &before), 0);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    close(out[0]);
    std::vector<const char *> argv = argv_2sd("in");
    const char *env[] = {"TERM=vt100", "PATH=/usr/bin:/bin", nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(slave, 0);
        dup2(out[1], 1);
        dup2(slave, 2);
        if (chdir(s.dir().c_str()) != 0)
            _exit(126);
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], const_cast<char *const *>(argv.data()), const_cast<char *const *>(env));
        _exit(127);
    }
    close(out[1]);
    // The terminal's output is drained so that the program never waits on it.
    fcntl(master, F_SETFL, O_NONBLOCK);
    int status = 0;
    for (int k = 0; k < 3000 && waitpid(pid, &status, WNOHANG) == 0; ++k) {
        char buf[4096];
        while (read(master, buf, sizeof buf) > 0) {
        }
        usleep(10000);
    }
    termios after;
    ASSERT_EQ(tcgetattr(slave, &after), 0);
    close(slave);
    close(master);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(read_file(s.path("out")) == reversed(source, 16));
    EXPECT_EQ(after.c_lflag & (ECHO | ICANON), before.c_lflag & (ECHO | ICANON))
        << "echo or line editing left off";
}

// Another process holds a write lease on a file the program opens (as
// Samba's oplocks or an NFS server's delegations do); it lets go a while
// after the kernel tells it that someone opens the file. The open waits.
class Lease {
public:
    explicit Lease(const std::string &path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            static int fd;
            fd = open(path.c_str(), O_RDWR);
            struct sigaction sa {};
            // Longer than the program's redraw timer, which then interrupts the open.
            sa.sa_handler = [](int) {
                struct timespec a_while = {0, 300000000};
                nanosleep(&a_while, nullptr);
                fcntl(fd, F_SETLEASE, F_UNLCK);
            };
            sigaction(SIGIO, &sa, nullptr);
            char ok = fd >= 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0 ? '1' : '0';
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        char ok = '0';
        if (read(ready[0], &ok, 1) != 1)
            ok = '0';
        close(ready[0]);
        held_ = ok == '1';
    }
    ~Lease()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

struct Leased {
    const char *name;
    std::string action;
    std::string file;  // the leased one
};

void PrintTo(const Leased &c, std::ostream *os) { *os << c.name; }

class LeasedFile : public ::testing::TestWithParam<Leased> {};

TEST_P(LeasedFile, OpensOnceLetGo)
{
    const Leased &c = GetParam();
    Scratch s;
    const std::string source = pattern(30000, 26);
    write_file(s.path("in"), source);
    write_file(s.path("out"), "an older target");
    Lease lease(s.path(c.file));
    ASSERT_TRUE(lease.held()) << "no lease on " << c.file;
    Outcome r = run_kelvo({{"in", "out", c.action, "16", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    std::string expected = reversed(source, 16);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(source.size()), 44100, 16) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected);
}

const Leased Leased_cases[] = {
    {"Source", "2sd", "in"},
    {"Target", "2sd", "out"},
    {"TargetWav", "2wav", "out"},
};

INSTANTIATE_TEST_SUITE_P(Table, LeasedFile, ::testing::ValuesIn(Leased_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A 2wav made from a pipe: the source has no size at the start, so the
// header gets its sizes when the run ends, from the samples the target
// holds, however the run ends.
struct Piped {
    const char *name;
    int width;
    size_t length;  // bytes through the pipe
    bool stop;      // the interrupt key with the pipe held open
    int status;
};

void PrintTo(const Piped &c, std::ostream *os) { *os << c.name; }

class HeaderFromPipe : public ::testing::TestWithParam<Piped> {};

TEST_P(HeaderFromPipe, StatesTheSamplesHeld)
{
    const Piped &c = GetParam();
    Scratch s;
    Fifo fifo(s.path("pipe"));
    Terminal t({{"pipe", "out", "2wav", std::to_string(c.width), "44100"}, "vt100", s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    const std::string data = pattern(c.length, 27);
    fifo.feed(t, data);
    if (c.stop) {
        ASSERT_TRUE(t.wait_for(row_is(3, "196608 byte"))) << ::testing::PrintToString(t.rows());
        t.send("\x03");
    } else {
        fifo.close_end();
    }
    t.finish();

    EXPECT_EQ(t.status(), c.status);
    const std::string samples = reversed(data, c.width);
    EXPECT_TRUE(read_file(s.path("out")) ==
                wave_header(uint32_t(samples.size()), 44100, uint16_t(c.width)) + samples)
        << "target of " << size_of(s.path("out")) << " bytes";
    if (c.status == 0) {
        EXPECT_EQ(t.row(3), std::to_string(c.length) + " byte");
    }
}

const Piped Piped_cases[] = {
    {"Complete16", 16, 200000, false, 0},
    {"Complete24", 24, 600000, false, 0},
    {"EndsInsideSample16", 16, 200001, false, 198},
    {"EndsInsideSample24", 24, 100000, false, 198},
    {"InterruptKey24", 24, 200000, true, 255},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderFromPipe, ::testing::ValuesIn(Piped_cases),
                         [](const auto &info) { return std::string(info.param.name); });


// A stop from the moment the header's file is created until the target is
// open again for the samples: the header states the none it is followed by.
struct Early {
    const char *name;
    std::string fault;  // where the stop comes
};

void PrintTo(const Early &c, std::ostream *os) { *os << c.name; }

class StopBeforeTheSamples : public ::testing::TestWithParam<Early> {};

TEST_P(StopBeforeTheSamples, HeaderStatesNoSamples)
{
    const Early &c = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(100002, 30));
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", c.fault, "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(s.path("out")), wave_header(0, 44100, 16));
}

const Early Early_cases[] = {
    // As the emptying of a large old target ends.
    {"AsHeaderFileCreated", "KELVO_FAULT_RAISE_AFTER=open:1:" + std::to_string(SIGTERM)},
    {"InsideHeaderWrite", "KELVO_FAULT_RAISE=1:" + std::to_string(SIGINT)},
    {"AsHeaderFileClosed", "KELVO_FAULT_RAISE_AFTER=close:1:" + std::to_string(SIGHUP)},
};

INSTANTIATE_TEST_SUITE_P(Table, StopBeforeTheSamples, ::testing::ValuesIn(Early_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The target cannot be opened again for the samples once its header is
// written: the way out opens it once more for the header's sizes, which
// state the none it holds; the failure is told once.
TEST(TargetNotReopened, HeaderStatesNoSamples)
{
    Scratch s;
    write_file(s.path("in"), pattern(100002, 38));
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_CALL=open", "KELVO_FAULT_NTH=2",
             "KELVO_FAULT_ERRNO=" + std::to_string(ENOENT), "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    EXPECT_EQ(r.err, report("file `out' cannot be opened for reading", 442));
    EXPECT_EQ(r.status, 442 % 256);
    EXPECT_EQ(read_file(s.path("out")), wave_header(0, 44100, 16));
}

// A stop as a complete run closes its files, the last step before "ende":
// the run still ends as stopped, its target whole behind a true header.
struct Closing {
    const char *name;
    std::string action;
    std::string files;  // whose closes count
    std::string fault;
};

void PrintTo(const Closing &c, std::ostream *os) { *os << c.name; }

class StopAsTheFilesClose : public ::testing::TestWithParam<Closing> {};

TEST_P(StopAsTheFilesClose, TargetWhole)
{
    const Closing &c = GetParam();
    Scratch s;
    const std::string data = pattern(100002, 37);
    write_file(s.path("in"), data);
    Terminal::Options o{{"in", "out", c.action, "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=" + c.files, c.fault, "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, "");
    std::string expected = reversed(data, 16);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(expected.size()), 44100, 16) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected) << "target of " << size_of(s.path("out")) << " bytes";
}

const Closing Closing_cases[] = {
    // The header's file is the first close of a 2wav target, the samples' the second.
    {"TargetClosedWav", "2wav", "out", "KELVO_FAULT_RAISE_AFTER=close:2:" + std::to_string(SIGTERM)},
    {"TargetClosed", "2sd", "out", "KELVO_FAULT_RAISE_AFTER=close:1:" + std::to_string(SIGHUP)},
    {"SourceClosedWav", "2wav", "in", "KELVO_FAULT_RAISE_AFTER=close:1:" + std::to_string(SIGINT)},
};

INSTANTIATE_TEST_SUITE_P(Table, StopAsTheFilesClose, ::testing::ValuesIn(Closing_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A stop inside the last write-out or the header's rewrite of a complete run
// from a pipe, whose header states 0 bytes until then: the rewrite is done
// whole on the way out.
struct Late {
    const char *name;
    int nth;  // of the target's writes, the header's first, the rewrite's last
    int sig;
};

void PrintTo(const Late &c, std::ostream *os) { *os << c.name; }

class StopInsideTheRewrite : public ::testing::TestWithParam<Late> {};

TEST_P(StopInsideTheRewrite, HeaderStatesTheSamplesHeld)
{
    const Late &c = GetParam();
    Scratch s;
    Fifo fifo(s.path("pipe"));
    Terminal::Options o{{"pipe", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out",
             "KELVO_FAULT_RAISE=" + std::to_string(c.nth) + ":" + std::to_string(c.sig),
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    Terminal t(o);
    ASSERT_TRUE(fifo.open_writer(t));
    const std::string data = pattern(100002, 31);
    fifo.feed(t, data);
    fifo.close_end();
    t.finish();

    ASSERT_TRUE(exists(s.path("fired")));
    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    EXPECT_TRUE(read_file(s.path("out")) == wave_header(100002, 44100, 16) + reversed(data, 16))
        << "header of " << ::testing::PrintToString(read_file(s.path("out"), 44));
}

const Late Late_cases[] = {
    {"LastWriteOut", 2, SIGTERM},
    {"Rewrite", 3, SIGINT},
    {"RewriteHangUp", 3, SIGHUP},
};

INSTANTIATE_TEST_SUITE_P(Table, StopInsideTheRewrite, ::testing::ValuesIn(Late_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The suspend key while the files are written out on the way out: the
// console has been left by then, and stays left; the terminal keeps the modes
// it was found with.
TEST(SuspendOnTheWayOut, TerminalLeftAsFound)
{
    Scratch s;
    Fifo source(s.path("pipe"));
    Terminal::Options o{{"pipe", "out", "2sd", "16", "44100"}, "xterm", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_PAUSE=1:1000"};
    Terminal t(o);
    ASSERT_TRUE(source.open_writer(t));
    const std::string data = pattern(200000, 33);
    source.feed(t, data);
    ASSERT_TRUE(t.wait_for(row_is(2, "196608 byte"))) << ::testing::PrintToString(t.rows());
    t.send("\x03");
    ASSERT_TRUE(t.wait_for([](const Terminal &t) {
        return t.raw().find("\033[?1049l") != std::string::npos;
    }));
    t.send("\x1a");
    t.finish();

    EXPECT_EQ(t.status(), 255);
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, 16));
    EXPECT_GT(t.raw().rfind("\033[?1049l"), t.raw().rfind("\033[?1049h"))
        << "the full-screen page came back";
    EXPECT_EQ(t.local_modes() & (ICANON | ECHO), unsigned(ICANON | ECHO))
        << "echo or line editing left off";
}

// A stop while the console cannot write: its output paused by the terminal
// (Ctrl-S), or standard output a pipe that is full and never read. The stop
// ends the run at once, every whole sample read is kept, and what could not be
// shown stays unshown; a paused terminal gets its modes back.
struct Blocked {
    const char *name;
    bool pipe;  // standard output a full pipe; otherwise the terminal, paused
    int sig;
};

void PrintTo(const Blocked &c, std::ostream *os) { *os << c.name; }

class StopWhileOutputBlocked : public ::testing::TestWithParam<Blocked> {};

// Runs kelvo with standard output a pipe already full, standard input and
// error on /dev/null; the source a named pipe fed a little. Returns the status
// after the stop, or -1 when the program did not end within 5 s.
int stop_with_full_pipe(const Scratch &s, const std::string &data, int sig)
{
    int out[2];
    if (pipe(out) != 0)
        return -2;
    fcntl(out[1], F_SETFL, O_NONBLOCK);
    const std::string filler(65536, 'x');
    while (write(out[1], filler.data(), filler.size()) > 0) {
    }
    fcntl(out[1], F_SETFL, 0);
    std::vector<const char *> argv = argv_2sd("pipe");
    const char *env[] = {"TERM=vt100", "PATH=/usr/bin:/bin", nullptr};
    pid_t pid = fork();
    if (pid == 0) {
        int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, 0);
        dup2(out[1], 1);
        dup2(nothing, 2);
        if (chdir(s.dir().c_str()) != 0)
            _exit(126);
        execve(argv[0], const_cast<char *const *>(argv.data()), const_cast<char *const *>(env));
        _exit(127);
    }
    close(out[1]);
    int writer = -1;
    for (int k = 0; k < 500 && writer < 0; ++k) {
        writer = open(s.path("pipe").c_str(), O_WRONLY | O_NONBLOCK);
        if (writer < 0)
            usleep(10000);
    }
    int status = -1;
    if (writer >= 0 && write(writer, data.data(), data.size()) == ssize_t(data.size())) {
        // Long enough for the console's next redraw to meet the full pipe.
        usleep(500000);
        kill(pid, sig);
        for (int k = 0; k < 500 && waitpid(pid, &status, WNOHANG) == 0; ++k)
            usleep(10000);
    }
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        status = -1;
    } else {
        status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    if (writer >= 0)
        close(writer);
    close(out[0]);
    return status;
}

TEST_P(StopWhileOutputBlocked, EndsAtOnceKeepingTheSamples)
{
    const Blocked &c = GetParam();
    Scratch s;
    Fifo source(s.path("pipe"));
    const std::string data = pattern(60000, 34);
    if (c.pipe) {
        EXPECT_EQ(stop_with_full_pipe(s, data, c.sig), 255) << "-1: still blocked after 5 s";
    } else {
        Terminal t({{"pipe", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
        ASSERT_TRUE(source.open_writer(t));
        source.write_bytes(data.substr(0, 30000));
        ASSERT_TRUE(t.wait_for(row_is(2, "28672 byte"))) << ::testing::PrintToString(t.rows());
        t.send("\x13");
        source.write_bytes(data.substr(30000));
        usleep(500000);
        t.signal(c.sig);
        t.finish(5000);
        EXPECT_EQ(t.status(), 255);
        EXPECT_EQ(t.local_modes() & (ICANON | ECHO), unsigned(ICANON | ECHO))
            << "echo or line editing left off";
    }
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, 16))
        << "target of " << size_of(s.path("out")) << " bytes";
}

const Blocked Blocked_cases[] = {
    {"PausedTerminalTermination", false, SIGTERM},
    {"PausedTerminalHangUp", false, SIGHUP},
    {"FullPipeTermination", true, SIGTERM},
    {"FullPipeInterrupt", true, SIGINT},
};

INSTANTIATE_TEST_SUITE_P(Table, StopWhileOutputBlocked, ::testing::ValuesIn(Blocked_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A run started in the background of a shell with job control is stopped as
// its console first sets the terminal's modes; the termination signal and a
// continue (what the shell's kill sends to a stopped job) end it, without
// waiting for the terminal again.
TEST(BackgroundRun, EndsOnTermination)
{
    if (Emulator[0] != nullptr)
        GTEST_SKIP() << "the shell starts the program itself";
    Scratch s;
    write_file(s.path("in"), pattern(10000, 35));
    Terminal::Options o{{"-c", std::string("set -m; ") + KELVO_PATH +
                                   " in out 2sd 16 44100 & p=$!; echo $p > pid; s=150;"
                                   " while [ $s = 150 ]; do wait $p; s=$?; sleep 0.1; done; echo $s > status"},
                        "vt100", s.dir()};
    o.program = "/bin/sh";
    Terminal t(o);
    int pid = 0;
    auto stopped = [&](const Terminal &) {
        if (pid == 0 && exists(s.path("pid")))
            pid = std::stoi("0" + read_file(s.path("pid")));
        if (pid == 0)
            return false;
        std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
        size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'T';
    };
    ASSERT_TRUE(t.wait_for(stopped, 5000)) << "the background run was never stopped";
    kill(pid, SIGTERM);
    kill(pid, SIGCONT);
    ASSERT_TRUE(t.wait_for([&](const Terminal &) { return exists(s.path("status")) && read_file(s.path("status")).size() > 0; }, 5000))
        << "still there after the termination signal";
    EXPECT_EQ(read_file(s.path("status")), "255\n");
    t.finish();
}

// A block device as 2wav target reports a size of 0: the samples still go
// right behind the header, and the header states the whole samples written.
class LoopDevice {
public:
    explicit LoopDevice(const std::string &image)
    {
        write_file(image, std::string(1 << 20, '\xee'));
        FILE *p = popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        char name[256] = "";
        if (p != nullptr) {
            if (fgets(name, sizeof name, p) == nullptr)
                name[0] = 0;
            pclose(p);
        }
        device_ = name;
        if (!device_.empty() && device_.back() == '\n')
            device_.pop_back();
    }
    ~LoopDevice()
    {
        if (!device_.empty())
            shell("losetup -d " + device_);
    }
    const std::string &device() const { return device_; }

private:
    std::string device_;
};

struct Device {
    const char *name;
    size_t source;
    int status;
};

void PrintTo(const Device &c, std::ostream *os) { *os << c.name; }

class BlockDeviceTarget : public ::testing::TestWithParam<Device> {};

TEST_P(BlockDeviceTarget, SamplesBehindTheHeader)
{
    const Device &c = GetParam();
    if (geteuid() != 0)
        GTEST_SKIP() << "a loop device needs root";
    Scratch s;
    LoopDevice loop(s.path("image"));
    if (loop.device().empty())
        GTEST_SKIP() << "no loop device here";
    const std::string source = pattern(c.source, 36);
    write_file(s.path("in"), source);
    Outcome r = run_kelvo({{"in", loop.device(), "2wav", "16", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.status, c.status);
    const std::string samples = reversed(source, 16);
    const std::string expected = wave_header(uint32_t(samples.size()), 44100, 16) + samples;
    EXPECT_TRUE(read_file(loop.device(), expected.size()) == expected)
        << "header " << ::testing::PrintToString(read_file(loop.device(), 44));
}

const Device Device_cases[] = {
    {"Complete", 100002, 0},
    // The first header states the source's odd size; the way out sets the true one.
    {"SourceEndsInsideSample", 100001, 198},
};

INSTANTIATE_TEST_SUITE_P(Table, BlockDeviceTarget, ::testing::ValuesIn(Device_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
