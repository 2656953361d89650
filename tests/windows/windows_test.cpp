// kelvo.exe under Wine on a pseudo-terminal: the console as Windows has it,
// stops, names in any script, long paths, other names for the source, files
// that other programs hold open, and devices as targets.
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

const std::string Kelvo = KELVO_NAME;

// A host path as Windows programs under Wine see it.
std::string windows_path(const std::string &path)
{
    std::string w = "Z:" + path;
    for (char &c : w)
        if (c == '/')
            c = '\\';
    return w;
}

// kelvo.exe started by the helper, which first does what the mode asks.
Outcome through_helper(const Scratch &s, std::vector<std::string> helper_args,
                       const std::vector<std::string> &kelvo_args)
{
    helper_args.push_back("--");
    helper_args.push_back(Kelvo);
    helper_args.insert(helper_args.end(), kelvo_args.begin(), kelvo_args.end());
    Terminal::Options o{helper_args, "vt100", s.dir()};
    o.program = HELFER_PATH;
    Terminal t(o);
    t.finish();
    return {t.rows(), t.alternate_rows(), t.raw(), t.err(), t.status()};
}

const std::string Start16 = "start (16 / 44100)...";

// The console lines stand below what was on the screen before, which stays.
TEST(Console, LinesStayBelowThePromptAndAfterTheRun)
{
    Scratch s;
    write_file(s.path("in.raw"), pattern(8192));
    const std::string prompt = "C:\\take>kelvo in.raw out.raw 2sd 16 44100";
    Outcome r = through_helper(s, {"prompt", prompt}, {"in.raw", "out.raw", "2sd", "16", "44100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.screen, screen_of({prompt, Start16, "8192 byte", "ende"}));
    EXPECT_TRUE(read_file(s.path("out.raw")) == reversed(pattern(8192), 16));
}

// The texts hold the u with diaeresis as byte 0x81 of code page 437; the
// console shows it as such, in the console's default code page and in others.
// Standard error, a pipe here, gets the line as well, in UTF-8, and the
// status is 2.
struct Message {
    const char *name;
    std::vector<std::string> args;
    std::string line;
};

void PrintTo(const Message &m, std::ostream *os) { *os << m.name; }

class Umlaut : public ::testing::TestWithParam<Message> {};

TEST_P(Umlaut, ShownAsUmlautInEveryCodePage)
{
    const Message &m = GetParam();
    for (const char *page : {"", "1252", "65001", "866"}) {
        Scratch s;
        Outcome r = *page == 0 ? run_kelvo({m.args, "vt100", s.dir()})
                               : through_helper(s, {"codepage", page}, m.args);
        EXPECT_EQ(r.status, 2) << page;
        EXPECT_EQ(r.err, m.line + "\n") << page;
        EXPECT_EQ(r.screen, screen_of({m.line})) << "code page " << page;
    }
}

const Message Messages[] = {
    {"Usage", {"a", "b"}, "quell-, zieldatei, aktion, bit- und samplerate übergeben"},
    {"Action", {"a", "b", "2mp3", "16", "44100"}, "ungültige aktion"},
    {"Width", {"a", "b", "2sd", "17", "44100"}, "ungültige bitrate"},
    {"Rate", {"a", "b", "2sd", "16", "9"}, "ungültige samplerate"},
};

INSTANTIATE_TEST_SUITE_P(Table, Umlaut, ::testing::ValuesIn(Messages),
                         [](const auto &info) { return std::string(info.param.name); });

// Standard output into a file: the lines still go to the console, the file stays empty.
TEST(Console, RedirectedOutputStillOnTheConsole)
{
    Scratch s;
    write_file(s.path("in.raw"), pattern(12288));
    Outcome r = through_helper(s, {"redirect", "stdout.txt"}, {"in.raw", "out.wav", "2wav", "24", "44100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.screen, screen_of({"start (24 / 44100)...", "wave-header geschrieben", "12288 byte", "ende"}));
    EXPECT_TRUE(exists(s.path("stdout.txt")));
    EXPECT_EQ(size_of(s.path("stdout.txt")), 0);
    EXPECT_TRUE(read_file(s.path("out.wav")) == wave_header(12288, 44100, 24) + reversed(pattern(12288), 24));
}

// Started with no console at all: the run converts, and a failure still
// reaches standard error.
TEST(NoConsole, ConvertsAndReportsOnStandardError)
{
    Scratch s;
    write_file(s.path("in.raw"), pattern(40001));
    Outcome ok = through_helper(s, {"detached", "err1.txt"}, {"in.raw", "out.raw", "2sd", "16", "44100"});
    EXPECT_EQ(ok.status, 198);
    EXPECT_EQ(read_file(s.path("err1.txt")), report("attempt to read past end of file `in.raw'", 454));
    EXPECT_TRUE(read_file(s.path("out.raw")) == reversed(pattern(40001), 16));
    EXPECT_EQ(ok.screen, screen_of({}));

    write_file(s.path("whole.raw"), pattern(40000));
    Outcome good = through_helper(s, {"detached", "err2.txt"}, {"whole.raw", "out.wav", "2wav", "16", "44100"});
    EXPECT_EQ(good.status, 0);
    EXPECT_EQ(read_file(s.path("err2.txt")), "");
    EXPECT_TRUE(read_file(s.path("out.wav")) == wave_header(40000, 44100, 16) + reversed(pattern(40000), 16));

    Outcome wrong = through_helper(s, {"detached", "err3.txt"}, {"whole.raw", "x.raw", "2sd", "20", "44100"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(read_file(s.path("err3.txt")), "ungültige bitrate\n");
}

// Ctrl-C in the middle of a long conversion: "^C" right behind the last
// progress text, status 255, and the target holds at least what the text
// counted, in whole samples, behind a header of their size.
struct Stop {
    const char *name;
    std::string action;
    int width;
    long long length;
    std::string keys;
};

void PrintTo(const Stop &c, std::ostream *os) { *os << c.name; }

class CtrlC : public ::testing::TestWithParam<Stop> {};

TEST_P(CtrlC, StopsBehindTheProgressText)
{
    const Stop &c = GetParam();
    Scratch s;
    const long long length = c.length;
    const std::string head = pattern(1048572, 4);
    write_file(s.path("in"), head);
    ASSERT_EQ(truncate(s.path("in").c_str(), length), 0);
    Terminal t({{"in", "out", c.action, std::to_string(c.width), "44100"}, "vt100", s.dir()});
    const int row = c.action == "2wav" ? 3 : 2;
    const long long header = c.action == "2wav" ? 44 : 0;
    ASSERT_TRUE(t.wait_for([&](const Terminal &) { return size_of(s.path("out")) - header > length / 100; }))
        << ::testing::PrintToString(t.rows());
    t.send(c.keys);
    t.finish();
    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), "");
    std::smatch m;
    const std::string shown = t.row(row);
    ASSERT_TRUE(std::regex_match(shown, m, std::regex(R"( *(\d+\.\d\d) %\^C)"))) << shown;
    EXPECT_EQ(t.row(row + 1), "");
    long long converted = size_of(s.path("out")) - header;
    EXPECT_EQ(converted % (c.width / 8), 0);
    double held = 100.0 * double(converted) / double(length);
    EXPECT_GE(held - std::stod(m[1]), -0.0051) << "the target holds less than the screen says was converted";
    std::string out = read_file(s.path("out"), size_t(header) + head.size());
    std::string expected = reversed(head, c.width);
    if (header != 0)
        expected = wave_header(uint32_t(converted), 44100, uint16_t(c.width)) + expected;
    EXPECT_TRUE(out == expected.substr(0, out.size())) << "converted bytes or header sizes differ";
}

const Stop Stops[] = {
    {"Sd16", "2sd", 16, 6LL << 30, "\x03"},
    // Just below the largest source a wave header can describe; the header
    // ends up with the size of the samples the target holds.
    {"Wav24", "2wav", 24, 4294965000LL, "\x03"},
    // A second Ctrl-C while the target is written out changes nothing.
    {"TwiceWav16", "2wav", 16, 4294965000LL, "\x03\x03"},
};

INSTANTIATE_TEST_SUITE_P(Table, CtrlC, ::testing::ValuesIn(Stops),
                         [](const auto &info) { return std::string(info.param.name); });

// Names in any script open the file of that name, and a failure report names
// it as typed.
struct Name {
    const char *name;
    std::string source, target;
};

void PrintTo(const Name &n, std::ostream *os) { *os << n.name; }

class Names : public ::testing::TestWithParam<Name> {};

TEST_P(Names, OpenTheFileOfThatName)
{
    const Name &n = GetParam();
    Scratch s;
    write_file(s.path(n.source), pattern(3000));
    Outcome r = run_kelvo({{n.source, n.target, "2sd", "24", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(s.path(n.target)) == reversed(pattern(3000), 24));

    Outcome missing = run_kelvo({{"x" + n.source, n.target, "2sd", "24", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(missing.err, report("file `x" + n.source + "' cannot be opened for reading", 442));
}

const Name Unicode_names[] = {
    {"German", "Grüße.raw", "Straße.raw"},
    {"Cyrillic", "Запись.raw", "Звук.raw"},
    {"Chinese", "录音.raw", "声音.raw"},
    {"Emoji", "🎙take.raw", "🎧take.raw"},
    {"Blanks", "take one.raw", "take one out.raw"},
};

INSTANTIATE_TEST_SUITE_P(Table, Names, ::testing::ValuesIn(Unicode_names),
                         [](const auto &info) { return std::string(info.param.name); });

// A full path far beyond MAX_PATH (260 characters), as typed.
TEST(Names, PathLongerThan260Characters)
{
    Scratch s;
    std::string dir = s.dir();
    for (int k = 0; k < 5; ++k) {
        dir += "/" + std::string(60, char('a' + k));
        ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    }
    write_file(dir + "/in.raw", pattern(5000));
    const std::string source = windows_path(dir + "/in.raw");
    const std::string target = windows_path(dir + "/out.wav");
    ASSERT_GT(target.size(), 300u);
    Outcome r = run_kelvo({{source, target, "2wav", "16", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(dir + "/out.wav") == wave_header(5000, 44100, 16) + reversed(pattern(5000), 16));
}

// Another name for the source is still the source: refused before the
// target is touched.
struct Other {
    const char *name;
    std::function<std::string(const Scratch &)> target;  // made after the source exists
};

void PrintTo(const Other &o, std::ostream *os) { *os << o.name; }

class SameFile : public ::testing::TestWithParam<Other> {};

const std::string Long_source = "recording-long-name.raw";

TEST_P(SameFile, Refused)
{
    const Other &o = GetParam();
    Scratch s;
    write_file(s.path(Long_source), pattern(6000));
    std::string target = o.target(s);
    ASSERT_FALSE(target.empty());
    for (const char *action : {"2sd", "2wav"}) {
        Outcome r = run_kelvo({{Long_source, target, action, "16", "44100"}, "vt100", s.dir()});
        EXPECT_EQ(r.err, report("file `" + target + "' is the source file itself", 470)) << action;
        EXPECT_EQ(r.status, 470 % 256);
        EXPECT_EQ(read_file(s.path(Long_source)), pattern(6000)) << "source changed";
    }
}

const Other Others[] = {
    {"OtherCase", [](const Scratch &) { return std::string("RECORDING-Long-Name.RAW"); }},
    {"LongPathPrefix",
     [](const Scratch &s) { return "\\\\?\\" + windows_path(s.path(Long_source)); }},
    {"DotsAndSlashes", [](const Scratch &) { return ".\\sub\\..\\" + Long_source; }},
    {"HardLink",
     [](const Scratch &s) {
         link(s.path(Long_source).c_str(), s.path("link.raw").c_str());
         return std::string("link.raw");
     }},
    {"ShortName",
     [](const Scratch &s) {
         mkdir(s.path("sub").c_str(), 0755);
         std::string out = shell("cd '" + s.dir() + "' && env WINEPREFIX='" WINE_PREFIX
                                 "' WINEDEBUG=-all " WINE_PROGRAM " '" HELFER_PATH "' short " +
                                 Long_source + " </dev/null 2>/dev/null");
         EXPECT_NE(out, Long_source);
         EXPECT_NE(out.find('~'), std::string::npos) << out;
         return out;
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, SameFile, ::testing::ValuesIn(Others),
                         [](const auto &info) { return std::string(info.param.name); });

// Files other programs hold open: a recorder still writing the source lets
// it be read; a target held open without sharing is refused.
TEST(Sharing, SourceStillOpenForWritingConverts)
{
    Scratch s;
    write_file(s.path("in.raw"), pattern(9000));
    Outcome r = through_helper(s, {"hold", "write", "in.raw"}, {"in.raw", "out.raw", "2sd", "24", "44100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(read_file(s.path("out.raw")) == reversed(pattern(9000), 24));
}

TEST(Sharing, TargetHeldOpenIsRefused)
{
    for (const char *action : {"2sd", "2wav"}) {
        Scratch s;
        write_file(s.path("in.raw"), pattern(9000));
        write_file(s.path("out.raw"), "kept");
        Outcome r = through_helper(s, {"hold", "exclusive", "out.raw"}, {"in.raw", "out.raw", action, "24", "44100"});
        EXPECT_EQ(r.err, report("file `out.raw' cannot be opened for writing", 443)) << action;
        EXPECT_EQ(r.status, 443 % 256);
        EXPECT_EQ(read_file(s.path("out.raw")), "kept");
    }
}

// NUL takes everything, as /dev/null does on Linux.
TEST(Devices, NulAsTarget)
{
    for (std::string action : {"2sd", "2wav"}) {
        Scratch s;
        write_file(s.path("in.raw"), pattern(8192));
        Outcome r = run_kelvo({{"in.raw", "NUL", action, "16", "44100"}, "vt100", s.dir()});
        EXPECT_EQ(r.status, 0) << action << ": " << r.err;
        std::vector<std::string> lines{Start16};
        if (action == "2wav")
            lines.push_back("wave-header geschrieben");
        lines.push_back("8192 byte");
        lines.push_back("ende");
        EXPECT_EQ(r.screen, screen_of(lines)) << action;
    }
}

// The console's own device as target would mix the samples into the lines.
TEST(Devices, ConsoleAsTargetRefused)
{
    for (std::string target : {"CON", "CONOUT$", "con"}) {
        Scratch s;
        write_file(s.path("in.raw"), pattern(8192));
        Outcome r = run_kelvo({{"in.raw", target, "2wav", "16", "44100"}, "vt100", s.dir()});
        EXPECT_EQ(r.err, report("file `" + target + "' is the console's output", 472)) << target;
        EXPECT_EQ(r.status, 472 % 256) << target;
        EXPECT_EQ(r.screen, screen_of({Start16})) << target;
    }
}

}  // namespace
