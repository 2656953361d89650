// The command lines that the look and the warning end with, pasted into dash
// and into bash (with history expansion on, as a user types), name the file
// as one argument and run nothing else, whatever its name holds. Stand-ins
// for kelvo and sox first on PATH write down the arguments they got. A name
// that no line can hold gets a sentence instead, and every line stays one.
#include "plain.h"
#include "sound.h"

namespace {

struct Hostile {
    const char *name;
    std::string file;
    std::string word;   // as the lines write it; "" when no shell line can hold the name
    std::string shown;  // that name as the lines show it instead
};

void PrintTo(const Hostile &h, std::ostream *os) { *os << h.name; }

const std::string Sentence = "dieser name passt in keine befehlszeile: bitte die datei umbenennen";

const Hostile Hostiles[] = {
    {"Plain", "take.raw", "take.raw", ""},
    {"Punctuation", "take+1,2@3:4%_5.raw", "take+1,2@3:4%_5.raw", ""},
    {"Blank", "my take.raw", "'my take.raw'", ""},
    {"CommandSubstitution", "take $(touch PWNED).raw", "'take $(touch PWNED).raw'", ""},
    {"Backticks", "take `touch PWNED`.raw", "'take `touch PWNED`.raw'", ""},
    {"Variable", "$HOME.raw", "'$HOME.raw'", ""},
    {"SingleQuotes", "it's'; touch PWNED; '.raw", "'it'\\''s'\\''; touch PWNED; '\\''.raw'", ""},
    {"DoubleQuotes", "q\"; touch PWNED2; \".raw", "'q\"; touch PWNED2; \".raw'", ""},
    {"Backslash", "a\\b.raw", "'a\\b.raw'", ""},
    {"BackslashAtTheEnd", "take.raw\\", "'take.raw\\'", ""},
    {"LeadingDash", "-x.raw", "./-x.raw", ""},
    {"LeadingDashAndBlank", "-my take.raw", "./'-my take.raw'", ""},
    {"Semicolon", "a;touch PWNED;.raw", "'a;touch PWNED;.raw'", ""},
    {"Ampersand", "a&touch PWNED&.raw", "'a&touch PWNED&.raw'", ""},
    {"Pipe", "a|touch PWNED|.raw", "'a|touch PWNED|.raw'", ""},
    {"Redirection", "a>PWNED.raw", "'a>PWNED.raw'", ""},
    {"Star", "*.raw", "'*.raw'", ""},
    {"Braces", "{a,b}.raw", "'{a,b}.raw'", ""},
    {"Tilde", "~", "'~'", ""},
    {"Hash", "#take.raw", "'#take.raw'", ""},
    {"HistoryExpansion", "take!!.raw", "'take!!.raw'", ""},
    {"Utf8", "Grüße Запись.raw", "'Grüße Запись.raw'", ""},
    {"LineEnd", "take\ntouch PWNED\n.raw", "", "take?touch PWNED?.raw"},
    {"CarriageReturn", "take\r.raw", "", "take?.raw"},
    {"Tab", "take\t.raw", "", "take?.raw"},
    {"Escape", "take\033[2J.raw", "", "take?[2J.raw"},
    {"Delete", "take\177.raw", "", "take?.raw"},
    {"C1ControlInUtf8", "take\xC2\x9B" "2J.raw", "", "take??2J.raw"},
    {"Utf8AndLineEnd", "Grüße\n.raw", "", "Gr????e?.raw"},
};

class PastedName : public ::testing::TestWithParam<Hostile> {};

// The scratch folder: the take under its name in w/, beside a decoy that a
// glob left unquoted would add; stand-ins for kelvo and sox in bin/.
class Folder {
public:
    explicit Folder(const Hostile &h) : h_(h)
    {
        mkdir(s_.path("w").c_str(), 0755);
        mkdir(s_.path("bin").c_str(), 0755);
        write_file(w("decoy.raw"), "decoy");
        for (const char *program : {"kelvo", "sox"}) {
            write_file(s_.path("bin/") + program, std::string("#!/bin/sh\nprintf '%s\\0' ") + program +
                                                      " \"$@\" > '" + s_.path("argv") + "'\n");
            chmod((s_.path("bin/") + program).c_str(), 0755);
        }
    }
    std::string w(const std::string &name) const { return s_.path("w/" + name); }

    Plain run(const std::vector<std::string> &args) const
    {
        Plain_options o;
        o.args = args;
        o.dir = s_.path("w");
        return run_plain(o);
    }

