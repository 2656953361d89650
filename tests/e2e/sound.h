// Headerless fixtures that sound like a recording: a few plucked notes (a
// tone with two overtones under an attack and a decay) over a little noise,
// in any width, byte order and channel count.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

struct Sound {
    int width = 16;           // 16 or 24
    bool big_endian = true;
    int channels = 1;
    double seconds = 2.0;
    int rate = 44100;
    uint32_t seed = 1;
};

inline std::string sound(const Sound &s)
{
    // A minor scale from A3; the second channel plays a third above.
    static const double notes[] = {220.0, 261.63, 329.63, 293.66, 246.94, 392.0, 349.23, 220.0};
    const double note_length = 0.3;
    const double full = s.width == 16 ? 32767.0 : 8388607.0;
    const size_t frames = size_t(s.seconds * s.rate);
    const size_t bytes = size_t(s.width / 8);
    uint32_t x = s.seed * 2654435761u + 7;
    auto noise = [&x]() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return (double(x) / 4294967296.0 - 0.5) * 2.0;
    };
    std::string out;
    out.reserve(frames * bytes * size_t(s.channels));
    for (size_t i = 0; i < frames; ++i) {
        double t = double(i) / s.rate;
        size_t n = size_t(t / note_length);
        double in_note = t - double(n) * note_length;
        double envelope = std::min(1.0, in_note / 0.005) * std::exp(-in_note / 0.12);
        for (int c = 0; c < s.channels; ++c) {
            double f = notes[(n + size_t(c) * 2) % 8] * (1.0 + 0.01 * c);
            double w = 2.0 * M_PI * f * in_note;
            double v = (std::sin(w) + 0.5 * std::sin(2 * w + 0.3) + 0.25 * std::sin(3 * w + 1.1)) / 1.75;
            v = 0.4 * envelope * v * (1.0 - 0.05 * c) + 0.0005 * noise();
            int32_t sample = int32_t(std::lround(v * full));
            for (size_t k = 0; k < bytes; ++k) {
                size_t shift = s.big_endian ? 8 * (bytes - 1 - k) : 8 * k;
                out += char(uint32_t(sample) >> shift);
            }
        }
    }
    return out;
}

// A quiet room: a sample of at most one step either way.
inline std::string silence(size_t length, uint32_t seed = 3)
{
    std::string out(length, '\0');
    uint32_t x = seed * 2654435761u + 11;
    for (size_t i = 1; i < length; i += 2) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        int step = int(x % 3) - 1;
        out[i - 1] = step < 0 ? char(0xFF) : 0;
        out[i] = char(step);
    }
    return out;
}
