// The way out's rules, once for all three programs: the converter runs on a
// stand-in platform that keeps what it is asked to do as lines, and fails
// or stops at a given call. A failure or stop at each step gives these lines
// and this status, whatever the platform. Each run has a process of its
// own, as every run of the program has.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "kelvo.h"

namespace {

// A failing call: the nth of its kind gives nummer, or a stop for Stopp.
const int Stopp = -1;
struct Stoerung {
    std::string wo;
    int nth;
    int nummer;
};

std::vector<std::string> Argumente;
std::vector<Stoerung> Stoerungen;
std::map<std::string, int> Zaehler;
std::string Quelle;
std::vector<std::string> Zeilen;
int Rohr = -1;

int Nummer;             // pending: a failure's number, Stopp, 0 for nothing
bool Im_auslauf;
int Genommen;

// The buffer holds whole frames of every width the table runs.
const T_laenge Groesse = 65532;
T_byte Puffer[65536];
T_bytes Ziel_laenge;

int Stoert(const std::string &wo)
{
    int k = ++Zaehler[wo];
    for (const Stoerung &s : Stoerungen)
        if (s.wo == wo && s.nth == k)
            return s.nummer;
    return 0;
}

}  // namespace

volatile uint8_t Anlass_da;

namespace {

void Setzen(int nummer)
{
    if (Nummer == 0 && (nummer != Stopp || !Im_auslauf))
        Nummer = nummer;
    Anlass_da = Nummer != 0;
}

std::string Welche(const Datei &f)
{
    return &f == &F_wav ? "wav" : &f == &F_out ? "out" : "in";
}

std::string Als_text(Text t)
{
    return std::string(t.Zeichen, t.Laenge);
}

}  // namespace

// The stand-in platform --------------------------------------------------------

void Fehler_setzen(Fehlerart art, Text, const char *)
{
    static const int nummern[] = {470, 471, 454, 473};
    Setzen(nummern[art]);
}

Anlass Anlass_offen()
{
    return Nummer == 0 ? Kein_anlass : Nummer == Stopp ? Anlass_stopp : Anlass_fehler;
}

int Anlass_nehmen(const void *)
{
    Im_auslauf = true;
    Genommen = Nummer;
    Nummer = 0;
    Anlass_da = 0;
    return Genommen == Stopp ? 255 : Genommen % 256;
}

void Kon_verlassen(bool gestoppt)
{
    Zeilen.push_back(gestoppt ? "console left ^C" : "console left");
}

void Fehler_melden()
{
    Zeilen.push_back("report " + std::to_string(Genommen));
}

int Abweisung_melden(const char *)
{
    Zeilen.push_back("rejected");
    return 2;
}

void Warnung_aus(const char *, T_laenge) {}

void Warnung_zeilenende()
{
    Zeilen.push_back("warning");
}

void Ausgabe_pruefen()
{
    if (int n = Stoert("output"))
        Setzen(n);
}

void Prozess_beenden(int status)
{
    Zeilen.push_back("exit " + std::to_string(status));
    std::string alles;
    for (const std::string &z : Zeilen)
        alles += z + "\n";
    if (write(Rohr, alles.data(), alles.size()) != (ssize_t)alles.size())
        _exit(99);
    _exit(status);
}

T_z Arg_anzahl()
{
    return (T_z)Argumente.size();
}

Text Arg(T_z n)
{
    const std::string &a = Argumente[n - 1];
    return Text{a.c_str(), a.size()};
}

T_zahl Zahl_wandeln(Text t)
{
    T_zahl wert = 0;
    Z = t.Laenge == 0 ? 1 : 0;
    for (T_laenge k = 0; k < t.Laenge && Z == 0; ++k)
        if (t.Zeichen[k] < '0' || t.Zeichen[k] > '9')
            Z = (T_z)(k + 1);
        else
            wert = wert * 10 + (T_zahl)(t.Zeichen[k] - '0');
    return Z == 0 ? wert : 0;
}

T_zahl Zahl_genau(Text t)
{
    return Zahl_wandeln(t);
}

void Dat_oeffnen_lesen(Datei &f, Text name)
{
    if (Als_text(name) != "in")
        return Setzen(442);
    f = Datei{true, false, name.Zeichen, 0, 0};
}

bool Dat_probieren(Datei &f, Text name)
{
    if (Als_text(name) != "in")
        return false;
    Dat_oeffnen_lesen(f, name);
    return true;
}

