// Complete runs: the screen they leave and the exact bytes of the target.
#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

// `width` is in bits but `length` in bytes, and `length` has to be a whole number of samples: a
// multiple of 2 at 16 bits, of 3 at 24. `screen` lists the lines from the top row down.
struct Conversion {
    const char *name;
    std::string action;
    int width;
    int rate;
    size_t length;
    std::vector<std::string> screen;
};

void PrintTo(const Conversion &c, std::ostream *os) { *os << c.name; }

class CompleteRun : public ::testing::TestWithParam<Conversion> {};

// Builds the expected target from the source alone: each sample's bytes turned round, with a WAVE
// header in front for 2wav only. The run's screen, status, error output and file are then each
// held against it or the table.
TEST_P(CompleteRun, ScreenAndTargetBytes)
{
    const Conversion &c = GetParam();
    Scratch s;
    std::string source = pattern(c.length, unsigned(c.length));
    write_file(s.path("in.raw"), source);
    Outcome r = run_kelvo({{"in.raw", "out", c.action, std::to_string(c.width), std::to_string(c.rate)},
                       "vt100",
                       s.dir()});

    EXPECT_EQ(r.screen, screen_of(c.screen));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::string expected = reversed(source, c.width);
    // The header has to state the length and format of this very row, so it is built from the same
    // fields that go on kelvo's command line.
    if (c.action == "2wav")
        expected = wave_header(uint32_t(c.length), uint32_t(c.rate), uint16_t(c.width)) + expected;
    // EXPECT_TRUE on the comparison keeps a failure from printing both strings, which reach a
    // megabyte in the longest rows.
    EXPECT_TRUE(read_file(s.path("out")) == expected) << "target differs from the reversed samples";
    // Checked apart from the bytes, so that a target cut short or too long shows its size in the
    // report.
    EXPECT_EQ(size_of(s.path("out")), (long long)expected.size());
    // The conversion must leave its source as it was.
    EXPECT_EQ(read_file(s.path("in.raw")), source);
}

// Some rows stand one sample below a round length and exactly on it: 4094 and 4096 bytes at 16
// bits, 12285 and 12288 at 24. The byte count on the screen is the source's length, without the
// header's 44 bytes even for 2wav.
const Conversion Conversions[] = {
    {"Sd16OneSample", "2sd", 16, 44100, 2, {"start (16 / 44100)...", "2 byte", "ende"}},
    {"Sd16Short", "2sd", 16, 44100, 4094, {"start (16 / 44100)...", "4094 byte", "ende"}},
    {"Sd16OneCheckpoint", "2sd", 16, 44100, 4096, {"start (16 / 44100)...", "4096 byte", "ende"}},
    {"Sd16", "2sd", 16, 48000, 100002, {"start (16 / 48000)...", "100002 byte", "ende"}},
    {"Sd24OneSample", "2sd", 24, 11000, 3, {"start (24 / 11000)...", "3 byte", "ende"}},
    {"Sd24BelowCheckpoint", "2sd", 24, 44100, 12285, {"start (24 / 44100)...", "12285 byte", "ende"}},
    {"Sd24OneCheckpoint", "2sd", 24, 44100, 12288, {"start (24 / 44100)...", "12288 byte", "ende"}},
    {"Sd24", "2sd", 24, 96000, 300000, {"start (24 / 96000)...", "300000 byte", "ende"}},
    {"Wav16OneSample",
     "2wav", 16, 44100, 2,
     {"start (16 / 44100)...", "wave-header geschrieben", "2 byte", "ende"}},
    {"Wav16",
     "2wav", 16, 22050, 65536,
     {"start (16 / 22050)...", "wave-header geschrieben", "65536 byte", "ende"}},
    {"Wav16Max",
     "2wav", 16, 96000, 1000000,
     {"start (16 / 96000)...", "wave-header geschrieben", "1000000 byte", "ende"}},
    {"Wav24",
     "2wav", 24, 48000, 1048578,
     {"start (24 / 48000)...", "wave-header geschrieben", "1048578 byte", "ende"}},
    {"Wav24OneCheckpoint",
     "2wav", 24, 11025, 12288,
     {"start (24 / 11025)...", "wave-header geschrieben", "12288 byte", "ende"}},
};

