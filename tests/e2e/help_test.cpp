// The help and the version: plain text on standard output, status 0, no
// console and so no terminal escape sequence, whatever the terminal.
#include <dirent.h>

#include "plain.h"

namespace {

bool listing_is_empty(const std::string &dir)
{
    DIR *d = opendir(dir.c_str());
    int entries = 0;
    while (dirent *e = readdir(d))
        entries += std::string(e->d_name) != "." && std::string(e->d_name) != "..";
    closedir(d);
    return entries == 0;
}

std::vector<std::string> help_lines(bool utf8)
{
    const std::string ae = utf8 ? "ä" : "a", ue = utf8 ? "ü" : "u";
    return {
        "kelvo: dreht die bytes jedes samples einer rohen big-endian-aufnahme um",
        "",
        "  kelvo SOURCE TARGET ACTION WIDTH RATE [CHANNELS]",
        "  kelvo SOURCE TARGET ACTION  liest breite, rate und kan" + ae + "le aus dem kopf",
        "                              (AIFF, AIFF-C, RIFX, .au, CAF)",
        "  kelvo SOURCE                zeigt, was eine unbekannte datei enth" + ae + "lt",
        "",
        "  SOURCE    rohe samples ohne kopf, oder eine datei mit kopf; wird nur gelesen",
        "  TARGET    wird ersetzt; nicht die quelle selbst",
        "  ACTION    2wav (wave-kopf, dann samples) oder 2sd (nur samples)",
        "  WIDTH     16 oder 24 (bit je sample)",
        "  RATE      1000 bis 768000 (hz)",
        "  CHANNELS  1 bis 8; ohne angabe 1 (mono)",
        "",
        "  beispiel: kelvo take1.raw take1.wav 2wav 24 48000 2",
        "            kelvo take2.aif take2.wav 2wav",
        "",
        "status 0: fertig. die " + ue + "brigen status und meldungen stehen in der",
        "anleitung: man kelvo, README.txt (windows), KELVO.TXT (dos).",
    };
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const auto &l : lines)
        all += l + "\n";
    return all;
}

const std::string Version = std::string("kelvo ") + KELVO_VERSION_TEXT + "\n";

struct Asked {
    const char *name;
    std::string argument;
    std::string locale;  // LC_ALL
    bool version;
};

void PrintTo(const Asked &c, std::ostream *os) { *os << c.name; }

class HelpAndVersion : public ::testing::TestWithParam<Asked> {};

// On a terminal: the text on the screen as it was written, nothing else.
TEST_P(HelpAndVersion, OnATerminalPlainTextAndStatus0)
{
    const Asked &c = GetParam();
    const bool utf8 = c.locale == "C.UTF-8";
    for (const char *term : {"xterm", "vt100", "linux"}) {
        SCOPED_TRACE(term);
        Scratch s;
        Outcome r = run_kelvo({{c.argument}, term, s.dir(), "", 25, 80, {"LC_ALL=" + c.locale}});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.raw.find('\033'), std::string::npos) << ::testing::PrintToString(r.raw);
        EXPECT_TRUE(r.alternate.empty());
        std::vector<std::string> lines = c.version ? std::vector<std::string>{Version.substr(0, Version.size() - 1)}
                                                   : help_lines(utf8);
        std::string raw = r.raw;
        for (size_t at; (at = raw.find("\r\n")) != std::string::npos;)
            raw.replace(at, 2, "\n");
        EXPECT_EQ(raw, joined(lines));
        // The harness shows the Linux console's bytes in its PC character set.
        if (std::string(term) != "linux" || !utf8) {
            for (auto &l : lines)  // the screen trims trailing blanks
                l.erase(l.find_last_not_of(' ') + 1);
            EXPECT_EQ(r.screen, screen_of(lines));
        }
        EXPECT_TRUE(listing_is_empty(s.dir()));
    }
}

// Through a pipe, as a script or a pager reads it: every byte as expected.
TEST_P(HelpAndVersion, ThroughAPipeExactBytes)
{
    const Asked &c = GetParam();
    Scratch s;
    Plain_options o;
    o.args = {c.argument};
    o.dir = s.dir();
    o.env = {"LC_ALL=" + c.locale};
    Plain r = run_plain(o);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.version ? Version : joined(help_lines(c.locale == "C.UTF-8")));
}

const Asked Asked_cases[] = {
    {"Help", "--help", "C", false},
    {"ShortHelp", "-h", "C", false},
    {"DosHelp", "/?", "C", false},
    {"QuestionMark", "-?", "C", false},
    {"HelpUtf8", "--help", "C.UTF-8", false},
    {"DosHelpUtf8", "/?", "C.UTF-8", false},
    {"Version", "--version", "C", true},
    {"VersionUtf8", "--version", "C.UTF-8", true},
};

INSTANTIATE_TEST_SUITE_P(Table, HelpAndVersion, ::testing::ValuesIn(Asked_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Only these spellings ask; anything else is a name, here of no file.
TEST(NotAnOption, IsTheUsageLine)
{
    for (const char *argument : {"-H", "--HELP", "-help", "help", "--version2", "-v", "/h", "?"}) {
        SCOPED_TRACE(argument);
        Scratch s;
        Plain r = run_plain({argument}, s.dir(), "/dev/null");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quell-, zieldatei, aktion, bit- und samplerate ubergeben\n");
    }
}

// A file named like an option is still not looked at: the option wins.
TEST(NotAnOption, FileNamedLikeTheHelpStillGetsTheHelp)
{
    Scratch s;
    write_file(s.path("-h"), pattern(5000));
    Plain r = run_plain({"-h"}, s.dir(), "|");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, joined(help_lines(false)));
}

// A help that cannot be written is not a success.
TEST(HelpAndVersionLost, FullDeviceIsAFailure)
{
    for (const char *argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        Scratch s;
        Plain r = run_plain({argument}, s.dir(), "/dev/full");
        EXPECT_EQ(r.status, 466 % 256);
        EXPECT_EQ(r.err, report("error when writing to file `standard output'", 466));
    }
}

}  // namespace
