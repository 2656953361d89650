// Containers laid out byte by byte as writers may lay them out: offsets
// before the samples, chunks in any order and of odd sizes, widths between
// whole bytes, lengths that disagree, are left open or are more than the file
// holds. Only the sound data reaches the target, from a file and a pipe alike.
#include "container_run.h"
#include "containers.h"

namespace {

using namespace containers;

// The target's samples after its header, in a PC's order.
std::string flipped(std::string samples)
{
    for (char &c : samples)
        c = char(c ^ 0x80);
    return samples;
}

// Samples of `bits` stored left-justified in `width` bits, the pad bits zero.
std::string justified(size_t count, int width, int bits, uint32_t seed)
{
    std::string s = pattern(count * size_t(width / 8), seed);
    const int bytes = width / 8;
    for (size_t k = size_t(bytes - 1); k < s.size(); k += size_t(bytes))
        s[k] = char(uint8_t(s[k]) & uint8_t(0xFF << (width - bits)));
    return s;
}

struct Built {
    std::string bytes;
    std::string samples;  // the target's after its header
    int width, channels;
    uint32_t rate;
    int failure;               // 0, or 454 when the file holds less than its header states
    std::string pipe_refusal;  // through a pipe refused 473 with this header's words
};

struct Layout {
    const char *name;
    Built (*build)();  // made in the test: gtest starts a process per test
};

void PrintTo(const Layout &c, std::ostream *os) { *os << c.name; }

class ContainerLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(ContainerLayout, OnlyTheSoundDataConverted)
{
    const Built b = GetParam().build();
    for (bool from_pipe : {false, true}) {
        SCOPED_TRACE(from_pipe ? "through a pipe" : "from the file");
        const std::string name = from_pipe ? "/dev/stdin" : "take";
        for (const char *action : {"2wav", "2sd"}) {
            SCOPED_TRACE(action);
            Scratch s;
            write_file(s.path("take"), b.bytes);
            Plain r = convert_by_header(s, "take", "out", action, from_pipe ? &b.bytes : nullptr);
            if (from_pipe && !b.pipe_refusal.empty()) {
                EXPECT_EQ(r.status, 217);
                EXPECT_EQ(r.err, report("file `" + name + "' already has a header: " + b.pipe_refusal, 473));
                EXPECT_FALSE(exists(s.path("out")));
                continue;
            }
            EXPECT_EQ(r.status, b.failure % 256);
            EXPECT_EQ(r.err, b.failure == 0 ? "" : report("attempt to read past end of file `" + name + "'", 454));
            std::string target = read_file(s.path("out"));
            if (std::string(action) == "2wav") {
                EXPECT_EQ(target.substr(0, 44), wave_header(uint32_t(b.samples.size()), b.rate, uint16_t(b.width),
                                                            uint16_t(b.channels)));
                target.erase(0, 44);
            }
            EXPECT_TRUE(target == b.samples) << target.size() << " bytes of samples, expected " << b.samples.size();
        }
    }
}

const std::string Rate44100 = extended(44100);
const std::string Rate48000 = extended(48000);

// COMM then SSND, the samples right behind SSND's offset fields, then `after`.
std::string aiff_file(uint32_t channels, uint32_t frames, uint32_t bits, const std::string &rate,
                      const std::string &sound, const std::string &after = "")
{
    return form("AIFF", chunk("COMM", comm_body(channels, frames, bits, rate)) + chunk("SSND", ssnd_body("", sound)) +
                            after);
}

std::string aifc_file(uint32_t channels, uint32_t frames, uint32_t bits, const std::string &rate,
                      const char *compression, const std::string &sound)
{
    return form("AIFC", chunk("FVER", be(0xA2805140u, 4)) +
                            chunk("COMM", aifc_comm_body(channels, frames, bits, rate, compression, "")) +
                            chunk("SSND", ssnd_body("", sound)));
}

Built ssnd_offset4()
{
    const std::string sound = pattern(4 * 300, 1);
    return {form("AIFF", chunk("COMM", comm_body(2, 300, 16, Rate44100)) +
                             chunk("SSND", ssnd_body("\xAA\xBB\xCC\xDD", sound))),
            reversed(sound, 16), 16, 2, 44100, 0, ""};
}

// More junk than a pipe's first look takes in.
Built ssnd_offset_past_the_first_look()
{
    const std::string sound = pattern(3 * 500, 2);
    return {form("AIFF", chunk("COMM", comm_body(1, 500, 24, Rate48000)) +
                             chunk("SSND", ssnd_body(pattern(1000, 3), sound))),
            reversed(sound, 24), 24, 1, 48000, 0, ""};
}

Built comm_after_ssnd()
{
    const std::string sound = pattern(4 * 400, 4);
    return {form("AIFF", chunk("SSND", ssnd_body("", sound)) + chunk("COMM", comm_body(2, 400, 16, Rate44100))),
            reversed(sound, 16), 16, 2, 44100, 0, "AIFF, beschreibung hinter den samples"};
}

Built aifc_comm_after_ssnd()
{
    const std::string sound = pattern(6 * 200, 5);
    return {form("AIFC", chunk("FVER", be(0xA2805140u, 4)) + chunk("SSND", ssnd_body("", sound)) +
                             chunk("COMM", aifc_comm_body(2, 200, 24, Rate48000, "NONE", "not compressed"))),
            reversed(sound, 24), 24, 2, 48000, 0, "AIFF-C, beschreibung hinter den samples"};
}

// An ID3 tag, comments, markers and an application chunk of odd size behind
// the samples, as tagging programs append them.
Built trailing_chunks()
{
    const std::string sound = pattern(2 * 700, 6);
    const std::string id3 = "ID3" + std::string(1, '\4') + std::string(2, '\0') + be(20, 4) + pattern(20, 7);
    return {aiff_file(1, 700, 16, Rate44100, sound,
                      chunk("ID3 ", id3) + chunk("COMT", be(1, 2) + be(0, 4) + be(0, 2) + be(5, 2) + "hello") +
                          chunk("MARK", be(1, 2) + be(1, 2) + be(100, 4) + "\x03" "cue") + chunk("APPL", "stoc\x01")),
            reversed(sound, 16), 16, 1, 44100, 0, ""};
}

// Chunks of odd size before COMM and between COMM and SSND: each pad byte
// must be skipped to find the next chunk.
Built odd_chunks_before_the_samples()
{
    const std::string sound = pattern(6 * 300, 8);
    return {form("AIFC", chunk("FVER", be(0xA2805140u, 4)) + chunk("NAME", "abc") +
                             chunk("COMM", aifc_comm_body(2, 300, 24, Rate48000, "NONE", "not compressed")) +
                             chunk("ANNO", "seven b") + chunk("SSND", ssnd_body("", sound))),
            reversed(sound, 24), 24, 2, 48000, 0, ""};
}

// 8-bit mono: an odd sound chunk, its pad byte, then comments.
Built odd_ssnd_8bit()
{
    const std::string sound = pattern(101, 9);
    return {aiff_file(1, 101, 8, extended(22050), sound, chunk("COMT", be(0, 2))),
            flipped(sound), 8, 1, 22050, 0, ""};
}

// RIFX: an odd LIST before the samples, odd 8-bit data, its pad byte, a LIST after.
Built rifx_odd_chunks_8bit()
{
    const std::string sound = pattern(333, 10);
    const std::string chunks = chunk("fmt ", wave_fmt(true, 1, 8, 11025)) + chunk("LIST", "INFOabc") +
                               chunk("data", sound) + chunk("LIST", "INFOISFT" + be(3, 4) + "ab");
    return {"RIFX" + be(4 + chunks.size(), 4) + "WAVE" + chunks, sound, 8, 1, 11025, 0, ""};
}

Built aiff_12bit()
{
    const std::string sound = justified(2 * 500, 16, 12, 11);
    return {aiff_file(2, 500, 12, Rate44100, sound),
            reversed(sound, 16), 16, 2, 44100, 0, ""};
}

Built aiff_20bit()
{
    const std::string sound = justified(400, 24, 20, 12);
    return {aiff_file(1, 400, 20, Rate48000, sound),
            reversed(sound, 24), 24, 1, 48000, 0, ""};
}

// COMM states fewer frames than SSND holds: the frames COMM states.
Built comm_fewer_than_ssnd()
{
    const std::string sound = pattern(4 * 150, 13);
    return {aiff_file(2, 100, 16, Rate44100, sound),
            reversed(sound.substr(0, 4 * 100), 16), 16, 2, 44100, 0, ""};
}

// SSND holds fewer frames than COMM states, and comments follow it.
Built ssnd_fewer_than_comm()
{
    const std::string sound = pattern(4 * 100, 14);
    return {aiff_file(2, 150, 16, Rate44100, sound, chunk("COMT", be(0, 2) + pattern(400, 15))),
            reversed(sound, 16), 16, 2, 44100, 0, ""};
}

// FORM's size left open as ffmpeg leaves it in a pipe: FORM, COMM's frames
// and SSND's size all 0; and as sox does, near 7F000000h.
Built aiff_form_zero()
{
    const std::string sound = pattern(4 * 900, 16);
    return {form("AIFF", chunk("COMM", comm_body(2, 0, 16, Rate44100)) + "SSND" + be(0, 4) + ssnd_body("", sound), 0),
            reversed(sound, 16), 16, 2, 44100, 0, ""};
}

Built aiff_form_7f000000()
{
    const std::string sound = pattern(6 * 600, 17);
    return {form("AIFF",
                 chunk("COMM", comm_body(2, 0x3F800000u, 24, Rate48000)) + "SSND" + be(0x7F000008u, 4) +
                     ssnd_body("", sound),
                 0x7F000000),
            reversed(sound, 24), 24, 2, 48000, 0, ""};
}

Built snd_all_ones()
{
    const std::string sound = pattern(4 * 800, 18);
    return {snd_header(3, 2, 44100, 0xFFFFFFFFu) + sound, reversed(sound, 16), 16, 2, 44100, 0, ""};
}

Built caf_minus_one()
{
    const std::string sound = pattern(3 * 700, 19);
    return {caf_file(caf_desc(48000, 0, 1, 24) + caf_chunk("data", be(0, 4) + sound, -1)), reversed(sound, 24), 24, 1,
            48000, 0, ""};
}

// Cut: the header states 1000 frames, the file ends inside frame 501.
Built aiff_cut()
{
    const std::string sound = pattern(6 * 500 + 4, 20);
    const std::string comm = chunk("COMM", comm_body(2, 1000, 24, Rate48000));
    const std::string whole = chunk("SSND", ssnd_body("", pattern(6 * 1000, 20)));
    return {form("AIFF", comm + whole.substr(0, 16 + sound.size()), int64_t(4 + comm.size() + whole.size())),
            reversed(sound.substr(0, 6 * 500), 24), 24, 2, 48000, 454, ""};
}

Built snd_cut()
{
    const std::string sound = pattern(8 * 300 + 6, 21);
    return {snd_header(5, 2, 96000, 8 * 1000) + sound, reversed(sound.substr(0, 8 * 300), 32), 32, 2, 96000, 454, ""};
}

Built caf_cut()
{
    const std::string sound = pattern(12 * 250 + 11, 22);
    return {caf_file(caf_desc(44100, 0, 6, 16) + caf_chunk("data", be(0, 4) + sound, 4 + 12 * 1000)),
            reversed(sound.substr(0, 12 * 250), 16), 16, 6, 44100, 454, ""};
}

Built rifx_cut()
{
    const std::string sound = pattern(6 * 400 + 1, 23);
    return {"RIFX" + be(36 + 6 * 1000, 4) + "WAVE" + chunk("fmt ", wave_fmt(true, 3, 16, 32000)) + "data" +
                be(6 * 1000, 4) + sound,
            reversed(sound.substr(0, 6 * 400), 16), 16, 3, 32000, 454, ""};
}

// A length no WAVE header could hold, of which the file holds a little.
Built caf_states_five_gibibytes()
{
    const std::string sound = pattern(4 * 500, 44);
    return {caf_file(caf_desc(44100, 0, 2, 16) + caf_chunk("data", be(0, 4) + sound, 4 + (5ll << 30))),
            reversed(sound, 16), 16, 2, 44100, 454, ""};
}

// The classic Mac rate, 22254.5454... Hz: the WAVE header states 22255.
Built aiff_mac_rate()
{
    const std::string sound = pattern(2 * 600, 24);
    return {aiff_file(1, 600, 16, extended_ratio(244800, 11), sound),
            reversed(sound, 16), 16, 1, 22255, 0, ""};
}

Built caf_mac_rate()
{
    const std::string sound = pattern(2 * 2 * 300, 25);
    return {caf_file(caf_desc(244800.0 / 11, 0, 2, 16) + caf_chunk("data", be(0, 4) + sound)), reversed(sound, 16), 16,
            2, 22255, 0, ""};
}

// Signed 8-bit sources come out unsigned; RIFX's 8 bits are unsigned already.
Built aiff_signed8()
{
    const std::string sound = pattern(2 * 500, 26);
    return {aiff_file(2, 500, 8, Rate44100, sound),
            flipped(sound), 8, 2, 44100, 0, ""};
}

Built aifc_twos_signed8()
{
    const std::string sound = pattern(600, 27);
    return {aifc_file(1, 600, 8, Rate48000, "twos", sound),
            flipped(sound), 8, 1, 48000, 0, ""};
}

Built snd_signed8()
{
    const std::string sound = pattern(6 * 100, 28);
    return {snd_header(2, 6, 8000, uint32_t(sound.size())) + sound, flipped(sound), 8, 6, 8000, 0, ""};
}

Built caf_signed8()
{
    const std::string sound = pattern(2 * 400, 29);
    return {caf_file(caf_desc(22050, 0, 2, 8) + caf_chunk("data", be(0, 4) + sound)), flipped(sound), 8, 2, 22050, 0,
            ""};
}

Built rifx_unsigned8()
{
    const std::string sound = pattern(2 * 400, 30);
    return {"RIFX" + be(36 + sound.size(), 4) + "WAVE" + chunk("fmt ", wave_fmt(true, 2, 8, 22050)) +
                chunk("data", sound),
            sound, 8, 2, 22050, 0, ""};
}

// Little-endian samples are copied as they are.
Built aifc_sowt24()
{
    const std::string sound = pattern(6 * 300, 31);
    return {aifc_file(2, 300, 24, Rate48000, "sowt", sound),
            sound, 24, 2, 48000, 0, ""};
}

Built caf_little32()
{
    const std::string sound = pattern(4 * 5 * 100, 32);
    return {caf_file(caf_desc(96000, 2, 5, 32) + caf_chunk("free", std::string(37, '\0')) +
                     caf_chunk("data", be(0, 4) + sound)),
            sound, 32, 5, 96000, 0, ""};
}

// sowt and CAF's little-endian flag on 8 bits: still signed.
Built aifc_sowt_signed8()
{
    const std::string sound = pattern(2 * 300, 33);
    return {aifc_file(2, 300, 8, Rate44100, "sowt", sound),
            flipped(sound), 8, 2, 44100, 0, ""};
}

Built caf_little_signed8()
{
    const std::string sound = pattern(500, 34);
    return {caf_file(caf_desc(44100, 2, 1, 8) + caf_chunk("data", be(0, 4) + sound)), flipped(sound), 8, 1, 44100, 0,
            ""};
}

// Header chunks longer than a pipe's first look, before the description
// and before the samples.
Built long_comment_before_comm()
{
    const std::string sound = pattern(4 * 400, 35);
    return {form("AIFF", chunk("COMT", be(1, 2) + be(0, 4) + be(0, 2) + be(4991, 2) + pattern(4991, 36)) +
                             chunk("COMM", comm_body(2, 400, 16, Rate44100)) + chunk("SSND", ssnd_body("", sound))),
            reversed(sound, 16), 16, 2, 44100, 0, ""};
}

Built snd_long_annotation()
{
    const std::string sound = pattern(3 * 2 * 300, 37);
    return {snd_header(4, 2, 48000, uint32_t(sound.size()), "recorded at the harbour" + std::string(977, '\0')) +
                sound,
            reversed(sound, 24), 24, 2, 48000, 0, ""};
}

Built caf_free_before_data()
{
    const std::string sound = pattern(2 * 700, 38);
    return {caf_file(caf_desc(44100, 0, 1, 16) + caf_chunk("free", std::string(4000, '\0')) +
                     caf_chunk("data", be(0, 4) + sound)),
            reversed(sound, 16), 16, 1, 44100, 0, ""};
}

// Bytes behind the samples the header states: an .snd's, a CAF's chunks.
Built snd_bytes_behind()
{
    const std::string sound = pattern(2 * 600, 39);
    return {snd_header(3, 1, 16000, uint32_t(sound.size())) + sound + pattern(333, 40), reversed(sound, 16), 16, 1,
            16000, 0, ""};
}

Built caf_chunks_after_data()
{
    const std::string sound = pattern(3 * 400, 41);
    return {caf_file(caf_desc(48000, 0, 1, 24) + caf_chunk("data", be(0, 4) + sound) +
                     caf_chunk("info", be(1, 4) + std::string("title\0harbour\0", 14)) +
                     caf_chunk("free", std::string(9, '\0'))),
            reversed(sound, 24), 24, 1, 48000, 0, ""};
}

Built rifx_data_before_fmt()
{
    const std::string sound = pattern(2 * 500, 42);
    const std::string chunks = chunk("data", sound) + chunk("fmt ", wave_fmt(true, 1, 16, 44100));
    return {"RIFX" + be(4 + chunks.size(), 4) + "WAVE" + chunks, reversed(sound, 16), 16, 1, 44100, 0,
            "RIFX WAVE, beschreibung hinter den samples"};
}

// A header that states no samples: an empty WAVE.
Built aiff_no_samples()
{
    return {aiff_file(2, 0, 16, Rate44100, ""), "", 16, 2, 44100, 0, ""};
}

// Cut before a whole frame is there: a WAVE of no samples.
Built aiff_cut_before_the_first_frame()
{
    const std::string comm = chunk("COMM", comm_body(2, 100, 16, Rate44100));
    const std::string ssnd = chunk("SSND", ssnd_body("", pattern(400, 43)));
    return {form("AIFF", comm + ssnd.substr(0, 16 + 3), int64_t(4 + comm.size() + ssnd.size())), "", 16, 2, 44100,
            454, ""};
}

const Layout Layouts[] = {
    {"SsndOffset4", ssnd_offset4},
    {"SsndOffsetPastTheFirstLook", ssnd_offset_past_the_first_look},
    {"CommAfterSsnd", comm_after_ssnd},
    {"AifcCommAfterSsnd", aifc_comm_after_ssnd},
    {"TrailingChunks", trailing_chunks},
    {"OddChunksBeforeTheSamples", odd_chunks_before_the_samples},
    {"OddSsnd8Bit", odd_ssnd_8bit},
    {"RifxOddChunks8Bit", rifx_odd_chunks_8bit},
    {"Aiff12BitIn2Bytes", aiff_12bit},
    {"Aiff20BitIn3Bytes", aiff_20bit},
    {"CommFewerThanSsnd", comm_fewer_than_ssnd},
    {"SsndFewerThanComm", ssnd_fewer_than_comm},
    {"AiffFormZero", aiff_form_zero},
    {"AiffForm7F000000", aiff_form_7f000000},
    {"SndAllOnes", snd_all_ones},
    {"CafMinusOne", caf_minus_one},
    {"AiffCutInsideAFrame", aiff_cut},
    {"SndCutInsideAFrame", snd_cut},
    {"CafCutInsideAFrame", caf_cut},
    {"RifxCutInsideAFrame", rifx_cut},
    {"CafStatesFiveGibibytes", caf_states_five_gibibytes},
    {"AiffMacRate", aiff_mac_rate},
    {"CafMacRate", caf_mac_rate},
    {"AiffSigned8", aiff_signed8},
    {"AifcTwosSigned8", aifc_twos_signed8},
    {"SndSigned8", snd_signed8},
    {"CafSigned8", caf_signed8},
    {"RifxUnsigned8Copied", rifx_unsigned8},
    {"AifcSowt24Copied", aifc_sowt24},
    {"CafLittle32Copied", caf_little32},
    {"AifcSowtSigned8", aifc_sowt_signed8},
    {"CafLittleSigned8", caf_little_signed8},
    {"LongCommentBeforeComm", long_comment_before_comm},
    {"SndLongAnnotation", snd_long_annotation},
    {"CafFreeBeforeData", caf_free_before_data},
    {"SndBytesBehindTheSamples", snd_bytes_behind},
    {"CafChunksAfterData", caf_chunks_after_data},
    {"RifxDataBeforeFmt", rifx_data_before_fmt},
    {"AiffNoSamples", aiff_no_samples},
    {"AiffCutBeforeTheFirstFrame", aiff_cut_before_the_first_frame},
};

INSTANTIATE_TEST_SUITE_P(Table, ContainerLayout, ::testing::ValuesIn(Layouts),
                         [](const auto &info) { return std::string(info.param.name); });

// Into a pipe, whose header cannot be mended afterwards: from a file the
// samples' length is known before the first byte is written, so the header
// is true from the start, for a cut file too.
class ContainerIntoPipe : public ::testing::TestWithParam<Layout> {};

TEST_P(ContainerIntoPipe, HeaderTrueFromTheStart)
{
    const Built b = GetParam().build();
    Scratch s;
    write_file(s.path("take"), b.bytes);
    Plain r = kelvo_in_shell(s, "", "take /dev/fd/3 2wav", "3>&1 >/dev/null", " | cat >got");
    EXPECT_EQ(r.status, b.failure % 256);
    EXPECT_EQ(r.err, b.failure == 0 ? "" : report("attempt to read past end of file `take'", 454));
    const std::string got = read_file(s.path("got"));
    EXPECT_EQ(got.substr(0, 44),
              wave_header(uint32_t(b.samples.size()), b.rate, uint16_t(b.width), uint16_t(b.channels)));
    EXPECT_TRUE(got.size() >= 44 && got.substr(44) == b.samples)
        << got.size() << " bytes, expected 44 + " << b.samples.size();
}

const Layout Into_pipe_cases[] = {
    {"SsndOffset4", ssnd_offset4},
    {"CommFewerThanSsnd", comm_fewer_than_ssnd},
    {"SndBytesBehindTheSamples", snd_bytes_behind},
    {"AiffFormZero", aiff_form_zero},
    {"CafMinusOne", caf_minus_one},
    {"AiffCutInsideAFrame", aiff_cut},
    {"CafCutInsideAFrame", caf_cut},
    {"RifxCutInsideAFrame", rifx_cut},
};

INSTANTIATE_TEST_SUITE_P(Table, ContainerIntoPipe, ::testing::ValuesIn(Into_pipe_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The look at a container kelvo converts: its fields, the byte order, what
// the WAVE header will state where it differs, where the samples start and
// how many there are, whether the file is cut; the command last; status 4.
struct Looked {
    const char *name;
    Built (*build)();
    bool utf8;
    std::vector<std::string> lines;  // after the first, the file's size
};

void PrintTo(const Looked &c, std::ostream *os) { *os << c.name; }

class LookAtConvertible : public ::testing::TestWithParam<Looked> {};

TEST_P(LookAtConvertible, FieldsLengthAndCommand)
{
    const Looked &c = GetParam();
    const std::string bytes = c.build().bytes;
    Scratch s;
    write_file(s.path("take"), bytes);
    Plain_options o;
    o.args = {"take"};
    o.dir = s.dir();
    o.env = {c.utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"};
    Plain r = run_plain(o);
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, "");
    std::string expected = "take: " + std::to_string(bytes.size()) + " byte\n";
    for (const auto &line : c.lines)
        expected += line + "\n";
    EXPECT_EQ(r.out, expected + "kelvo liest den kopf selbst:\nkelvo take TARGET 2wav\n");
}

const std::string Big = "big-endian: das hohere byte zuerst; ein pc erwartet das niedere zuerst";
const std::string Open = ", bis zum ende (der kopf lasst ihre lange offen)";

const Looked Looked_cases[] = {
    {"AiffMacRate", aiff_mac_rate, false,
     {"die datei hat schon einen kopf: AIFF, 1 kanal, 16 bit, 22254.5454 hz", Big, "im wave-kopf gerundet: 22255 hz",
      "die samples: ab byte 54, 1200 byte"}},
    {"CafMacRate", caf_mac_rate, false,
     {"die datei hat schon einen kopf: CAF, 2 kanale, 16 bit, 22254.5454 hz", Big, "im wave-kopf gerundet: 22255 hz",
      "die samples: ab byte 68, 1200 byte"}},
    {"AiffCutInsideAFrame", aiff_cut, false,
     {"die datei hat schon einen kopf: AIFF, 2 kanale, 24 bit, 48000 hz", Big, "die samples: ab byte 54, 3004 byte",
      "die datei ist gekurzt: ihr kopf nennt 6000 byte samples, da sind 3004"}},
    {"AiffCutInsideAFrameUtf8", aiff_cut, true,
     {"die datei hat schon einen kopf: AIFF, 2 kanäle, 24 bit, 48000 hz",
      "big-endian: das höhere byte zuerst; ein pc erwartet das niedere zuerst", "die samples: ab byte 54, 3004 byte",
      "die datei ist gekürzt: ihr kopf nennt 6000 byte samples, da sind 3004"}},
    {"AiffFormZero", aiff_form_zero, false,
     {"die datei hat schon einen kopf: AIFF, 2 kanale, 16 bit, 44100 hz", Big, "die samples: ab byte 54" + Open}},
    {"CafMinusOne", caf_minus_one, false,
     {"die datei hat schon einen kopf: CAF, 1 kanal, 24 bit, 48000 hz", Big, "die samples: ab byte 68" + Open}},
    {"SsndOffset4", ssnd_offset4, false,
     {"die datei hat schon einen kopf: AIFF, 2 kanale, 16 bit, 44100 hz", Big, "die samples: ab byte 58, 1200 byte"}},
    {"Aiff12BitIn2Bytes", aiff_12bit, false,
     {"die datei hat schon einen kopf: AIFF, 2 kanale, 12 bit, 44100 hz", Big, "je sample 2 byte: im wave-kopf 16 bit",
      "die samples: ab byte 54, 2000 byte"}},
    {"AiffSigned8", aiff_signed8, false,
     {"die datei hat schon einen kopf: AIFF, 2 kanale, 8 bit, 44100 hz", "8 bit mit vorzeichen; ein wave halt sie ohne",
      "die samples: ab byte 54, 1000 byte"}},
    {"RifxUnsigned8", rifx_unsigned8, false,
     {"die datei hat schon einen kopf: RIFX WAVE, 2 kanale, 8 bit, 22050 hz",
      "8 bit ohne vorzeichen, wie ein wave sie halt", "die samples: ab byte 44, 800 byte"}},
    {"AifcSowt24", aifc_sowt24, false,
     {"die datei hat schon einen kopf: AIFF-C, 2 kanale, 24 bit, 48000 hz",
      "little-endian: das niedere byte zuerst, wie ein pc es erwartet", "die samples: ab byte 72, 1800 byte"}},
};

INSTANTIATE_TEST_SUITE_P(Table, LookAtConvertible, ::testing::ValuesIn(Looked_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