// The row's name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CompleteRun, ::testing::ValuesIn(Conversions),
                         [](const auto &info) { return std::string(info.param.name); });

// Expects two digits and one separator for each byte and so steps by three: "52 49" gives 52h at
// index 0 and 49h at index 3. A literal split over two lines needs the space at the joint, or the
// digits after it are read out of step.
std::string from_hex(const std::string &hex)
{
    std::string bytes;
    // `i + 1` keeps a lone last digit out and lets the text end without a separator.
    for (size_t i = 0; i + 1 < hex.size(); i += 3)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Header bytes written out by hand, independent of the field-by-field builder.
struct Header {
    const char *name;
    int width, rate;
    size_t length;
    std::string hex;
};

void PrintTo(const Header &c, std::ostream *os) { *os << c.name; }

class WaveHeader : public ::testing::TestWithParam<Header> {};

TEST_P(WaveHeader, FirstBytesOfTarget)
{
    const Header &h = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(h.length));
    Outcome r = run_kelvo({{"in", "out", "2wav", std::to_string(h.width), std::to_string(h.rate)},
                       "vt100",
                       s.dir()});
    EXPECT_EQ(r.status, 0);
    // Only the 44 header bytes are compared. A shorter target fails here too, as substr then
    // returns just what there is.
    EXPECT_EQ(read_file(s.path("out")).substr(0, 44), from_hex(h.hex));
}

// Numbers are stored low byte first. In the first row 1000000 bytes of samples are F4240h, written
// 40 42 0F 00; the RIFF size is 36 more, F4264h; and the byte rate is 96000 * 2 = 192000, 2EE00h,
// written 00 EE 02 00. At 24 bits the rate is multiplied by 3: 768000 gives 2304000, 232800h.
const Header Headers[] = {
    {"Mono16At96000", 16, 96000, 1000000,
     "52 49 46 46 64 42 0F 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 00 77 01 00 "
     "00 EE 02 00 02 00 10 00 64 61 74 61 40 42 0F 00"},
    {"Mono24At96000", 24, 96000, 3,
     "52 49 46 46 27 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 00 77 01 00 "
     "00 65 04 00 03 00 18 00 64 61 74 61 03 00 00 00"},
    {"Mono16At11000", 16, 11000, 2,
     "52 49 46 46 26 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 F8 2A 00 00 "
     "F0 55 00 00 02 00 10 00 64 61 74 61 02 00 00 00"},
    {"Mono24At768000", 24, 768000, 3,
     "52 49 46 46 27 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 00 B8 0B 00 "
     "00 28 23 00 03 00 18 00 64 61 74 61 03 00 00 00"},
    {"Mono16At1000", 16, 1000, 2,
     "52 49 46 46 26 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 E8 03 00 00 "
     "D0 07 00 00 02 00 10 00 64 61 74 61 02 00 00 00"},
};

INSTANTIATE_TEST_SUITE_P(Table, WaveHeader, ::testing::ValuesIn(Headers),
                         [](const auto &info) { return std::string(info.param.name); });

// An existing, longer target is replaced, not overwritten in place.
struct Longer {
    const char *name;
    std::string action;
    std::vector<std::string> screen;
};

void PrintTo(const Longer &c, std::ostream *os) { *os << c.name; }

class LongerTargetBefore : public ::testing::TestWithParam<Longer> {};

