// Containers as sox and ffmpeg write them, from speech of alsa-utils' test
// sounds, to a file and into a pipe: kelvo's WAVE and raw samples are the
// samples sox itself reads from the same container.
#include "container_run.h"

namespace {

const std::string Alsa = "/usr/share/sounds/alsa/";

enum Writer { Sox, Ffmpeg, SoxFromPipe };
enum Kind { Aiff, AifcNone, AifcTwos, AifcSowt, Rifx, Au, CafBig, CafLittle };

struct Made {
    const char *name;
    Writer writer;
    Kind kind;
    int width, channels, rate;
};

void PrintTo(const Made &c, std::ostream *os) { *os << c.name; }

// Different speakers on each channel, so a frame put together wrongly shows;
// a gain in sox's 32 bits fills the low bytes of 24 and 32.
void make_master(const Scratch &s, const Made &c)
{
    static const char *const voices[] = {"Front_Left", "Front_Right", "Front_Center",
                                         "Rear_Left",  "Rear_Right",  "Side_Left"};
    std::string command = std::string(SOX_PATH) + " -V1 -R";
    if (c.channels == 1)
        command += " " + Alsa + "Front_Center.wav";
    else
        command += " -M";
    for (int k = 0; c.channels > 1 && k < c.channels; ++k)
        command += " " + Alsa + voices[k] + ".wav";
    command += " -b " + std::to_string(c.width) + " -e " + (c.width == 8 ? "unsigned" : "signed") + " -r " +
               std::to_string(c.rate) + " " + quoted(s.path("master.wav")) + " gain -1";
    shell(command);
}

std::string sox_target(const Made &c)
{
    std::string signedness = c.kind == Rifx && c.width == 8 ? "unsigned" : "signed";
    std::string type = c.kind == Aiff ? "aiff" : c.kind == AifcNone ? "aifc" : c.kind == Au ? "au"
                     : c.kind == Rifx ? "wav" : "caf";
    return std::string(c.kind == Rifx ? " -B" : "") + " -e " + signedness + " -b " + std::to_string(c.width) +
           " -t " + type;
}

// The writer's command from master.wav to `to`: a file name, or "-" for a pipe.
std::string writer_command(const Made &c, const std::string &to)
{
    const std::string sox = std::string(SOX_PATH) + " -V1 ";
    if (c.writer == Sox)
        return sox + "master.wav" + sox_target(c) + " " + to;
    if (c.writer == SoxFromPipe) {
        // Raw samples through a pipe: sox cannot know the length it writes.
        const std::string raw = " -t raw -e signed -b " + std::to_string(c.width);
        return sox + "master.wav" + raw + " - | " + sox + raw + " -r " + std::to_string(c.rate) + " -c " +
               std::to_string(c.channels) + " -" + sox_target(c) + " " + to;
    }
    const bool little = c.kind == AifcSowt || c.kind == CafLittle;
    const std::string codec = c.width == 8 ? "pcm_s8" : "pcm_s" + std::to_string(c.width) + (little ? "le" : "be");
    const std::string format = c.kind == Au ? "au" : c.kind == CafBig || c.kind == CafLittle ? "caf" : "aiff";
    return std::string(FFMPEG_PATH) + " -v error -y -i master.wav -c:a " + codec +
           (c.kind == AifcTwos ? " -tag:a twos" : "") + " -f " + format + " " + to;
}

class ConvertedFromContainer : public ::testing::TestWithParam<Made> {};

void expect_targets(const Scratch &s, const Made &c, const Plain &wav, const Plain &sd, const std::string &samples)
{
    EXPECT_EQ(wav.status, 0) << wav.err;
    EXPECT_EQ(wav.err, "");
    EXPECT_EQ(sd.status, 0) << sd.err;
    EXPECT_EQ(sd.err, "");
    const std::string header =
        wave_header(uint32_t(samples.size()), uint32_t(c.rate), uint16_t(c.width), uint16_t(c.channels));
    const std::string target = read_file(s.path("out.wav"));
    EXPECT_EQ(target.substr(0, 44), header);
    EXPECT_TRUE(target.size() == 44 + samples.size() && target.compare(44, std::string::npos, samples) == 0)
        << "WAVE of " << target.size() << " bytes, " << samples.size() << " bytes of samples expected";
    const std::string raw = read_file(s.path("out.sd"));
    EXPECT_TRUE(raw == samples) << "raw target of " << raw.size() << " bytes, " << samples.size() << " expected";
}

TEST_P(ConvertedFromContainer, SamplesAsSoxReadsThem)
{
    const Made &c = GetParam();
    Scratch s;
    make_master(s, c);
    const std::string samples = decoded_by_sox(s, "master.wav", c.width);
    const size_t frame = size_t(c.width / 8 * c.channels);
    ASSERT_TRUE(!samples.empty() && samples.size() % frame == 0) << samples.size();

    if (c.writer != SoxFromPipe) {
        SCOPED_TRACE("from the file");
        shell("cd " + quoted(s.dir()) + " && " + writer_command(c, "take"));
        // The writer and sox's reader agree, so the pipe's samples are these too.
        ASSERT_TRUE(decoded_by_sox(s, "take", c.width) == samples) << "the container does not hold the master";
        Plain wav = convert_by_header(s, "take", "out.wav", "2wav");
        Plain sd = convert_by_header(s, "take", "out.sd", "2sd");
        expect_targets(s, c, wav, sd, samples);
    }
    // sox's CAF writer states no samples in a pipe, having nowhere to put
    // their number afterwards: its pipe is not a CAF with samples.
    if (c.writer != Sox || c.kind != CafBig) {
        SCOPED_TRACE("through a pipe");
        Plain wav = pipeline_into_kelvo(s, writer_command(c, "-"), "out.wav", "2wav");
        Plain sd = pipeline_into_kelvo(s, writer_command(c, "-"), "out.sd", "2sd");
        expect_targets(s, c, wav, sd, samples);
    }
}

// Each kind at each width a writer can give it, each in mono, stereo and six
// channels somewhere. sox writes no AIFF-C but NONE (its -L turns the whole
// header round) and CAF in its big-endian form only; ffmpeg's AIFF-C is twos
// or sowt at 16 bits only, and it writes no RIFX. 8-bit CAF has no byte order.
const Made Made_cases[] = {
    {"SoxAiff8Mono", Sox, Aiff, 8, 1, 22050},
    {"SoxAiff16Stereo", Sox, Aiff, 16, 2, 44100},
    {"SoxAiff24Six", Sox, Aiff, 24, 6, 48000},
    {"SoxAiff32Stereo", Sox, Aiff, 32, 2, 96000},
    {"FfmpegAiff8Six", Ffmpeg, Aiff, 8, 6, 48000},
    {"FfmpegAiff16Mono", Ffmpeg, Aiff, 16, 1, 22050},
    {"FfmpegAiff24Stereo", Ffmpeg, Aiff, 24, 2, 44100},
    {"FfmpegAiff32Mono", Ffmpeg, Aiff, 32, 1, 48000},
    {"SoxAifcNone8Stereo", Sox, AifcNone, 8, 2, 44100},
    {"SoxAifcNone16Six", Sox, AifcNone, 16, 6, 48000},
    {"SoxAifcNone24Mono", Sox, AifcNone, 24, 1, 96000},
    {"SoxAifcNone32Six", Sox, AifcNone, 32, 6, 44100},
    {"FfmpegAifcTwos16Stereo", Ffmpeg, AifcTwos, 16, 2, 48000},
    {"FfmpegAifcTwos16Six", Ffmpeg, AifcTwos, 16, 6, 22050},
    {"FfmpegAifcSowt16Mono", Ffmpeg, AifcSowt, 16, 1, 44100},
    {"FfmpegAifcSowt16Stereo", Ffmpeg, AifcSowt, 16, 2, 48000},
    {"FfmpegAifcSowt16Six", Ffmpeg, AifcSowt, 16, 6, 96000},
    // sox writes WAVE_FORMAT_EXTENSIBLE above 16 bits or 2 channels.
    {"SoxRifx8Mono", Sox, Rifx, 8, 1, 22050},
    {"SoxRifx8SixExtensible", Sox, Rifx, 8, 6, 48000},
    {"SoxRifx16Stereo", Sox, Rifx, 16, 2, 44100},
    {"SoxRifx16SixExtensible", Sox, Rifx, 16, 6, 48000},
    {"SoxRifx24MonoExtensible", Sox, Rifx, 24, 1, 96000},
    {"SoxRifx32StereoExtensible", Sox, Rifx, 32, 2, 48000},
    {"SoxAu8Six", Sox, Au, 8, 6, 44100},
    {"SoxAu16Mono", Sox, Au, 16, 1, 48000},
    {"SoxAu24Stereo", Sox, Au, 24, 2, 96000},
    {"SoxAu32Six", Sox, Au, 32, 6, 22050},
    {"FfmpegAu8Mono", Ffmpeg, Au, 8, 1, 48000},
    {"FfmpegAu16Six", Ffmpeg, Au, 16, 6, 44100},
    {"FfmpegAu24Mono", Ffmpeg, Au, 24, 1, 22050},
    {"FfmpegAu32Stereo", Ffmpeg, Au, 32, 2, 48000},
    {"SoxCaf8Stereo", Sox, CafBig, 8, 2, 48000},
    {"SoxCaf16Mono", Sox, CafBig, 16, 1, 44100},
    {"SoxCaf24Six", Sox, CafBig, 24, 6, 48000},
    {"SoxCaf32Mono", Sox, CafBig, 32, 1, 96000},
    {"FfmpegCaf8Mono", Ffmpeg, CafBig, 8, 1, 22050},
    {"FfmpegCaf16Stereo", Ffmpeg, CafBig, 16, 2, 48000},
    {"FfmpegCaf24Six", Ffmpeg, CafBig, 24, 6, 44100},
    {"FfmpegCaf32Stereo", Ffmpeg, CafBig, 32, 2, 96000},
    {"FfmpegCafLittle16Six", Ffmpeg, CafLittle, 16, 6, 48000},
    {"FfmpegCafLittle24Mono", Ffmpeg, CafLittle, 24, 1, 44100},
    {"FfmpegCafLittle32Stereo", Ffmpeg, CafLittle, 32, 2, 22050},
    // sox reading a pipe leaves the lengths open: AIFF's FORM and SSND sizes
    // near 7F000000h, .au's all ones. Its RIFX then states 7FFFF000h bytes,
    // a length like any other, and its CAF no samples at all: left out.
    {"SoxFromPipeAiff16Stereo", SoxFromPipe, Aiff, 16, 2, 44100},
    {"SoxFromPipeAifcNone24Six", SoxFromPipe, AifcNone, 24, 6, 48000},
    {"SoxFromPipeAu32Mono", SoxFromPipe, Au, 32, 1, 22050},
    {"SoxFromPipeAu8Stereo", SoxFromPipe, Au, 8, 2, 48000},
};

INSTANTIATE_TEST_SUITE_P(Table, ConvertedFromContainer, ::testing::ValuesIn(Made_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
