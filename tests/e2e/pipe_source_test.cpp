// A pipe as source: its first bytes are read ahead for the header check and
// must reach the target as if they had never been taken out. The same bytes
// from a file and through a pipe give the same target, status and report.
#include "plain.h"
#include "sound.h"

namespace {

struct Piped {
    const char *name;
    std::string action;
    int width, channels;
    std::string (*source)();  // made in the test: gtest starts a process per test
};

void PrintTo(const Piped &c, std::ostream *os) { *os << c.name; }

class PipeSource : public ::testing::TestWithParam<Piped> {};

Plain convert(const Piped &c, const std::string &source, const Scratch &s, bool through_pipe,
              const std::string &target)
{
    Plain_options o;
    o.args = {through_pipe ? "/dev/stdin" : "in", target, c.action, std::to_string(c.width), "44100",
              std::to_string(c.channels)};
    o.dir = s.dir();
    o.out = "/dev/null";
    o.in = through_pipe ? "|" : "/dev/null";
    o.in_bytes = source;
    return run_plain(o);
}

TEST_P(PipeSource, GivesTheFileSourcesTarget)
{
    const Piped &c = GetParam();
    const std::string source = c.source();
    Scratch s;
    write_file(s.path("in"), source);
    Plain from_file = convert(c, source, s, false, "from_file");
    Plain from_pipe = convert(c, source, s, true, "from_pipe");

    EXPECT_EQ(from_pipe.status, from_file.status);
    std::string err = from_file.err;
    for (size_t at; (at = err.find("`in'")) != std::string::npos;)
        err.replace(at, 4, "`/dev/stdin'");
    EXPECT_EQ(from_pipe.err, err);
    EXPECT_TRUE(read_file(s.path("from_pipe")) == read_file(s.path("from_file")))
        << size_of(s.path("from_pipe")) << " bytes through the pipe, " << size_of(s.path("from_file"))
        << " from the file";

    // And what either must be: whole frames reversed, behind a header for 2wav.
    const size_t frame = size_t(c.width / 8 * c.channels);
    const size_t whole = source.size() / frame * frame;
    std::string expected = reversed(source.substr(0, whole), c.width);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(whole), 44100, uint16_t(c.width), uint16_t(c.channels)) + expected;
    EXPECT_TRUE(read_file(s.path("from_pipe")) == expected);
    // An empty source, like a partial frame, is a read past the end.
    EXPECT_EQ(from_pipe.status, whole == source.size() && whole != 0 ? 0 : 454 % 256);
}

const Sound Stereo24 = {24, true, 2, 1.5, 44100, 4};

const Piped Piped_cases[] = {
    {"Empty2sd", "2sd", 16, 1, [] { return std::string(); }},
    {"Empty2wav", "2wav", 24, 1, [] { return std::string(); }},
    {"OneByte", "2sd", 16, 1, [] { return pattern(1, 2); }},
    {"OneSample16", "2wav", 16, 1, [] { return pattern(2, 3); }},
    {"FiveSamples24", "2sd", 24, 1, [] { return pattern(15, 4); }},
    {"Exactly16Bytes", "2sd", 16, 1, [] { return pattern(16, 5); }},
    {"SeventeenBytes", "2wav", 16, 1, [] { return pattern(17, 6); }},
    {"EighteenBytes24", "2wav", 24, 1, [] { return pattern(18, 7); }},
    // Around the bytes read ahead for the header check.
    {"TwentyThreeBytes", "2sd", 16, 1, [] { return pattern(23, 13); }},
    {"TwentyFourBytes", "2wav", 24, 1, [] { return pattern(24, 14); }},
    {"TwentyFiveBytes", "2wav", 16, 1, [] { return pattern(25, 15); }},
    {"ShortStereoFrames", "2sd", 24, 2, [] { return pattern(12, 8); }},
    {"Noise", "2sd", 16, 1, [] { return pattern(100000, 9); }},
    {"NoiseWav24", "2wav", 24, 1, [] { return pattern(300003, 10); }},
    {"SoundStereo24", "2wav", 24, 2, [] { return sound(Stereo24); }},
    {"PartialFrameAtTheEnd", "2wav", 16, 4, [] { return pattern(8 * 5000 + 6, 11); }},
    // Longer than the write buffer, so the handed-on bytes meet several write-outs.
    {"SeveralBuffers", "2sd", 16, 2, [] { return pattern(1000000, 12); }},
};

INSTANTIATE_TEST_SUITE_P(Table, PipeSource, ::testing::ValuesIn(Piped_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
