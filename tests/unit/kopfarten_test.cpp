// The header reader on untrusted bytes: what it finds in each container, that
// damage reads as damage, and that no prefix, size or random input makes it
// look outside the bytes it was given. Each input lies in a buffer of exactly
// its length, so the sanitized build of this table catches a read past it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "../fixtures/containers.h"
#include "kopfarten.h"

namespace {

using containers::be;
using containers::le;

// The bytes in a heap block of their own length and no more.
struct Exact {
    // An empty input still gets a block of one byte, so b points at real storage, while n stays 0
    // and tells the reader that nothing may be read.
    explicit Exact(const std::string &s) : n(s.size()), b(new T_byte[s.size() == 0 ? 1 : s.size()])
    {
        // Copies by the string's own length, so zero bytes inside a header come along like any
        // others.
        memcpy(b.get(), s.data(), s.size());
    }
    // Declared before b and initialised in that order; the count handed to the reader, 0 for an
    // empty input even though the block has one byte.
    size_t n;
    std::unique_ptr<T_byte[]> b;
};

// Recognition alone, on a copy that lives only for this call; the result is a plain kind and keeps
// no hold on the bytes.
Kopfart recognise(const std::string &s)
{
    Exact e(s);
    return Kopf_erkennen(e.b.get(), e.n);
}

// Recognises and reads in one go. size is the file's claimed size and may differ from the bytes at
// hand: larger when they are only the start of a file, 0 when it is not known, as on a pipe.
Kopfangaben read_header(const std::string &s, long long size)
{
    Exact e(s);
    return Kopf_lesen(Kopf_erkennen(e.b.get(), e.n), e.b.get(), e.n, size);
}

class EveryContainer : public ::testing::TestWithParam<containers::Container> {};

TEST_P(EveryContainer, IsRecognisedWithItsFields)
{
    const auto &c = GetParam();
    // The kind is compared by its printed name because the fixtures state the format as text.
    Kopfart art = recognise(c.bytes);
    EXPECT_EQ(std::string(Kopfname(art)), c.format);
    Kopfangaben k = read_header(c.bytes, (long long)c.bytes.size());
    EXPECT_FALSE(k.beschaedigt);
    // A fixture with 0 channels stands for a container whose header does not give the fields;
    // there the reader must say they are not whole and still not call the header damaged.
    EXPECT_EQ(k.vollstaendig, c.channels != 0);
    EXPECT_EQ(k.kanaele, c.channels);
    EXPECT_EQ(k.bits, c.bits);
    EXPECT_EQ(k.rate, c.rate);
    // genauer may be null when there is no codec to name. It is turned into an empty string first,
    // since building a std::string from a null pointer is undefined.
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
    // Runs from the empty prefix up to and including the whole input, so the last round repeats
    // the uncut case.
    for (size_t n = 0; n <= c.bytes.size(); ++n) {
        // The checks below do not say which cut they belong to; this trace adds the prefix length
        // to each failure.
        SCOPED_TRACE("prefix of " + std::to_string(n) + " bytes");
        const std::string prefix = c.bytes.substr(0, n);
        Exact e(prefix);
        Kopfart art = Kopf_erkennen(e.b.get(), e.n);
        // The kind found on the whole file, read from the prefix too: the
        // reader must not trust the recogniser to have checked the length.
        Kopfart full_art = recognise(c.bytes);
        // For a short prefix art is often Kein_kopf, and that value goes to the reader as well: it
        // has to cope with it rather than count on the caller to filter it out.
        for (Kopfart a : {art, full_art}) {
            // The same bytes under three sizes: n is a file that really ends at the cut, whole is
            // a longer file of which only the start was read, and 0 is a size nobody knows.
            for (long long size : {(long long)n, whole, 0LL}) {
                Kopfangaben k = Kopf_lesen(a, e.b.get(), e.n, size);
                // Fields count only when the reader calls them whole and undamaged, and only under
                // the kind of the whole file. A cut header may thus be reported as damaged or as
                // not whole, but may not yield wrong numbers.
                if (a == full_art && k.vollstaendig && !k.beschaedigt) {
                    EXPECT_EQ(k.kanaele, c.channels);
                    EXPECT_EQ(k.bits, c.bits);
                    EXPECT_EQ(k.rate, c.rate);
                }
            }
        }
        // A prefix may be too short to be recognised, but once it is, it must be the same kind as
        // the whole file; a later byte may not change the answer.
        if (art != Kein_kopf)
            EXPECT_EQ(art, full_art);
    }
}

// The row's name becomes part of the test's name, so it has to be unique within its table and free
// of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, EveryContainer, ::testing::ValuesIn(containers::all()),
                         [](const auto &info) { return std::string(info.param.name); });

