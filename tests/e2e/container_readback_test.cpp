// What kelvo makes of a container is read right by readers written
// elsewhere: sox, ffprobe and Python's wave module find the channels, width,
// rate and frames the WAVE header states.
#include "container_run.h"
#include "containers.h"

namespace {

using namespace containers;

// One row of the table: how `take` comes to be, then what the header of kelvo's WAVE must state.
// `width` is the target's width in bits, not always the source's: the 12-bit AIFF expects 16.
struct Result {
    const char *name;
    Take take;
    int channels, width, rate;
    size_t frames;  // 0: as many as sox reads from `take`
};

// googletest finds this by the argument's type and names a failing row with it, instead of dumping
// the struct's bytes.
void PrintTo(const Result &c, std::ostream *os) { *os << c.name; }

class ContainerReadBack : public ::testing::TestWithParam<Result> {};

TEST_P(ContainerReadBack, BySoxFfprobeAndPython)
{
    const Result &c = GetParam();
    Scratch s;
    make_take(s, c.take);
    size_t frames = c.frames;
    // A frame is one sample of every channel, so 24 bits in six channels divide sox's bytes by 3 *
    // 6 = 18.
    if (frames == 0)
        frames = decoded_by_sox(s, "take", c.width).size() / size_t(c.width / 8 * c.channels);
    // A writer that failed leaves nothing for sox to read; stopping here keeps that apart from a
    // wrong header.
    ASSERT_GT(frames, 0u);
    Plain r = convert_by_header(s, "take", "out.wav", "2wav");
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string wav = quoted(s.path("out.wav"));
    const std::string sox = std::string(SOX_PATH) + " --i ";
    // Each `sox --i` call prints one number and a line end, so the four outputs joined compare as
    // a single string.
    EXPECT_EQ(shell(sox + "-c " + wav) + shell(sox + "-b " + wav) + shell(sox + "-r " + wav) + shell(sox + "-s " + wav),
              std::to_string(c.channels) + "\n" + std::to_string(c.width) + "\n" + std::to_string(c.rate) + "\n" +
                  std::to_string(frames) + "\n")
        << "sox";

    const std::string probe = shell(std::string(FFPROBE_PATH) +
                                    " -v error -select_streams a:0 -show_entries "
                                    "stream=channels,sample_rate,bits_per_sample,duration_ts -of "
                                    "default=noprint_wrappers=1 " + wav);
    // The line end closes each field, so an expected rate of 48000 is not found in 480000.
    // Searching field by field also leaves ffprobe free to print them in its own order.
    for (const std::string &field :
         {"channels=" + std::to_string(c.channels), "bits_per_sample=" + std::to_string(c.width),
          "sample_rate=" + std::to_string(c.rate), "duration_ts=" + std::to_string(frames)})
        EXPECT_NE(probe.find(field + "\n"), std::string::npos) << "ffprobe: " << field << " in\n" << probe;

    // getsampwidth() counts bytes, hence the factor of 8 to compare with `width` in bits.
    EXPECT_EQ(shell(std::string(PYTHON_PATH) +
                    " -c 'import sys, wave; w = wave.open(sys.argv[1]); "
                    "print(w.getnchannels(), 8 * w.getsampwidth(), w.getframerate(), w.getnframes())' " + wav),
              std::to_string(c.channels) + " " + std::to_string(c.width) + " " + std::to_string(c.rate) + " " +
                  std::to_string(frames) + "\n")
        << "python";
}

// These strings are built in the order they stand, and `Results` joins them as it is built itself,
// so they must stay above the table.
const std::string Alsa = "/usr/share/sounds/alsa/";
const std::string Sox = std::string(SOX_PATH) + " -V1 -R ";
const std::string Ffmpeg = std::string(FFMPEG_PATH) + " -v error -y ";
// -M lays the inputs side by side as channels, so the six files give a six-channel take.
const std::string Six = "-M " + Alsa + "Front_Left.wav " + Alsa + "Front_Right.wav " + Alsa + "Front_Center.wav " +
                        Alsa + "Rear_Left.wav " + Alsa + "Rear_Right.wav " + Alsa + "Side_Left.wav";
const std::string Two = "-M " + Alsa + "Front_Left.wav " + Alsa + "Front_Right.wav";
const std::string One = Alsa + "Front_Center.wav";

std::string aiff_12bit()
{
    // 12-bit samples occupy 2 bytes each, so a stereo frame is 4 bytes and 700 frames need 2800.
    return form("AIFF", chunk("COMM", comm_body(2, 700, 12, extended(32000))) +
                            chunk("SSND", ssnd_body("", pattern(4 * 700, 50))));
}

std::string aiff_20bit()
{
    // 20 bits round up to 3 bytes a sample: three channels make 9 bytes a frame, 4500 for the 500
    // frames.
    return form("AIFF", chunk("COMM", comm_body(3, 500, 20, extended(88200))) +
                            chunk("SSND", ssnd_body("", pattern(9 * 500, 51))));
}

// A null second member of the take selects the shell command. The fractional rate 22254.545454 is
// expected as 22255, since a WAVE header holds whole hertz.
const Result Results[] = {
    {"SoxAiff8Mono", {Sox + One + " -b 8 -e signed -t aiff take", nullptr}, 1, 8, 48000, 0},
    {"FfmpegAifcSowt16Stereo", {Sox + Two + " -t wav - | " + Ffmpeg + "-i - -c:a pcm_s16le -f aiff take", nullptr}, 2,
     16, 48000, 0},
    {"SoxCaf24Six", {Sox + Six + " -b 24 -r 96000 -t caf take gain -1", nullptr}, 6, 24, 96000, 0},
    {"FfmpegCafLittle32Stereo",
     {Sox + Two + " -b 32 -t wav - gain -1 | " + Ffmpeg + "-i - -c:a pcm_s32le -f caf take", nullptr}, 2, 32, 48000, 0},
    {"SoxRifx32Six", {Sox + Six + " -b 32 -B -t wav take gain -1", nullptr}, 6, 32, 48000, 0},
    {"SoxRifx8Stereo", {Sox + Two + " -b 8 -r 22050 -B -t wav take", nullptr}, 2, 8, 22050, 0},
    {"SoxAiffMacRate16Mono", {Sox + One + " -r 22254.545454 -t aiff take", nullptr}, 1, 16, 22255, 0},
    {"Aiff12BitIn2Bytes", {"", aiff_12bit}, 2, 16, 32000, 700},
    {"Aiff20BitIn3Bytes", {"", aiff_20bit}, 3, 24, 88200, 500},
};

INSTANTIATE_TEST_SUITE_P(Table, ContainerReadBack, ::testing::ValuesIn(Results),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
