// The judge on sounds that smoothness alone did not hear: each one's bytes
// are taken as the look takes a file's, 48 blocks spread over it, and the
// verdict must name the reading it was written in, or stay open where the
// bytes read the same either way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "befund.h"

namespace {

struct Form {
    int bits;       // 16 or 24
    bool big;
    int channels;
};

// Samples of full scale 1.0, interleaved, written as the form says; bits_used
// below the width leaves the low bytes zero, as samples widened from 8 bits.
std::vector<T_byte> bytes_of(const std::vector<double> &samples, Form f, int bits_used)
{
    std::vector<T_byte> out;
    const int width = f.bits / 8;
    for (double v : samples) {
        double full = double((1 << (bits_used - 1)) - 1);
        int32_t s = int32_t(std::lround(std::max(-1.0, std::min(1.0, v)) * full)) * (1 << (f.bits - bits_used));
        for (int k = 0; k < width; ++k)
            out.push_back(T_byte(uint32_t(s) >> (f.big ? 8 * (width - 1 - k) : 8 * k)));
    }
    return out;
}

// The 48 blocks the look reads of a file this size.
Befund judge(const std::vector<T_byte> &file)
{
    const size_t all = size_t(Bloecke) * Blocklaenge;
    if (file.size() <= all)
        return Befund_bilden(file.data(), T_laenge(file.size()));
    size_t step = (file.size() - Blocklaenge) / (Bloecke - 1);
    step -= step % 12;
    std::vector<T_byte> blocks;
    for (size_t k = 0; k < Bloecke; ++k)
        blocks.insert(blocks.end(), file.begin() + long(k * step), file.begin() + long(k * step + Blocklaenge));
    return Befund_bilden(blocks.data(), T_laenge(blocks.size()));
}

uint32_t noise_state = 1;

double noise()
{
    noise_state = noise_state * 1103515245u + 12345u;
    return double(noise_state >> 8) / double(1 << 24) - 0.5;
}

const double Pi = 3.14159265358979;

// A decaying laser shot: a falling sweep under a burst of noise, 2 s at 22050 Hz.
std::vector<double> effect(int channels)
{
    std::vector<double> s;
    for (int i = 0; i < 44100; ++i) {
        double t = (i % 11025) / 22050.0, decay = std::exp(-t * 6);
        double v = decay * (0.6 * std::sin(2 * Pi * (1800 - 1500 * t) * t) + 0.05 * noise());
        for (int c = 0; c < channels; ++c)
            s.push_back(c == 0 ? v : 0.8 * v + 0.05 * noise());
    }
    return s;
}

// Beeps of 3150 Hz, 0.1 s on and 0.1 s off, for 3 s at 44100 Hz.
std::vector<double> alarm(int channels)
{
    std::vector<double> s;
    for (int i = 0; i < 3 * 44100; ++i) {
        double v = (i / 4410) % 2 == 0 ? 0.5 * std::sin(2 * Pi * 3150 * i / 44100.0) : 0.0;
        for (int c = 0; c < channels; ++c)
            s.push_back(v);
    }
    return s;
}

// Music-like notes on both channels, each with a faint hiss of its own:
// the channels correlate 0.99.
std::vector<double> nearly_mono()
{
    std::vector<double> s;
    for (int i = 0; i < 3 * 44100; ++i) {
        double t = i / 44100.0, f = 220.0 * (1 + (i / 11025) % 4 * 0.25);
        double v = 0.4 * std::sin(2 * Pi * f * t) + 0.2 * std::sin(2 * Pi * 2 * f * t + 1);
        s.push_back(v + 0.03 * noise());
        s.push_back(0.95 * v + 0.03 * noise());
    }
    return s;
}

// A steady 12 kHz tone at 44100 Hz for 3 s.
std::vector<double> high_tone()
{
    std::vector<double> s;
    for (int i = 0; i < 3 * 44100; ++i)
        s.push_back(0.3 * std::sin(2 * Pi * 12000 * i / 44100.0) + 0.0001 * noise());
    return s;
}

// Noise whose every sample keeps rho of the one before: rough sound, which
// predicts itself a little, as cymbals and crashes do.
std::vector<double> rough(double rho, int n)
{
    std::vector<double> s;
    double x = 0;
    for (int i = 0; i < n; ++i) {
        x = rho * x + std::sqrt(12 * (1 - rho * rho)) * noise();
        s.push_back(x);
    }
    return s;
}

// 4 s of cymbals at 22050 Hz, slowly louder and softer.
std::vector<double> cymbals()
{
    std::vector<double> s = rough(0.78, 4 * 22050);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] *= 0.25 * (0.5 + 0.5 * std::sin(i / 22050.0 * 3));
    return s;
}

