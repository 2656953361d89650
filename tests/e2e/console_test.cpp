// The console as a terminal shows it: colours, a terminal that cannot be
// started, redraws while the program waits for a slow source, and stops by
// the interrupt key and by signals.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "expected.h"
#include "fifo.h"
#include "files.h"
#include "terminal.h"

namespace {

// Light grey is palette colour 7 without bold; black is 0.
TEST(Colours, LightGreyOnBlackOnLinuxConsole)
{
    Scratch s;
    write_file(s.path("in"), pattern(1000));
    Terminal t({{"in", "out", "2sd", "16", "44100"}, "linux", s.dir()});
    t.finish();
    ASSERT_EQ(t.row(1), "start (16 / 44100)...");
    ASSERT_EQ(t.status(), 0);

    struct Probe {
        int row, column;
        const char *what;
    };
    for (Probe p : {Probe{1, 1, "text of the start line"}, Probe{3, 2, "text of ende"},
                    Probe{1, 60, "erased cell right of a line"}, Probe{12, 40, "erased cell"}}) {
        SCOPED_TRACE(p.what);
        Cell c = t.cell(p.row, p.column);
        EXPECT_FALSE(c.fg.is_default);
        EXPECT_EQ(c.fg.index, 7);
        EXPECT_FALSE(c.bg.is_default);
        EXPECT_EQ(c.bg.index, 0);
    }
}

TEST(Colours, NormalRenditionWithoutColours)
{
    Scratch s;
    write_file(s.path("in"), pattern(1000));
    Terminal t({{"in", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
    t.finish();
    Cell c = t.cell(1, 1);
    EXPECT_EQ(c.text, "s");
    EXPECT_TRUE(c.fg.is_default);
    EXPECT_TRUE(c.bg.is_default);
}

struct Unknown {
    const char *name;
    std::vector<std::string> args;
};

void PrintTo(const Unknown &c, std::ostream *os) { *os << c.name; }

class UnknownTerminal : public ::testing::TestWithParam<Unknown> {};

TEST_P(UnknownTerminal, CouldNotInitCurses)
{
    Scratch s;
    write_file(s.path("in"), pattern(100));
    Outcome r = run_kelvo({GetParam().args, "no-such-terminal-kelvo", s.dir()});

    EXPECT_EQ(r.err, "could not init curses");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(exists(s.path("out")));
    EXPECT_EQ(read_file(s.path("in")), pattern(100));
}

const Unknown Unknown_cases[] = {
    {"ValidRun", {"in", "out", "2wav", "16", "44100"}},
    {"ArgumentMessage", {"in", "out", "2WAV", "16", "44100"}},
    {"UsageLine", {}},
};

INSTANTIATE_TEST_SUITE_P(Table, UnknownTerminal, ::testing::ValuesIn(Unknown_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A source that delivers bytes only when the test writes them into a named pipe.
using SlowSource = Fifo;

// A pipe has no size, so the progress text is the count at the last
// checkpoint, in the form of the final count. It must reach the terminal
// while the program is blocked reading the pipe.
struct Paused {
    const char *name;
    int width;
    size_t written;  // bytes in the pipe when the writer pauses
    size_t kept;     // whole samples among them
};

void PrintTo(const Paused &c, std::ostream *os) { *os << c.name; }

class PausedSource : public ::testing::TestWithParam<Paused> {};

// Checkpoints fall every 4096 bytes of 16-bit samples and every 12288 of 24-bit.
std::string counted(size_t bytes, int width)
{
    size_t step = width == 24 ? 12288 : 4096;
    return std::to_string(bytes / step * step) + " byte";
}

TEST_P(PausedSource, ProgressShownThenEndOfData)
{
    const Paused &p = GetParam();
    Scratch s;
    SlowSource fifo(s.path("pipe"));
    Terminal t({{"pipe", "out", "2sd", std::to_string(p.width), "44100"}, "vt100", s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    std::string data = pattern(p.written, 9);
    fifo.write_bytes(data);
    ASSERT_TRUE(t.wait_for(row_is(2, counted(p.written, p.width))))
        << ::testing::PrintToString(t.rows());
    EXPECT_EQ(t.row(1), "start (" + std::to_string(p.width) + " / 44100)...");
    EXPECT_FALSE(t.exited());

    fifo.close_writer();
    t.finish();
    if (p.kept == p.written) {
        EXPECT_EQ(t.rows(), screen_of({t.row(1), std::to_string(p.written) + " byte", "ende"}));
        EXPECT_EQ(t.status(), 0);
        EXPECT_EQ(t.err(), "");
    } else {
        EXPECT_EQ(t.rows(), screen_of({t.row(1), counted(p.written, p.width)}));
        EXPECT_EQ(t.err(), Program + ": attempt to read past end of file `pipe' (error #454)\n");
        EXPECT_EQ(t.status(), 198);
    }
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, p.width));
}

TEST_P(PausedSource, InterruptKeyWhileBlocked)
{
    const Paused &p = GetParam();
    Scratch s;
    SlowSource fifo(s.path("pipe"));
    Terminal t({{"pipe", "out", "2sd", std::to_string(p.width), "44100"}, "vt100", s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    std::string data = pattern(p.written, 9);
    fifo.write_bytes(data);
    ASSERT_TRUE(t.wait_for(row_is(2, counted(p.written, p.width))))
        << ::testing::PrintToString(t.rows());

    // The writer stays open: the program is still waiting for more when the key comes.
    t.send("\x03");
    t.finish();
    EXPECT_EQ(t.rows(), screen_of({t.row(1), counted(p.written, p.width) + "^C"}));
    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    EXPECT_EQ(size_of(s.path("out")), (long long)p.kept);
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, p.width));
}

const Paused Paused_cases[] = {
    {"Width16WholeSamples", 16, 5000, 5000},
    {"Width16HalfSample", 16, 5001, 5000},
    {"Width24WholeSamples", 24, 12300, 12300},
    {"Width24PartialSample", 24, 12290, 12288},
};

INSTANTIATE_TEST_SUITE_P(Table, PausedSource, ::testing::ValuesIn(Paused_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Stops while blocked: termination and hang-up end the run as the interrupt
// key does, without "^C". Of two stops that arrive together the first is the
// one the run ends with: the program is held while both are sent, and each
// pair below is delivered in the order sent whether the kernel (lowest
// number first) or qemu-user (as queued) hands them over.
struct Stops {
    const char *name;
    std::vector<int> signals;
    const char *row;
};

void PrintTo(const Stops &c, std::ostream *os) { *os << c.name; }

class PausedSourceSignal : public ::testing::TestWithParam<Stops> {};

TEST_P(PausedSourceSignal, EndsTheRun)
{
    const Stops &c = GetParam();
    Scratch s;
    SlowSource fifo(s.path("pipe"));
    Terminal t({{"pipe", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    std::string data = pattern(8192, 5);
    fifo.write_bytes(data);
    ASSERT_TRUE(t.wait_for(row_is(2, "8192 byte")));

    const bool together = c.signals.size() > 1;
    if (together)
        t.signal(SIGSTOP);
    for (int sig : c.signals)
        t.signal(sig);
    if (together)
        t.signal(SIGCONT);
    t.finish();
    EXPECT_EQ(t.row(2), c.row);
    EXPECT_EQ(t.row(3), "");
    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, 16));
}

const Stops Stop_cases[] = {
    {"Termination", {SIGTERM}, "8192 byte"},
    {"HangUp", {SIGHUP}, "8192 byte"},
    {"Interrupt", {SIGINT}, "8192 byte^C"},
    {"InterruptThenTermination", {SIGINT, SIGTERM}, "8192 byte^C"},
    {"HangUpThenInterrupt", {SIGHUP, SIGINT}, "8192 byte"},
};

INSTANTIATE_TEST_SUITE_P(Table, PausedSourceSignal, ::testing::ValuesIn(Stop_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A window made smaller while the program waits: the next lines are placed
// for the new size, so the line end after "ende" scrolls the three-row window.
TEST(Resize, TakenUpAtNextConsoleOperation)
{
    Scratch s;
    SlowSource fifo(s.path("pipe"));
    Terminal t({{"pipe", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
    ASSERT_TRUE(fifo.open_writer(t));
    std::string data = pattern(6000, 5);
    fifo.write_bytes(data.substr(0, 5000));
    ASSERT_TRUE(t.wait_for(row_is(2, "4096 byte")));

    t.resize(3, 40);
    fifo.write_bytes(data.substr(5000));
    fifo.close_writer();
    t.finish();
    EXPECT_EQ(t.rows(), (std::vector<std::string>{"6000 byte", "ende", ""}));
    EXPECT_EQ(t.status(), 0);
    EXPECT_TRUE(read_file(s.path("out")) == reversed(data, 16));
}

// A named pipe whose other end comes late: opening it waits as long as it
// takes, with redraws, window-size changes and stops taken up meanwhile. The
// start line reaches the terminal only with the first redraw, so once it is
// there the program has been waiting through one.
enum class Meanwhile { other_end, key, termination, hang_up, resize };

struct Late {
    const char *name;
    bool pipe_is_source;  // else the pipe is the target
    Meanwhile event;
    int status;
    std::vector<std::string> screen;
    std::string message;  // of the failure report, with its number
    int number;
};

void PrintTo(const Late &c, std::ostream *os) { *os << c.name; }

class LateOtherEnd : public ::testing::TestWithParam<Late> {};

TEST_P(LateOtherEnd, OpenWaits)
{
    const Late &c = GetParam();
    Scratch s;
    SlowSource fifo(s.path("pipe"));
    const std::string data = pattern(6000, 5);
    write_file(s.path("in"), data);
    std::vector<std::string> args{"pipe", "out", "2sd", "16", "44100"};
    if (!c.pipe_is_source)
        args = {"in", "pipe", "2sd", "16", "44100"};
    Terminal t({args, "vt100", s.dir()});
    ASSERT_TRUE(t.wait_for(row_is(1, "start (16 / 44100)..."))) << t.err();
    ASSERT_FALSE(t.exited()) << t.err();

    int reader = -1;
    if (c.event == Meanwhile::resize)
        t.resize(3, 40);
    if (c.event == Meanwhile::key)
        t.send("\x03");
    if (c.event == Meanwhile::termination || c.event == Meanwhile::hang_up)
        t.signal(c.event == Meanwhile::termination ? SIGTERM : SIGHUP);
    if (c.pipe_is_source && (c.event == Meanwhile::other_end || c.event == Meanwhile::resize)) {
        ASSERT_TRUE(fifo.open_writer(t));
        fifo.write_bytes(data);
        fifo.close_writer();
    }
    if (!c.pipe_is_source && c.event == Meanwhile::other_end)
        reader = open(s.path("pipe").c_str(), O_RDONLY | O_NONBLOCK);
    t.finish();
    std::string got(8192, '\0');
    if (reader >= 0) {
        got.resize(size_t(std::max(read(reader, &got[0], got.size()), ssize_t(0))));
        close(reader);
    }

    EXPECT_EQ(t.status(), c.status);
    EXPECT_EQ(t.err(), c.number == 0 ? "" : report(c.message, c.number));
    EXPECT_EQ(t.rows(), c.event == Meanwhile::resize ? c.screen : screen_of(c.screen));
    if (reader >= 0 && c.status == 0) {
        EXPECT_TRUE(got == reversed(data, 16));
    }
    if (c.pipe_is_source) {
        if (c.status == 0)
            EXPECT_TRUE(read_file(s.path("out")) == reversed(data, 16));
        else
            EXPECT_FALSE(exists(s.path("out")));
    }
}

const std::string Start16 = "start (16 / 44100)...";

const Late Late_cases[] = {
    {"WriterComes", true, Meanwhile::other_end, 0, {Start16, "6000 byte", "ende"}, "", 0},
    {"WindowMadeSmallerThenWriter", true, Meanwhile::resize, 0, {"6000 byte", "ende", ""}, "",
     0},
    {"InterruptKey", true, Meanwhile::key, 255, {Start16, "^C"}, "", 0},
    {"Termination", true, Meanwhile::termination, 255, {Start16}, "", 0},
    {"HangUp", true, Meanwhile::hang_up, 255, {Start16}, "", 0},
    // The samples go into the pipe once a reader has let the open through.
    {"ReaderComesToTarget", false, Meanwhile::other_end, 0, {Start16, "6000 byte", "ende"}, "",
     0},
    {"TerminationWaitingForReader", false, Meanwhile::termination, 255, {Start16}, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, LateOtherEnd, ::testing::ValuesIn(Late_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// During a long conversion the progress on the screen keeps up with the
// target: a change reaches the terminal within a redraw period, so once the
// target has grown by a few percent the screen must have moved on too.
TEST(Redraw, ProgressFollowsLongConversion)
{
    Scratch s;
    const long long length = 8LL << 30;
    write_file(s.path("in"), "");
    ASSERT_EQ(truncate(s.path("in").c_str(), length), 0);
    Terminal t({{"in", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
    const std::regex progress(R"( *(\d+\.\d\d) %)");
    auto shown = [&](const Terminal &t) {
        std::smatch m;
        std::string row = t.row(2);
        return std::regex_match(row, m, progress) ? std::stod(m[1]) : -1.0;
    };
    ASSERT_TRUE(t.wait_for([&](const Terminal &t) { return shown(t) >= 0; }));
    const double first = shown(t);
    ASSERT_TRUE(t.wait_for([&](const Terminal &) {
        return 100.0 * double(size_of(s.path("out"))) / double(length) > first + 2;
    }));
    EXPECT_TRUE(t.wait_for([&](const Terminal &t) { return shown(t) > first + 1; }, 5000))
        << "first text " << first << " %, screen still shows " << t.row(2)
        << " while the target holds " << 100.0 * double(size_of(s.path("out"))) / double(length)
        << " %";
    t.signal(SIGTERM);
    t.finish();
    EXPECT_EQ(t.status(), 255);
}

// The interrupt key in the middle of a long conversion of a regular file:
// the last progress text stays, "^C" stands right behind it, and the target
// holds the samples converted up to about that percentage.
struct Long {
    const char *name;
    std::string action;
    int width;
    std::string key;  // sent through the terminal; empty: a signal instead
    int sig;
    std::string suffix;
    long long length;
    // Texts drawn this long before the interrupt key never reach the screen:
    // they still waited in the terminal's output queue, which the key empties.
    int unread_ms = 0;
};

void PrintTo(const Long &c, std::ostream *os) { *os << c.name; }

class LongConversion : public ::testing::TestWithParam<Long> {};

TEST_P(LongConversion, StopsWithProgressShown)
{
    const Long &l = GetParam();
    Scratch s;
    // Mostly a hole, so the test writes little; the data at the start shows
    // that converted samples really arrived.
    const long long length = l.length;
    // Whole samples of either width.
    const std::string head = pattern(1048572, 4);
    write_file(s.path("in"), head);
    ASSERT_EQ(truncate(s.path("in").c_str(), length), 0);

    Terminal t({{"in", "out", l.action, std::to_string(l.width), "44100"}, "vt100", s.dir()});
    const int row = l.action == "2wav" ? 3 : 2;
    const std::regex progress(R"( *\d+\.\d\d %)");
    ASSERT_TRUE(t.wait_for([&](const Terminal &t) {
        return std::regex_match(t.row(row), progress);
    })) << ::testing::PrintToString(t.rows());

    // Let the conversion run on well past the text first shown, so that the
    // screen has to have followed it.
    const long long header_bytes = l.action == "2wav" ? 44 : 0;
    ASSERT_TRUE(t.wait_for([&](const Terminal &) {
        return size_of(s.path("out")) - header_bytes > length / 50;
    })) << "target stayed at " << size_of(s.path("out")) << " bytes";

    if (l.unread_ms > 0) {
        usleep(useconds_t(l.unread_ms) * 1000);
        t.interrupt_losing_queued_output();
    } else if (!l.key.empty())
        t.send(l.key);
    else
        t.signal(l.sig);
    t.finish();

    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    const std::string shown = t.row(row);
    const std::string tail = t.raw().substr(t.raw().size() > 300 ? t.raw().size() - 300 : 0);
    EXPECT_EQ(t.row(row + 1), "");

    // The stop is taken at a console operation: behind the last progress
    // text, or after the move to the field and before the next text, where
    // "^C" covers the first two columns of the text before it.
    std::smatch m;
    double percent = 0;
    bool tens_hidden = false;
    if (std::regex_match(shown, m, std::regex(R"( *(\d+\.\d\d) %)" + l.suffix))) {
        percent = std::stod(m[1]);
    } else if (!l.suffix.empty() && std::regex_match(shown, m, std::regex(R"(\^C(\d\.\d\d) %)"))) {
        percent = std::stod(m[1]);
        tens_hidden = true;
    } else {
        ADD_FAILURE() << "progress row " << ::testing::PrintToString(shown)
                      << "\nlast bytes to the terminal: " << ::testing::PrintToString(tail);
    }

    const long long header = l.action == "2wav" ? 44 : 0;
    long long converted = size_of(s.path("out")) - header;
    EXPECT_EQ(converted % (l.width / 8), 0);
    // Every text shown is that of a checkpoint the conversion passed; the
    // target holds the bytes converted up to the stop, at most the next
    // checkpoint beyond it.
    const double checkpoint = l.width == 16 ? 4096 : 12288;
    double held = 100.0 * double(converted) / double(length);
    double ahead = held - percent;
    if (tens_hidden)
        ahead = std::fmod(ahead + 1005.0, 10.0) - 5.0;
    EXPECT_GE(ahead, -0.0051) << "the target holds less than the screen says was converted";
    EXPECT_LE(ahead, 0.0051 + 100.0 * 2 * checkpoint / double(length))
        << "the screen shows " << ::testing::PrintToString(shown) << " while the target holds "
        << held << " % of the source; last bytes to the terminal: "
        << ::testing::PrintToString(tail);
    std::string out = read_file(s.path("out"), size_t(header) + head.size());
    std::string expected = reversed(head, l.width);
    // The header states the samples the target holds, not the whole source.
    if (header != 0)
        expected = wave_header(uint32_t(converted), 44100, uint16_t(l.width)) + expected;
    EXPECT_TRUE(out == expected.substr(0, out.size())) << "converted bytes differ";
}

const Long Long_cases[] = {
    {"InterruptKey16", "2sd", 16, "\x03", 0, R"(\^C)", 8LL << 30},
    // Just below the largest source a wave header can describe.
    {"InterruptKey24Wav", "2wav", 24, "\x03", 0, R"(\^C)", 4294965000LL},
    {"Termination", "2sd", 16, "", SIGTERM, "", 8LL << 30},
    {"HangUp", "2sd", 24, "", SIGHUP, "", 6LL << 30},
    {"InterruptKeyTextsQueued", "2sd", 16, "\x03", 0, R"(\^C)", 8LL << 30, 350},
    {"InterruptKeyTextsQueued24Wav", "2wav", 24, "\x03", 0, R"(\^C)", 4294965000LL, 350},
};

INSTANTIATE_TEST_SUITE_P(Table, LongConversion, ::testing::ValuesIn(Long_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