void Dat_oeffnen_schreiben(Datei &f, Text name, const Datei &)
{
    Zeilen.push_back("open " + Welche(f));
    if (int n = Stoert("open " + Welche(f)))
        return Setzen(n);
    f = Datei{true, true, name.Zeichen, 0, 0};
}

void Dat_rahmen(T_laenge) {}

void Dat_erzeugen(Datei &f, Text name, const Datei &, bool)
{
    Zeilen.push_back("create " + Welche(f));
    if (int n = Stoert("create " + Welche(f)))
        return Setzen(n);
    f = Datei{true, true, name.Zeichen, 0, 0};
    Ziel_laenge = 0;
}

void Dat_nicht_quelle(const Datei &, Text) {}
void Dat_nicht_konsole(Text) {}

bool Dat_offen(const Datei &f)
{
    return f.offen;
}

bool Dat_schreibbar(const Datei &f)
{
    return f.offen && f.schreibend;
}

// A stop inside the write keeps the bytes for the way out; a failure drops them.
void Dat_ausschreiben(Datei &f)
{
    if (f.gepuffert == 0)
        return;
    int n = Stoert("write out " + Welche(f));
    Zeilen.push_back("write out " + Welche(f) + (n == Stopp ? " stopped" : ""));
    if (n == Stopp)
        return Setzen(Stopp);
    if (n != 0)
        Setzen(n);
    else
        Ziel_laenge += (T_bytes)f.gepuffert;
    f.gepuffert = 0;
}

T_bytes Dat_groesse(Datei &f)
{
    if (!f.schreibend)
        return (T_bytes)Quelle.size();
    Dat_ausschreiben(f);
    return Ziel_laenge;
}

void Dat_setzen(Datei &f, T_bytes stelle)
{
    f.stelle = stelle;
}

void Dat_schliessen(Datei &f)
{
    if (!f.offen)
        return;
    if (f.schreibend)
        Dat_ausschreiben(f);
    if (f.gepuffert > 0)
        return;
    Zeilen.push_back("close " + Welche(f));
    f.offen = false;
    if (int n = Stoert("close " + Welche(f)))
        Setzen(n);
}

void Dat_ueberschreiben(Datei &f, T_bytes, const T_byte *, T_laenge)
{
    int n = Stoert("rewrite " + Welche(f));
    Zeilen.push_back("rewrite " + Welche(f) + (n == Stopp ? " stopped" : ""));
    if (n != 0)
        Setzen(n);
}

T_byte *Dat_schreibfenster(Datei &f, T_laenge &n)
{
    if (f.gepuffert == Groesse)
        Dat_ausschreiben(f);
    n = Groesse - f.gepuffert;
    return Puffer + f.gepuffert;
}

void Dat_geschrieben(Datei &f, T_laenge n)
{
    f.gepuffert += n;
}

T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n)
{
    if (int k = Stoert("read"))
        return Setzen(k), 0;
    T_laenge da = f.stelle >= (T_bytes)Quelle.size() ? 0 : Quelle.size() - (size_t)f.stelle;
    T_laenge k = n < da ? n : da;
    for (T_laenge j = 0; j < k; ++j)
        ziel[j] = (T_byte)Quelle[(size_t)f.stelle + j];
    f.stelle += (T_bytes)k;
    return k;
}

T_byte *Dat_puffer(T_laenge &n)
{
    n = sizeof Puffer;
    return Puffer;
}

void Drehen16(T_byte *, T_laenge) {}
void Drehen24(T_byte *, T_laenge) {}
void Drehen32(T_byte *, T_laenge) {}

// A stop comes as the console writes a given text.
void Kon_schreib(const char *zeichen, T_laenge n)
{
    if (Stoert("console " + std::string(zeichen, n)) == Stopp)
        Setzen(Stopp);
}

void Kon_zeilenende() {}
T_byte Kon_spalte() { return 1; }
T_byte Kon_zeile() { return 1; }
void Kon_gehe(T_byte, T_byte) {}

bool Kon_stand_gemerkt()
{
    if (Stoert("checkpoint") == Stopp)
        Setzen(Stopp);
    return false;
}

void Text_schreiben(const char *, T_laenge) {}
void Text_zeilenende() {}
void Name_schreiben(Text) {}

bool Name_als_wort(Text name, void (*aus)(const char *text, T_laenge n))
{
    aus(name.Zeichen, name.Laenge);
    return true;
}

