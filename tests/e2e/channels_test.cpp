// The optional channel count: the header states it with the byte rate and
// block align that go with it, readers written elsewhere agree, and both
// actions keep whole frames only, however the run ends.
#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

// One sample width in bits and one channel count. The name becomes the test's suffix, so it must
// be unique in the table and hold only letters, digits and underscores, as GoogleTest demands.
struct Layout {
    const char *name;
    int width;
    int channels;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the struct's raw bytes.
void PrintTo(const Layout &c, std::ostream *os) { *os << c.name; }

class ChannelHeader : public ::testing::TestWithParam<Layout> {};

TEST_P(ChannelHeader, StatesTheFrameLayout)
{
    const Layout &c = GetParam();
    // Bytes per frame: six channels of 24 bits give 24 / 8 * 6 = 18.
    const uint32_t frame = uint32_t(c.width / 8 * c.channels);
    // An odd number of frames makes the data of 24-bit mono 3003 bytes long; the size check below
    // then also demands that no pad byte follows odd data.
    const uint32_t frames = 1001;
    Scratch s;
    // The second argument differs for every layout, 216 for 16-bit stereo and 624 for six 24-bit
    // channels.
    const std::string source = pattern(frames * frame, uint32_t(c.channels * 100 + c.width));
    write_file(s.path("in"), source);
    Outcome r = run_kelvo({{"in", "out.wav", "2wav", std::to_string(c.width), "48000", std::to_string(c.channels)},
                           "vt100",
                           s.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string wav = read_file(s.path("out.wav"));
    ASSERT_EQ(wav.size(), 44 + source.size());
    // The fields are compared one at a time so that a failure names the field; the comparison of
    // the whole file afterwards covers the rest.
    EXPECT_EQ(le_at(wav, 22, 2), uint32_t(c.channels)) << "channels";
    EXPECT_EQ(le_at(wav, 24, 4), 48000u) << "sample rate";
    // For six 24-bit channels this is 48000 * 18 = 864000.
    EXPECT_EQ(le_at(wav, 28, 4), 48000u * frame) << "byte rate";
    EXPECT_EQ(le_at(wav, 32, 2), frame) << "block align";
    EXPECT_EQ(le_at(wav, 34, 2), uint32_t(c.width)) << "bits per sample";
    EXPECT_EQ(le_at(wav, 40, 4), uint32_t(source.size())) << "data size";
    // A plain == inside EXPECT_TRUE keeps a mismatch from printing thousands of binary bytes.
    EXPECT_TRUE(wav == wave_header(uint32_t(source.size()), 48000, uint16_t(c.width), uint16_t(c.channels)) +
                           reversed(source, c.width));

    // The same source through 2sd must give the reversed samples alone: no header, and no byte
    // that depends on the channel count.
    Outcome sd = run_kelvo({{"in", "out.sd", "2sd", std::to_string(c.width), "48000", std::to_string(c.channels)},
                            "vt100",
                            s.dir()});
    ASSERT_EQ(sd.status, 0) << sd.err;
    EXPECT_TRUE(read_file(s.path("out.sd")) == reversed(source, c.width));
}

// Both widths with every count from 1 to 8, so frames run from 2 to 24 bytes.
const Layout Layouts[] = {
    {"Mono16", 16, 1},   {"Stereo16", 16, 2}, {"Three16", 16, 3}, {"Quad16", 16, 4},
    {"Five16", 16, 5},   {"Six16", 16, 6},    {"Seven16", 16, 7}, {"Eight16", 16, 8},
    {"Mono24", 24, 1},   {"Stereo24", 24, 2}, {"Three24", 24, 3}, {"Quad24", 24, 4},
    {"Five24", 24, 5},   {"Six24", 24, 6},    {"Seven24", 24, 7}, {"Eight24", 24, 8},
};

INSTANTIATE_TEST_SUITE_P(Table, ChannelHeader, ::testing::ValuesIn(Layouts),
                         [](const auto &info) { return std::string(info.param.name); });

// Channel counts written as the other numbers may be.
TEST(ChannelCount, AcceptedSpellings)
{
    struct Case {
        // The argument as typed; the next field is the number it must be read as.
        std::string count;
        uint16_t channels;
    } cases[] = {{"1", 1}, {"8", 8}, {"+2", 2}, {"02", 2}, {" 2", 2}, {"2\n", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE("channels '" + c.count + "'");
        Scratch s;
        // 960 bytes are whole frames for each count used here, 3, 6 or 24 bytes long, so no case
        // ends inside a frame.
        const std::string source = pattern(48 * 20, 9);
        write_file(s.path("in"), source);
        Outcome r = run_kelvo({{"in", "out", "2wav", "24", "44100", c.count}, "vt100", s.dir()});
        // A non-fatal check, so one refused spelling does not hide the results of those after it.
        EXPECT_EQ(r.status, 0) << r.err;
        // The start line shows width and rate only; that the count was understood shows in the
        // header compared next.
        EXPECT_EQ(r.screen[0], "start (24 / 44100)...");
        EXPECT_TRUE(read_file(s.path("out")) ==
                    wave_header(uint32_t(source.size()), 44100, 24, c.channels) + reversed(source, 24));
    }
}

// sox, ffprobe and Python's wave module read what the header states.
struct Readers {
    const char *name;
    int width, channels, rate;
    // Samples per channel, which is how all three readers count length.
    size_t frames;
};

void PrintTo(const Readers &c, std::ostream *os) { *os << c.name; }

class ReadBack : public ::testing::TestWithParam<Readers> {};

TEST_P(ReadBack, BySoxFfprobeAndPython)
{
    const Readers &c = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(c.frames * size_t(c.width / 8 * c.channels), 31));
    Outcome r = run_kelvo({{"in", "out.wav", "2wav", std::to_string(c.width), std::to_string(c.rate),
                            std::to_string(c.channels)},
                           "vt100",
                           s.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = "'" + s.path("out.wav") + "'";
    // The order must match that of the Python print call below: channels, rate, width, frames.
    const std::string expected = std::to_string(c.channels) + " " + std::to_string(c.rate) + " " +
                                 std::to_string(c.width) + " " + std::to_string(c.frames) + "\n";

    const std::string sox = std::string(SOX_PATH) + " --i ";
    // Each call prints a single value and a line feed, so the four answers joined in this order
    // form the expected text.
    EXPECT_EQ(shell(sox + "-c " + wav) + shell(sox + "-r " + wav) + shell(sox + "-b " + wav) +
                  shell(sox + "-s " + wav),
              std::to_string(c.channels) + "\n" + std::to_string(c.rate) + "\n" + std::to_string(c.width) +
                  "\n" + std::to_string(c.frames) + "\n")
        << "sox";

    // The fields are looked up one by one, so their order in the answer does not matter. The line
    // feed in each search text stops a prefix from matching, such as 800 in 8000.
    std::string probe = shell(std::string(FFPROBE_PATH) +
                              " -v error -select_streams a:0 -show_entries "
                              "stream=channels,sample_rate,bits_per_sample,duration_ts -of "
                              "default=noprint_wrappers=1 " + wav);
    EXPECT_NE(probe.find("channels=" + std::to_string(c.channels) + "\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("sample_rate=" + std::to_string(c.rate) + "\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("bits_per_sample=" + std::to_string(c.width) + "\n"), std::string::npos) << probe;
    // For PCM WAVE the stream's time base is one sample period, so duration_ts equals the number
    // of frames.
    EXPECT_NE(probe.find("duration_ts=" + std::to_string(c.frames) + "\n"), std::string::npos) << probe;

    EXPECT_EQ(shell(std::string(PYTHON_PATH) +
                    " -c 'import sys, wave; w = wave.open(sys.argv[1]); "
                    "print(w.getnchannels(), w.getframerate(), 8 * w.getsampwidth(), w.getnframes())' " + wav),
              expected)
        << "python";
}

// Lengths are about a tenth of a second, except a hundredth at 768000 Hz. Three24 has 1103 * 9 =
// 9927 data bytes, an odd size the readers must accept.
const Readers Readers_cases[] = {
    {"Mono16", 16, 1, 44100, 4410},
    {"Stereo16", 16, 2, 48000, 4800},
    {"Stereo24", 24, 2, 96000, 9600},
    {"Five1Surround24", 24, 6, 48000, 4800},
    {"Eight16", 16, 8, 22050, 2205},
    {"Three24", 24, 3, 11025, 1103},
    {"Mono16At8000", 16, 1, 8000, 800},
    {"Stereo24At192000", 24, 2, 192000, 19200},
    {"Eight24At768000", 24, 8, 768000, 7680},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadBack, ::testing::ValuesIn(Readers_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A source ending inside a frame: the partial frame's bytes are never
// written, and the header states the whole frames the target holds.
struct Partial {
    const char *name;
    std::string action;
    int width, channels;
    size_t length;
};

void PrintTo(const Partial &c, std::ostream *os) { *os << c.name; }

class PartialFrame : public ::testing::TestWithParam<Partial> {};

TEST_P(PartialFrame, ReadPastEndAndWholeFramesKept)
{
    const Partial &c = GetParam();
    const size_t frame = size_t(c.width / 8 * c.channels);
    // The division rounds down: 4002 bytes in frames of 4 keep 4000, and 7 bytes in frames of 8
    // keep none, which leaves a 2wav target with its header alone.
    const size_t whole = c.length / frame * frame;
    Scratch s;
    const std::string source = pattern(c.length, 454);
    write_file(s.path("in"), source);
    Outcome r = run_kelvo({{"in", "out", c.action, std::to_string(c.width), "44100", std::to_string(c.channels)},
                           "vt100",
                           s.dir()});
    EXPECT_EQ(r.err, report("attempt to read past end of file `in'", 454));
    // An exit status keeps only its low eight bits, so 454 arrives as 198.
    EXPECT_EQ(r.status, 454 % 256);
    // The source is cut before it is reversed, so no byte of the partial frame can turn up in the
    // expected target.
    std::string expected = reversed(source.substr(0, whole), c.width);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(whole), 44100, uint16_t(c.width), uint16_t(c.channels)) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected)
        << "target of " << size_of(s.path("out")) << " bytes, expected " << expected.size();
}

// Eight24OneByteShort has 23999 bytes: one missing byte costs the whole last frame, leaving 999 *
// 24 = 23976.
const Partial Partial_cases[] = {
    // Whole samples, but not whole frames.
    {"Stereo16OneSampleOver", "2sd", 16, 2, 4 * 1000 + 2},
    {"Stereo16OneSampleOverWav", "2wav", 16, 2, 4 * 1000 + 2},
    {"Six24FiveSamplesOver", "2wav", 24, 6, 18 * 777 + 15},
    {"Three16InsideASample", "2sd", 16, 3, 6 * 500 + 3},
    {"Eight24OneByteShort", "2wav", 24, 8, 24 * 1000 - 1},
    {"Quad16OnlyAPartialFrame", "2wav", 16, 4, 7},
    // Past the first buffers, so the cut meets the last of several write-outs.
    {"Stereo24LongSource", "2sd", 24, 2, 6 * 300000 + 4},
    {"Seven16LongSourceWav", "2wav", 16, 7, 14 * 100000 + 13},
};

INSTANTIATE_TEST_SUITE_P(Table, PartialFrame, ::testing::ValuesIn(Partial_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file-size limit cuts the target: it is cut back to its last whole frame,
// not merely to its last whole sample.
struct Limited {
    const char *name;
    std::string action;
    int width, channels;
    size_t source;
    // Largest size the target may reach, in bytes, header included.
    long long limit;
    // Also counts the header, so a 2wav case needs at least 44 here; less would wrap the unsigned
    // subtraction in the test.
    size_t kept;  // bytes of the complete target left
};

void PrintTo(const Limited &c, std::ostream *os) { *os << c.name; }

class FrameFileSizeLimit : public ::testing::TestWithParam<Limited> {};

TEST_P(FrameFileSizeLimit, WholeFramesKept)
{
    const Limited &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.source, 17);
    // The source is written in full before the limited run starts, as it is mostly longer than the
    // limit.
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100", std::to_string(c.channels)},
                        "vt100",
                        s.dir()};
    o.file_limit = c.limit;
    Outcome r = run_kelvo(o);
    EXPECT_EQ(r.err, report("error when writing to file `out'", 466));
    EXPECT_EQ(r.status, 466 % 256);
    const size_t header = c.action == "2wav" ? 44 : 0;
    // Cutting after the reversal is sound because the kept data is whole frames and so never
    // splits a sample.
    std::string expected = reversed(source, c.width).substr(0, c.kept - header);
    // The header must state the size after the cut, not the source's: Three16WavCut has room for
    // 1001 data bytes, which is 166 frames of 6, so it states 996.
    if (header != 0)
        expected = wave_header(uint32_t(c.kept - header), 44100, uint16_t(c.width), uint16_t(c.channels)) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected)
        << "target of " << size_of(s.path("out")) << " bytes, expected " << c.kept;
}

// With a limit of 1002, 16-bit stereo ends on a whole sample but half a frame, so 1000 bytes stay;
// a cut to samples would leave 1002. In the last case 500001 - 44 = 499957 data bytes hold 49995
// frames of 10.
const Limited Limited_cases[] = {
    {"Stereo16CutInsideSample", "2sd", 16, 2, 8000, 1003, 1000},
    {"Stereo16CutBetweenSamples", "2sd", 16, 2, 8000, 1002, 1000},
    {"Three16WavCut", "2wav", 16, 3, 6000, 44 + 1001, 44 + 996},
    {"Six24WavCut", "2wav", 24, 6, 18 * 500, 44 + 1000, 44 + 990},
    {"Eight24NothingFits", "2sd", 24, 8, 2400, 23, 0},
    // The second buffer written out comes short, well into the run.
    {"Eight24CutInSecondWriteOut", "2sd", 24, 8, 24 * 50000, 500001, 499992},
    {"Five16WavCutInSecondWriteOut", "2wav", 16, 5, 10 * 100000, 500001, 44 + 499950},
};

INSTANTIATE_TEST_SUITE_P(Table, FrameFileSizeLimit, ::testing::ValuesIn(Limited_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
