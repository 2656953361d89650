// The in-place sample loops against the plain definition, for every count
// around their round sizes and at every alignment of the buffer: a vector
// round that stores before it has loaded all it needs garbles the samples.
#include <gtest/gtest.h>
#include <vector>

#include "kelvo.h"

namespace {

std::vector<T_byte> Gedreht(const std::vector<T_byte> &b, size_t breite)
{
    std::vector<T_byte> r(b.size());
    for (size_t s = 0; s + breite <= b.size(); s += breite)
        for (size_t k = 0; k < breite; ++k)
            r[s + k] = b[s + breite - 1 - k];
    return r;
}

struct Schleife {
    const char *name;
    size_t breite;
    void (*drehen)(T_byte *, T_laenge);
};

void PrintTo(const Schleife &c, std::ostream *os) { *os << c.name; }

class Drehen : public ::testing::TestWithParam<Schleife> {};

TEST_P(Drehen, InPlaceLikeThePlainDefinition)
{
    const Schleife &s = GetParam();
    for (size_t versatz = 0; versatz < 32; ++versatz) {
        for (size_t n = 0; n <= 70; ++n) {
            std::vector<T_byte> puffer(versatz + n * s.breite + 64);
            for (size_t k = 0; k < puffer.size(); ++k)
                puffer[k] = (T_byte)(k * 7 + 3);
            std::vector<T_byte> vorher = puffer;
            s.drehen(puffer.data() + versatz, (T_laenge)n);
            std::vector<T_byte> erwartet = vorher;
            std::vector<T_byte> teil(vorher.begin() + (long)versatz, vorher.begin() + (long)(versatz + n * s.breite));
            std::vector<T_byte> gedreht = Gedreht(teil, s.breite);
            std::copy(gedreht.begin(), gedreht.end(), erwartet.begin() + (long)versatz);
            ASSERT_EQ(puffer, erwartet) << n << " samples at offset " << versatz;
        }
    }
}

const Schleife Schleifen[] = {
    {"Sixteen", 2, Drehen16},
    {"TwentyFour", 3, Drehen24},
};

INSTANTIATE_TEST_SUITE_P(Table, Drehen, ::testing::ValuesIn(Schleifen),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
