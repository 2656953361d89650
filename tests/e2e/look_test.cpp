// The look at one file (kelvo SOURCE): plain text on standard output, what
// the file most likely holds, and a status a script can act on: 0 big-endian,
// 3 little-endian, 4 a header, 5 undecided.
#include "containers.h"
#include "plain.h"
#include "sound.h"

namespace {

Plain look(const Scratch &s, const std::string &name, const std::vector<std::string> &env = {"LC_ALL=C"},
           const std::string &in = "/dev/null", const std::string &in_bytes = "")
{
    Plain_options o;
    o.args = {name};
    o.dir = s.dir();
    o.env = env;
    o.in = in;
    o.in_bytes = in_bytes;
    return run_plain(o);
}

// The picture's cells between the bars of a line that starts with name.
std::string cells(const std::vector<std::string> &lines, const std::string &name)
{
    for (const auto &l : lines)
        if (l.rfind(name, 0) == 0 && l.find('|') != std::string::npos)
            return l.substr(l.find('|') + 1, l.rfind('|') - l.find('|') - 1);
    return "(no picture line for " + name + ")";
}

struct Recording {
    const char *name;
    Sound sound;
    std::string verdict;  // the second line
    int status;
    std::string command;  // the last line
};

void PrintTo(const Recording &c, std::ostream *os) { *os << c.name; }

class LookAtRecording : public ::testing::TestWithParam<Recording> {};

TEST_P(LookAtRecording, NamesTheReadingAndWhatToDo)
{
    const Recording &c = GetParam();
    Scratch s;
    const std::string bytes = sound(c.sound);
    write_file(s.path("take.raw"), bytes);
    Plain r = look(s, "take.raw");
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines[0], "take.raw: " + std::to_string(bytes.size()) + " byte");
    EXPECT_EQ(lines[1], c.verdict);
    EXPECT_EQ(lines.back(), c.command);

    // The named reading looks like sound; the other byte order is loud noise
    // throughout.
    const std::string width = std::to_string(c.sound.width) + " bit ";
    const std::string right = cells(lines, width + (c.sound.big_endian ? "big" : "little") + "-endian");
    const std::string wrong = cells(lines, width + (c.sound.big_endian ? "little" : "big") + "-endian");
    const size_t blocks = std::min<size_t>(48, (bytes.size() + 503) / 504);
    EXPECT_EQ(right.size(), blocks) << right;
    EXPECT_EQ(wrong.size(), blocks) << wrong;
    EXPECT_EQ(wrong, std::string(blocks, '#'));
    EXPECT_LT(std::count(right.begin(), right.end(), '#'), 4) << right;
    EXPECT_EQ(right.find_first_not_of(" .:=#"), std::string::npos) << right;
}

const std::string Kelvo_cmd = "kelvo take.raw TARGET 2wav ";
const std::string Sox_cmd = "sox -t raw -r RATE -e signed -b ";

const Recording Recordings[] = {
    {"Big16Mono", {16, true, 1, 2.0, 44100, 1},
     "die samples sind am ehesten 16 bit big-endian, mono (sicher)", 0, Kelvo_cmd + "16 RATE 1"},
    {"Big16Stereo", {16, true, 2, 2.0, 44100, 2},
     "die samples sind am ehesten 16 bit big-endian, stereo (sicher)", 0, Kelvo_cmd + "16 RATE 2"},
    {"Big24Mono", {24, true, 1, 2.0, 48000, 3},
     "die samples sind am ehesten 24 bit big-endian, mono (sicher)", 0, Kelvo_cmd + "24 RATE 1"},
    {"Big24Stereo", {24, true, 2, 2.0, 96000, 4},
     "die samples sind am ehesten 24 bit big-endian, stereo (sicher)", 0, Kelvo_cmd + "24 RATE 2"},
    {"Little16Mono", {16, false, 1, 2.0, 44100, 5},
     "die samples sind am ehesten 16 bit little-endian, mono (sicher)", 3,
     Sox_cmd + "16 -c 1 -L take.raw TARGET.wav"},
    {"Little16Stereo", {16, false, 2, 2.0, 22050, 6},
     "die samples sind am ehesten 16 bit little-endian, stereo (sicher)", 3,
     Sox_cmd + "16 -c 2 -L take.raw TARGET.wav"},
    {"Little24Mono", {24, false, 1, 2.0, 48000, 7},
     "die samples sind am ehesten 24 bit little-endian, mono (sicher)", 3,
     Sox_cmd + "24 -c 1 -L take.raw TARGET.wav"},
    {"Little24Stereo", {24, false, 2, 2.0, 44100, 8},
     "die samples sind am ehesten 24 bit little-endian, stereo (sicher)", 3,
     Sox_cmd + "24 -c 2 -L take.raw TARGET.wav"},
    // Smaller than the 48 blocks: read from the start, one block per 504 bytes.
    {"ShortBig16Mono", {16, true, 1, 0.1, 44100, 9},
     "die samples sind am ehesten 16 bit big-endian, mono (sicher)", 0, Kelvo_cmd + "16 RATE 1"},
};

