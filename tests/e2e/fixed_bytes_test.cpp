// Fixed sources and the SHA-256 of the targets they must give. Every build
// checks the same hashes, natively and for arm64 and big-endian s390x under
// qemu-user, so a byte order the host's own arithmetic slipped in shows up
// even where the test's expected bytes would slip the same way.
#include "files.h"
#include "terminal.h"

namespace {

struct Fixed {
    const char *name;
    std::string action;
    int width;
    int rate;
    size_t length;
    std::string sha256;
    std::string channels;  // the sixth argument; none when empty
};

void PrintTo(const Fixed &f, std::ostream *os) { *os << f.name; }

class FixedTarget : public ::testing::TestWithParam<Fixed> {};

TEST_P(FixedTarget, HashIsTheSameOnEveryBuild)
{
    const Fixed &f = GetParam();
    Scratch s;
    write_file(s.path("in.raw"), pattern(f.length, unsigned(f.length)));
    std::vector<std::string> args = {"in.raw", "out", f.action, std::to_string(f.width), std::to_string(f.rate)};
    if (!f.channels.empty())
        args.push_back(f.channels);
    Outcome r = run_kelvo({args, "vt100", s.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string sum = shell("sha256sum '" + s.path("out") + "'");
    EXPECT_EQ(sum.substr(0, 64), f.sha256);
}

// Short sources end inside the first rounds of the sample loops; the long
// ones run through many rounds and buffers.
const Fixed Sources[] = {
    {"Sd16Tail", "2sd", 16, 44100, 62, "475a99f601fa1a2c5fef5425cd9f179aa896a4a630938cce48b135a98fd666d2", ""},
    {"Sd24Tail", "2sd", 24, 44100, 141, "22665c96cb6c9246d23619f02f1905bf8a0b878745e651aaab127b265c3c6720", ""},
    {"Sd16", "2sd", 16, 44100, 393218, "8cec55b24a29d320e6a008e68c9518d497b8d7300938aa671b08323af371139c", ""},
    {"Sd24", "2sd", 24, 48000, 300009, "60ebe51d76ea8d7abf513c00e5ef894e71386b4df9d3395057930880b23f6f0a", ""},
    {"Wav16", "2wav", 16, 22050, 200002, "7ccc3d58fa4138a1f454079dbbe391600d2313b385872973e1de0fa8fcc0ba8a", ""},
    {"Wav24", "2wav", 24, 96000, 196611, "202502e1e5bb6e2af7b3bd0af7ff8f6e89c6d3e2ce5474a2a8481639a05ad57f", ""},
    // One channel named is the five-argument command line, byte for byte.
    {"Sd16OneChannel", "2sd", 16, 44100, 393218, "8cec55b24a29d320e6a008e68c9518d497b8d7300938aa671b08323af371139c", "1"},
    {"Wav24OneChannel", "2wav", 24, 96000, 196611, "202502e1e5bb6e2af7b3bd0af7ff8f6e89c6d3e2ce5474a2a8481639a05ad57f", "1"},
    {"Wav16Stereo", "2wav", 16, 48000, 400000, "d30a42e9863d9b30be1698d6aad13230c13fe34c19cce40d31e2174533e6e9d4", "2"},
    {"Wav16Three", "2wav", 16, 22050, 420006, "003203b7a9f681647dd8a7396b568c1ea556e84e40beb28ff7a547b851c29415", "3"},
    {"Wav24Six", "2wav", 24, 48000, 360000, "0e8f19bb1c49d969aba539f96e4cb002ec78f65f93534221fe113129dacf65bb", "6"},
    {"Sd24Eight", "2sd", 24, 44100, 240000, "1d447819deb67afc9753e9375016d7d57c21840a9e612844754f4a3a44712dc4", "8"},
};

INSTANTIATE_TEST_SUITE_P(Table, FixedTarget, ::testing::ValuesIn(Sources),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