// Headers that are damaged: the reader says so and states no fields.
struct Damaged {
    const char *name;
    std::string bytes;
    // A size of its own is needed where a chunk must seem to fit into a huge file without the
    // table carrying that many bytes.
    long long size;  // the file's size; -1 for the bytes' own length
};

void PrintTo(const Damaged &c, std::ostream *os) { *os << c.name; }

class DamagedHeader : public ::testing::TestWithParam<Damaged> {};

TEST_P(DamagedHeader, ReadsAsDamaged)
{
    const Damaged &d = GetParam();
    // The signature has to be intact, otherwise the row would test the recogniser and the reader's
    // verdict on damage would mean nothing.
    ASSERT_NE(recognise(d.bytes), Kein_kopf);
    Kopfangaben k = read_header(d.bytes, d.size < 0 ? (long long)d.bytes.size() : d.size);
    EXPECT_TRUE(k.beschaedigt);
}

// The outer size counts "WAVE" and the chunks but not the 8 bytes before it. It is right for
// whatever chunks are passed: 16 bytes of chunks give 20 in a file of 28. The damage therefore
// lies in the chunks alone.
std::string riff_with(const std::string &chunks)
{
    return "RIFF" + le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

// The same frame with the sizes in big-endian order, as AIFF has them.
std::string aiff_with(const std::string &chunks)
{
    return "FORM" + be(4 + chunks.size(), 4) + "AIFF" + chunks;
}

// Objects of one source file are initialised from top to bottom, so this and Comm_mono16 must stay
// above the table that is built from them.
const std::string Fmt_mono16 = "fmt " + le(16, 4) + containers::wave_fmt(false, 1, 16, 44100);
// The 18 bytes are channels 2, frames 4, bits 2 and the rate as a 10-byte extended float.
const std::string Comm_mono16 =
    "COMM" + be(18, 4) + be(1, 2) + be(100, 4) + be(16, 2) + containers::extended(44100);

// Several sizes are picked to fool 32-bit sums. In RiffChunkNear4GiB the chunk's data starts at
// 20, and 20 + FFFFFFF0h wraps to 4, back inside the file. In Wave64SizeAbove4GiB the low half of
// the size is 28h, 40, just right for a 24-byte chunk header and 16 bytes of format; only the
// upper half gives it away, and the file size of 1 << 40 keeps the chunk from simply running past
// the end.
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
    // One walk for every chunked format: without its description, an AIFF is as damaged as a WAVE.
    {"AiffWholeFileWithoutComm", aiff_with("SSND" + be(16, 4) + std::string(16, '\0')), -1},
    {"AiffSsndOffsetPastItsChunk", aiff_with(Comm_mono16 + "SSND" + be(16, 4) + be(40, 4) + std::string(12, '\0')), -1},
    {"AiffCommCutShort", aiff_with("COMM" + be(18, 4) + be(2, 2) + be(100, 4)), -1},
    {"AiffCommSizeTooSmall", aiff_with("COMM" + be(10, 4) + Comm_mono16.substr(8)), -1},
    {"AiffChunkPastTheEnd", aiff_with("ANNO" + be(0xFFFFFFF0u, 4) + "text" + Comm_mono16), -1},
    {"AiffRateNotANumber",
     aiff_with("COMM" + be(18, 4) + be(1, 2) + be(100, 4) + be(16, 2) + be(0x7FFF, 2) + be(0, 8)), -1},
    {"AiffNoChannels",
     aiff_with("COMM" + be(18, 4) + be(0, 2) + be(100, 4) + be(16, 2) + containers::extended(44100)), -1},
    {"CafWithoutDesc", "caff" + be(1, 2) + be(0, 2) + "data" + be(100, 8) + std::string(40, '\0'), -1},
    {"CafDescCutShort", "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(44100), -1},
    {"CafRateNegative",
     "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(-44100) + "lpcm" + be(0, 4) +
         be(4, 4) + be(1, 4) + be(2, 4) + be(16, 4),
     -1},
    {"SndDataOffsetPastTheEnd", ".snd" + be(400, 4) + be(0, 4) + be(3, 4) + be(44100, 4) + be(1, 4), -1},
    {"SndRateZero", ".snd" + be(24, 4) + be(0, 4) + be(3, 4) + be(0, 4) + be(1, 4), -1},
    {"FlacStreamInfoCutShort", "fLaC" + std::string(1, '\0') + be(34, 3) + be(4096, 2), -1},
    {"OggSegmentTableCutShort", containers::ogg_page("\x01vorbis").substr(0, 27), -1},
    {"OggVorbisNoChannels", containers::ogg_vorbis(0, 44100), -1},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedHeader, ::testing::ValuesIn(Damaged_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// What kelvo does with each kind of container: whether it converts it, how
// a sample turns, where the samples are and how many bytes of them the
// header states; pipes (forward only, no size) included.
struct Reading {
    const char *name;
    std::string bytes;
    // Chooses the way in: true reads through from_pipe with no size given, false reads the block
    // with its exact size.
    bool pipe;
    // Unless this is Kein_hindernis the test stops after the words, so the row's remaining numbers
    // are left at 0 and are not compared.
    Hindernis hindernis;
    Wendung wendung;
    // Bytes a sample takes up, not its bits: 12 bits lie in 2 bytes, 20 bits in 3.
    unsigned breite;
    // ab counts from the first byte of the file to the first sample, past any offset the chunk
    // itself states.
    uint64_t ab, laenge;    // laenge: the stated length, ~0 for one left open
    // In whole Hz, rounded: the Mac rate of 22254.5454 is expected as 22255.
    uint32_t rate;
    std::string words;      // Kopf_benennen's, code page 437
};

void PrintTo(const Reading &c, std::ostream *os) { *os << c.name; }

class ConvertedHeader : public ::testing::TestWithParam<Reading> {};

// A pipe's reader: nothing before the last position asked for.
const std::string *Pipe_bytes;
// Shared between the test and from_pipe and left over from the row before, so each pipe row must
// set it back to 0.
uint64_t Pipe_at;

// Plays a forward-only source over Pipe_bytes. A position before the last one asked for, or at or
// past the end, gets null and a count of 0. Asking again at the same position works, because
// Pipe_at moves to the start of the request and not to its end.
const T_byte *from_pipe(uint64_t at, T_laenge n, T_laenge &da)
{
    // Set before the check, so that a refused request reports no bytes instead of whatever the
    // caller had there.
    da = 0;
    if (at < Pipe_at || at >= Pipe_bytes->size())
        return nullptr;
    Pipe_at = at;
    // Near the end fewer than n bytes come back: with 1054 bytes in all, 16 asked for at 1050 give
    // 4. The check above keeps the subtraction from going below zero.
    da = T_laenge(std::min<uint64_t>(n, Pipe_bytes->size() - at));
    return reinterpret_cast<const T_byte *>(Pipe_bytes->data()) + at;
}

// Collects the pieces of text the program hands out into one string. The buffer is static because
// a lambda can use it without capturing it, and only a lambda without captures converts to a plain
// function pointer.
std::string words_of(Kopfart art, const Kopfangaben &k)
{
    static std::string out;
    // The static buffer still holds the last call's words.
    out.clear();
    Kopf_benennen(art, k, [](const char *t, T_laenge n) { out.append(t, n); });
    return out;
}

TEST_P(ConvertedHeader, SaysWhatKelvoDoes)
{
    const Reading &c = GetParam();
    Exact e(c.bytes);
    Kopfart art = Kopf_erkennen(e.b.get(), e.n);
    ASSERT_NE(art, Kein_kopf);
    Kopfangaben k;
    if (c.pipe) {
        // Both must be set before the read: a Pipe_at left behind by an earlier row would make
        // from_pipe refuse the very first bytes.
        Pipe_bytes = &c.bytes;
        Pipe_at = 0;
        k = Kopf_lesen_mit(art, from_pipe, 0, false);
    } else {
        k = Kopf_lesen(art, e.b.get(), e.n, (long long)e.n);
    }
    // Obstacle and words are checked for every row, including those kelvo will not convert; the
    // layout below has a meaning only for the others.
    EXPECT_EQ(Kopf_hindernis(art, k), c.hindernis);
    EXPECT_EQ(words_of(art, k), c.words);
    if (c.hindernis != Kein_hindernis)
        return;
    EXPECT_EQ(Kopf_wendung(k), c.wendung);
    EXPECT_EQ(k.breite, c.breite);
    EXPECT_EQ(k.daten_ab, c.ab);
    // For a length left open only the flag is compared; daten_laenge is not looked at.
    if (c.laenge == ~0ull)
        EXPECT_TRUE(k.daten_offen);
    else
        EXPECT_EQ(k.daten_laenge, c.laenge);
    EXPECT_EQ(k.rate, c.rate);
}

using containers::extended;
using containers::samples;

// The rate comes ready encoded in its 10 bytes, so that a row can pass one with a fraction, such
// as mac_rate(). The fields add up to 2 + 4 + 2 + 10 = 18.
std::string comm(uint32_t channels, uint32_t frames, uint32_t bits, const std::string &rate)
{
    return "COMM" + be(18, 4) + be(channels, 2) + be(frames, 4) + be(bits, 2) + rate;
}

// Adds a four-letter type and two zero bytes for an empty name, hence 24 instead of 18. The frame
// count is fixed at 10, which is why the rows use 40 bytes of samples: 10 frames of 2 channels of
// 2 bytes, or of one channel of 4.
std::string comm_c(uint32_t channels, uint32_t bits, const char *type)
{
    return "COMM" + be(24, 4) + be(channels, 2) + be(10, 4) + be(bits, 2) + extended(44100) + type +
           std::string(2, '\0');
}

// The size covers the two 4-byte fields, the filler and the samples. The filler of 'j' shifts the
// samples: after the 12-byte start and a 26-byte COMM they begin at 54, with an offset of 4 at 58.
// An odd length gets no pad byte here; the row has to add it.
std::string ssnd(size_t data, uint32_t offset = 0)
{
    return "SSND" + be(8 + offset + data, 4) + be(offset, 4) + be(0, 4) + std::string(offset, 'j') + samples(data);
}

// Without a size the right one is worked out; any other value is written as it stands, even if it
// contradicts the chunks, as the placeholder 7F000050h does. FFFFFFFFh itself cannot be asked for.
std::string form(const char *kind, const std::string &chunks, uint32_t size = 0xFFFFFFFFu)
{
    return "FORM" + be(size == 0xFFFFFFFFu ? 4 + chunks.size() : size, 4) + kind + chunks;
}

// The 32 bytes are an 8-byte rate, the 4-letter format and five 4-byte fields. With the 8-byte
// start, two 12-byte chunk headers and the 4 bytes that open the data chunk, samples begin at 8 +
// 12 + 32 + 12 + 4 = 68.
std::string caf_desc(const char *format, uint32_t flags, uint32_t packet, uint32_t channels, uint32_t bits)
{
    return "caff" + be(1, 2) + be(0, 2) + "desc" + be(32, 8) + containers::big_double(48000) + format +
           be(flags, 4) + be(packet, 4) + be(1, 4) + be(channels, 4) + be(bits, 4);
}

// The stated size and the real amount of samples are separate, so a row can leave the length open
// with FFFFFFFFh and still carry 400 bytes. The six 4-byte fields put the samples at 24.
std::string snd_with(uint32_t encoding, uint32_t size, size_t data)
{
    return ".snd" + be(24, 4) + be(size, 4) + be(encoding, 4) + be(8000, 4) + be(1, 4) + samples(data);
}

std::string rifx_fmt(uint32_t tag, uint32_t channels, uint32_t bits, size_t data)
{
    // Bits are rounded up to whole bytes before they are multiplied: one channel of 32 bits gives
    // a frame of 4.
    uint32_t frame = channels * ((bits + 7) / 8);
    return "RIFX" + be(36 + data, 4) + "WAVE" + "fmt " + be(16, 4) + be(tag, 2) + be(channels, 2) + be(44100, 4) +
           be(44100 * frame, 4) + be(frame, 2) + be(bits, 2) + "data" + be(data, 4) + samples(data);
}

// WAVE_FORMAT_EXTENSIBLE, 24 bits in two channels; data1 is the subformat
// GUID's first field as the writer put it.
std::string rifx_extensible(const std::string &data1)
{
    // 60 is what stands between the outer size and the samples: "WAVE" 4, the format chunk 8 + 40
    // and the data header 8; with the first 8 bytes the samples start at 68. The GUID's tail is
    // given with its length of 12 because it begins with a zero byte, which would otherwise end
    // the string at once.
    return "RIFX" + be(60 + 600, 4) + "WAVE" + "fmt " + be(40, 4) + be(0xFFFE, 2) + be(2, 2) + be(44100, 4) +
           be(44100 * 6, 4) + be(6, 2) + be(24, 2) + be(22, 2) + be(24, 2) + be(3, 4) + data1 +
           std::string("\x00\x00\x00\x10\x80\x00\x00\xaa\x00\x38\x9b\x71", 12) + "data" + be(600, 4) + samples(600);
}

// The classic Mac rate, 22254.5454... Hz: 56EE8BA3h in 16.16 fixed point.
std::string mac_rate()
{
    // The extended format wants its leading one in bit 63. 56EE8BA3h has it in bit 30, so it moves
    // up by 33, which needs the 64-bit cast. The exponent 14 fits a rate between 16384 and 32768.
    return be(16383 + 14, 2) + be(uint64_t(0x56EE8BA3u) << 33, 8);
}

// The value the test compares laenge with to expect an open length.
const uint64_t Open = ~0ull;
// 250 frames of 2 channels of 2 bytes are exactly the 1000 bytes most AIFF rows put into SSND.
const std::string Comm_stereo16 = comm(2, 250, 16, extended(44100));

// Where the frame count and the chunk disagree, the smaller wins: 100 frames of 4 bytes give 400
// out of 1000, while 1000 frames would need 4000 and get the 1000 there are. A description behind
// the samples is found in a file by going back, with the samples at 12 + 16 = 28, but is an
// obstacle on a pipe. In AiffCutBeforeItsSamples the bytes end at 70, far short of the stated
// start at 54 + 8000h.
const Reading Reading_cases[] = {
    {"Aiff16", form("AIFF", Comm_stereo16 + ssnd(1000)), false, Kein_hindernis, Umdrehen, 2, 54, 1000, 44100, "AIFF"},
    {"AiffThroughAPipe", form("AIFF", Comm_stereo16 + ssnd(1000)), true, Kein_hindernis, Umdrehen, 2, 54, 1000, 44100,
     "AIFF"},
    {"Aiff8BitSigned", form("AIFF", comm(1, 100, 8, extended(8000)) + ssnd(100)), false, Kein_hindernis,
     Vorzeichen_kippen, 1, 54, 100, 8000, "AIFF"},
    {"Aiff12BitInTwoBytes", form("AIFF", comm(1, 50, 12, extended(8000)) + ssnd(100)), false, Kein_hindernis,
     Umdrehen, 2, 54, 100, 8000, "AIFF"},
    {"Aiff20BitInThreeBytes", form("AIFF", comm(1, 33, 20, extended(8000)) + ssnd(99)), false, Kein_hindernis,
     Umdrehen, 3, 54, 99, 8000, "AIFF"},
    {"AiffSsndOffset", form("AIFF", Comm_stereo16 + ssnd(1000, 4)), false, Kein_hindernis, Umdrehen, 2, 58, 1000,
     44100, "AIFF"},
    {"AiffCommAfterSsnd", form("AIFF", ssnd(1000) + Comm_stereo16), false, Kein_hindernis, Umdrehen, 2, 28, 1000,
     44100, "AIFF"},
    {"AiffCommAfterSsndThroughAPipe", form("AIFF", ssnd(1000) + Comm_stereo16), true,
     Hindernis_beschreibung_danach, Umdrehen, 0, 0, 0, 0, "AIFF, beschreibung hinter den samples"},
    {"AiffFewerFramesThanSsnd", form("AIFF", comm(2, 100, 16, extended(44100)) + ssnd(1000)), false, Kein_hindernis,
     Umdrehen, 2, 54, 400, 44100, "AIFF"},
    {"AiffSsndSmallerThanFrames", form("AIFF", comm(2, 1000, 16, extended(44100)) + ssnd(1000)), false,
     Kein_hindernis, Umdrehen, 2, 54, 1000, 44100, "AIFF"},
    {"AiffOddSsndInWholeFrames", form("AIFF", Comm_stereo16 + ssnd(1001) + std::string(1, '\0')), false,
     Kein_hindernis, Umdrehen, 2, 54, 1000, 44100, "AIFF"},
    {"AiffSoxPipePlaceholder", form("AIFF", Comm_stereo16 + ssnd(1000), 0x7F000050u), true, Kein_hindernis,
     Umdrehen, 2, 54, Open, 44100, "AIFF"},
    {"AiffFfmpegPipeZeros", "FORM" + be(0, 4) + "AIFF" + comm(2, 0, 16, extended(44100)) + "SSND" + be(0, 4) +
                                be(0, 8) + samples(1000),
     true, Kein_hindernis, Umdrehen, 2, 54, Open, 44100, "AIFF"},
    {"AiffMacRate", form("AIFF", comm(1, 100, 8, mac_rate()) + ssnd(100)), false, Kein_hindernis, Vorzeichen_kippen,
     1, 54, 100, 22255, "AIFF"},
    // Found by the fuzz target: files cut before their first sample are cut, not damaged; what the
    // header states lies past the end, and the target holds the frames there, none.
    {"AiffCutBeforeItsSamples",
     form("AIFF", Comm_stereo16 + "SSND" + be(0x10000, 4) + be(0x8000, 4) + be(0, 4) + std::string(16, '\0')), false,
     Kein_hindernis, Umdrehen, 2, 54 + 0x8000, 1000, 44100, "AIFF"},
    {"AiffTenChannels", form("AIFF", comm(10, 10, 16, extended(44100)) + ssnd(200)), false, Hindernis_kanaele,
     Umdrehen, 0, 0, 0, 0, "AIFF, 10 kan\x84le"},
    {"AiffCTwos", form("AIFC", comm_c(2, 16, "twos") + ssnd(40)), false, Kein_hindernis, Umdrehen, 2, 60, 40, 44100,
     "AIFF-C"},
    {"AiffCSowt", form("AIFC", comm_c(2, 16, "sowt") + ssnd(40)), false, Kein_hindernis, Behalten, 2, 60, 40, 44100,
     "AIFF-C"},
    {"AiffCIma4", form("AIFC", comm_c(2, 16, "ima4") + ssnd(40)), false, Hindernis_gepackt, Umdrehen, 0, 0, 0, 0,
     "AIFF-C ima4"},
    {"AiffCFloat", form("AIFC", comm_c(1, 32, "fl32") + ssnd(40)), false, Hindernis_gleitkomma, Umdrehen, 0, 0, 0, 0,
     "AIFF-C, 32-bit float"},
    {"CafBigEndian", caf_desc("lpcm", 0, 4, 2, 16) + "data" + be(4 + 400, 8) + be(0, 4) + samples(400), false,
     Kein_hindernis, Umdrehen, 2, 68, 400, 48000, "CAF"},
    {"CafLittleEndian", caf_desc("lpcm", 2, 6, 2, 24) + "data" + be(4 + 600, 8) + be(0, 4) + samples(600), false,
     Kein_hindernis, Behalten, 3, 68, 600, 48000, "CAF"},
    {"Caf8BitSigned", caf_desc("lpcm", 0, 1, 1, 8) + "data" + be(4 + 50, 8) + be(0, 4) + samples(50), false,
     Kein_hindernis, Vorzeichen_kippen, 1, 68, 50, 48000, "CAF"},
    {"CafLengthLeftOpen", caf_desc("lpcm", 0, 4, 2, 16) + "data" + be(~0ull, 8) + be(0, 4) + samples(400), true,
     Kein_hindernis, Umdrehen, 2, 68, Open, 48000, "CAF"},
    {"CafCutAtItsDataChunk", caf_desc("lpcm", 0, 4, 2, 16) + "data" + be(4 + 400, 8), false, Kein_hindernis,
     Umdrehen, 2, 68, 400, 48000, "CAF"},
    {"CafFloat", caf_desc("lpcm", 1, 4, 1, 32) + "data" + be(4 + 40, 8) + be(0, 4) + samples(40), false,
     Hindernis_gleitkomma, Umdrehen, 0, 0, 0, 0, "CAF, 32-bit float"},
    {"CafAlacIsCompressedNotDamaged", caf_desc("alac", 0, 0, 2, 0) + "data" + be(4 + 40, 8) + be(0, 4) + samples(40),
     false, Hindernis_gepackt, Umdrehen, 0, 0, 0, 0, "CAF alac"},
    {"Snd8BitSigned", snd_with(2, 100, 100), false, Kein_hindernis, Vorzeichen_kippen, 1, 24, 100, 8000,
     "Sun/NeXT .snd"},
    {"Snd32Bit", snd_with(5, 400, 400), false, Kein_hindernis, Umdrehen, 4, 24, 400, 8000, "Sun/NeXT .snd"},
    {"SndLengthLeftOpen", snd_with(3, 0xFFFFFFFFu, 400), true, Kein_hindernis, Umdrehen, 2, 24, Open, 8000,
     "Sun/NeXT .snd"},
    {"SndG721IsCompressedNotDamaged", snd_with(23, 400, 400), false, Hindernis_gepackt, Umdrehen, 0, 0, 0, 0,
     "Sun/NeXT .snd G.721"},
    {"SndMuLaw", snd_with(1, 400, 400), false, Hindernis_gepackt, Umdrehen, 0, 0, 0, 0, "Sun/NeXT .snd mu-law"},
    {"Rifx8BitUnsigned", rifx_fmt(1, 1, 8, 100), false, Kein_hindernis, Behalten, 1, 44, 100, 44100, "RIFX WAVE"},
    {"RifxExtensibleAsSoxWritesIt", rifx_extensible(be(1, 2) + be(0, 2)), false, Kein_hindernis, Umdrehen, 3, 68,
     600, 44100, "RIFX WAVE"},
    {"RifxExtensibleTurnedWhole", rifx_extensible(be(1, 4)), false, Kein_hindernis, Umdrehen, 3, 68, 600, 44100,
     "RIFX WAVE"},
    {"RifxExtensibleFloat", rifx_extensible(be(3, 2) + be(0, 2)), false, Hindernis_gleitkomma, Umdrehen, 0, 0, 0, 0,
     "RIFX WAVE, 24-bit float"},
    {"RifxFloat", rifx_fmt(3, 1, 32, 100), false, Hindernis_gleitkomma, Umdrehen, 0, 0, 0, 0,
     "RIFX WAVE, 32-bit float"},
    {"RiffIsInAPcsOrderAlready", containers::riff(2, 16, 44100, 1000), false, Hindernis_pc_folge, Umdrehen, 0, 0, 0,
     0, "RIFF WAVE"},
    {"OpusRateUnspecifiedIsNoDamage", containers::ogg_opus(2, 0), false, Hindernis_kein_pcm, Umdrehen, 0, 0, 0, 0,
     "Ogg Opus"},
};

INSTANTIATE_TEST_SUITE_P(Table, ConvertedHeader, ::testing::ValuesIn(Reading_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The Mac rate's fraction, for the look.
TEST(ConvertedHeaderRate, FractionOfTheMacRate)
{
    std::string bytes = form("AIFF", comm(1, 100, 8, mac_rate()) + ssnd(100));
    Exact e(bytes);
    Kopfangaben k = Kopf_lesen(Kopf_aiff, e.b.get(), e.n, (long long)e.n);
    EXPECT_TRUE(k.rate_gerundet);
    EXPECT_EQ(k.rate, 22255u);
    // The fraction belongs to the rate before rounding and is cut, not rounded: 8BA3h / 65536 is
    // 0.545456, which gives 5454. Together with the 22254 in the upper half that reads 22254.5454.
    EXPECT_EQ(k.rate_zehntausendstel, 5454u);
    // A rate of 0 in an Opus header means unspecified, so it must come out as open and not as
    // damage, unlike the zero rates in the damaged table.
    Exact o(containers::ogg_opus(2, 0));
    Kopfangaben opus = Kopf_lesen(Kopf_ogg, o.b.get(), o.n, 0);
    EXPECT_TRUE(opus.rate_offen);
    EXPECT_FALSE(opus.beschaedigt);
}

// Bytes that only begin like a signature are raw samples as far as kelvo knows.
struct Near {
    const char *name;
    std::string bytes;
};

void PrintTo(const Near &c, std::ostream *os) { *os << c.name; }

class NearSignature : public ::testing::TestWithParam<Near> {};

TEST_P(NearSignature, IsNoHeader)
{
    // The 64 bytes behind each start make sure it is turned down for what it says and not for
    // being too short.
    EXPECT_EQ(recognise(GetParam().bytes + std::string(64, '\x5A')), Kein_kopf);
}

// Each row departs from a real signature in one checked detail. The .snd offset of 8 would lie
// inside the 24-byte header; the ID3 size 80h sets a top bit that its seven-bit bytes must leave
// clear; the Wave64 GUID differs only in the last of its 16 bytes.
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
    // Built by count, since a literal of zero bytes would end at the first one and come out empty.
    const std::string zero4(4, '\0');
    const std::vector<std::string> starts = {
        "RIFF" + zero4 + "WAVE", "RIFX" + zero4 + "WAVE", "RF64" + le(0xFFFFFFFFu, 4) + "WAVE",
        "BW64" + zero4 + "WAVE", containers::w64_guid("riff"), "FORM" + zero4 + "AIFF", "FORM" + zero4 + "AIFC",
        "caff" + be(1, 2) + be(0, 2), ".snd" + be(24, 4) + be(0, 4) + be(3, 4) + be(8000, 4) + be(1, 4),
        "fLaC" + std::string(1, '\0') + be(34, 3), "OggS" + be(2, 2), "ID3" + be(0x030000, 3) + zero4};
    // A fixed seed and the bare generator with % instead of a distribution: the same inputs come
    // up on every run and with every standard library, so a failing round can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // Even rounds start with a signature and get past the recogniser's first look; odd rounds
        // are random from the first byte.
        if (round % 2 == 0)
            bytes = starts[random() % starts.size()];
        // Drawn once, before the loop; 0 to 159 bytes, so some inputs end right behind the
        // signature.
        size_t extra = random() % 160;
        for (size_t k = 0; k < extra; ++k)
            bytes += char(random());
        Exact e(bytes);
        Kopfart art = Kopf_erkennen(e.b.get(), e.n);
        EXPECT_NE(Kopfname(art), nullptr);
        // Each kind is forced on the bytes whatever they were recognised as, Kein_kopf included,
        // so the reader's own bounds are tested and not the recogniser's.
        for (int a = Kein_kopf; a < Kopfarten; ++a) {
            // Not known, exact, 1000 bytes more than are at hand, and 8 GiB, which no longer fits
            // into 32 bits.
            for (long long size : {0LL, (long long)e.n, (long long)e.n + 1000, 1LL << 33}) {
                Kopfangaben k = Kopf_lesen(Kopfart(a), e.b.get(), e.n, size);
                if (k.vollstaendig && !k.beschaedigt) {
                    // ASSERT ends the test at the first bad input and prints its round, instead of
                    // repeating the failure for thousands more.
                    ASSERT_GT(k.kanaele, 0u) << round;
                    ASSERT_GT(k.rate, 0u) << round;
                }
            }
        }
    }
}

}  // namespace