INSTANTIATE_TEST_SUITE_P(Table, LookAtRecording, ::testing::ValuesIn(Recordings),
                         [](const auto &info) { return std::string(info.param.name); });

// Data that decides nothing: status 5, and no command to copy.
struct Undecided {
    const char *name;
    std::string (*bytes)();  // made in the test: gtest starts a process per test
    std::string reason;
    bool picture;
};

void PrintTo(const Undecided &c, std::ostream *os) { *os << c.name; }

class LookUndecided : public ::testing::TestWithParam<Undecided> {};

TEST_P(LookUndecided, Status5)
{
    const Undecided &c = GetParam();
    const std::string bytes = c.bytes();
    Scratch s;
    write_file(s.path("take.raw"), bytes);
    Plain r = look(s, "take.raw");
    EXPECT_EQ(r.status, 5);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "take.raw: " + std::to_string(bytes.size()) + " byte");
    EXPECT_EQ(lines[1], c.reason);
    EXPECT_EQ(lines.size(), c.picture ? 6u : 3u) << r.out;
    EXPECT_EQ(lines.back(), "kelvo kann nicht sagen, wie diese datei zu lesen ist");
}

const Undecided Undecided_cases[] = {
    {"Silence", [] { return silence(200000); }, "die daten entscheiden nichts: sie sind still", true},
    {"ShortSilence", [] { return silence(5000); }, "die daten entscheiden nichts: sie sind still", true},
    {"DigitalZero", [] { return std::string(100000, '\0'); }, "die daten entscheiden nichts: sie sind still", true},
    {"WhiteNoise", [] { return pattern(200000, 40); },
     "die daten entscheiden nichts: sie klingen in jeder lesart wie rauschen", true},
    {"ShortWhiteNoise", [] { return pattern(3000, 41); },
     "die daten entscheiden nichts: sie klingen in jeder lesart wie rauschen", true},
    {"TinySound", [] { return sound({16, true, 1, 0.005, 44100, 1}).substr(0, 400); },
     "zu wenig daten, um zu sagen, wie sie zu lesen sind", false},
    {"Empty", [] { return std::string(); }, "zu wenig daten, um zu sagen, wie sie zu lesen sind", false},
};

