// What a user or a script sees of a wrong command line once the console has
// gone, and a target that is where the console itself writes.
#include "plain.h"

namespace {

// The line on standard error is the same whatever asked for it.
struct Rejected {
    const char *name;
    std::vector<std::string> args;
    std::string locale;       // LC_ALL
    std::string err;          // standard error, whole
};

void PrintTo(const Rejected &c, std::ostream *os) { *os << c.name; }

class RejectedLine : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedLine, IsRepeatedOnStandardErrorWithStatus2)
{
    for (const char *term : {"xterm", "vt100", "linux"}) {
        SCOPED_TRACE(term);
        Scratch s;
        Outcome r = run_kelvo({GetParam().args, term, s.dir(), "", 25, 80, {"LC_ALL=" + GetParam().locale}});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, GetParam().err);
    }
}

const std::string Usage_ascii = "quell-, zieldatei, aktion, bit- und samplerate ubergeben\n";
const std::string Usage_utf8 = "quell-, zieldatei, aktion, bit- und samplerate übergeben\n";

const Rejected Rejected_cases[] = {
    // A name that cannot be looked at is a wrong command line, as one argument was.
    {"MissingFile", {"missing.raw"}, "C", Usage_ascii},
    {"Directory", {"."}, "C", Usage_ascii},
    {"MissingFileUtf8", {"missing.raw"}, "C.UTF-8", Usage_utf8},
    {"SevenArguments", {"in", "out", "2sd", "16", "44100", "1", "1"}, "C", Usage_ascii},
    {"NoArgumentsUtf8", {}, "C.UTF-8", Usage_utf8},
    {"ActionUtf8", {"in", "out", "2WAV", "16", "44100"}, "C.UTF-8", "ungültige aktion\n"},
    {"WidthUtf8", {"in", "out", "2sd", "8", "44100"}, "C.UTF-8", "ungültige bitrate\n"},
    {"RateUtf8", {"in", "out", "2sd", "16", "999"}, "C.UTF-8", "ungültige samplerate\n"},
    {"RatePosix", {"in", "out", "2sd", "16", "768001"}, "POSIX", "ungultige samplerate\n"},
    // A locale this machine lacks (ssh passes the client's LANG on) still names
    // the terminal's character set.
    {"RateUnknownLocale", {"in", "out", "2sd", "16", "999"}, "xx_XX.UTF-8", "ungültige samplerate\n"},
    {"RateLowerCaseUtf8", {"in", "out", "2sd", "16", "768001"}, "de_DE.utf8", "ungültige samplerate\n"},
    {"RateLatin1", {"in", "out", "2sd", "16", "999"}, "de_DE.ISO-8859-1", "ungultige samplerate\n"},
    {"ChannelsUtf8", {"in", "out", "2wav", "16", "44100", "9"}, "C.UTF-8", "ungültige kanalzahl\n"},
    {"ChannelsAscii", {"in", "out", "2wav", "16", "44100", "0"}, "C", "ungultige kanalzahl\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, RejectedLine, ::testing::ValuesIn(Rejected_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The console itself is as it was: the line on its page, with the ü from the
// PC character set on the Linux console and as its base letter elsewhere,
// whatever the locale.
TEST(RejectedLineConsole, ShowsTheLineAsBefore)
{
    struct Case {
        const char *term, *locale;
        std::string shown;
    } cases[] = {
        {"linux", "C.UTF-8", "ungültige samplerate"},
        {"xterm", "C.UTF-8", "ungultige samplerate"},
        {"vt100", "C", "ungultige samplerate"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term);
        Scratch s;
        Outcome r = run_kelvo({{"in", "out", "2sd", "16", "768001"}, c.term, s.dir(), "", 25, 80,
                               {std::string("LC_ALL=") + c.locale}});
        std::vector<std::string> shown = r.alternate.empty() ? r.screen : r.alternate;
        EXPECT_EQ(shown, screen_of({c.shown}));
        EXPECT_EQ(r.status, 2);
    }
}

// Standard error on the terminal too, as in an interactive shell: the line
// comes after the console has left its page, so it is what stays in view.
TEST(RejectedLineConsole, StandardErrorLineComesAfterTheConsoleEnded)
{
    Scratch s;
    Plain r = run_plain({"in", "out", "2sd", "16", "999"}, s.dir(), "both", true, "xterm");
    std::string both = read_file(s.path("both"));
    const std::string leave = "\033[?1049l";
    size_t left = both.rfind(leave);
    ASSERT_NE(left, std::string::npos) << ::testing::PrintToString(both);
    EXPECT_NE(both.find("ungultige samplerate\n", left + leave.size()), std::string::npos)
        << ::testing::PrintToString(both);
    EXPECT_EQ(r.status, 2);
}

// A script's loop sees every wrong run, and no target appears.
TEST(RejectedLineScript, StatusAndLineReachTheScript)
{
    Scratch s;
    write_file(s.path("take.raw"), pattern(64));
    for (int k = 0; k < 5; ++k) {
        Plain r = run_plain({"take.raw", "take.wav", "2wav", "16", k % 2 ? "999" : "768001"}, s.dir(), "/dev/null");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "ungultige samplerate\n");
    }
    EXPECT_FALSE(exists(s.path("take.wav")));
}

// The console's output as target, by every name it can have. Nothing reaches
// it but the console's own text, and the source is untouched.
struct Console_target {
    const char *name;
    std::string action, target;
};

void PrintTo(const Console_target &c, std::ostream *os) { *os << c.name; }

class ConsoleTargetOnTerminal : public ::testing::TestWithParam<Console_target> {};

TEST_P(ConsoleTargetOnTerminal, IsRefusedBeforeAnythingIsWritten)
{
    Scratch s;
    std::string source = pattern(8192);
    write_file(s.path("take.raw"), source);
    Outcome r = run_kelvo({{"take.raw", GetParam().target, GetParam().action, "16", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.status, 472 % 256);
    EXPECT_EQ(r.err, report("file `" + GetParam().target + "' is the console's output", 472));
    EXPECT_EQ(r.screen, screen_of({"start (16 / 44100)..."}));
    EXPECT_EQ(r.raw.find("RIFF"), std::string::npos);
    EXPECT_EQ(r.raw.find(reversed(source, 16).substr(0, 8)), std::string::npos);
    EXPECT_EQ(read_file(s.path("take.raw")), source);
}

const Console_target Terminal_cases[] = {
    {"DevStdout2wav", "2wav", "/dev/stdout"},
    {"DevStdout2sd", "2sd", "/dev/stdout"},
    {"DevFd1", "2wav", "/dev/fd/1"},
    {"ProcFd1", "2sd", "/proc/self/fd/1"},
    // The controlling terminal, which is the console's terminal here.
    {"DevTty2wav", "2wav", "/dev/tty"},
};

INSTANTIATE_TEST_SUITE_P(Table, ConsoleTargetOnTerminal, ::testing::ValuesIn(Terminal_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Standard output redirected to a file or a pipe: the target named as the
// redirected file, through a link to it, or as /dev/stdout.
TEST(ConsoleTargetRedirected, IsRefusedByAnyName)
{
    struct Case {
        const char *out, *target, *action;
    } cases[] = {
        {"take.wav", "take.wav", "2wav"},
        {"take.wav", "./take.wav", "2sd"},
        {"take.wav", "hard.wav", "2wav"},
        {"take.wav", "soft.wav", "2sd"},
        {"take.wav", "/dev/stdout", "2wav"},
        {"|", "/dev/stdout", "2wav"},
        {"|", "/dev/fd/1", "2sd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.out) + " " + c.target);
        Scratch s;
        std::string source = pattern(8192);
        write_file(s.path("take.raw"), source);
        write_file(s.path("take.wav"), "");
        ASSERT_EQ(link(s.path("take.wav").c_str(), s.path("hard.wav").c_str()), 0);
        ASSERT_EQ(symlink("take.wav", s.path("soft.wav").c_str()), 0);
        Plain r = run_plain({"take.raw", c.target, c.action, "16", "44100"}, s.dir(), c.out);

        EXPECT_EQ(r.status, 216);
        EXPECT_EQ(r.err, report("file `" + std::string(c.target) + "' is the console's output", 472));
        std::string console = std::string(c.out) == "|" ? r.out : read_file(s.path("take.wav"));
        EXPECT_NE(console.find("start (16 / 44100)..."), std::string::npos);
        EXPECT_EQ(console.find("RIFF"), std::string::npos);
        EXPECT_EQ(console.find(reversed(source, 16).substr(0, 8)), std::string::npos);
        EXPECT_EQ(read_file(s.path("take.raw")), source);
    }
}

// Standard error, where the failure report goes, redirected to a file and
// that file the target, by name or as /dev/stderr: refused, and the file
// holds the report alone. /dev/null for both still converts.
TEST(StandardErrorAsTarget, IsRefused)
{
    struct Case {
        const char *err, *target, *action;
        int status;
    } cases[] = {
        {"o8", "o8", "2sd", 216},
        {"o8", "/dev/stderr", "2wav", 216},
        {"o8", "/dev/fd/2", "2sd", 216},
        {"/dev/null", "/dev/null", "2wav", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.err) + " " + c.target);
        Scratch s;
        std::string source = pattern(8192);
        write_file(s.path("take.raw"), source);
        const std::string err = c.err[0] == '/' ? c.err : s.path(c.err);
        Plain r = run_plain({"take.raw", c.target, c.action, "16", "44100"}, s.dir(),
                            "screen.txt", false, "vt100", err);

        EXPECT_EQ(r.status, c.status);
        if (c.status != 0) {
            const std::string told = read_file(err);
            EXPECT_TRUE(told == report("file `" + std::string(c.target) + "' is the console's output", 472))
                << told.size() << " bytes in " << c.err;
        }
        EXPECT_EQ(read_file(s.path("take.raw")), source);
    }
}

// Targets that only look alike still convert: another file beside the
// redirected one, and /dev/null for both, which mixes nothing.
TEST(ConsoleTargetRedirected, OtherTargetsConvert)
{
    struct Case {
        const char *out, *target;
    } cases[] = {
        {"screen.txt", "take.sd"},
        {"/dev/null", "/dev/null"},
        {"|", "take.sd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.out) + " " + c.target);
        Scratch s;
        std::string source = pattern(8192);
        write_file(s.path("take.raw"), source);
        Plain r = run_plain({"take.raw", c.target, "2sd", "16", "44100"}, s.dir(), c.out);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        if (std::string(c.target) == "take.sd") {
            EXPECT_EQ(read_file(s.path("take.sd")), reversed(source, 16));
        }
    }
}

}  // namespace