// Two rough effects side by side, one a channel, each swelling while the
// other fades, twice a second: alike in level overall, as a mono recording
// with loud high frequencies reads, but each block's halves of their own level.
std::vector<double> two_effects()
{
    const int n = 4 * 22050;
    std::vector<double> a = rough(0.7, n), b = rough(0.7, n), s;
    for (int i = 0; i < n; ++i) {
        double w = std::sin(2 * Pi * i / 11025.0);
        s.push_back(a[size_t(i)] * 0.3 * (0.5 + 0.5 * w));
        s.push_back(b[size_t(i)] * 0.3 * (0.5 - 0.5 * w));
    }
    return s;
}

struct Case {
    const char *name;
    std::vector<double> (*samples)();
    Form form;
    int bits_used;
    Grund grund;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class Measures : public ::testing::TestWithParam<Case> {};

Lesart reading_of(Form f)
{
    return f.bits == 16 ? (f.big ? Lesart_16_gross : Lesart_16_klein) : (f.big ? Lesart_24_gross : Lesart_24_klein);
}

TEST_P(Measures, NameTheReadingOrStayOpen)
{
    const Case &c = GetParam();
    noise_state = 1;
    Befund b = judge(bytes_of(c.samples(), c.form, c.bits_used));
    ASSERT_EQ(b.grund, c.grund);
    if (c.grund != Entschieden)
        return;
    EXPECT_EQ(b.lesart, reading_of(c.form));
    EXPECT_EQ(b.kanaele, c.form.channels);
    // The named reading's picture shows the sound: loud blocks and quiet ones.
    int loud = 0;
    for (T_laenge k = 0; k < Pegelbloecke; ++k)
        loud += Pegel[b.lesart][k] >= 2;
    EXPECT_GT(loud, 0);
}

const Case Cases[] = {
    // 8-bit samples widened: the zero low bytes name width and order, which
    // smoothness took for the other byte order, or for silence in 24 bits.
    {"Effect8In16Big", [] { return effect(1); }, {16, true, 1}, 8, Entschieden},
    {"Effect8In16Little", [] { return effect(1); }, {16, false, 1}, 8, Entschieden},
    {"Effect8In16BigStereo", [] { return effect(2); }, {16, true, 2}, 8, Entschieden},
    {"Effect8In24Big", [] { return effect(1); }, {24, true, 1}, 8, Entschieden},
    {"Effect8In24LittleStereo", [] { return effect(2); }, {24, false, 2}, 8, Entschieden},
    {"Effect16In24Little", [] { return effect(1); }, {24, false, 1}, 16, Entschieden},
    // A high tone with silences between: predictable, however rough.
    {"AlarmLittle16", [] { return alarm(1); }, {16, false, 1}, 16, Entschieden},
    {"AlarmBig24Stereo", [] { return alarm(2); }, {24, true, 2}, 24, Entschieden},
    {"NearlyMonoBig16", nearly_mono, {16, true, 2}, 16, Entschieden},
    {"NearlyMonoLittle24", nearly_mono, {24, false, 2}, 24, Entschieden},
    {"HighToneBig16", high_tone, {16, true, 1}, 16, Entschieden},
    {"HighToneLittle24", high_tone, {24, false, 1}, 24, Entschieden},
    // Noisy sound: every other reading reads as white noise does.
    {"CymbalsLittle16", cymbals, {16, false, 1}, 16, Entschieden},
    {"CymbalsBig24", cymbals, {24, true, 1}, 24, Entschieden},
    // Unrelated channels of one level overall.
    {"TwoEffects8In16Big", two_effects, {16, true, 2}, 8, Entschieden},
    {"TwoEffects8In24Little", two_effects, {24, false, 2}, 8, Entschieden},
};

INSTANTIATE_TEST_SUITE_P(Table, Measures, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The same bytes in two readings: nothing must be named.
TEST(Measures, TwoTonesNearHalfTheRateStayOpen)
{
    std::vector<double> s;
    for (int i = 0; i < 3 * 44100; ++i) {
        s.push_back(0.3 * std::sin(2 * Pi * 21000 * i / 44100.0));
        s.push_back(0.3 * std::sin(2 * Pi * 21500 * i / 44100.0));
    }
    Befund b = judge(bytes_of(s, {16, true, 2}, 16));
    EXPECT_NE(b.grund, Entschieden) << int(b.lesart) << " " << int(b.kanaele);
}

}  // namespace
