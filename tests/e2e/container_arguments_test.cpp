// The three-argument form and its neighbours: a source without a header
// asks for the width and rate, a missing one is failure 442, the old form on
// a container points to the new one, and a container kelvo cannot convert is
// refused naming what stands in the way. None of them creates or empties a
// file.
#include <unistd.h>

#include "container_run.h"
#include "containers.h"
#include "sound.h"

namespace {

using namespace containers;

const std::string Kept = "the take converted yesterday";

// Runs kelvo in the scratch directory with `take` holding the source,
// through a pipe or from the file, in the given locale.
Plain run_on_take(const Scratch &s, const std::string &bytes, bool from_pipe, std::vector<std::string> args,
                  const std::string &locale = "LC_ALL=C")
{
    Plain_options o;
    o.args = std::move(args);
    o.dir = s.dir();
    o.out = "/dev/null";
    o.env = {locale};
    o.in = from_pipe ? "|" : "/dev/null";
    o.in_bytes = bytes;
    return run_plain(o);
}

struct Headerless {
    const char *name;
    std::string (*bytes)();  // made in the test: gtest starts a process per test
};

void PrintTo(const Headerless &c, std::ostream *os) { *os << c.name; }

class HeaderlessSource : public ::testing::TestWithParam<Headerless> {};

TEST_P(HeaderlessSource, AsksForWidthAndRate)
{
    const std::string bytes = GetParam().bytes();
    struct Way {
        bool pipe, target_there;
        const char *locale, *message;
    } ways[] = {
        {false, false, "LC_ALL=C", "quelldatei ohne kopf: bit- und samplerate ubergeben\n"},
        {false, true, "LC_ALL=C", "quelldatei ohne kopf: bit- und samplerate ubergeben\n"},
        {true, false, "LC_ALL=C.UTF-8", "quelldatei ohne kopf: bit- und samplerate übergeben\n"},
        {true, true, "LC_ALL=C", "quelldatei ohne kopf: bit- und samplerate ubergeben\n"},
    };
    for (const Way &w : ways) {
        for (const char *action : {"2wav", "2sd"}) {
            SCOPED_TRACE(std::string(action) + (w.pipe ? " through a pipe" : " from the file") +
                         (w.target_there ? " over a target" : "") + " in " + w.locale);
            Scratch s;
            write_file(s.path("take"), bytes);
            if (w.target_there)
                write_file(s.path("out"), Kept);
            const auto before = listing(s.dir());
            Plain r = run_on_take(s, bytes, w.pipe, {w.pipe ? "/dev/stdin" : "take", "out", action}, w.locale);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.err, w.message);
            EXPECT_EQ(listing(s.dir()), before);
            if (w.target_there)
                EXPECT_EQ(read_file(s.path("out")), Kept);
            EXPECT_TRUE(read_file(s.path("take")) == bytes);
        }
    }
}

