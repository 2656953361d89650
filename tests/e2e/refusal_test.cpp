// A source that already has a header is refused before anything is created
// or emptied: failure 473 names the file and the format, and the target is as
// it was. Raw samples that merely begin like a signature still convert.
#include <sys/stat.h>

#include "containers.h"
#include "plain.h"
#include "sound.h"

namespace {

// Builds the full standard error text expected of a refusal. Callers check the exit status
// separately as 217, because a process hands on only the low eight bits of 473: 473 - 256 = 217.
std::string refusal(const std::string &name, const std::string &format)
{
    return report("file `" + name + "' already has a header: " + format, 473);
}

// A container kelvo converts itself is pointed to the three-argument form.
std::string refusal(const std::string &name, const containers::Container &c)
{
    // The blank goes in only together with a codec, so a format without one leaves no double or
    // trailing blank in the exact comparison.
    std::string format = c.format + (c.codec.empty() ? "" : " " + c.codec);
    if (c.converted != 0)
        format += "; kelvo SOURCE TARGET ACTION liest den kopf selbst";
    // format is a std::string, so this picks the overload above and does not call itself.
    return refusal(name, format);
}

class KnownHeader : public ::testing::TestWithParam<containers::Container> {};

// Four runs per container: both actions, each with and without a target already there.
TEST_P(KnownHeader, RefusedAndTargetUntouched)
{
    const auto &c = GetParam();
    const std::string old_target = "the take converted yesterday";
    for (const char *action : {"2sd", "2wav"}) {
        for (bool target_there : {false, true}) {
            SCOPED_TRACE(std::string(action) + (target_there ? " over an existing target" : ""));
            // A fresh folder for each run, so that a target left by an earlier one cannot upset
            // the check that none was created.
            Scratch s;
            write_file(s.path("take"), c.bytes);
            if (target_there)
                write_file(s.path("out"), old_target);
            Outcome r = run_kelvo({{"take", "out", action, "16", "44100"}, "vt100", s.dir()});
            EXPECT_EQ(r.status, 217);
            EXPECT_EQ(r.err, refusal("take", c));
            // The start line comes before the refusal, and nothing may follow it on the screen;
            // the refusal itself is expected on standard error alone.
            EXPECT_EQ(r.screen, screen_of({"start (16 / 44100)..."}));
            if (target_there)
                EXPECT_EQ(read_file(s.path("out")), old_target);
            else
                EXPECT_FALSE(exists(s.path("out")));
            EXPECT_EQ(read_file(s.path("take")), c.bytes);
        }
    }
}

// Through a pipe only the first bytes are looked at; they tell as much.
TEST_P(KnownHeader, RefusedThroughAPipe)
{
    const auto &c = GetParam();
    for (const char *action : {"2sd", "2wav"}) {
        SCOPED_TRACE(action);
        Scratch s;
        Plain_options o;
        o.args = {"/dev/stdin", "out", action, "24", "48000", "2"};
        o.dir = s.dir();
        o.out = "/dev/null";
        o.in = "|";
        // The whole container is offered, although kelvo may end before reading it all; run_plain
        // ignores SIGPIPE and just closes the pipe when a write fails.
        o.in_bytes = c.bytes;
        Plain r = run_plain(o);
        EXPECT_EQ(r.status, 217);
        EXPECT_EQ(r.err, refusal("/dev/stdin", c));
        EXPECT_FALSE(exists(s.path("out")));
    }
}

// The name becomes part of the gtest name, so it has to be unique in the table and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, KnownHeader, ::testing::ValuesIn(containers::all()),
                         [](const auto &info) { return std::string(info.param.name); });

// Files as encoders written elsewhere make them, from a stereo take: each is
// refused, and the look reads its fields as the encoder wrote them.
struct Encoded {
    const char *name;
    std::string command;  // from take.raw (16-bit big-endian stereo, 44100 Hz) to the file named last
    // Appended to the command as the output file; unless the command names a format, its extension
    // tells the encoder which container to write.
    std::string file;
    std::string fields;   // the look's second line
};

// gtest finds this by argument type and prints the name instead of a dump of the object's bytes.
void PrintTo(const Encoded &c, std::ostream *os) { *os << c.name; }

class MadeByEncoders : public ::testing::TestWithParam<Encoded> {};

