// kelvo.exe under Wine on a pseudo-terminal: the console as Windows has it,
// stops, names in any script, long paths, other names for the source, files
// that other programs hold open, devices and standard error's file as
// targets, the help and the look as plain text, the look's command lines
// typed into cmd, channel counts, sources with a header, the header deciding
// with three arguments, the warning, the looks at the corpus' sample beside
// the Linux program's, the wait for a key in a console window of its own,
// and a stop while the console is held up.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "expected.h"
#include "files.h"
#include "plain.h"
#include "stichprobe.h"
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
// Standard error, a pipe here, gets the line as well, in UTF-8, the status
// is 2, and no target is made beside the source.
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
        write_file(s.path("a"), pattern(64));
        Outcome r = *page == 0 ? run_kelvo({m.args, "vt100", s.dir()})
                               : through_helper(s, {"codepage", page}, m.args);
        EXPECT_EQ(r.status, 2) << page;
        EXPECT_EQ(r.err, m.line + "\n") << page;
        EXPECT_EQ(r.screen, screen_of({m.line})) << "code page " << page;
        EXPECT_FALSE(exists(s.path("b"))) << page;
    }
}

const Message Messages[] = {
    {"Usage", {"a", "b"}, "quell-, zieldatei, aktion, bit- und samplerate übergeben"},
    {"Action", {"a", "b", "2mp3", "16", "44100"}, "ungültige aktion"},
    {"Width", {"a", "b", "2sd", "17", "44100"}, "ungültige bitrate"},
    {"Rate", {"a", "b", "2sd", "16", "9"}, "ungültige samplerate"},
    {"RateBelowLowest", {"a", "b", "2sd", "16", "999"}, "ungültige samplerate"},
    {"RateAboveHighest", {"a", "b", "2wav", "24", "768001", "8"}, "ungültige samplerate"},
    {"Channels", {"a", "b", "2sd", "16", "44100", "9"}, "ungültige kanalzahl"},
    {"NoChannels", {"a", "b", "2wav", "24", "44100", "0"}, "ungültige kanalzahl"},
    // Three arguments: the header would decide, but the samples have none.
    {"Headerless", {"a", "b", "2wav"}, "quelldatei ohne kopf: bit- und samplerate übergeben"},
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
// counted, in whole frames, behind a header of their size.
struct Stop {
    const char *name;
    std::string action;
    int width;
    long long length;
    std::string keys;
    int channels = 1;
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
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100"}, "vt100", s.dir()};
    if (c.channels != 1)
        o.args.push_back(std::to_string(c.channels));
    Terminal t(o);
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
    EXPECT_EQ(converted % (c.width / 8 * c.channels), 0);
    double held = 100.0 * double(converted) / double(length);
    EXPECT_GE(held - std::stod(m[1]), -0.0051) << "the target holds less than the screen says was converted";
    std::string out = read_file(s.path("out"), size_t(header) + head.size());
    std::string expected = reversed(head, c.width);
    if (header != 0)
        expected = wave_header(uint32_t(converted), 44100, uint16_t(c.width), uint16_t(c.channels)) + expected;
    EXPECT_TRUE(out == expected.substr(0, out.size())) << "converted bytes or header sizes differ";
}

const Stop Stops[] = {
    {"Sd16", "2sd", 16, 6LL << 30, "\x03"},
    // Just below the largest source a wave header can describe; the header
    // ends up with the size of the samples the target holds.
    {"Wav24", "2wav", 24, 4294965000LL, "\x03"},
    // A second Ctrl-C while the target is written out changes nothing.
    {"TwiceWav16", "2wav", 16, 4294965000LL, "\x03\x03"},
    // Six channels: the stop, taken at a progress checkpoint, keeps whole frames.
    {"SixWav16", "2wav", 16, 4294965000LL, "\x03", 6},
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

// Windows' own overwrite of a file (CREATE_ALWAYS) refuses a hidden or system
// one; kelvo.exe, which opens the target first and empties it once checked,
// refuses it as well.
TEST(Sharing, HiddenOrSystemTargetRefused)
{
    for (const char *attribute : {"+h", "+s"}) {
        for (const char *action : {"2sd", "2wav"}) {
            SCOPED_TRACE(std::string(attribute) + " " + action);
            Scratch s;
            write_file(s.path("in.raw"), pattern(9000));
            write_file(s.path("out.raw"), "kept");
            shell("cd '" + s.dir() + "' && env WINEPREFIX='" WINE_PREFIX "' WINEDEBUG=-all " WINE_PROGRAM
                  " cmd /c attrib " + attribute + " out.raw </dev/null >/dev/null 2>&1");
            Outcome r = run_kelvo({{"in.raw", "out.raw", action, "24", "44100"}, "vt100", s.dir()});
            EXPECT_EQ(r.err, report("file `out.raw' cannot be opened for writing", 443));
            EXPECT_EQ(r.status, 443 % 256);
            EXPECT_TRUE(read_file(s.path("out.raw")) == "kept") << size_of(s.path("out.raw")) << " bytes";
        }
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

// Standard error appended to a file, and that file the target by any name:
// refused before anything is written, as on Linux; the report goes where
// standard error does, behind what the file held.
TEST(StandardError, AsTargetRefused)
{
    struct Case {
        const char *action, *target;
    } cases[] = {
        {"2sd", "err.txt"},
        {"2wav", "ERR.TXT"},
        {"2sd", "link.txt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.target);
        Scratch s;
        write_file(s.path("in.raw"), pattern(8192));
        write_file(s.path("err.txt"), "an older take\n");
        ASSERT_EQ(link(s.path("err.txt").c_str(), s.path("link.txt").c_str()), 0);
        Outcome r = through_helper(s, {"errappend", "err.txt"}, {"in.raw", c.target, c.action, "16", "44100"});
        EXPECT_EQ(r.status, 472 % 256);
        const std::string told = read_file(s.path("err.txt"));
        EXPECT_TRUE(told == "an older take\n" +
                                report("file `" + std::string(c.target) + "' is the console's output", 472))
            << told.size() << " bytes: " << told.substr(0, 200);
        EXPECT_EQ(r.screen, screen_of({Start16}));
        EXPECT_TRUE(read_file(s.path("in.raw")) == pattern(8192)) << "source changed";
    }
    // Another file beside it converts, the report file left empty.
    Scratch s;
    write_file(s.path("in.raw"), pattern(8192));
    Outcome r = through_helper(s, {"errappend", "err.txt"}, {"in.raw", "out.raw", "2sd", "16", "44100"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(size_of(s.path("err.txt")), 0);
    EXPECT_TRUE(read_file(s.path("out.raw")) == reversed(pattern(8192), 16));
}

// A take as a recorder makes it: a few sines under an envelope that swells
// and fades, a little noise, 16-bit stereo, big-endian as the source
// machine writes it.
std::string stereo_take(size_t frames)
{
    const double pi = 3.14159265358979;
    std::string bytes;
    uint32_t noise = 2463534242u;
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / 44100;
        double envelope = std::sin(pi * double(i) / double(frames)) * (0.7 + 0.3 * std::sin(2 * pi * 1.3 * t));
        for (int channel = 0; channel < 2; ++channel) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            double v = envelope * (0.35 * std::sin(2 * pi * (220 + 55 * channel) * t) +
                                   0.2 * std::sin(2 * pi * (330 + 40 * channel) * t) +
                                   0.1 * std::sin(2 * pi * 880 * t)) +
                       0.01 * (double(noise % 2001) / 1000 - 1);
            uint16_t sample = uint16_t(int16_t(std::lround(v * 30000)));
            bytes += char(sample >> 8);
            bytes += char(sample & 0xFF);
        }
    }
    return bytes;
}

const std::string Take = stereo_take(32768);  // 128 KiB

std::string wave_header_of(uint32_t data_size, uint32_t rate, uint16_t bits, uint16_t channels)
{
    uint16_t frame = uint16_t(bits / 8 * channels);
    return "RIFF" + le32(data_size + 36) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(channels) +
           le32(rate) + le32(rate * frame) + le16(frame) + le16(bits) + "data" + le32(data_size);
}

bool shows(const std::vector<std::string> &rows, const std::string &text)
{
    for (const std::string &r : rows)
        if (r.find(text) != std::string::npos)
            return true;
    return false;
}

size_t columns_of(const std::string &utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

// The last line written; one wider than the console's 80 columns filled
// its rows, which are joined again.
std::string last_line(const std::vector<std::string> &rows)
{
    size_t k = rows.size();
    while (k > 0 && rows[k - 1].empty())
        --k;
    if (k == 0)
        return "";
    std::string line = rows[--k];
    while (k > 0 && columns_of(rows[k - 1]) == 80)
        line = rows[--k] + line;
    return line;
}

const std::string Waiting = "weiter mit einer taste ...";

// The help and the version: plain text on the console the command was typed
// in, status 0, and from a shell no wait for a key.
struct Asked {
    const char *name;
    std::string arg;
};

void PrintTo(const Asked &a, std::ostream *os) { *os << a.name; }

class Help : public ::testing::TestWithParam<Asked> {};

TEST_P(Help, ShownOnTheConsoleWithStatus0)
{
    Scratch s;
    Outcome r = run_kelvo({{GetParam().arg}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.screen[0], "kelvo: dreht die bytes jedes samples einer rohen big-endian-aufnahme um");
    EXPECT_TRUE(shows(r.screen, "kelvo SOURCE TARGET ACTION WIDTH RATE [CHANNELS]"));
    EXPECT_TRUE(shows(r.screen, "kelvo SOURCE TARGET ACTION  liest breite, rate und kanäle aus dem kopf"));
    EXPECT_TRUE(shows(r.screen, "zeigt, was eine unbekannte datei enthält"));
    EXPECT_FALSE(shows(r.screen, Waiting));
}

const Asked Help_args[] = {
    {"Slash", "/?"}, {"Dash", "-h"}, {"Long", "--help"}, {"DashQuestion", "-?"},
};

INSTANTIATE_TEST_SUITE_P(Table, Help, ::testing::ValuesIn(Help_args),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Version, OneLineWithStatus0)
{
    Scratch s;
    Outcome r = run_kelvo({{"--version"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(std::regex_match(r.screen[0], std::regex(R"(kelvo \d+\.\d+\.\d+)"))) << r.screen[0];
    EXPECT_EQ(r.screen, screen_of({r.screen[0]}));
}

// The look at one file: what it holds, a picture of its level in code page
// 437's shades shown as Unicode, and as the last line what to do with it;
// the status tells a script what was found.
struct Look {
    const char *name;
    std::string file, bytes;
    int status;
    std::string verdict, last;
};

void PrintTo(const Look &l, std::ostream *os) { *os << l.name; }

class Looks : public ::testing::TestWithParam<Look> {};

const std::regex Picture_row(R"(16 bit (big|little)-endian +\|[ ░▒▓█]+\|)");

TEST_P(Looks, SayWhatTheFileHolds)
{
    const Look &l = GetParam();
    Scratch s;
    write_file(s.path(l.file), l.bytes);
    Outcome r = run_kelvo({{l.file}, "vt100", s.dir()});
    EXPECT_EQ(r.status, l.status) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.screen[0], l.file + ": " + std::to_string(l.bytes.size()) + " byte");
    EXPECT_EQ(r.screen[1], l.verdict);
    EXPECT_EQ(last_line(r.screen), l.last);
    int pictures = 0;
    for (const std::string &row : r.screen)
        pictures += std::regex_match(row, Picture_row);
    EXPECT_EQ(pictures, l.status == 4 ? 0 : 2) << ::testing::PrintToString(r.screen);
    EXPECT_FALSE(shows(r.screen, Waiting));
}

const Look Look_cases[] = {
    {"BigEndian", "take.raw", Take, 0, "die samples sind am ehesten 16 bit big-endian, stereo (sicher)",
     "kelvo take.raw TARGET 2wav 16 RATE 2"},
    {"LittleEndian", "take.raw", reversed(Take, 16), 3,
     "die samples sind am ehesten 16 bit little-endian, stereo (sicher)",
     "sox -t raw -r RATE -e signed -b 16 -c 2 -L take.raw TARGET.wav"},
    {"Wave", "take.wav", wave_header_of(uint32_t(Take.size()), 44100, 16, 2) + reversed(Take, 16), 4,
     "die datei hat schon einen kopf: RIFF WAVE, 2 kanäle, 16 bit, 44100 hz",
     "schon in der bytefolge eines pc, ein spieler liest sie so; sonst etwa: ffmpeg -i take.wav TARGET.wav"},
    {"Silence", "still.raw", std::string(Take.size(), '\0'), 5, "die daten entscheiden nichts: sie sind still",
     "kelvo kann nicht sagen, wie diese datei zu lesen ist"},
};

INSTANTIATE_TEST_SUITE_P(Table, Looks, ::testing::ValuesIn(Look_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file dropped onto kelvo.exe arrives as its full path, one argument even
// with blanks in it: the look, with the path quoted in the command to copy,
// and the name shown as Windows handed it over in any script.
TEST(Looks, FileDroppedByItsFullPath)
{
    for (const char *name : {"take one.raw", "Grüße Запись.raw"}) {
        Scratch s;
        write_file(s.path(name), Take);
        const std::string path = windows_path(s.path(name));
        Outcome r = run_kelvo({{path}, "vt100", s.dir()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.screen[0], "\"" + path + "\": 131072 byte");
        EXPECT_EQ(last_line(r.screen), "kelvo \"" + path + "\" TARGET 2wav 16 RATE 2");
    }
}

// The command lines for cmd: a name with a blank or one of cmd's own
// characters in double quotes (an @ too, a splat in front in PowerShell),
// .\ before a leading -, and for a name that no quotes keep as it is (%
// names a variable even there, $ does in PowerShell) a sentence instead, and
// the warning says the same. The kelvo line, with TARGET and RATE filled in
// and run by Wine's cmd, converts that file and runs nothing else.
struct Cmd_word {
    const char *name;
    std::string file, word;  // "" when no line can hold the name
};

void PrintTo(const Cmd_word &c, std::ostream *os) { *os << c.name; }

class CmdWords : public ::testing::TestWithParam<Cmd_word> {};

const std::string No_line = "dieser name passt in keine befehlszeile: bitte die datei umbenennen";

TEST_P(CmdWords, LookAndWarning)
{
    const Cmd_word &c = GetParam();
    Scratch s;
    const std::string shown = c.word.empty() ? c.file : c.word;
    write_file(s.path(c.file), Take);
    Outcome big = run_kelvo({{c.file}, "vt100", s.dir()});
    EXPECT_EQ(big.status, 0) << big.err;
    EXPECT_EQ(big.screen[0], shown + ": 131072 byte");
    EXPECT_EQ(last_line(big.screen), c.word.empty() ? No_line : "kelvo " + c.word + " TARGET 2wav 16 RATE 2");

    write_file(s.path(c.file), reversed(Take, 16));
    Outcome little = run_kelvo({{c.file}, "vt100", s.dir()});
    EXPECT_EQ(little.status, 3) << little.err;
    EXPECT_EQ(last_line(little.screen), c.word.empty() ? No_line
                                                       : "sox -t raw -r RATE -e signed -b 16 -c 2 -L " + c.word +
                                                             " TARGET.wav");
    Outcome r = run_kelvo({{c.file, "out.wav", "2wav", "16", "44100", "2"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "warnung: " + shown + " sieht nach 16 bit little-endian, stereo aus, nicht nach 16 bit "
                     "big-endian; " + (c.word.empty() ? No_line : "mehr zeigt: kelvo " + c.word) + "\n");
}

TEST_P(CmdWords, TypedIntoCmd)
{
    const Cmd_word &c = GetParam();
    if (c.word.empty())
        GTEST_SKIP() << "no line to type";
    Scratch s;
    write_file(s.path(c.file), Take);
    Outcome look = run_kelvo({{c.file}, "vt100", s.dir()});
    const std::string line = last_line(look.screen), tail = " TARGET 2wav 16 RATE 2";
    ASSERT_TRUE(line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
        << line;
    // cmd reads a batch file in the console's code page, as it takes what is typed.
    const std::string folder = Kelvo.substr(0, Kelvo.rfind('\\'));
    write_file(s.path("typed.txt"), "@set PATH=" + folder + ";%PATH%\r\n" + line.substr(0, line.size() - tail.size()) +
                                        " out.wav 2wav 16 44100 2\r\n");
    shell("iconv -f UTF-8 -t CP437 '" + s.path("typed.txt") + "' > '" + s.path("typed.cmd") + "'");
    const std::vector<std::string> before = listing(s.dir());
    Terminal::Options o{{"/c", "typed.cmd"}, "vt100", s.dir(), "", 25, 80, {"KELVO_ALONE=1"}};
    o.program = "cmd";
    Terminal t(o);
    t.finish();
    EXPECT_EQ(t.status(), 0) << t.err() << ::testing::PrintToString(t.rows());
    EXPECT_TRUE(read_file(s.path("out.wav")) == wave_header_of(uint32_t(Take.size()), 44100, 16, 2) +
                                                    reversed(Take, 16));
    std::vector<std::string> after = before;
    after.push_back("out.wav");
    std::sort(after.begin(), after.end());
    EXPECT_EQ(listing(s.dir()), after);
}

const Cmd_word Cmd_words[] = {
    {"Plain", "take.raw", "take.raw"},
    {"Blank", "take one.raw", "\"take one.raw\""},
    {"Ampersand", "take & md PWNED.raw", "\"take & md PWNED.raw\""},
    {"Caret", "take^1.raw", "\"take^1.raw\""},
    {"Parentheses", "take (md PWNED).raw", "\"take (md PWNED).raw\""},
    {"LeadingDash", "-take.raw", ".\\-take.raw"},
    {"At", "@take.raw", "\"@take.raw\""},
    {"Utf8", "Grüße.raw", "\"Grüße.raw\""},
    {"Percent", "50%.raw", ""},
    {"PowerShellSubexpression", "take $(md PWNED).raw", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, CmdWords, ::testing::ValuesIn(Cmd_words),
                         [](const auto &info) { return std::string(info.param.name); });

// No Windows file has a double quote in its name: such a name is one that
// cannot be opened, and no command line reaches the console.
TEST(CmdWords, DoubleQuoteNamesNoFile)
{
    Scratch s;
    write_file(s.path("q\"x.raw"), Take);
    Outcome r = run_kelvo({{"q\"x.raw"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(last_line(r.screen), "quell-, zieldatei, aktion, bit- und samplerate übergeben");
}

// Standard output into a file gets the same text in UTF-8 with CR LF line
// ends, and nothing reaches the console. Blank rows are left out of the
// comparison: the console adds one after a line of exactly its width.
std::vector<std::string> text_rows(const std::vector<std::string> &rows)
{
    std::vector<std::string> text;
    for (const std::string &r : rows)
        if (!r.empty())
            text.push_back(r);
    return text;
}

TEST(Looks, RedirectedOutputGetsUtf8)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"take.raw"}, {"/?"}}) {
        Scratch s;
        write_file(s.path("take.raw"), Take);
        Outcome shown = run_kelvo({args, "vt100", s.dir()});
        Outcome r = through_helper(s, {"redirect", "stdout.txt"}, args);
        EXPECT_EQ(r.status, shown.status) << args[0];
        EXPECT_EQ(r.screen, screen_of({})) << args[0];
        const std::string text = read_file(s.path("stdout.txt"));
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << args[0];
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
            EXPECT_TRUE(end > from && text[end - 1] == '\r') << "a line without CR: " << args[0];
            lines.push_back(text.substr(from, end - from - (end > from && text[end - 1] == '\r')));
        }
        EXPECT_EQ(text_rows(lines), text_rows(shown.screen)) << args[0];
    }
}

// A help or look that cannot be written is a failure, not a success.
TEST(Looks, OutputNobodyReadsIsAFailure)
{
    Scratch s;
    write_file(s.path("take.raw"), Take);
    for (const char *arg : {"--help", "take.raw"}) {
        Outcome r = through_helper(s, {"closed", "x"}, {arg});
        EXPECT_EQ(r.err, report("error when writing to file `standard output'", 466)) << arg;
        EXPECT_EQ(r.status, 466 % 256) << arg;
    }
}

// The look on the corpus' sample (tests/corpus/sample.py, cut by
// scripts/check-windows): kelvo.exe says what the Linux program says of the
// same bytes, on the console and into a file, with its status, whatever the
// judge decides.
class CorpusLooks : public ::testing::TestWithParam<const char *> {};

TEST_P(CorpusLooks, SayWhatTheLinuxProgramSays)
{
    Scratch s;
    const std::string bytes = read_file(std::string(SAMPLE_DIR) + "/" + GetParam() + ".raw");
    ASSERT_FALSE(bytes.empty()) << "no sample in " << SAMPLE_DIR << ": scripts/check-windows cuts it";
    write_file(s.path("take.raw"), bytes);
    // Its standard error joins the text, which then differs; the last line is the status.
    const std::string out = shell("cd '" + s.dir() + "' && LC_ALL=C.UTF-8 '" LINUX_KELVO_PATH
                                  "' take.raw </dev/null 2>&1; echo $?");
    const size_t status_line = out.rfind('\n', out.size() - 2) + 1;
    const std::string text = out.substr(0, status_line);
    const int status = std::stoi(out.substr(status_line));
    ASSERT_TRUE(text.find("\ndie samples sind am ehesten ") != std::string::npos ||
                text.find("\ndie daten entscheiden nichts") != std::string::npos)
        << "the Linux program gave no verdict:\n" << text;

    Outcome shown = run_kelvo({{"take.raw"}, "vt100", s.dir()});
    EXPECT_EQ(shown.status, status) << shown.err;
    EXPECT_EQ(shown.err, "");
    EXPECT_EQ(text_rows(shown.screen), text_rows(lines_of(text)));

    Outcome r = through_helper(s, {"redirect", "stdout.txt"}, {"take.raw"});
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(read_file(s.path("stdout.txt")), std::regex_replace(text, std::regex("\n"), "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(Sample, CorpusLooks, ::testing::ValuesIn(Sample_names),
                         [](const auto &info) { return std::string(info.param); });

// The header states the rate and the channel count, with byte rate and block
// align to match; a source ending inside a frame leaves only whole frames behind.
struct Frames {
    const char *name;
    int width, channels;
    size_t length;
    int status;
    uint32_t rate;
};

void PrintTo(const Frames &f, std::ostream *os) { *os << f.name; }

class Channels : public ::testing::TestWithParam<Frames> {};

TEST_P(Channels, HeaderAndWholeFrames)
{
    const Frames &f = GetParam();
    Scratch s;
    const std::string source = pattern(f.length, 7);
    write_file(s.path("in.raw"), source);
    Outcome r = run_kelvo({{"in.raw", "out.wav", "2wav", std::to_string(f.width), std::to_string(f.rate),
                            std::to_string(f.channels)},
                           "vt100", s.dir()});
    EXPECT_EQ(r.status, f.status) << r.err;
    EXPECT_EQ(r.screen[0], "start (" + std::to_string(f.width) + " / " + std::to_string(f.rate) + ")...");
    size_t frame = size_t(f.width / 8 * f.channels);
    size_t whole = f.length / frame * frame;
    EXPECT_TRUE(read_file(s.path("out.wav")) ==
                wave_header_of(uint32_t(whole), f.rate, uint16_t(f.width), uint16_t(f.channels)) +
                    reversed(source.substr(0, whole), f.width));
}

const Frames Frame_cases[] = {
    {"Stereo16", 16, 2, 40000, 0, 48000},
    {"Surround24", 24, 6, 18 * 1000, 0, 48000},
    {"Eight16", 16, 8, 16 * 700, 0, 48000},
    {"StereoEndsInsideFrame24", 24, 2, 6 * 1000 + 3, 454 % 256, 48000},
    // Rates as recordings have them, from the lowest taken to the highest.
    {"MonoAtLowest16", 16, 1, 2 * 1000, 0, 1000},
    {"TelephoneMono16", 16, 1, 2 * 8000, 0, 8000},
    {"Stereo24At11025", 24, 2, 6 * 1103, 0, 11025},
    {"StudioStereo24At176400", 24, 2, 6 * 1764, 0, 176400},
    {"StudioStereo16At192000", 16, 2, 4 * 1920, 0, 192000},
    {"Quad24At384000", 24, 4, 12 * 3840, 0, 384000},
    {"EightAtHighest24", 24, 8, 24 * 7680, 0, 768000},
    {"MonoAtHighest16", 16, 1, 2 * 7680, 0, 768000},
};

INSTANTIATE_TEST_SUITE_P(Table, Channels, ::testing::ValuesIn(Frame_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A channel count is taken as written: one past the 64 bits of the number
// type is a wrong command line, never wrapped round to a small count; the
// forms every number takes stay.
struct Count {
    const char *name;
    std::string channels;
    std::string line;  // the first on the console
    int status;
};

void PrintTo(const Count &c, std::ostream *os) { *os << c.name; }

class ChannelCount : public ::testing::TestWithParam<Count> {};

TEST_P(ChannelCount, RefusedOrStarted)
{
    const Count &c = GetParam();
    Scratch s;
    write_file(s.path("in.raw"), pattern(24));
    Outcome r = run_kelvo({{"in.raw", "out.raw", "2sd", "16", "44100", c.channels}, "vt100", s.dir()});
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.screen[0], c.line);
    EXPECT_EQ(exists(s.path("out.raw")), c.status == 0);
}

const std::string Bad_count = "ungültige kanalzahl";
const std::string Started = "start (16 / 44100)...";

const Count Counts[] = {
    {"Past64Bits", "18446744073709551618", Bad_count, 2},
    {"NegatedPast64Bits", "-18446744073709551614", Bad_count, 2},
    {"Past32Bits", "4294967298", Bad_count, 2},
    {"Past16Bits", "65538", Bad_count, 2},
    {"LeadingBlank", " 2", Started, 0},
    {"PlusSign", "+2", Started, 0},
    {"LeadingZero", "02", Started, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ChannelCount, ::testing::ValuesIn(Counts),
                         [](const auto &info) { return std::string(info.param.name); });

// A source with a header is refused before the target is touched.
TEST(KnownHeader, WaveSourceRefused)
{
    for (const char *action : {"2sd", "2wav"}) {
        Scratch s;
        write_file(s.path("take.wav"), wave_header_of(uint32_t(Take.size()), 44100, 16, 2) + reversed(Take, 16));
        write_file(s.path("out.raw"), "kept");
        Outcome r = run_kelvo({{"take.wav", "out.raw", action, "16", "44100", "2"}, "vt100", s.dir()});
        EXPECT_EQ(r.err, report("file `take.wav' already has a header: RIFF WAVE", 473)) << action;
        EXPECT_EQ(r.status, 473 % 256) << action;
        EXPECT_EQ(read_file(s.path("out.raw")), "kept") << action;
        Outcome fresh = run_kelvo({{"take.wav", "new.raw", action, "16", "44100"}, "vt100", s.dir()});
        EXPECT_EQ(fresh.status, 473 % 256) << action;
        EXPECT_FALSE(exists(s.path("new.raw"))) << action;
    }
}

// Sources with a header as sox and ffmpeg write them, with the chunks they
// add (sox's comment, free room, an annotation). With three arguments the
// header decides, and the target holds what the Linux program writes: sox's
// own reading of the file, little-endian, unsigned if 8-bit.
struct Made {
    const char *name, *file;
    const char *kind;  // sox's name of the type
    int bits, rate, channels;
    size_t frames;
    std::string make;  // the command that writes the file
    std::string fields, order;  // the look's second and third line
};

void PrintTo(const Made &m, std::ostream *os) { *os << m.name; }

// A tone of its own in every channel, so that channels mixed up show.
std::string by_sox(const char *kind, int bits, int rate, int channels, size_t frames, const char *file,
                   const char *encoding = "signed-integer")
{
    std::string c = std::string(SOX_PATH) + " -D -R -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                    " -n -b " + std::to_string(bits) + " -e " + encoding + " -t " + kind + " " + file + " synth " +
                    std::to_string(frames) + "s";
    for (int k = 0; k < channels; ++k)
        c += " sine " + std::to_string(300 + 110 * k);
    return c;
}

std::string made(const Scratch &s, const std::string &make, const char *file)
{
    shell("cd '" + s.dir() + "' && " + make);
    return read_file(s.path(file));
}

std::string read_by_sox(const Scratch &s, const Made &m)
{
    return shell(std::string(SOX_PATH) + " -D -t " + m.kind + " '" + s.path(m.file) + "' -t raw -e " +
                 (m.bits == 8 ? "unsigned-integer" : "signed-integer") + " -b " + std::to_string(m.bits) + " -L -");
}

uint32_t be_at(const std::string &bytes, size_t offset)
{
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k)
        v = v << 8 | uint8_t(bytes[offset + k]);
    return v;
}

// Where the samples begin: .snd says so at byte 4; AIFF's SSND and CAF's
// data chunk open with 16 bytes (id, size, offset or edit count).
size_t sample_start(const std::string &bytes)
{
    if (bytes.compare(0, 4, ".snd") == 0)
        return be_at(bytes, 4);
    return bytes.find(bytes.compare(0, 4, "caff") == 0 ? "data" : "SSND") + 16;
}

class HeaderDecides : public ::testing::TestWithParam<Made> {};

TEST_P(HeaderDecides, SameBytesAsLinux)
{
    const Made &m = GetParam();
    Scratch s;
    made(s, m.make, m.file);
    const std::string samples = read_by_sox(s, m);
    const size_t n = m.frames * size_t(m.channels * m.bits / 8);
    ASSERT_EQ(samples.size(), n);
    for (const char *action : {"2wav", "2sd"}) {
        SCOPED_TRACE(action);
        const bool wav = std::string(action) == "2wav";
        write_file(s.path("out"), std::string(n + 5000, '\xEE'));
        Outcome r = run_kelvo({{m.file, "out", action}, "vt100", s.dir()});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        std::vector<std::string> rows = {"start (" + std::to_string(m.bits) + " / " + std::to_string(m.rate) + ")..."};
        if (wav)
            rows.push_back("wave-header geschrieben");
        rows.push_back(std::to_string(n) + " byte");
        rows.push_back("ende");
        EXPECT_EQ(r.screen, screen_of(rows));
        EXPECT_TRUE(read_file(s.path("out")) ==
                    (wav ? wave_header(uint32_t(n), uint32_t(m.rate), uint16_t(m.bits), uint16_t(m.channels)) : "") +
                        samples);
    }
}

// The look names the fields, where the samples lie and the command.
TEST_P(HeaderDecides, LookPointsToThreeArguments)
{
    const Made &m = GetParam();
    Scratch s;
    const std::string bytes = made(s, m.make, m.file);
    Outcome r = run_kelvo({{m.file}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.err, "");
    const size_t n = m.frames * size_t(m.channels * m.bits / 8);
    const std::string file = m.file;
    EXPECT_EQ(r.screen, screen_of({file + ": " + std::to_string(bytes.size()) + " byte",
                                   "die datei hat schon einen kopf: " + m.fields, m.order,
                                   "die samples: ab byte " + std::to_string(sample_start(bytes)) + ", " +
                                       std::to_string(n) + " byte",
                                   "kelvo liest den kopf selbst:", "kelvo " + file + " TARGET 2wav"}));
}

const std::string Big_first = "big-endian: das höhere byte zuerst; ein pc erwartet das niedere zuerst";

const Made Made_cases[] = {
    // 51200 bytes of samples, more than one buffer.
    {"Aiff16Stereo", "take.aif", "aiff", 16, 8000, 2, 12800, by_sox("aiff", 16, 8000, 2, 12800, "take.aif"),
     "AIFF, 2 kanäle, 16 bit, 8000 hz", Big_first},
    {"Aifc24Stereo", "take.aifc", "aifc", 24, 11025, 2, 13230, by_sox("aifc", 24, 11025, 2, 13230, "take.aifc"),
     "AIFF-C, 2 kanäle, 24 bit, 11025 hz", Big_first},
    // AIFF-C with little-endian samples ('sowt'), which are copied as they are.
    {"AifcSowt16Stereo", "sowt.aifc", "aifc", 16, 8000, 2, 4000,
     std::string(FFMPEG_PATH) + " -v error -f lavfi -i 'aevalsrc=exprs=0.5*sin(440*2*PI*t)|0.5*sin(660*2*PI*t):"
                                "s=8000:d=0.5' -c:a pcm_s16le -fflags +bitexact -map_metadata -1 -f aiff sowt.aifc",
     "AIFF-C, 2 kanäle, 16 bit, 8000 hz", "little-endian: das niedere byte zuerst, wie ein pc es erwartet"},
    {"Snd16Stereo", "take.au", "au", 16, 8000, 2, 4000, by_sox("au", 16, 8000, 2, 4000, "take.au"),
     "Sun/NeXT .snd, 2 kanäle, 16 bit, 8000 hz", Big_first},
    {"Caf8Mono", "take.caf", "caf", 8, 8000, 1, 4000, by_sox("caf", 8, 8000, 1, 4000, "take.caf"),
     "CAF, 1 kanal, 8 bit, 8000 hz", "8 bit mit vorzeichen; ein wave hält sie ohne"},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderDecides, ::testing::ValuesIn(Made_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A cut file: its whole frames converted, the header states them, 454.
TEST(HeaderDecides, CutAiffKeepsWholeFrames)
{
    Scratch s;
    const std::string whole = made(s, by_sox("aiff", 16, 8000, 2, 12800, "take.aif"), "take.aif");
    const std::string samples = read_by_sox(s, Made_cases[0]);
    write_file(s.path("cut.aif"), whole.substr(0, sample_start(whole) + 50001));
    Outcome r = run_kelvo({{"cut.aif", "out.wav", "2wav"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 454 % 256);
    EXPECT_EQ(r.err, report("attempt to read past end of file `cut.aif'", 454));
    EXPECT_EQ(r.screen[0], "start (16 / 8000)...");
    EXPECT_TRUE(read_file(s.path("out.wav")) == wave_header(50000, 8000, 16, 2) + samples.substr(0, 50000));
}

// A header kelvo does not convert, or numbers given beside one kelvo does:
// 473 before anything is created, an older target kept.
struct Refused {
    const char *name, *file;
    std::string make;
    std::vector<std::string> after;  // the arguments behind source and target
    std::string words;               // the report's, behind "already has a header: "
};

void PrintTo(const Refused &r, std::ostream *os) { *os << r.name; }

class HeaderRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(HeaderRefused, NothingCreated)
{
    const Refused &c = GetParam();
    Scratch s;
    made(s, c.make, c.file);
    write_file(s.path("old.wav"), "kept");
    for (const char *target : {"new.wav", "old.wav"}) {
        std::vector<std::string> args = {c.file, target};
        args.insert(args.end(), c.after.begin(), c.after.end());
        Outcome r = run_kelvo({args, "vt100", s.dir()});
        EXPECT_EQ(r.status, 473 % 256) << target;
        EXPECT_EQ(r.err, report("file `" + std::string(c.file) + "' already has a header: " + c.words, 473)) << target;
    }
    EXPECT_FALSE(exists(s.path("new.wav")));
    EXPECT_EQ(read_file(s.path("old.wav")), "kept");
}

const Refused Refused_cases[] = {
    {"FloatCaf", "float.caf", by_sox("caf", 32, 8000, 2, 100, "float.caf", "floating-point"), {"2wav"},
     "CAF, 32-bit float"},
    {"TenChannelAiff", "ten.aif", by_sox("aiff", 16, 8000, 10, 100, "ten.aif"), {"2sd"}, "AIFF, 10 kanäle"},
    {"AiffWithFiveArguments", "take.aif", by_sox("aiff", 16, 8000, 2, 100, "take.aif"), {"2wav", "16", "8000"},
     "AIFF; kelvo SOURCE TARGET ACTION liest den kopf selbst"},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderRefused, ::testing::ValuesIn(Refused_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A source that is surely of the other byte order converts as asked and
// ends with one warning line on standard error; the right order has none.
TEST(Warning, LittleEndianSourceWarnsAfterConverting)
{
    Scratch s;
    const std::string little = reversed(Take, 16);
    write_file(s.path("take.raw"), little);
    Outcome r = run_kelvo({{"take.raw", "out.wav", "2wav", "16", "44100", "2"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "warnung: take.raw sieht nach 16 bit little-endian, stereo aus, nicht nach "
                     "16 bit big-endian; mehr zeigt: kelvo take.raw\n");
    EXPECT_EQ(last_line(r.screen), "ende");
    EXPECT_TRUE(read_file(s.path("out.wav")) ==
                wave_header_of(uint32_t(little.size()), 44100, 16, 2) + reversed(little, 16));

    write_file(s.path("big.raw"), Take);
    Outcome right = run_kelvo({{"big.raw", "out.wav", "2wav", "16", "44100", "2"}, "vt100", s.dir()});
    EXPECT_EQ(right.status, 0);
    EXPECT_EQ(right.err, "");
}

// kelvo.exe alone in its console, as after a double-click or a file dropped
// onto it: on every end it asks for a key and waits until one comes, so the
// window does not close before the lines are read.
struct Ending {
    const char *name;
    std::vector<std::string> args;
    int status;
    std::string line;  // on the screen before the question
};

void PrintTo(const Ending &e, std::ostream *os) { *os << e.name; }

class OwnConsole : public ::testing::TestWithParam<Ending> {};

TEST_P(OwnConsole, WaitsForAKey)
{
    const Ending &e = GetParam();
    Scratch s;
    write_file(s.path("take.raw"), Take);
    for (int attempt = 1;; ++attempt) {
        Terminal t({e.args, "vt100", s.dir(), "", 25, 80, {"KELVO_ALONE=1"}});
        bool asked = t.wait_for([](const Terminal &t) { return shows(t.rows(), Waiting); });
        // Wine now and then starts a program whose console never reaches the terminal.
        if (!asked && t.raw().empty() && attempt < 3)
            continue;
        ASSERT_TRUE(asked) << ::testing::PrintToString(t.rows());
        EXPECT_FALSE(t.wait_for([](const Terminal &t) { return t.exited(); }, 1500)) << "ended without a key";
        t.send("x");
        t.finish();
        EXPECT_EQ(t.status(), e.status) << t.err();
        std::vector<std::string> rows = t.rows();
        EXPECT_EQ(last_line(rows), Waiting);
        EXPECT_TRUE(shows(rows, e.line)) << ::testing::PrintToString(rows);
        return;
    }
}

const Ending Endings[] = {
    {"Help", {"/?"}, 0, "kelvo: dreht die bytes"},
    {"Usage", {"take.raw", "out.raw"}, 2, "quell-, zieldatei, aktion, bit- und samplerate übergeben"},
    {"Look", {"take.raw"}, 0, "kelvo take.raw TARGET 2wav 16 RATE 2"},
    {"Conversion", {"take.raw", "out.raw", "2sd", "16", "44100", "2"}, 0, "ende"},
    {"Failure", {"none.raw", "out.raw", "2sd", "16", "44100"}, 442 % 256, "start (16 / 44100)..."},
};

INSTANTIATE_TEST_SUITE_P(Table, OwnConsole, ::testing::ValuesIn(Endings),
                         [](const auto &info) { return std::string(info.param.name); });

// A stop asks for a key as well: the Ctrl-C that stopped the run is not the answer.
TEST(OwnConsole, StoppedRunWaitsForAnotherKey)
{
    Scratch s;
    write_file(s.path("in.raw"), pattern(1048572, 4));
    ASSERT_EQ(truncate(s.path("in.raw").c_str(), 6LL << 30), 0);
    Terminal t({{"in.raw", "out.raw", "2sd", "16", "44100"}, "vt100", s.dir(), "", 25, 80, {"KELVO_ALONE=1"}});
    ASSERT_TRUE(t.wait_for([&](const Terminal &) { return size_of(s.path("out.raw")) > (1LL << 24); }))
        << ::testing::PrintToString(t.rows());
    t.send("\x03");
    ASSERT_TRUE(t.wait_for([](const Terminal &t) { return shows(t.rows(), Waiting); }))
        << ::testing::PrintToString(t.rows());
    EXPECT_FALSE(t.wait_for([](const Terminal &t) { return t.exited(); }, 1500)) << "ended without a key";
    t.send("x");
    t.finish();
    EXPECT_EQ(t.status(), 255);
    EXPECT_TRUE(shows(t.rows(), "%^C")) << ::testing::PrintToString(t.rows());
    EXPECT_EQ(last_line(t.rows()), Waiting);
}

// Shells share their console with what they start, and input from a file
// means a script: neither ever waits.
TEST(OwnConsole, NeverWaitsFromAShellOrWithInputRedirected)
{
    Scratch s;
    write_file(s.path("take.raw"), Take);
    for (const Ending &e : Endings) {
        Outcome shell = run_kelvo({e.args, "vt100", s.dir()});
        EXPECT_EQ(shell.status, e.status) << e.name;
        EXPECT_FALSE(shows(shell.screen, Waiting)) << e.name;

        Outcome script = run_kelvo({e.args, "vt100", s.dir(), "", 25, 80, {"KELVO_ALONE=1", "KELVO_INPUT=/dev/null"}});
        EXPECT_EQ(script.status, e.status) << e.name;
        EXPECT_FALSE(shows(script.screen, Waiting)) << e.name;
    }
    // Wine's own cmd, as a user types the command.
    std::vector<std::string> through_cmd{"/c", Kelvo, "take.raw"};
    Terminal::Options o{through_cmd, "vt100", s.dir(), "", 25, 80, {"KELVO_ALONE=1"}};
    o.program = "cmd";
    Terminal t(o);
    t.finish();
    EXPECT_EQ(t.status(), 0) << t.err();
    EXPECT_TRUE(shows(t.rows(), "kelvo take.raw TARGET 2wav 16 RATE 2")) << ::testing::PrintToString(t.rows());
    EXPECT_FALSE(shows(t.rows(), Waiting));
}

// A stop while the console's output is held up ends the run within moments:
// every whole frame read is kept behind a true header, and the text the
// console holds up stays unshown. Wine leaves the terminal's flow control
// on, so Ctrl-S stops its output and every console call then waits, as in
// a paused console. The interrupt key would start the output again, so the
// test sends what the key sends, SIGINT to the terminal's processes. A
// standard output whose reader never reads holds up nothing: the lines go
// to the console, and the Ctrl-C typed stops the run behind its progress.
struct Held {
    const char *name;
    bool paused;   // the console paused; otherwise standard output a full pipe
    bool alone;    // in a console of its own, which must not ask for a key then
    int width;
    int channels;
};

void PrintTo(const Held &c, std::ostream *os) { *os << c.name; }

class StopWhileBlocked : public ::testing::TestWithParam<Held> {};

// The size of the file once it has not grown for half a second; -1 when it
// still grows after 10 s.
long long when_still(const std::string &path)
{
    long long last = -1;
    for (int k = 0; k < 200; ++k) {
        long long now = size_of(path);
        if (now == last && k % 10 == 9)
            return now;
        if (k % 10 == 9)
            last = now;
        usleep(50000);
    }
    return -1;
}

TEST_P(StopWhileBlocked, EndsKeepingWholeFrames)
{
    const Held &c = GetParam();
    Scratch s;
    const long long length = 4294965000LL;
    const std::string head = pattern(1048572, 4);
    write_file(s.path("in"), head);
    ASSERT_EQ(truncate(s.path("in").c_str(), length), 0);
    std::vector<std::string> args{"in", "out", "2wav", std::to_string(c.width), "44100", std::to_string(c.channels)};
    if (!c.paused)
        args.insert(args.begin(), {"stalled", "x", "--", Kelvo});
    Terminal::Options o{args, "vt100", s.dir()};
    if (!c.paused)
        o.program = HELFER_PATH;
    if (c.alone)
        o.env = {"KELVO_ALONE=1"};
    for (int attempt = 1;; ++attempt) {
        Terminal t(o);
        bool going = t.wait_for([&](const Terminal &t) {
            return size_of(s.path("out")) - 44 > length / 100 && t.row(3).find(" %") != std::string::npos;
        });
        // Alone, Wine now and then starts a program whose console never reaches the terminal.
        if (!going && t.raw().empty() && attempt < 3)
            continue;
        ASSERT_TRUE(going) << ::testing::PrintToString(t.rows());
        long long before = 0;
        if (c.paused) {
            t.send("\x13");
            before = when_still(s.path("out"));
            ASSERT_GT(before, 0) << "still converting with the console paused";
            ASSERT_EQ(kill(-t.pid(), SIGINT), 0);
            EXPECT_TRUE(t.wait_for([](const Terminal &t) { return t.exited(); }, 5000))
                << "still held up 5 s after the stop";
            t.send("\x11");
        } else {
            t.send("\x03");
        }
        t.finish();
        EXPECT_EQ(t.status(), 255);
        EXPECT_EQ(t.err(), "");
        if (c.paused)
            EXPECT_EQ(t.raw().find("^C"), std::string::npos) << "the console's text was waited for";
        else
            EXPECT_TRUE(std::regex_match(t.row(3), std::regex(R"( *\d+\.\d\d %\^C)"))) << t.row(3);
        EXPECT_FALSE(shows(t.rows(), Waiting));
        long long converted = size_of(s.path("out")) - 44;
        EXPECT_GE(converted + 44, before) << "samples written before the stop were lost";
        EXPECT_EQ(converted % (c.width / 8 * c.channels), 0);
        std::string out = read_file(s.path("out"), 44 + head.size());
        std::string expected = wave_header(uint32_t(converted), 44100, uint16_t(c.width), uint16_t(c.channels)) +
                               reversed(head, c.width);
        EXPECT_TRUE(out == expected.substr(0, out.size())) << "converted bytes or header sizes differ";
        return;
    }
}

const Held Helds[] = {
    {"PausedConsole", true, false, 16, 1},
    {"PausedSixChannels", true, false, 16, 6},
    {"PausedOwnConsole24", true, true, 24, 1},
    {"StalledStandardOutput", false, false, 16, 2},
};

INSTANTIATE_TEST_SUITE_P(Table, StopWhileBlocked, ::testing::ValuesIn(Helds),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