namespace {

struct Lauf {
    std::vector<std::string> zeilen;
    int status;
};

// The converter's main body in a process of its own, on the stand-in platform.
Lauf Laufen(const std::vector<std::string> &argumente, size_t laenge, const std::vector<Stoerung> &stoerungen)
{
    int rohr[2];
    if (pipe(rohr) != 0)
        return {{"no pipe"}, -1};
    pid_t kind = fork();
    if (kind == 0) {
        close(rohr[0]);
        Rohr = rohr[1];
        Argumente = argumente;
        Stoerungen = stoerungen;
        // Silence: no header, no warning.
        Quelle.assign(laenge, '\0');
        Hauptteil();
    }
    close(rohr[1]);
    std::string alles;
    char stueck[4096];
    for (ssize_t n; (n = read(rohr[0], stueck, sizeof stueck)) > 0;)
        alles.append(stueck, (size_t)n);
    close(rohr[0]);
    int status = 0;
    waitpid(kind, &status, 0);
    Lauf l{{}, WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status)};
    for (size_t a = 0, e; (e = alles.find('\n', a)) != std::string::npos; a = e + 1)
        l.zeilen.push_back(alles.substr(a, e - a));
    return l;
}

struct Fall {
    const char *name;
    std::string aktion;
    size_t laenge;  // of the source: 16-bit samples, an odd length ends inside one
    std::vector<Stoerung> stoerungen;
    std::vector<std::string> zeilen;
    int status;
};

void PrintTo(const Fall &c, std::ostream *os) { *os << c.name; }

class Auslauf : public ::testing::TestWithParam<Fall> {};

TEST_P(Auslauf, LinesAndStatus)
{
    const Fall &c = GetParam();
    Lauf l = Laufen({"in", "out", c.aktion, "16", "44100"}, c.laenge, c.stoerungen);
    EXPECT_EQ(l.zeilen, c.zeilen);
    EXPECT_EQ(l.status, c.status);
}

// The header's file: created, its 44 bytes written out, closed.
#define KOPF "create wav", "write out wav", "close wav"
// The end of a complete 2wav run before the way out.
#define ENDE "write out out", "rewrite out", "close out", "close in"

