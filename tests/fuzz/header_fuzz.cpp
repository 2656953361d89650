// libFuzzer target for the container header readers: the input is a file's
// bytes, read at every Kopfart as a file of several sizes and as a pipe.
// Any read outside the input or past what a fetch handed over, any undefined
// operation (ASan, UBSan) and every broken promise below ends the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kopfarten.h"

namespace {

const uint8_t *Input;
size_t Input_n;
Kopfart Found;
bool Pipe;
uint64_t Last_asked;
// What the last fetch handed over, in a block of exactly its length: a read
// past da, or through a pointer an earlier fetch returned, is caught.
T_byte *Handed;

const char *Art_name(int art)
{
    static const char *names[Kopfarten] = {"none", "riff", "rifx", "rf64", "bw64", "w64", "aiff",
                                           "aifc", "caf",  "snd",  "flac", "ogg",  "id3"};
    return art >= 0 && art < Kopfarten ? names[art] : "?";
}

struct Reading {
    int art;
    bool pipe;
    long long size;
};
Reading Now;

[[noreturn]] void Fail(const char *what)
{
    fprintf(stderr, "header_fuzz: %s (read as %s, recognised as %s, %s, size %lld, input %zu bytes)\n", what,
            Art_name(Now.art), Art_name(Found), Now.pipe ? "pipe" : "file", Now.size, Input_n);
    abort();
}

void Check(bool ok, const char *what)
{
    if (!ok)
        Fail(what);
}

const T_byte *Fetch(uint64_t stelle, T_laenge n, T_laenge &da)
{
    Check(n <= Kopf_fenster, "a reader asked for more than Kopf_fenster bytes at once");
    da = 0;
    delete[] Handed;
    Handed = nullptr;
    // A pipe has dropped what lies before the last position asked for.
    if (Pipe && stelle < Last_asked)
        return nullptr;
    Last_asked = stelle;
    size_t rest = stelle < Input_n ? Input_n - (size_t)stelle : 0;
    da = n < rest ? n : (T_laenge)rest;
    // Past the end a block of no bytes: a reader that only tests for null reads nothing.
    Handed = new T_byte[da];
    if (da != 0)
        memcpy(Handed, Input + stelle, da);
    return Handed;
}

Kopfangaben Read(int art, bool pipe, long long size)
{
    Now = {art, pipe, size};
    Pipe = pipe;
    Last_asked = 0;
    Kopfangaben k = Kopf_lesen_mit((Kopfart)art, Fetch, (T_bytes)size, !pipe);
    return k;
}

bool Same(const Kopfangaben &a, const Kopfangaben &b)
{
    return a.beschaedigt == b.beschaedigt && a.vollstaendig == b.vollstaendig &&
           (a.genauer == nullptr) == (b.genauer == nullptr) &&
           (a.genauer == nullptr || strcmp(a.genauer, b.genauer) == 0) && a.rate_offen == b.rate_offen &&
           a.kanaele == b.kanaele && a.bits == b.bits && a.rate == b.rate &&
           a.rate_zehntausendstel == b.rate_zehntausendstel && a.rate_gerundet == b.rate_gerundet &&
           a.gleitkomma == b.gleitkomma && a.klein == b.klein && a.acht_mit_vorzeichen == b.acht_mit_vorzeichen &&
           a.breite == b.breite && a.daten_da == b.daten_da && a.daten_offen == b.daten_offen &&
           a.beschreibung_danach == b.beschreibung_danach && a.daten_ab == b.daten_ab &&
           a.daten_laenge == b.daten_laenge;
}

void Collect(const char *text, T_laenge n)
{
    Check(text != nullptr || n == 0, "Kopf_benennen handed out no text");
    volatile unsigned sum = 0;
    for (T_laenge k = 0; k < n; ++k) {
        Check(text[k] != 0, "Kopf_benennen's text holds a zero byte");
        sum += (unsigned char)text[k];
    }
}

// What kelvo writes from a header it converts: a WAVE header whose sizes the
// file holds, at a width, channel count and rate the WAVE header can state.
void Check_result(const Kopfangaben &k)
{
    Hindernis h = Kopf_hindernis((Kopfart)Now.art, k);
    Check(h >= Kein_hindernis && h <= Hindernis_beschreibung_danach, "Kopf_hindernis out of its range");
    Wendung w = Kopf_wendung(k);
    Check(w == Umdrehen || w == Behalten || w == Vorzeichen_kippen, "Kopf_wendung out of its range");
    Kopf_benennen((Kopfart)Now.art, k, Collect);
    if (h != Kein_hindernis)
        return;
    Check(k.daten_da, "converted without knowing where the samples start");
    Check(k.breite >= 1 && k.breite <= 4, "converted at a width outside 1 to 4 bytes");
    Check(k.kanaele >= 1 && k.kanaele <= 8, "converted with channels outside 1 to 8");
    Check(k.rate > 0, "converted at rate 0");
    if (Now.pipe)
        // Where the samples start a pipe has not passed yet (quelle.cpp's Strom_vor).
        Check(k.daten_ab >= Last_asked, "the samples start before what the pipe has passed");
    if (Now.size > 0) {
        // A data chunk that states more than the file holds is a cut file,
        // also where the cut lies before its first sample: the target then
        // states the whole frames that are there, none past the end.
        uint64_t size = (uint64_t)Now.size;
        uint64_t left = k.daten_ab < size ? size - k.daten_ab : 0;
        uint64_t stated = k.daten_offen || k.daten_laenge > left ? left : k.daten_laenge;
        Check(stated <= left, "the data stated is more than the file holds");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input in a block of its own length, so a read past it is caught.
    T_byte *bytes = new T_byte[size];
    if (size != 0)
        memcpy(bytes, data, size);
    Input = bytes;
    Input_n = size;
    T_laenge n = (T_laenge)size;

    Kopfart found = Kopf_erkennen(bytes, n);
    Found = found;
    Check(found >= Kein_kopf && found < Kopfarten, "Kopf_erkennen out of its range");
    // kelvo recognises a source from its first Kennung_laenge bytes alone.
    T_laenge start = n < Kennung_laenge ? n : Kennung_laenge;
    T_byte *first = new T_byte[start];
    if (start != 0)
        memcpy(first, bytes, start);
    Now = {found, false, (long long)size};
    Check(Kopf_erkennen(first, start) == found, "the first Kennung_laenge bytes are recognised otherwise");
    delete[] first;

    const long long sizes[] = {(long long)size, (long long)size + 4096, 1ll << 40, 0};
    for (int art = 0; art < Kopfarten; ++art) {
        Check(Kopfname((Kopfart)art) != nullptr, "Kopfname without a name");
        for (long long s : sizes) {
            Kopfangaben k = Read(art, false, s);
            Check_result(k);
            // The same bytes in memory read the same.
            Kopfangaben m = Kopf_lesen((Kopfart)art, bytes, n, (T_bytes)s);
            Check(Same(k, m), "Kopf_lesen in memory and through a fetch disagree");
        }
        Check_result(Read(art, true, 0));
    }
    delete[] Handed;
    Handed = nullptr;
    delete[] bytes;
    return 0;
}