TEST_P(MadeByEncoders, RefusedAndLookedAt)
{
    const Encoded &c = GetParam();
    Scratch s;
    // Width, byte order and channels have to agree with what Sox and Ffmpeg below are told about
    // take.raw, or the encoders would misread it.
    write_file(s.path("take.raw"), sound({16, true, 2, 0.5, 44100, 1}));
    shell("cd '" + s.dir() + "' && " + c.command + " " + c.file);
    // The encoder's own output is not checked, so this is where one that failed or lacks a codec
    // shows, before its missing file is read.
    ASSERT_TRUE(exists(s.path(c.file)));
    const std::string encoded = read_file(s.path(c.file));
    write_file(s.path("out"), "kept");

    Outcome r = run_kelvo({{c.file, "out", "2wav", "16", "44100", "2"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 217);
    // The search starts behind the program's name and its ": ", so it finds the one after "header"
    // and the comparison stops before the format, which the look checks below. Without a match
    // npos + 2 wraps to 1, and the one character left fails the comparison.
    EXPECT_EQ(r.err.substr(0, r.err.find(": ", Program.size() + 2) + 2),
              Program + ": file `" + c.file + "' already has a header: ");
    EXPECT_EQ(read_file(s.path("out")), "kept");
    EXPECT_EQ(read_file(s.path(c.file)), encoded);

    Plain look = run_plain({c.file}, s.dir(), "|");
    EXPECT_EQ(look.status, 4);
    // Takes the second line plus one character, which must be the line end, so extra fields after
    // the expected ones fail too.
    EXPECT_EQ(look.out.substr(look.out.find('\n') + 1, c.fields.size() + 1), c.fields + "\n") << look.out;
}

// sox applies format options to the file that follows them: those here describe take.raw, and what
// a case adds after it describes the output. Thus the second -B in SoxRifx makes the wave file
// big-endian, a RIFX.
const std::string Sox = std::string(SOX_PATH) + " -q -t raw -r 44100 -e signed -b 16 -c 2 -B take.raw";
// Options before -i describe the input, those a case adds after it the output; -y keeps ffmpeg
// from asking before it overwrites.
const std::string Ffmpeg = std::string(FFMPEG_PATH) + " -v error -y -f s16be -ar 44100 -ac 2 -i take.raw";
const std::string Stereo16 = ", 2 kanale, 16 bit, 44100 hz";

// Needs the three strings above to be initialised first, which their order in this file ensures.
// Vorbis, Opus and MP3 cases expect no bit width, so they spell out their fields instead of using
// Stereo16.
const Encoded Encoded_cases[] = {
    {"SoxWave", Sox, "take.wav", "die datei hat schon einen kopf: RIFF WAVE" + Stereo16},
    {"SoxRifx", Sox + " -B", "take.wav", "die datei hat schon einen kopf: RIFX WAVE" + Stereo16},
    {"FfmpegRf64", Ffmpeg + " -rf64 always", "take.wav", "die datei hat schon einen kopf: RF64 WAVE" + Stereo16},
    {"SoxWave64", Sox, "take.w64", "die datei hat schon einen kopf: Wave64" + Stereo16},
    {"FfmpegWave64In24Bit", Ffmpeg + " -c:a pcm_s24le", "take.w64",
     "die datei hat schon einen kopf: Wave64, 2 kanale, 24 bit, 44100 hz"},
    {"SoxAiff", Sox, "take.aiff", "die datei hat schon einen kopf: AIFF" + Stereo16},
    {"SoxAiffC", Sox + " -t aifc", "take.aifc", "die datei hat schon einen kopf: AIFF-C" + Stereo16},
    {"FfmpegCaf", Ffmpeg, "take.caf", "die datei hat schon einen kopf: CAF" + Stereo16},
    {"SoxSnd", Sox, "take.au", "die datei hat schon einen kopf: Sun/NeXT .snd" + Stereo16},
    {"SoxFlac", Sox, "take.flac", "die datei hat schon einen kopf: FLAC" + Stereo16},
    {"SoxOggVorbis", Sox, "take.ogg", "die datei hat schon einen kopf: Ogg Vorbis, 2 kanale, 44100 hz"},
    // Opus states the rate its encoder ran at.
    {"FfmpegOggOpus", Ffmpeg + " -c:a libopus", "take.opus",
     "die datei hat schon einen kopf: Ogg Opus, 2 kanale, 48000 hz"},
    {"FfmpegMp3WithId3", Ffmpeg + " -c:a libmp3lame", "take.mp3", "die datei hat schon einen kopf: ID3 tag (MP3)"},
};

INSTANTIATE_TEST_SUITE_P(Table, MadeByEncoders, ::testing::ValuesIn(Encoded_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The arguments swapped by mistake, as root, whom no file's mode stops: the
// wave file would have been emptied and the raw take overwritten.
TEST(SwappedArguments, AsRootBothFilesUntouched)
{
    // For any other user the mode 0444 set below could itself keep the files unchanged, and the
    // test would prove nothing about the refusal.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root writes over a read-only file";
    Scratch s;
    const std::string wav = containers::riff(1, 16, 44100, 4000);
    const std::string raw = pattern(4000, 5);
    write_file(s.path("take.wav"), wav);
    write_file(s.path("take.raw"), raw);
    ASSERT_EQ(chmod(s.path("take.wav").c_str(), 0444), 0);
    ASSERT_EQ(chmod(s.path("take.raw").c_str(), 0444), 0);
    struct stat before;
    ASSERT_EQ(stat(s.path("take.raw").c_str(), &before), 0);

    Outcome r = run_kelvo({{"take.wav", "take.raw", "2wav", "16", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 217);
    EXPECT_EQ(r.err, refusal("take.wav", "RIFF WAVE"));
    EXPECT_EQ(read_file(s.path("take.wav")), wav);
    EXPECT_EQ(read_file(s.path("take.raw")), raw);
    struct stat after;
    ASSERT_EQ(stat(s.path("take.raw").c_str(), &after), 0);
    // Equal contents alone would miss a rewrite with the same bytes; the modification time, down
    // to nanoseconds, shows that too.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

// Raw samples whose first bytes only look like a signature.
struct Lookalike {
    const char *name;
    // A std::string, since several starts hold zero bytes that would end a C string.
    std::string start;
};

void PrintTo(const Lookalike &c, std::ostream *os) { *os << c.name; }

class Lookalikes : public ::testing::TestWithParam<Lookalike> {};

TEST_P(Lookalikes, StillConvert)
{
    // Filled up to 6000 bytes whatever the start's length, which is 2000 whole 24-bit mono
    // samples, so no partial frame can cause a failure of its own.
    const std::string source = GetParam().start + pattern(6000 - GetParam().start.size(), 8);
    for (bool through_pipe : {false, true}) {
        SCOPED_TRACE(through_pipe ? "pipe" : "file");
        Scratch s;
        write_file(s.path("in"), source);
        Plain_options o;
        o.args = {through_pipe ? "/dev/stdin" : "in", "out", "2sd", "24", "44100"};
        o.dir = s.dir();
        o.out = "/dev/null";
        o.in = through_pipe ? "|" : "/dev/null";
        o.in_bytes = source;
        Plain r = run_plain(o);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The signature bytes are samples like the rest: they must arrive reversed in threes, with
        // nothing dropped or put before them.
        EXPECT_TRUE(read_file(s.path("out")) == reversed(source, 24));
    }
}

using containers::be;
using containers::le;

// Each start goes wrong in a detail after or inside its signature, so a check of the first letters
// alone would refuse it. In RiffWithoutWave even the size fits, 6000 - 8 = 5992, and only WAVX
// differs; the 0xFF in Id3SizeNotSyncsafe has the top bit set, which a syncsafe byte never has.
const Lookalike Lookalike_cases[] = {
    {"RiffThenRandom", "RIFF" + pattern(12, 99)},
    {"RiffWithoutWave", "RIFF" + le(5992, 4) + "WAVX"},
    {"OggBadVersion", "OggS" + std::string(1, '\1') + std::string(1, '\2')},
    {"OggUndefinedFlags", "OggS" + std::string(1, '\0') + std::string(1, '\x40')},
    {"FormNeitherAiffNorAifc", "FORM" + be(5992, 4) + "8SVX"},
    {"FlacWithoutStreamInfo", "fLaC" + std::string(1, '\x84') + be(40, 3)},
    {"SndOffsetInsideHeader", ".snd" + be(4, 4) + be(0, 4) + be(3, 4) + be(44100, 4) + be(1, 4)},
    {"SndUnknownEncoding", ".snd" + be(24, 4) + be(0, 4) + be(99, 4) + be(44100, 4) + be(1, 4)},
    {"CafOtherVersion", "caff" + be(2, 2) + be(0, 2)},
    {"Id3SizeNotSyncsafe", "ID3" + std::string(1, '\4') + std::string(1, '\0') + std::string(1, '\0') + be(0xFF, 4)},
    {"Wave64OneByteOff", containers::w64_guid("riff").replace(4, 1, 1, '\x90')},
};

INSTANTIATE_TEST_SUITE_P(Table, Lookalikes, ::testing::ValuesIn(Lookalike_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
