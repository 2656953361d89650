// Reading the source through the Linux file layer: mapped windows, a file that
// grows or is cut short meanwhile, and files whose size reads 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "kelvo.h"
#include "linux.h"

namespace {

std::string Scratch(const char *name)
{
    const char *tmp = getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/kelvo-unit-" + std::to_string(getpid()) + "-" + name;
}

std::vector<T_byte> Muster(size_t n)
{
    std::vector<T_byte> b(n);
    for (size_t k = 0; k < n; ++k)
        b[k] = (T_byte)(k * 131 + (k >> 9));
    return b;
}

void Schreiben(const std::string &pfad, const std::vector<T_byte> &b, int flags = O_TRUNC)
{
    int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, b.data(), b.size()), (ssize_t)b.size());
    close(fd);
}

// Everything the source delivers until its end, taking what each window holds.
std::vector<T_byte> Alles(Datei &f, size_t nach_erstem_fenster_anhaengen = 0, const std::string &pfad = "")
{
    std::vector<T_byte> gelesen;
    bool erstes = true;
    while (!Dat_ende(f)) {
        T_laenge n;
        const T_byte *b = Dat_lesefenster(f, n);
        gelesen.insert(gelesen.end(), b, b + n);
        Dat_gelesen(f, n);
        if (erstes && nach_erstem_fenster_anhaengen > 0)
            Schreiben(pfad, Muster(nach_erstem_fenster_anhaengen), O_APPEND);
        erstes = false;
    }
    return gelesen;
}

Text Name(const std::string &s)
{
    return Text{s.c_str(), s.size()};
}

TEST(Quelle, SeveralWindowsDeliverEveryByteInOrder)
{
    std::string pfad = Scratch("gross");
    std::vector<T_byte> inhalt = Muster((5u << 20) + 7);
    Schreiben(pfad, inhalt);
    Datei f = {};
    Dat_oeffnen_lesen(f, Name(pfad));
    ASSERT_FALSE(Fehler_offen());
    EXPECT_EQ(Alles(f), inhalt);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
    unlink(pfad.c_str());
}

TEST(Quelle, BytesAppendedDuringTheRunAreReadToo)
{
    std::string pfad = Scratch("waechst");
    std::vector<T_byte> inhalt = Muster(3u << 20);
    Schreiben(pfad, inhalt);
    Datei f = {};
    Dat_oeffnen_lesen(f, Name(pfad));
    std::vector<T_byte> gelesen = Alles(f, 4096, pfad);
    std::vector<T_byte> erwartet = inhalt;
    std::vector<T_byte> dazu = Muster(4096);
    erwartet.insert(erwartet.end(), dazu.begin(), dazu.end());
    EXPECT_EQ(gelesen, erwartet);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
    unlink(pfad.c_str());
}

TEST(Quelle, AFileWhoseSizeReadsZeroIsReadToItsEnd)
{
    Datei f = {};
    Dat_oeffnen_lesen(f, Name("/proc/self/status"));
    EXPECT_EQ(Dat_groesse(f), 0);
    std::vector<T_byte> gelesen = Alles(f);
    EXPECT_NE(std::string(gelesen.begin(), gelesen.end()).find("Name:"), std::string::npos);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
}

// Cutting the source short under a mapped window must end in a read failure,
// not in a crash of the program.
TEST(Quelle, CutShortWhileMappedIsAReadFailure)
{
    std::string pfad = Scratch("schrumpft");
    Schreiben(pfad, Muster(1u << 20));
    EXPECT_EXIT(
        {
            Programm_setzen("kelvo");
            Datei f = {};
            Dat_oeffnen_lesen(f, Name(pfad));
            T_laenge n;
            const T_byte *b = Dat_lesefenster(f, n);
            if (truncate(pfad.c_str(), 4096) != 0)
                exit(90);
            unsigned summe = 0;
            for (T_laenge k = 0; k < n; ++k)
                summe += b[k];
            Dat_gelesen(f, n);
            Pruefen();
            exit(summe == 12345 ? 91 : 92);
        },
        testing::ExitedWithCode(464 % 256), "error when reading from file `.*schrumpft' \\(error #464\\)");
    unlink(pfad.c_str());
}

}  // namespace
