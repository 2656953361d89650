// The header reader on untrusted bytes: what it finds in each container, that
// damage reads as damage, and that no prefix, size or random input makes it
// look outside the bytes it was given. Each input lies in a buffer of exactly
// its length, so the sanitized build of this table catches a read past it.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "../fixtures/containers.h"
#include "kopfarten.h"

namespace {

using containers::be;
using containers::le;

// The bytes in a heap block of their own length and no more.
struct Exact {
    explicit Exact(const std::string &s) : n(s.size()), b(new T_byte[s.size() == 0 ? 1 : s.size()])
    {
        memcpy(b.get(), s.data(), s.size());
    }
    size_t n;
    std::unique_ptr<T_byte[]> b;
};

Kopfart recognise(const std::string &s)
{
    Exact e(s);
    return Kopf_erkennen(e.b.get(), e.n);
}

Kopfangaben read_header(const std::string &s, long long size)
{
    Exact e(s);
    return Kopf_lesen(Kopf_erkennen(e.b.get(), e.n), e.b.get(), e.n, size);
}

class EveryContainer : public ::testing::TestWithParam<containers::Container> {};

TEST_P(EveryContainer, IsRecognisedWithItsFields)
{
    const auto &c = GetParam();
    Kopfart art = recognise(c.bytes);
    EXPECT_EQ(std::string(Kopfname(art)), c.format);
    Kopfangaben k = read_header(c.bytes, (long long)c.bytes.size());
    EXPECT_FALSE(k.beschaedigt);
    EXPECT_EQ(k.vollstaendig, c.channels != 0);
    EXPECT_EQ(k.kanaele, c.channels);
    EXPECT_EQ(k.bits, c.bits);
    EXPECT_EQ(k.rate, c.rate);
    EXPECT_EQ(std::string(k.genauer != nullptr ? k.genauer : ""), c.codec);
    // A pipe's size is not known: nothing to hold the chunks against.
    Kopfangaben p = read_header(c.bytes, 0);
    EXPECT_FALSE(p.beschaedigt);
    EXPECT_EQ(p.kanaele, c.channels);
}

// Every prefix of the header, as a file cut there and as the first bytes of
// a longer file: whatever is found, fields stated as whole are the real ones.
TEST_P(EveryContainer, EveryPrefixReadsNothingFalse)
{
    const auto &c = GetParam();
    const long long whole = (long long)c.bytes.size();
    for (size_t n = 0; n <= c.bytes.size(); ++n) {
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        const std::string prefix = c.bytes.substr(0, n);
        Exact e(prefix);
        Kopfart art = Kopf_erkennen(e.b.get(), e.n);
        // The kind found on the whole file, read from the prefix too: the
        // reader must not trust the recogniser to have checked the length.
        Kopfart full_art = recognise(c.bytes);
        for (Kopfart a : {art, full_art}) {
            for (long long size : {(long long)n, whole, 0LL}) {
                Kopfangaben k = Kopf_lesen(a, e.b.get(), e.n, size);
                if (a == full_art && k.vollstaendig && !k.beschaedigt) {
                    EXPECT_EQ(k.kanaele, c.channels);
                    EXPECT_EQ(k.bits, c.bits);
                    EXPECT_EQ(k.rate, c.rate);
                }
            }
        }
        if (art != Kein_kopf)
            EXPECT_EQ(art, full_art);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EveryContainer, ::testing::ValuesIn(containers::all()),
                         [](const auto &info) { return std::string(info.param.name); });

// Headers that are damaged: the reader says so and states no fields.
struct Damaged {
    const char *name;
    std::string bytes;
    long long size;  // the file's size; -1 for the bytes' own length
};

void PrintTo(const Damaged &c, std::ostream *os) { *os << c.name; }

class DamagedHeader : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedHeader, ReadsAsDamaged)
{
    const Damaged &d = GetParam();
    ASSERT_NE(recognise(d.bytes), Kein_kopf);
    Kopfangaben k = read_header(d.bytes, d.size < 0 ? (long long)d.bytes.size() : d.size);
    EXPECT_TRUE(k.beschaedigt);
}

std::string riff_with(const std::string &chunks)
{
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

std::string aiff_with(const std::string &chunks)
{
    return "FORM" + be(4 + chunks.size(), 4) + "AIFF" + chunks;
}

const std::string Fmt_mono16 = "fmt " + le(16, 4) + containers::wave_fmt(false, 1, 16, 44100);
const std::string Comm_mono16 =
    "COMM" + be(18, 4) + be(1, 2) + be(100, 4) + be(16, 2) + containers::extended(44100);

const Damaged Damaged_cases[] = {
    {"RiffChunkPastTheEnd", riff_with("LIST" + le(5000, 4) + "INFO" + Fmt_mono16), -1},
    {"RiffChunkNear4GiB", riff_with("junk" + le(0xFFFFFFF0u, 4) + std::string(8, 'x') + Fmt_mono16), -1},
    {"RiffChunkSizeAllOnes", riff_with("junk" + le(0xFFFFFFFFu, 4) + Fmt_mono16), -1},
    {"RiffFmtCutShort", riff_with("fmt " + le(16, 4) + le(1, 2) + le(1, 2)), -1},
    {"RiffFmtSizeTooSmall", riff_with("fmt " + le(8, 4) + containers::wave_fmt(false, 1, 16, 44100)), -1},
    {"RiffNoChannels", riff_with("fmt " + le(16, 4) + containers::wave_fmt(false, 0, 16, 44100)), -1},
    {"RiffRateZero", riff_with("fmt " + le(16, 4) + containers::wave_fmt(false, 2, 16, 0)), -1},
    {"RiffWholeFileWithoutFmt", riff_with("data" + le(8, 4) + std::string(8, '\0')), -1},
    {"RifxChunkPastTheEnd", "RIFX" + be(100, 4) + "WAVE" + "LIST" + be(0x7FFFFFFFu, 4) + "INFO", -1},
    {"Rf64FmtCutShort", "RF64" + le(0xFFFFFFFFu, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2), -1},
    {"Wave64ChunkPastTheEnd",
     containers::w64_guid("riff") + le(200, 8) + containers::w64_guid("wave") + containers::w64_guid("junk") +
         le(0xFFFFFF00u, 8),
     -1},
    {"Wave64SizeAbove4GiB",
     containers::w64_guid("riff") + le(200, 8) + containers::w64_guid("wave") + containers::w64_guid("fmt ") +
         le(0x100000028ull, 8) + containers::wave_fmt(false, 2, 16, 44100),
     1ll << 40},
    {"Wave64ChunkSmallerThanItsHeader",
     containers::w64_guid("riff") + le(200, 8) + containers::w64_guid("wave") + containers::w64_guid("fmt ") +
         le(8, 8) + containers::wave_fmt(false, 2, 16, 44100),
     -1},
    {"AiffCommCutShort", aiff_with("COMM" + be(18, 4) + be(2, 2) + be(100, 4)), -1},
    {"AiffCommSizeTooSmall", aiff_with("COMM" + be(10, 4) + Comm_mono16.substr(8)), -1},
    {"AiffChunkPastTheEnd", aiff_with("ANNO" + be(0xFFFFFFF0u, 4) + "text" + Comm_mono16), -1},
    {"AiffRateNotANumber",
     aiff_with("COMM" + be(18, 4) + be(1, 2) + be(100, 4) + be(16, 2) + be(0x7FFF, 2) + be(0, 8)), -1},
    {"AiffNoChannels",
     aiff_with("COMM" + be(18, 4) + be(0, 2) + be(100, 4) + be(16, 2) + containers::extended(44100)), -1},
    // Found by the fuzz target: the samples' offset points past the file's end.
    {"AiffSamplesPastTheEnd",
     aiff_with(Comm_mono16 + "SSND" + be(0x10000, 4) + be(0x8000, 4) + be(0, 4) + std::string(16, '\0')), -1},
    {"CafWithoutDesc", "caff" + be(1, 2) + be(0, 2) + "data" + be(100, 8) + std::string(40, '\0'), -1},
    {"CafDescCutShort", "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(44100), -1},
    {"CafRateNegative",
     "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(-44100) + "lpcm" + be(0, 4) +
         be(4, 4) + be(1, 4) + be(2, 4) + be(16, 4),
     -1},
    // The data chunk's head is the file's last 12 bytes: the samples would start 4 bytes past its end.
    {"CafSamplesPastTheEnd",
     "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(44100) + "lpcm" + be(0, 4) +
         be(4, 4) + be(1, 4) + be(2, 4) + be(16, 4) + "data" + be(4 + 100, 8),
     -1},
    {"SndUnknownEncoding", ".snd" + be(24, 4) + be(0, 4) + be(26, 4) + be(44100, 4) + be(1, 4), -1},
    {"SndRateZero", ".snd" + be(24, 4) + be(0, 4) + be(3, 4) + be(0, 4) + be(1, 4), -1},
    {"SndSamplesPastTheEnd", ".snd" + be(1024, 4) + be(0, 4) + be(3, 4) + be(44100, 4) + be(1, 4), -1},
    {"FlacStreamInfoCutShort", "fLaC" + std::string(1, '\0') + be(34, 3) + be(4096, 2), -1},
    {"OggSegmentTableCutShort", containers::ogg_page("\x01vorbis").substr(0, 27), -1},
    {"OggVorbisNoChannels", containers::ogg_vorbis(0, 44100), -1},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedHeader, ::testing::ValuesIn(Damaged_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Bytes that only begin like a signature are raw samples as far as kelvo knows.
struct Near {
    const char *name;
    std::string bytes;
};

void PrintTo(const Near &c, std::ostream *os) { *os << c.name; }

class NearSignature : public ::testing::TestWithParam<Near> {};

TEST_P(NearSignature, IsNoHeader)
{
    EXPECT_EQ(recognise(GetParam().bytes + std::string(64, '\x5A')), Kein_kopf);
}

const Near Near_cases[] = {
    {"RiffThenNoWave", "RIFF" + le(100, 4) + "WAVX"},
    {"RiffOnly", "RIFF"},
    {"FormThenNoAiff", "FORM" + be(100, 4) + "AIFX"},
    {"CafVersion2", "caff" + be(2, 2) + be(0, 2)},
    {"SndDataOffsetTooSmall", ".snd" + be(8, 4) + be(0, 4) + be(3, 4) + be(44100, 4) + be(1, 4)},
    {"SndNoChannels", ".snd" + be(24, 4) + be(0, 4) + be(3, 4) + be(44100, 4) + be(0, 4)},
    {"FlacFirstBlockNotStreamInfo", "fLaC" + std::string(1, '\4') + be(34, 3)},
    {"FlacStreamInfoWrongLength", "fLaC" + std::string(1, '\0') + be(33, 3)},
    {"OggVersion1", "OggS" + std::string(1, '\1') + std::string(1, '\2')},
    {"OggUndefinedFlags", "OggS" + std::string(1, '\0') + std::string(1, '\x10')},
    {"Id3Version5", "ID3" + std::string(1, '\5') + std::string(1, '\0') + std::string(1, '\0') + be(10, 4)},
    {"Id3SizeNotSyncsafe", "ID3" + std::string(1, '\3') + std::string(1, '\0') + std::string(1, '\0') + be(0x80, 4)},
    {"Wave64OneByteOff", containers::w64_guid("riff").replace(15, 1, 1, '\1')},
};

INSTANTIATE_TEST_SUITE_P(Table, NearSignature, ::testing::ValuesIn(Near_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Thousands of random inputs, half of them behind a real signature, read at
// every kind and with sizes from none to far beyond: no read outside them
// (under the sanitizers), and every stated field is sane.
TEST(RandomHeaders, NeverReadOutsideOrStateNonsense)
{
    const std::string zero4(4, '\0');
    const std::vector<std::string> starts = {
        "RIFF" + zero4 + "WAVE", "RIFX" + zero4 + "WAVE", "RF64" + le(0xFFFFFFFFu, 4) + "WAVE",
        "BW64" + zero4 + "WAVE", containers::w64_guid("riff"), "FORM" + zero4 + "AIFF", "FORM" + zero4 + "AIFC",
        "caff" + be(1, 2) + be(0, 2), ".snd" + be(24, 4) + be(0, 4) + be(3, 4) + be(8000, 4) + be(1, 4),
        "fLaC" + std::string(1, '\0') + be(34, 3), "OggS" + be(2, 2), "ID3" + be(0x030000, 3) + zero4};
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        if (round % 2 == 0)
            bytes = starts[random() % starts.size()];
        size_t extra = random() % 160;
        for (size_t k = 0; k < extra; ++k)
            bytes += char(random());
        Exact e(bytes);
        Kopfart art = Kopf_erkennen(e.b.get(), e.n);
        EXPECT_NE(Kopfname(art), nullptr);
        for (int a = Kein_kopf; a <= Kopf_id3; ++a) {
            for (long long size : {0LL, (long long)e.n, (long long)e.n + 1000, 1LL << 33}) {
                Kopfangaben k = Kopf_lesen(Kopfart(a), e.b.get(), e.n, size);
                if (k.vollstaendig && !k.beschaedigt) {
                    ASSERT_GT(k.kanaele, 0u) << round;
                    ASSERT_GT(k.rate, 0u) << round;
                }
            }
        }
    }
}

}  // namespace