TEST_P(LongerTargetBefore, IsReplacedWhole)
{
    Scratch s;
    std::string source = pattern(1000, 7);
    write_file(s.path("in"), source);
    // A hundred times the source's length: had the target been written in place, a long tail of x
    // would follow the samples and the comparison of the whole file would fail.
    write_file(s.path("out"), std::string(100000, 'x'));
    Outcome r = run_kelvo({{"in", "out", GetParam().action, "16", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.screen, screen_of(GetParam().screen));
    EXPECT_EQ(r.status, 0);
    std::string expected = reversed(source, 16);
    if (GetParam().action == "2wav")
        expected = wave_header(1000, 44100, 16) + expected;
    EXPECT_EQ(read_file(s.path("out")), expected);
}

// One row without and one with the header, because the two targets differ in length, 1000 and 1044
// bytes.
const Longer Longer_cases[] = {
    {"Sd", "2sd", {"start (16 / 44100)...", "1000 byte", "ende"}},
    {"Wav", "2wav", {"start (16 / 44100)...", "wave-header geschrieben", "1000 byte", "ende"}},
};

INSTANTIATE_TEST_SUITE_P(Table, LongerTargetBefore, ::testing::ValuesIn(Longer_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Windows smaller than the run's lines: a long line continues on the next
// row, a line end on the last row scrolls, and the count still lands where
// the progress field began.
struct Window {
    const char *name;
    int rows, columns;
    std::string action;
    std::vector<std::string> screen;
};

void PrintTo(const Window &c, std::ostream *os) { *os << c.name; }

class SmallWindow : public ::testing::TestWithParam<Window> {};

// Sets the window's size through Terminal's own options, then checks that the target does not
// depend on it: the bytes expected are those of any 16-bit run over this source.
TEST_P(SmallWindow, WrapsAndScrolls)
{
    const Window &w = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(5000));
    Terminal::Options o{{"in", "out", w.action, "16", "44100"}, "vt100", s.dir()};
    o.rows = w.rows;
    o.columns = w.columns;
    Terminal t(o);
    // Everything below looks at the ended run, so this has to come before the screen, the status
    // and the target are read.
    t.finish();

    // Compares all rows of the window, blank ones included, which is why the short windows in the
    // table end in an empty string.
    EXPECT_EQ(t.rows(), w.screen);
    EXPECT_EQ(t.status(), 0);
    EXPECT_EQ(t.err(), "");
    std::string expected = reversed(pattern(5000), 16);
    if (w.action == "2wav")
        expected = wave_header(5000, 44100, 16) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected);
}

// In the last row the 21 characters of the start line take two rows of 20 columns, and the header
// line takes two more. With the count, "ende" and the blank row after it that makes seven rows in
// a window of five, so the two rows of the start line are gone. In the first row only the line end
// after "ende" scrolls.
const Window Windows[] = {
    {"ThreeRowsScrollOnce", 3, 40, "2sd", {"5000 byte", "ende", ""}},
    {"NarrowWraps", 25, 16, "2sd",
     screen_of({"start (16 / 4410", "0)...", "5000 byte", "ende"})},
    {"NarrowAndShortScrollsTwice", 5, 20, "2wav",
     {"wave-header geschrie", "ben", "5000 byte", "ende", ""}},
};

INSTANTIATE_TEST_SUITE_P(Table, SmallWindow, ::testing::ValuesIn(Windows),
                         [](const auto &info) { return std::string(info.param.name); });

// The same run on an xterm-like terminal: the run is drawn on the alternate
// screen, and the user's own screen is back when the program has ended.
TEST(CompleteRunOnXterm, DrawnOnAlternateScreenThenRestored)
{
    Scratch s;
    write_file(s.path("in"), pattern(5000));
    Outcome r = run_kelvo({{"in", "out", "2wav", "16", "44100"}, "xterm", s.dir()});

    // The lines other tests find in `screen` on a vt100 are expected in `alternate` here.
    EXPECT_EQ(r.alternate,
              screen_of({"start (16 / 44100)...", "wave-header geschrieben", "5000 byte", "ende"}));
    // Nothing of the run may remain on the user's screen, not even the final "ende".
    EXPECT_EQ(r.screen, screen_of({}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(s.path("out")), wave_header(5000, 44100, 16) + reversed(pattern(5000), 16));
}

}  // namespace