INSTANTIATE_TEST_SUITE_P(Table, LookUndecided, ::testing::ValuesIn(Undecided_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file with a header: its format and fields, status 4.
class LookAtHeader : public ::testing::TestWithParam<containers::Container> {};

std::string fields_line(const containers::Container &c, bool utf8)
{
    std::string line = "die datei hat schon einen kopf: " + c.format;
    if (!c.codec.empty())
        line += " " + c.codec;
    if (c.channels == 0)
        return line;
    line += ", " + std::to_string(c.channels) + (c.channels == 1 ? " kanal, " : utf8 ? " kanäle, " : " kanale, ");
    if (c.bits != 0)
        line += std::to_string(c.bits) + " bit, ";
    return line + (c.rate == 0 ? "rate nicht angegeben" : std::to_string(c.rate) + " hz");
}

// Below the fields: for a container kelvo converts, its byte order, where its
// samples are and the command; for any other, why not and another tool's.
std::vector<std::string> tail_lines(const containers::Container &c, bool utf8)
{
    if (c.converted == 0) {
        const bool pc = c.format.find("WAVE") != std::string::npos || c.format == "Wave64";
        return {std::string(pc ? "schon in der bytefolge eines pc, ein spieler liest sie so"
                               : "komprimiert: kelvo wandelt sie nicht") +
                "; sonst etwa: ffmpeg -i take.wav TARGET.wav"};
    }
    return {utf8 ? "big-endian: das höhere byte zuerst; ein pc erwartet das niedere zuerst"
                 : "big-endian: das hohere byte zuerst; ein pc erwartet das niedere zuerst",
            "die samples: ab byte " + std::to_string(c.bytes.size() - c.converted) + ", " +
                std::to_string(c.converted) + " byte",
            "kelvo liest den kopf selbst:", "kelvo take.wav TARGET 2wav"};
}

TEST_P(LookAtHeader, FormatAndFieldsStatus4)
{
    const auto &c = GetParam();
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
        Scratch s;
        write_file(s.path("take.wav"), c.bytes);
        Plain r = look(s, "take.wav", {utf8 ? "LANG=C.UTF-8" : "LANG=C"});
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> expected = {"take.wav: " + std::to_string(c.bytes.size()) + " byte",
                                             fields_line(c, utf8)};
        for (const std::string &l : tail_lines(c, utf8))
            expected.push_back(l);
        EXPECT_EQ(lines_of(r.out), expected);
    }
}

// The same through standard input, redirected from the file and piped.
TEST_P(LookAtHeader, ThroughStandardInput)
{
    const auto &c = GetParam();
    Scratch s;
    write_file(s.path("take.wav"), c.bytes);
    for (bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "redirected file");
        Plain r = look(s, "/dev/stdin", {"LC_ALL=C"}, piped ? "|" : "take.wav", c.bytes);
        EXPECT_EQ(r.status, 4);
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GE(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[1], fields_line(c, false));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LookAtHeader, ::testing::ValuesIn(containers::all()),
                         [](const auto &info) { return std::string(info.param.name); });

// A damaged header is said to be damaged, plainly, with status 4.
struct Damaged {
    const char *name;
    std::string bytes;
    std::string format;
};

void PrintTo(const Damaged &c, std::ostream *os) { *os << c.name; }

class LookAtDamagedHeader : public ::testing::TestWithParam<Damaged> {};

TEST_P(LookAtDamagedHeader, SaysDamaged)
{
    const Damaged &c = GetParam();
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "ASCII");
        Scratch s;
        write_file(s.path("take.wav"), c.bytes);
        Plain r = look(s, "take.wav", {utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"});
        EXPECT_EQ(r.status, 4);
        EXPECT_EQ(r.err, "");
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_EQ(lines[1], "die datei hat schon einen kopf: " + c.format +
                                (utf8 ? ", beschädigt" : ", beschadigt"));
    }
}

using containers::be;
using containers::le;

const Damaged Damaged_cases[] = {
    {"WaveCutInsideFmt", containers::riff(2, 16, 44100, 0).substr(0, 30), "RIFF WAVE"},
    {"WaveChunkPastTheEnd", "RIFF" + le(5000, 4) + "WAVE" + "LIST" + le(4000, 4) + "INFO" + pattern(100), "RIFF WAVE"},
    {"WaveChunkNear4GiB", "RIFF" + le(5000, 4) + "WAVE" + "junk" + le(0xFFFFFFFEu, 4) + pattern(3000), "RIFF WAVE"},
    {"WaveWithoutFmt", "RIFF" + le(1012, 4) + "WAVE" + "data" + le(1000, 4) + pattern(1000), "RIFF WAVE"},
    {"WaveNoChannels",
     "RIFF" + le(1036, 4) + "WAVE" + "fmt " + le(16, 4) + containers::wave_fmt(false, 0, 16, 44100) + "data" +
         le(1000, 4) + pattern(1000),
     "RIFF WAVE"},
    {"AiffCommCutShort", "FORM" + be(100, 4) + "AIFF" + "COMM" + be(18, 4) + be(2, 2), "AIFF"},
    {"AiffChunkPastTheEnd", "FORM" + be(100, 4) + "AIFF" + "SSND" + be(0x7FFFFFFF, 4) + pattern(500), "AIFF"},
    {"CafWithoutDesc", "caff" + be(1, 2) + be(0, 2) + "info" + be(8, 8) + pattern(200), "CAF"},
    {"Wave64ChunkPastTheEnd",
     containers::w64_guid("riff") + le(5000, 8) + containers::w64_guid("wave") + containers::w64_guid("junk") +
         le(1ull << 31, 8) + pattern(200),
     "Wave64"},
    {"FlacCutShort", containers::flac(2, 16, 44100, 0).substr(0, 12), "FLAC"},
    {"OggCutInsideThePage", containers::ogg_vorbis(2, 44100).substr(0, 20), "Ogg"},
};

INSTANTIATE_TEST_SUITE_P(Table, LookAtDamagedHeader, ::testing::ValuesIn(Damaged_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Files that are a prefix of a real header, cut at every byte of the
// signatures and every fourth one behind (the unit table takes every byte):
// never a crash or a hang, a header's verdict or an undecided one, plain lines.
TEST(LookAtPrefixes, NeverCrashes)
{
    Scratch s;
    for (const auto &c : containers::all()) {
        for (size_t n = 0; n <= std::min<size_t>(c.bytes.size(), 96); n += n < 32 ? 1 : 4) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(n));
            write_file(s.path("cut"), c.bytes.substr(0, n));
            Plain r = look(s, "cut");
            ASSERT_TRUE(r.status == 4 || r.status == 5) << r.status << "\n" << r.out << r.err;
            EXPECT_EQ(r.err, "");
            std::vector<std::string> lines = lines_of(r.out);
            ASSERT_GE(lines.size(), 3u) << r.out;
            if (r.status == 4)
                EXPECT_EQ(lines[1].rfind("die datei hat schon einen kopf: ", 0), 0u) << lines[1];
            else
                EXPECT_EQ(lines[1], "zu wenig daten, um zu sagen, wie sie zu lesen sind");
        }
    }
}

// The picture's shades: code page 437's in UTF-8 where the locale says so,
// ASCII stand-ins in the same order otherwise.
TEST(LookPicture, ShadesFollowTheLocale)
{
    Scratch s;
    write_file(s.path("take.raw"), sound({16, true, 1, 2.0, 44100, 12}));
    struct Case {
        std::vector<std::string> env;
        std::vector<std::string> shades;
    } cases[] = {
        {{"LANG=C.UTF-8"}, {" ", "░", "▒", "▓", "█"}},
        {{"LANG=C"}, {" ", ".", ":", "=", "#"}},
        {{"LC_ALL=en_US.UTF-8"}, {" ", "░", "▒", "▓", "█"}},
        {{"LC_ALL=POSIX", "LANG=C.UTF-8"}, {" ", ".", ":", "=", "#"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.env[0]);
        Plain r = look(s, "take.raw", c.env);
        ASSERT_EQ(r.status, 0) << r.out;
        std::vector<std::string> lines = lines_of(r.out);
        std::string picture = cells(lines, "16 bit big-endian") + cells(lines, "16 bit little-endian");
        size_t count = 0;
        for (size_t at = 0; at < picture.size(); ++count) {
            bool known = false;
            for (const auto &shade : c.shades) {
                if (picture.compare(at, shade.size(), shade) == 0) {
                    at += shade.size();
                    known = true;
                    break;
                }
            }
            ASSERT_TRUE(known) << picture;
        }
        EXPECT_EQ(count, 96u) << picture;
        EXPECT_NE(picture.find(c.shades[4]), std::string::npos) << picture;
        EXPECT_NE(picture.find(c.shades[2]), std::string::npos) << picture;
    }
}

// Through standard input: the same verdict as from the file.
TEST(LookThroughStandardInput, SameVerdict)
{
    Scratch s;
    const std::string bytes = sound({24, false, 2, 2.0, 48000, 13});
    write_file(s.path("take.raw"), bytes);
    Plain file = look(s, "take.raw");
    ASSERT_EQ(file.status, 3) << file.out;
    for (bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "redirected file");
        Plain r = look(s, "/dev/stdin", {"LC_ALL=C"}, piped ? "|" : "take.raw", bytes);
        EXPECT_EQ(r.status, 3);
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_GE(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[1], lines_of(file.out)[1]);
        EXPECT_EQ(lines.back(), Sox_cmd + "24 -c 2 -L /dev/stdin TARGET.wav");
    }
}

// On a terminal the look is plain text too: no console is started.
TEST(LookOnATerminal, NoEscapeSequences)
{
    Scratch s;
    write_file(s.path("take.raw"), sound({16, true, 2, 1.0, 44100, 14}));
    Outcome r = run_kelvo({{"take.raw"}, "xterm", s.dir()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.raw.find('\033'), std::string::npos) << ::testing::PrintToString(r.raw);
    EXPECT_EQ(r.screen[0], "take.raw: 176400 byte");
}

// A name that needs quoting in a shell is quoted in the command to copy.
TEST(LookCommand, QuotesANameWithABlank)
{
    Scratch s;
    write_file(s.path("my take.raw"), sound({16, true, 1, 1.0, 44100, 15}));
    Plain r = look(s, "my take.raw");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(lines_of(r.out).back(), "kelvo 'my take.raw' TARGET 2wav 16 RATE 1");
}

// A look that cannot be written is not a success.
TEST(LookLost, FullDeviceIsAFailure)
{
    Scratch s;
    write_file(s.path("take.raw"), sound({16, true, 1, 1.0, 44100, 16}));
    Plain r = run_plain({"take.raw"}, s.dir(), "/dev/full");
    EXPECT_EQ(r.status, 466 % 256);
    EXPECT_EQ(r.err, report("error when writing to file `standard output'", 466));
}

}  // namespace
