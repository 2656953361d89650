// A wave file from kelvo read back by sox, a decoder written elsewhere: its
// samples must be the source's samples read as big-endian numbers.
#include "files.h"
#include "terminal.h"

namespace {

// Bytes after the last whole sample are dropped. At width 16 the bytes FF FE give v = 0xFFFE,
// shifted up to 0xFFFE0000 and back down to -2.
std::vector<int32_t> big_endian_samples(const std::string &bytes, int width)
{
    std::vector<int32_t> samples;
    size_t step = size_t(width / 8);
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        uint32_t v = 0;
        for (size_t k = 0; k < step; ++k)
            v = v << 8 | uint8_t(bytes[i + k]);
        v <<= 32 - width;  // sign-extend by the arithmetic shift below
        samples.push_back(int32_t(v) >> (32 - width));
    }
    return samples;
}

// The same reading with the lowest byte first: FE FF at width 16 is -2 here, so equal samples give
// equal vectors whichever order they were stored in.
std::vector<int32_t> little_endian_samples(const std::string &bytes, int width)
{
    std::vector<int32_t> samples;
    size_t step = size_t(width / 8);
    for (size_t i = 0; i + step <= bytes.size(); i += step) {
        uint32_t v = 0;
        // Counts down from step so that k - 1 stops at 0; an unsigned k tested with >= 0 would
        // never end the loop.
        for (size_t k = step; k > 0; --k)
            v = v << 8 | uint8_t(bytes[i + k - 1]);
        v <<= 32 - width;
        samples.push_back(int32_t(v) >> (32 - width));
    }
    return samples;
}

struct Decoded {
    // Ends up as the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    int width, rate;
    // Samples, not bytes: 3 at width 16 make a 6-byte source.
    size_t samples;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Decoded.
void PrintTo(const Decoded &c, std::ostream *os) { *os << c.name; }

class DecodedBySox : public ::testing::TestWithParam<Decoded> {};

TEST_P(DecodedBySox, SamplesAreTheBigEndianSource)
{
    const Decoded &d = GetParam();
    Scratch s;
    std::string source = pattern(d.samples * size_t(d.width / 8), 77);
    write_file(s.path("in.raw"), source);
    Outcome r = run_kelvo({{"in.raw", "out.wav", "2wav", std::to_string(d.width),
                        std::to_string(d.rate)},
                       "vt100",
                       s.dir()});
    ASSERT_EQ(r.status, 0) << r.err;

    std::string wav = "'" + s.path("out.wav") + "'";
    std::string sox = SOX_PATH;
    EXPECT_EQ(shell(sox + " --i -r " + wav), std::to_string(d.rate) + "\n");
    EXPECT_EQ(shell(sox + " --i -c " + wav), "1\n");
    EXPECT_EQ(shell(sox + " --i -b " + wav), std::to_string(d.width) + "\n");
    EXPECT_EQ(shell(sox + " --i -s " + wav), std::to_string(d.samples) + "\n");
    EXPECT_EQ(shell(sox + " --i -e " + wav), "Signed Integer PCM\n");

    std::string raw = "'" + s.path("decoded.raw") + "'";
    // -L makes sox write the lowest byte first, which is why the two sides below need different
    // readers.
    shell(sox + " -V1 " + wav + " -t raw -e signed -b " + std::to_string(d.width) + " -L " + raw);
    std::string decoded = read_file(s.path("decoded.raw"));
    // Both readers ignore an incomplete last sample, so only this check notices a stray byte at
    // the end.
    ASSERT_EQ(decoded.size(), source.size());
    EXPECT_TRUE(little_endian_samples(decoded, d.width) == big_endian_samples(source, d.width));
}

const Decoded Decoded_cases[] = {
    {"Width16", 16, 44100, 50000},
    {"Width24", 24, 96000, 40000},
    {"Width16Lowest", 16, 1000, 3},
    {"Width24Highest", 24, 768000, 7680},
};

INSTANTIATE_TEST_SUITE_P(Table, DecodedBySox, ::testing::ValuesIn(Decoded_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