const Headerless Headerless_cases[] = {
    {"BigEndianRecording", [] { return sound({16, true, 2, 1.0, 44100, 60}); }},
    {"LittleEndianRecording", [] { return sound({24, false, 1, 1.0, 48000, 61}); }},
    {"Empty", [] { return std::string(); }},
    {"ShorterThanAnySignature", [] { return std::string("FOR"); }},
    // Raw samples that only begin like a header.
    {"RiffThenRandom", [] { return "RIFF" + pattern(4000, 62); }},
    {"FormOf8svx", [] { return "FORM" + be(3992, 4) + "8SVX" + pattern(3988, 63); }},
    {"SndUnknownEncoding",
     [] { return ".snd" + be(24, 4) + be(0, 4) + be(99, 4) + be(44100, 4) + be(1, 4) + pattern(1000, 64); }},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderlessSource, ::testing::ValuesIn(Headerless_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MissingSource, Failure442AndNothingCreated)
{
    for (const char *action : {"2wav", "2sd"}) {
        for (bool target_there : {false, true}) {
            SCOPED_TRACE(std::string(action) + (target_there ? " over a target" : ""));
            Scratch s;
            if (target_there)
                write_file(s.path("out"), Kept);
            const auto before = listing(s.dir());
            Plain r = run_on_take(s, "", false, {"missing", "out", action});
            EXPECT_EQ(r.status, 442 % 256);
            EXPECT_EQ(r.err, report("file `missing' cannot be opened for reading", 442));
            EXPECT_EQ(listing(s.dir()), before);
            if (target_there)
                EXPECT_EQ(read_file(s.path("out")), Kept);
        }
    }
}

// The old form on a container kelvo converts: refused, pointing to the form
// that reads the header, from a file and through a pipe alike.
class OldFormOnContainer : public ::testing::TestWithParam<Container> {};

TEST_P(OldFormOnContainer, RefusedPointingToThreeArguments)
{
    const Container &c = GetParam();
    const std::vector<std::vector<std::string>> old_forms = {{"2wav", "16", "44100"}, {"2sd", "24", "48000", "2"}};
    for (bool from_pipe : {false, true}) {
        for (const auto &form : old_forms) {
            for (bool target_there : {false, true}) {
                SCOPED_TRACE(form[0] + " with " + std::to_string(form.size() + 2) + " arguments" +
                             (from_pipe ? " through a pipe" : " from the file") + (target_there ? " over a target" : ""));
                Scratch s;
                write_file(s.path("take"), c.bytes);
                if (target_there)
                    write_file(s.path("out"), Kept);
                const std::string name = from_pipe ? "/dev/stdin" : "take";
                std::vector<std::string> args = {name, "out"};
                args.insert(args.end(), form.begin(), form.end());
                Plain r = run_on_take(s, c.bytes, from_pipe, args);
                EXPECT_EQ(r.status, 217);
                EXPECT_EQ(r.err, report("file `" + name + "' already has a header: " + c.format +
                                            "; kelvo SOURCE TARGET ACTION liest den kopf selbst",
                                        473));
                if (target_there)
                    EXPECT_EQ(read_file(s.path("out")), Kept);
                else
                    EXPECT_FALSE(exists(s.path("out")));
                EXPECT_TRUE(read_file(s.path("take")) == c.bytes);
            }
        }
    }
}

std::vector<Container> convertible()
{
    return {
        {"Aiff", "AIFF", "", aiff(2, 16, 44100, 1000), 2, 16, 44100},
        {"AiffC", "AIFF-C", "", aifc(1, 24, 22050, 999), 1, 24, 22050},
        {"Rifx", "RIFX WAVE", "", rifx(1, 24, 48000, 999), 1, 24, 48000},
        {"Snd", "Sun/NeXT .snd", "", snd(2, 44100, 1000), 2, 16, 44100},
        {"Caf", "CAF", "", caf(2, 24, 48000, 1002), 2, 24, 48000},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, OldFormOnContainer, ::testing::ValuesIn(convertible()),
                         [](const auto &info) { return std::string(info.param.name); });

// Containers kelvo does not convert, as encoders written elsewhere make them
// or laid out by hand: refused before anything is created, the report
// naming what stands in the way.
struct Refused {
    const char *name;
    Take take;
    std::string words;  // what the report says of the header
    std::string locale = "LC_ALL=C";
};

void PrintTo(const Refused &c, std::ostream *os) { *os << c.name; }

class RefusedByHeader : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedByHeader, NothingCreatedAndTheCauseNamed)
{
    const Refused &c = GetParam();
    Scratch made;
    make_take(made, c.take);
    const std::string bytes = read_file(made.path("take"));
    ASSERT_FALSE(bytes.empty());
    for (bool from_pipe : {false, true}) {
        for (const char *action : {"2wav", "2sd"}) {
            for (bool target_there : {false, true}) {
                SCOPED_TRACE(std::string(action) + (from_pipe ? " through a pipe" : " from the file") +
                             (target_there ? " over a target" : ""));
                Scratch s;
                write_file(s.path("take"), bytes);
                if (target_there)
                    write_file(s.path("out"), Kept);
                const auto before = listing(s.dir());
                const std::string name = from_pipe ? "/dev/stdin" : "take";
                Plain r = run_on_take(s, bytes, from_pipe, {name, "out", action}, c.locale);
                EXPECT_EQ(r.status, 217);
                EXPECT_EQ(r.err, report("file `" + name + "' already has a header: " + c.words, 473));
                EXPECT_EQ(listing(s.dir()), before);
                if (target_there)
                    EXPECT_EQ(read_file(s.path("out")), Kept);
                EXPECT_TRUE(read_file(s.path("take")) == bytes);
            }
        }
    }
}

const std::string Speech = "/usr/share/sounds/alsa/Front_Center.wav";
const std::string Sox = std::string(SOX_PATH) + " -V1 " + Speech;
const std::string Ffmpeg = std::string(FFMPEG_PATH) + " -v error -y -i " + Speech;
const std::string Ten = std::string(SOX_PATH) + " -V1 -M " + [] {
    std::string inputs;
    for (int k = 0; k < 10; ++k)
        inputs += Speech + " ";
    return inputs;
}();

const Refused Refused_cases[] = {
    {"SoxFloatAifc", {Sox + " -e floating-point -b 32 -t aifc take", nullptr}, "AIFF-C, 32-bit float"},
    {"FfmpegFloatAifc", {Ffmpeg + " -c:a pcm_f32be -f aiff take", nullptr}, "AIFF-C, 32-bit float"},
    {"FfmpegFloatCaf", {Ffmpeg + " -c:a pcm_f32be -f caf take", nullptr}, "CAF, 32-bit float"},
    {"SoxDoubleCaf", {Sox + " -e floating-point -b 64 -t caf take", nullptr}, "CAF, 64-bit float"},
    {"FfmpegLittleDoubleCaf", {Ffmpeg + " -c:a pcm_f64le -f caf take", nullptr}, "CAF, 64-bit float"},
    {"TenChannelAiff", {Ten + "-t aiff take", nullptr}, "AIFF, 10 kanale"},
    {"TenChannelAiffUtf8", {Ten + "-t aiff take", nullptr}, "AIFF, 10 kanäle", "LC_ALL=C.UTF-8"},
    {"NineChannelCaf", {"", [] { return caf(9, 16, 44100, 18 * 100); }}, "CAF, 9 kanale"},
    {"FfmpegIma4Aifc", {Ffmpeg + " -c:a adpcm_ima_qt -f aiff take", nullptr}, "AIFF-C ima4"},
    {"FfmpegUlawAifc", {Ffmpeg + " -c:a pcm_mulaw -f aiff take", nullptr}, "AIFF-C ulaw"},
    {"FfmpegAlawAifc", {Ffmpeg + " -c:a pcm_alaw -f aiff take", nullptr}, "AIFF-C alaw"},
    {"SoxFlac", {Sox + " -t flac take", nullptr}, "FLAC"},
    {"SoxOggVorbis", {Sox + " -t ogg take", nullptr}, "Ogg Vorbis"},
    {"FfmpegMp3WithId3", {Ffmpeg + " -c:a libmp3lame -f mp3 take", nullptr}, "ID3 tag (MP3)"},
    {"SoxLittleEndianWave", {Sox + " -t wav take", nullptr}, "RIFF WAVE"},
    {"SoxLittleEndianWaveExtensible", {Sox + " -b 24 -c 6 -t wav take", nullptr}, "RIFF WAVE"},
    {"FfmpegRf64", {Ffmpeg + " -rf64 always -f wav take", nullptr}, "RF64 WAVE"},
    {"SoxWave64", {Sox + " -t w64 take", nullptr}, "Wave64"},
    {"Bw64", {"", [] { return rf64("BW64", 2, 24, 48000, 1002); }}, "BW64 WAVE"},
    {"Aiff33Bit",
     {"", [] { return form("AIFF", chunk("COMM", comm_body(1, 10, 33, extended(44100))) +
                                       chunk("SSND", ssnd_body("", pattern(50, 65)))); }},
     "AIFF, 33 bit"},
};

INSTANTIATE_TEST_SUITE_P(Table, RefusedByHeader, ::testing::ValuesIn(Refused_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Samples a WAVE header cannot hold, to the end of a sparse file or as the
// header states them: refused before the target is touched.
struct Huge {
    const char *name;
    std::string head;
    long long length;
};

void PrintTo(const Huge &c, std::ostream *os) { *os << c.name; }

class ContainerTooLarge : public ::testing::TestWithParam<Huge> {};

TEST_P(ContainerTooLarge, RefusedBeforeTheTargetIsTouched)
{
    const Huge &c = GetParam();
    for (bool target_there : {false, true}) {
        SCOPED_TRACE(target_there ? "over a target" : "no target");
        Scratch s;
        write_file(s.path("take"), c.head);
        ASSERT_EQ(truncate(s.path("take").c_str(), c.length), 0);
        if (target_there)
            write_file(s.path("out"), Kept);
        Plain r = run_on_take(s, "", false, {"take", "out", "2wav"});
        EXPECT_EQ(r.status, 471 % 256);
        EXPECT_EQ(r.err, report("file `take' is too large for a wave header", 471));
        if (target_there)
            EXPECT_EQ(read_file(s.path("out")), Kept);
        else
            EXPECT_FALSE(exists(s.path("out")));
    }
}

const Huge Huge_cases[] = {
    {"CafOpenLengthFiveGibibytes", caf_file(caf_desc(44100, 0, 2, 16) + caf_chunk("data", be(0, 4), -1)), 5ll << 30},
    // One byte more than the 4294967259 a WAVE's RIFF size leaves for data.
    {"CafStatesOneByteTooMany", caf_file(caf_desc(44100, 0, 1, 8) + caf_chunk("data", be(0, 4), 4 + 4294967260ll)),
     68 + 4294967260ll},
    {"AiffFormZeroFiveGibibytes",
     form("AIFF", chunk("COMM", comm_body(2, 0, 16, extended(44100))) + "SSND" + be(0, 4) + ssnd_body("", ""), 0),
     5ll << 30},
    {"SndAllOnesFiveGibibytes", snd_header(3, 1, 44100, 0xFFFFFFFFu), 5ll << 30},
};

INSTANTIATE_TEST_SUITE_P(Table, ContainerTooLarge, ::testing::ValuesIn(Huge_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