const Fall Faelle[] = {
    {"Complete", "2wav", 10000, {}, {KOPF, "open out", ENDE, "console left", "exit 0"}, 0},
    {"Complete2sd", "2sd", 10000, {}, {"create out", "write out out", "close out", "close in", "console left", "exit 0"}, 0},
    // A failure at each step of a complete run's end: told behind the
    // console; the write-out's and the close's numbers are the status, the
    // header is still set after a failed write-out and not tried again
    // after its own failure.
    {"WriteOutFails", "2wav", 10000, {{"write out out", 1, 434}},
     {KOPF, "open out", "write out out", "console left", "report 434", "rewrite out", "close out", "close in", "exit 178"}, 178},
    {"RewriteFails", "2wav", 10000, {{"rewrite out", 1, 466}},
     {KOPF, "open out", "write out out", "rewrite out", "console left", "report 466", "close out", "close in", "exit 210"}, 210},
    {"CloseFails", "2wav", 10000, {{"close out", 1, 466}},
     {KOPF, "open out", ENDE, "console left", "report 466", "exit 210"}, 210},
    // The source ends inside a sample: its 454 first, then what fails on the
    // way out, each on a line of its own, in the way out's order.
    {"EndsInsideSample", "2wav", 10001, {},
     {KOPF, "open out", "console left", "report 454", ENDE, "exit 198"}, 198},
    {"EndsInsideSampleWriteOutFails", "2wav", 10001, {{"write out out", 1, 434}},
     {KOPF, "open out", "console left", "report 454", "write out out", "report 434", "rewrite out", "close out",
      "close in", "exit 178"}, 178},
    {"EndsInsideSampleRewriteFails", "2wav", 10001, {{"rewrite out", 1, 466}},
     {KOPF, "open out", "console left", "report 454", "write out out", "rewrite out", "report 466", "close out",
      "close in", "exit 198"}, 198},
    {"EndsInsideSampleBothFail", "2wav", 10001, {{"write out out", 1, 434}, {"rewrite out", 1, 466}},
     {KOPF, "open out", "console left", "report 454", "write out out", "report 434", "rewrite out", "report 466",
      "close out", "close in", "exit 178"}, 178},
    {"EndsInsideSampleCloseFails", "2wav", 10001, {{"close out", 1, 466}},
     {KOPF, "open out", "console left", "report 454", ENDE, "report 466", "exit 210"}, 210},
    // Behind a failed write-out a failed close tells nothing new.
    {"EndsInsideSampleWriteOutAndCloseFail", "2wav", 10001, {{"write out out", 1, 434}, {"close out", 1, 466}},
     {KOPF, "open out", "console left", "report 454", "write out out", "report 434", "rewrite out", "close out",
      "close in", "exit 178"}, 178},
    {"ReadFails", "2sd", 10000, {{"read", 2, 464}},
     {"create out", "console left", "report 464", "close out", "close in", "exit 208"}, 208},
    // A stop at each step: 255 unless the write-out fails.
    {"StopAtACheckpoint", "2wav", 10000, {{"checkpoint", 1, Stopp}},
     {KOPF, "open out", "console left ^C", ENDE, "exit 255"}, 255},
    {"StopAtACheckpointWriteOutFails", "2wav", 10000, {{"checkpoint", 1, Stopp}, {"write out out", 1, 434}},
     {KOPF, "open out", "console left ^C", "write out out", "report 434", "rewrite out", "close out", "close in",
      "exit 178"}, 178},
    {"StopAtACheckpointRewriteFails", "2wav", 10000, {{"checkpoint", 1, Stopp}, {"rewrite out", 1, 466}},
     {KOPF, "open out", "console left ^C", "write out out", "rewrite out", "report 466", "close out", "close in",
      "exit 255"}, 255},
    {"StopAtACheckpointCloseFails", "2wav", 10000, {{"checkpoint", 1, Stopp}, {"close out", 1, 466}},
     {KOPF, "open out", "console left ^C", ENDE, "report 466", "exit 210"}, 210},
    // Just after the header's file was written: the target is opened for
    // the header's sizes, once; its failure is told and keeps the status.
    {"StopAfterTheHeader", "2wav", 10000, {{"console wave-header geschrieben", 1, Stopp}},
     {KOPF, "console left ^C", "open out", "rewrite out", "close out", "close in", "exit 255"}, 255},
    {"StopAfterTheHeaderOpenFails", "2wav", 10000,
     {{"console wave-header geschrieben", 1, Stopp}, {"open out", 1, 442}},
     {KOPF, "console left ^C", "open out", "report 442", "close in", "exit 255"}, 255},
    // A target that could not be opened for the samples is opened once more
    // for the header's sizes; failing again, it is not told again.
    {"OpenFails", "2wav", 10000, {{"open out", 1, 442}},
     {KOPF, "open out", "console left", "report 442", "open out", "rewrite out", "close out", "close in", "exit 186"}, 186},
    {"OpenFailsTwice", "2wav", 10000, {{"open out", 1, 442}, {"open out", 2, 442}},
     {KOPF, "open out", "console left", "report 442", "open out", "close in", "exit 186"}, 186},
    // Inside the header's write: the bytes kept are written on the way out.
    {"StopInsideTheHeader", "2wav", 10000, {{"write out wav", 1, Stopp}},
     {"create wav", "write out wav stopped", "console left ^C", "write out wav", "open out", "rewrite out",
      "close wav", "close out", "close in", "exit 255"}, 255},
    // Inside the last write-out or the rewrite of a complete run: done whole on the way out.
    {"StopInsideTheLastWriteOut", "2wav", 10000, {{"write out out", 1, Stopp}},
     {KOPF, "open out", "write out out stopped", "console left ^C", ENDE, "exit 255"}, 255},
    {"StopInsideTheRewrite", "2wav", 10000, {{"rewrite out", 1, Stopp}},
     {KOPF, "open out", "write out out", "rewrite out stopped", "console left ^C", "rewrite out", "close out",
      "close in", "exit 255"}, 255},
    // Once on its way out, the run takes no stop: the first cause ends it.
    {"StopOnTheWayOut", "2wav", 10001, {{"console  81.91 %", 1, Stopp}},
     {KOPF, "open out", "console left", "report 454", ENDE, "exit 198"}, 198},
};

INSTANTIATE_TEST_SUITE_P(Table, Auslauf, ::testing::ValuesIn(Faelle),
                         [](const auto &info) { return std::string(info.param.name); });

// The runs that convert nothing go out the same way.
TEST(Auslauf, WrongCommandLine)
{
    Lauf l = Laufen({"in", "out", "2wav", "17", "44100"}, 100, {});
    EXPECT_EQ(l.zeilen, (std::vector<std::string>{"console left", "rejected", "exit 2"}));
    EXPECT_EQ(l.status, 2);
}

TEST(Auslauf, HelpWhoseOutputIsLost)
{
    Lauf l = Laufen({"--help"}, 0, {{"output", 1, 466}});
    EXPECT_EQ(l.zeilen, (std::vector<std::string>{"console left", "report 466", "exit 210"}));
    EXPECT_EQ(l.status, 210);
}

}  // namespace