    // The line as typed into each shell: the stand-in got exactly these
    // arguments, the word names the take, and nothing else happened.
    void paste(const std::string &line, std::vector<std::string> expected) const
    {
        const std::string word = h_.file[0] == '-' ? "./" + h_.file : h_.file;
        for (std::string &arg : expected)
            if (arg == "NAME")
                arg = word;
        write_file(s_.path("line"), line + "\n");
        const std::vector<std::string> before = listing(s_.path("w"));
        for (const char *sh : {"dash", "bash -o history -o histexpand"}) {
            SCOPED_TRACE(std::string(sh) + " < " + ::testing::PrintToString(line));
            unlink(s_.path("argv").c_str());
            EXPECT_EQ(shell("cd '" + s_.path("w") + "' && PATH='" + s_.path("bin") + "':/usr/bin:/bin " + sh +
                            " < '" + s_.path("line") + "' 2>&1"),
                      "");
            const std::string got = read_file(s_.path("argv"));
            std::vector<std::string> args;
            for (size_t from = 0, end; (end = got.find('\0', from)) != std::string::npos; from = end + 1)
                args.push_back(got.substr(from, end - from));
            EXPECT_EQ(args, expected);
            struct stat named, take;
            EXPECT_TRUE(stat(w(word).c_str(), &named) == 0 && stat(w(h_.file).c_str(), &take) == 0 &&
                        named.st_ino == take.st_ino);
            EXPECT_EQ(listing(s_.path("w")), before);
            EXPECT_EQ(listing(s_.dir()), (std::vector<std::string>{"argv", "bin", "line", "w"}));
        }
    }

private:
    const Hostile &h_;
    Scratch s_;
};

// Nothing in the look's text moves the cursor or starts a line of its own.
void expect_plain_text(const std::string &out)
{
    for (size_t k = 0; k < out.size(); ++k) {
        unsigned char z = (unsigned char)out[k];
        EXPECT_TRUE(z == '\n' || (z >= 0x20 && z != 0x7F && !(z == 0xC2 && k + 1 < out.size() &&
                                                               (unsigned char)out[k + 1] >= 0x80 &&
                                                               (unsigned char)out[k + 1] <= 0x9F)))
            << "byte " << k << " of " << ::testing::PrintToString(out);
    }
}

// The look at the take under its name: the look at take.raw but for the
// first and the last line.
struct Typed {
    std::string prefix, suffix;                // around the word, as the look writes them
    std::string pasted_prefix, pasted_suffix;  // with TARGET and RATE filled in
    std::vector<std::string> expected;         // what the stand-in gets, NAME for the word
};

void look(const Folder &f, const Hostile &h, const std::string &bytes, const Typed &t)
{
    write_file(f.w(h.file), bytes);
    write_file(f.w("reference.raw"), bytes);
    Plain plain = f.run({"reference.raw"});
    Plain r = f.run({h.file});
    EXPECT_EQ(r.status, plain.status);
    EXPECT_EQ(r.err, "");
    expect_plain_text(r.out);
    std::vector<std::string> want = lines_of(plain.out), lines = lines_of(r.out);
    ASSERT_GE(want.size(), 7u) << plain.out;
    const std::string shown = h.word.empty() ? h.shown : h.word;
    want.front() = shown + ": " + std::to_string(bytes.size()) + " byte";
    want.back() = h.word.empty() ? Sentence : t.prefix + h.word + t.suffix;
    EXPECT_EQ(lines, want);
    unlink(f.w("reference.raw").c_str());
    // Pasted even when the word is not the one expected: a fault shows as what the shells do.
    const std::string &line = lines.back();
    if (h.word.empty() || line.size() < t.prefix.size() + t.suffix.size() || line.rfind(t.prefix, 0) != 0 ||
        line.compare(line.size() - t.suffix.size(), t.suffix.size(), t.suffix) != 0)
        return;
    const std::string word = line.substr(t.prefix.size(), line.size() - t.prefix.size() - t.suffix.size());
    f.paste(t.pasted_prefix + word + t.pasted_suffix, t.expected);
}

TEST_P(PastedName, LookKelvoLine)
{
    const Hostile &h = GetParam();
    Folder f(h);
    look(f, h, sound({16, true, 1, 0.5, 44100, 41}),
         {"kelvo ", " TARGET 2wav 16 RATE 1", "kelvo ", " out.wav 2wav 16 44100 1",
          {"kelvo", "NAME", "out.wav", "2wav", "16", "44100", "1"}});
}

TEST_P(PastedName, LookSoxLine)
{
    const Hostile &h = GetParam();
    Folder f(h);
    look(f, h, sound({16, false, 2, 0.5, 44100, 42}),
         {"sox -t raw -r RATE -e signed -b 16 -c 2 -L ", " TARGET.wav", "sox -t raw -r 44100 -e signed -b 16 -c 2 -L ",
          " out.wav", {"sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", "-L", "NAME", "out.wav"}});
}

// A surely 24-bit source converted as 16 bits: the warning names the take
// twice, the same way, and what it says to type is pasted.
TEST_P(PastedName, WarningLine)
{
    const Hostile &h = GetParam();
    Folder f(h);
    write_file(f.w(h.file), sound({24, true, 1, 1.0, 44100, 43}));
    Plain r = f.run({h.file, "out.wav", "2wav", "16", "44100"});
    EXPECT_EQ(r.status, 0);
    unlink(f.w("out.wav").c_str());
    const std::string start = "warnung: " + (h.word.empty() ? h.shown : h.word) +
                              " sieht nach 24 bit big-endian, mono aus, nicht nach 16 bit big-endian; ";
    const std::string more = "mehr zeigt: ";
    EXPECT_EQ(r.err, start + (h.word.empty() ? Sentence : more + "kelvo " + h.word) + "\n");
    expect_plain_text(r.err);
    const size_t at = r.err.find("; " + more);
    if (h.word.empty() || at == std::string::npos || r.err.back() != '\n')
        return;
    f.paste(r.err.substr(at + 2 + more.size(), r.err.size() - 1 - at - 2 - more.size()), {"kelvo", "NAME"});
}

INSTANTIATE_TEST_SUITE_P(Table, PastedName, ::testing::ValuesIn(Hostiles),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
