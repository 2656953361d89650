#!/usr/bin/env python3
"""Makes the corpus of headerless samples the look is measured on.

Real material from Debian's packages: speech from espeak-ng and a game's
recorded phrases, the alsa-utils test sounds, instruments from freepats and
a soundfont played by timidity, instrument samples, telephone prompts at
8000 Hz, game music, tracker modules, sound effects (8-bit ones among them),
alarms and chimes, stereo that is nearly mono (packaged.py); and generated
signals (tones, sweeps, silence, noise). Each item is written in all eight
forms: 16/24 bit x big/little-endian x mono/stereo, no header, at its own
rate.

Every item is first made as a 32-bit float master, mono and stereo, so that
the 24-bit forms carry a low byte that varies; 8-bit material is written
without dither, so that its low bytes stay 0. Every item belongs to a part,
"tuning" or "held-out": whole packages are held out, so that the held-out
part is material the judge was not tuned on; every kind has items in both.

  make_corpus.py OUTDIR [--jobs N]

OUTDIR gets the raw files and manifest.json, one entry a file: its item,
kind, source package, part, rate, seconds, form, the readings that read the
same bytes as its own (also_right), the bits the material fills (bits_used:
8, 16 or 24), and for nearly mono stereo the channels' correlation. A corpus made by these same scripts
from the same packages is kept; a change to either makes it anew.
"""
import argparse
import fcntl
import glob
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

import packaged
from corpus_common import (F32, RATE, Item, correlation_16le, low_bytes_zero, mono_of, pairs_alike, run, sox,
                           stereo_of, synth)
from midi import instrument_pieces, midi

HERE = os.path.dirname(os.path.abspath(__file__))
ALSA = "/usr/share/sounds/alsa"
FREEPATS_CFG = "/etc/timidity/freepats.cfg"
FORMS = [(bits, order, ch) for bits in (16, 24) for order in ("big", "little") for ch in (1, 2)]
TOOLS = ("sox", "soxi", "espeak-ng", "timidity", "ffmpeg")
KINDS = ("speech", "telephone", "music", "instrument", "effect", "effect8", "alarm", "near-mono", "tone", "sweep",
         "silence", "noise", "colored-noise", "trick")

SPEECH = {
    "en": "The quick brown fox jumps over the lazy dog. Then it runs back into the forest, "
          "where it waits until the evening comes and the farmer goes home.",
    "de": "Der Zug nach Hamburg faehrt heute von Gleis sieben ab. Bitte beachten Sie, "
          "dass die Wagen der ersten Klasse am Ende des Zuges halten.",
    "fr": "Il faisait beau ce matin, alors nous sommes partis tot pour marcher le long "
          "de la riviere jusqu'au vieux moulin.",
    "es": "Los ninos juegan en la plaza mientras sus padres toman cafe y hablan "
          "de las noticias del dia.",
    "it": "La cena sara pronta alle otto, ma prima dobbiamo comprare il pane "
          "e un po' di frutta al mercato.",
    "nl": "Op zaterdag gaan we met de fiets naar het strand, als het tenminste "
          "niet regent en de wind niet te hard waait.",
}


# ---- the first corpus' sources, all tuned on: each returns a list of
# (name, kind, real, mono master, stereo master) at 44100 Hz

def speak(tmp, voice, text, name, speed=150):
    out = os.path.join(tmp, name + ".espeak.wav")
    run("espeak-ng", "-v", voice, "-s", str(speed), "-w", out, text)
    master = os.path.join(tmp, name + ".wav")
    # espeak-ng speaks at 22050 Hz: resampled in float, with a gentle gain.
    sox(out, *F32, "-c", "1", master, "gain", "-n", "-3", "rate", "-v", str(RATE))
    return master


def delayed_twin(tmp, name, mono, delay_ms, lowpass):
    """The same mono master on both sides, the right one a little late and darker."""
    right = os.path.join(tmp, name + ".right.wav")
    sox(mono, *F32, right, "delay", "%.4f" % (delay_ms / 1000.0), "lowpass", str(lowpass))
    return stereo_of(tmp, name, mono, right)


def speech_items(tmp):
    voices = [("en-us", "en", 150), ("en-gb+f3", "en", 170), ("de", "de", 140), ("de+m3", "de", 160),
              ("fr", "fr", 150), ("es", "es", 160), ("it+f2", "it", 150), ("nl", "nl", 150)]
    masters = []
    for k, (voice, lang, speed) in enumerate(voices):
        name = "speech-%s" % voice.replace("+", "-")
        masters.append((name, speak(tmp, voice, SPEECH[lang], name, speed)))
    items = []
    for k, (name, mono) in enumerate(masters):
        # Stereo: this voice on the left, the next one on the right.
        other = masters[(k + 1) % len(masters)][1]
        items.append((name, "speech", True, mono, stereo_of(tmp, name, mono, other)))
    base = masters[0][1]
    # Both channels nearly alike: a quarter of a millisecond apart, one a little darker.
    items.append(("speech-twin", "speech", True, base, delayed_twin(tmp, "speech-twin", base, 0.25, 9000)))
    # The same channel twice, as a mono recording saved as stereo; and speech on the left only.
    items.append(("speech-dual", "speech", True, base, stereo_of(tmp, "speech-dual", base, base)))
    silent = os.path.join(tmp, "speech-left-only.silent.wav")
    sox(base, *F32, silent, "vol", "0")
    items.append(("speech-left-only", "speech", True, base, stereo_of(tmp, "speech-left-only", base, silent)))
    # The right channel 30 dB below the left.
    soft = os.path.join(tmp, "speech-unbalanced.soft.wav")
    sox(masters[1][1], *F32, soft, "gain", "-30")
    items.append(("speech-unbalanced", "speech", True, base, stereo_of(tmp, "speech-unbalanced", base, soft)))
    # Clipped: 20 dB too loud, the peaks cut at full scale.
    name = "speech-clipped"
    m = os.path.join(tmp, name + ".wav")
    sox(masters[3][1], *F32, m, "gain", "20")
    s = os.path.join(tmp, name + ".st.wav")
    sox(stereo_of(tmp, name + "-two", masters[3][1], masters[4][1]), *F32, s, "gain", "20")
    items.append((name, "speech", True, m, s))
    # From an 8-bit recording: every sample's low byte (low two in 24 bits) is zero.
    name = "speech-8bit"
    m8 = os.path.join(tmp, name + ".8.wav")
    sox(masters[5][1], "-b", "8", "-e", "signed", m8)
    m = os.path.join(tmp, name + ".wav")
    sox(m8, *F32, m)
    r8 = os.path.join(tmp, name + ".r8.wav")
    sox(masters[6][1], "-b", "8", "-e", "signed", r8)
    r = os.path.join(tmp, name + ".r.wav")
    sox(r8, *F32, r)
    items.append((name, "speech", True, m, stereo_of(tmp, name, m, r)))
    # Too short to tell: 20 ms.
    name = "speech-short"
    m = os.path.join(tmp, name + ".wav")
    sox(base, *F32, m, "trim", "0.5", "0.02")
    r = os.path.join(tmp, name + ".r.wav")
    sox(masters[1][1], *F32, r, "trim", "0.5", "0.02")
    items.append((name, "speech", True, m, stereo_of(tmp, name, m, r)))
    # Other rates: a telephone's 8000 Hz, 22050 and 96000 Hz.
    for rate, k in ((8000, 2), (22050, 4), (96000, 6)):
        name = "speech-%dhz" % rate
        other = masters[k + 1][1]
        items.append((name, "speech", True, masters[k][1], stereo_of(tmp, name, masters[k][1], other)))
    # Quiet: peaks 40, 55 and 65 dB below full scale.
    for db in (40, 55, 65):
        name = "speech-quiet%d" % db
        m = os.path.join(tmp, name + ".wav")
        sox(masters[2][1], *F32, m, "gain", "-n", "-%d" % db)
        s = os.path.join(tmp, name + ".st.wav")
        sox(stereo_of(tmp, name + "-loud", masters[2][1], masters[3][1]), *F32, s, "gain", "-n", "-%d" % db)
        items.append((name, "speech", True, m, s))
    # Long silences: a sentence, 8 s of digital silence, the sentence again.
    name = "speech-pauses"
    m = os.path.join(tmp, name + ".wav")
    sox(masters[4][1], *F32, m, "pad", "0", "8", "repeat", "1")
    s = os.path.join(tmp, name + ".st.wav")
    sox(stereo_of(tmp, name + "-two", masters[4][1], masters[5][1]), *F32, s, "pad", "0", "8", "repeat", "1")
    items.append((name, "speech", True, m, s))
    # Sparse: two seconds of speech in the middle of 30 s of silence.
    name = "speech-sparse"
    m = os.path.join(tmp, name + ".wav")
    sox(masters[6][1], *F32, m, "trim", "0", "2", "pad", "14", "14")
    s = os.path.join(tmp, name + ".st.wav")
    sox(stereo_of(tmp, name + "-two", masters[6][1], masters[7][1]), *F32, s, "trim", "0", "2", "pad", "14", "14")
    items.append((name, "speech", True, m, s))
    # Made to mislead: channels in anti-phase read like a mono tone near half the rate,
    # and a mono recording under a tone near half the rate reads like two channels.
    name = "trick-antiphase"
    inverted = os.path.join(tmp, name + ".inv.wav")
    sox(base, *F32, inverted, "vol", "-1")
    items.append((name, "trick", False, base, stereo_of(tmp, name, base, inverted)))
    name = "trick-pilot"
    tone = synth(tmp, name + "-tone", 6, "sine", "20500", "vol", "0.2")
    m = os.path.join(tmp, name + ".wav")
    sox("-m", base, tone, *F32, m, "trim", "0", "5")
    items.append((name, "trick", False, m, stereo_of(tmp, name, m, masters[1][1])))
    return items


def alsa_items(tmp):
    names = sorted(os.path.splitext(f)[0] for f in os.listdir(ALSA) if f.endswith(".wav"))
    masters = {}
    for n in names:
        m = os.path.join(tmp, "alsa-%s.wav" % n)
        sox(os.path.join(ALSA, n + ".wav"), *F32, "-c", "1", m, "gain", "-1", "rate", "-v", str(RATE))
        masters[n] = m
    items = []
    for k, n in enumerate(names):
        other = masters[names[(k + 1) % len(names)]]
        # The test sounds are a voice naming the speakers, and one of noise.
        kind, real = ("colored-noise", False) if n == "Noise" else ("speech", True)
        items.append(("alsa-%s" % n, kind, real, masters[n], stereo_of(tmp, "alsa-%s" % n, masters[n], other)))
    # All of them one after the other: a long item, the stereo one the reversed order on the right.
    speech = [masters[n] for n in names if n != "Noise"]
    m = os.path.join(tmp, "alsa-all.wav")
    sox(*speech, *F32, m)
    r = os.path.join(tmp, "alsa-all-rev.wav")
    sox(*reversed(speech), *F32, r)
    items.append(("alsa-all", "speech", True, m, stereo_of(tmp, "alsa-all", m, r)))
    return items


def instrument_items(tmp):
    items = []
    for name, parts in instrument_pieces():
        name = "instrument-" + name
        mid = os.path.join(tmp, name + ".mid")
        midi(mid, parts, 8)
        rendered = os.path.join(tmp, name + ".timidity.wav")
        run("timidity", "-c", FREEPATS_CFG, "-Ow", "-s", str(RATE), "-o", rendered, mid)
        s = os.path.join(tmp, name + ".st.wav")
        # A gain and a filter in float, so that 24 bits carry more than timidity's 16.
        sox(rendered, *F32, "-c", "2", s, "gain", "-n", "-2", "highpass", "20")
        items.append((name, "instrument", True, mono_of(tmp, name, s), s))
    return items


def generated_items(tmp):
    items = []
    for f in (100, 440, 1000, 3000, 8000, 15000, 19000, 21000, 22000):
        m = synth(tmp, "tone-%d" % f, 4, "sine", str(f), "vol", "0.5")
        # Stereo: the tone on the left, a fifth higher on the right.
        s = synth(tmp, "tone-%d" % f, 4, "sine", str(f), "sine", str(min(f * 3 // 2, 21500)), "vol", "0.5",
                  channels=2)
        items.append(("tone-%d" % f, "tone", False, m, s))
    m = synth(tmp, "sweep", 5, "sine", "20-20000", "vol", "0.5")
    s = synth(tmp, "sweep", 5, "sine", "20-20000", "sine", "20000-20", "vol", "0.5", channels=2)
    items.append(("sweep", "sweep", False, m, s))
    m = synth(tmp, "sweep-log", 5, "sine", "50:16000", "vol", "0.3")
    s = synth(tmp, "sweep-log", 5, "sine", "50:16000", "sine", "16000:50", "vol", "0.3", channels=2)
    items.append(("sweep-log", "sweep", False, m, s))
    m = synth(tmp, "silence", 4, "sine", "0", "vol", "0")
    s = synth(tmp, "silence", 4, "sine", "0", "vol", "0", channels=2)
    items.append(("silence", "silence", False, m, s))
    # Near silence: a hiss of about one 16-bit step, and a constant off zero.
    m = synth(tmp, "silence-hiss", 4, "whitenoise", "vol", "0.00004")
    s = synth(tmp, "silence-hiss", 4, "whitenoise", "whitenoise", "vol", "0.00004", channels=2)
    items.append(("silence-hiss", "silence", False, m, s))
    m = synth(tmp, "silence-dc", 4, "sine", "0", "vol", "0", "dcshift", "0.01")
    s = synth(tmp, "silence-dc", 4, "sine", "0", "vol", "0", "dcshift", "-0.02", channels=2)
    items.append(("silence-dc", "silence", False, m, s))
    for level in ("1.0", "0.3", "0.05"):
        name = "noise-white-%s" % level
        m = synth(tmp, name, 4, "whitenoise", "vol", level)
        s = synth(tmp, name, 4, "whitenoise", "whitenoise", "vol", level, channels=2)
        items.append((name, "noise", False, m, s))
    for colour in ("pinknoise", "brownnoise"):
        name = "noise-" + colour
        m = synth(tmp, name, 4, colour, "vol", "0.5")
        s = synth(tmp, name, 4, colour, colour, "vol", "0.5", channels=2)
        items.append((name, "colored-noise", False, m, s))
    return items




def held_out_generated(tmp):
    """Generated signals at other rates than the tuning part's, held out."""
    items = []

    def add(name, kind, rate, mono, stereo):
        items.append(Item(name, kind, "sox", "held-out", mono, stereo, real=False, master_rate=rate, rate=rate,
                          exact=kind == "silence"))

    for f, rate in ((700, 16000), (2500, 8000), (5000, 22050), (12000, 48000)):
        name = "tone-%d-%dhz" % (f, rate)
        m = synth(tmp, name, 4, "sine", str(f), "vol", "0.5", rate=rate)
        s = synth(tmp, name, 4, "sine", str(f), "sine", str(min(f * 3 // 2, rate * 45 // 100)), "vol", "0.5",
                  channels=2, rate=rate)
        add(name, "tone", rate, m, s)
    for name, rate, up, down, vol in (("sweep-8000hz", 8000, "50-3900", "3900-50", "0.5"),
                                      ("sweep-log-48000hz", 48000, "30:20000", "20000:30", "0.3")):
        m = synth(tmp, name, 5, "sine", up, "vol", vol, rate=rate)
        s = synth(tmp, name, 5, "sine", up, "sine", down, "vol", vol, channels=2, rate=rate)
        add(name, "sweep", rate, m, s)
    name = "silence-hiss-8000hz"
    m = synth(tmp, name, 4, "whitenoise", "vol", "0.00004", rate=8000)
    s = synth(tmp, name, 4, "whitenoise", "whitenoise", "vol", "0.00004", channels=2, rate=8000)
    add(name, "silence", 8000, m, s)
    name = "silence-dc-22050hz"
    m = synth(tmp, name, 4, "sine", "0", "vol", "0", "dcshift", "-0.005", rate=22050)
    s = synth(tmp, name, 4, "sine", "0", "vol", "0", "dcshift", "0.03", channels=2, rate=22050)
    add(name, "silence", 22050, m, s)
    for name, rate, colour, vol in (("noise-white-0.5-22050hz", 22050, "whitenoise", "0.5"),
                                    ("noise-white-0.1-8000hz", 8000, "whitenoise", "0.1"),
                                    ("noise-pinknoise-8000hz", 8000, "pinknoise", "0.5"),
                                    ("noise-brownnoise-48000hz", 48000, "brownnoise", "0.5")):
        m = synth(tmp, name, 4, colour, "vol", vol, rate=rate)
        s = synth(tmp, name, 4, colour, colour, "vol", vol, channels=2, rate=rate)
        add(name, "noise" if colour == "whitenoise" else "colored-noise", rate, m, s)
    return items


def alarm_beeps(tmp):
    """Beeps with silences between them, as an alarm sounds, synthesised: one
    tuned on, a smoke alarm's pattern held out."""
    name = "alarm-beeps-3150"
    m = synth(tmp, name, 0.1, "sine", "3150", "vol", "0.5", "pad", "0", "0.1", "repeat", "19")
    s = synth(tmp, name, 0.1, "sine", "3150", "sine", "3400", "vol", "0.5", "pad", "0", "0.1", "repeat", "19",
              channels=2)
    beeps = Item(name, "alarm", "sox", "tuning", m, s, real=False)
    name = "alarm-smoke-48000hz"
    three = ("pad", "0", "0.5", "repeat", "2", "pad", "0", "1.5", "repeat", "1")
    m = synth(tmp, name, 0.5, "sine", "3100", "vol", "0.5", *three, rate=48000)
    s = synth(tmp, name, 0.5, "sine", "3100", "sine", "3150", "vol", "0.5", *three, channels=2, rate=48000)
    smoke = Item(name, "alarm", "sox", "held-out", m, s, real=False, master_rate=48000, rate=48000)
    return [beeps, smoke]


def tuned(maker, source):
    """The first corpus' items, as the tuning part."""
    def make(tmp):
        return [Item(name, kind, source, "tuning", mono, stereo, real=real, exact=kind == "silence")
                for name, kind, real, mono, stereo in maker(tmp)]
    return make


MAKERS = [tuned(speech_items, "espeak-ng"), tuned(alsa_items, "alsa-utils"), tuned(instrument_items, "freepats"),
          tuned(generated_items, "sox"), held_out_generated, alarm_beeps] + packaged.MAKERS


# ---- the eight forms

def form_name(bits, order, ch):
    return "%d%s-%s" % (bits, "be" if order == "big" else "le", "mono" if ch == 1 else "stereo")


def write_form(out, it, bits, order, ch):
    form = form_name(bits, order, ch)
    path = os.path.join(out, "%s.%s.raw" % (it.name, form))
    resample = [] if it.rate == it.master_rate else ["rate", "-v", str(it.rate)]
    dither = ["-D"] if it.exact else []
    sox(*dither, it.mono if ch == 1 else it.stereo, "-t", "raw", "-e", "signed", "-b", str(bits),
        "-B" if order == "big" else "-L", "-c", str(ch), path, *resample)
    with open(path, "rb") as f:
        data = f.read()
    width = bits // 8
    if it.eight_bit and not low_bytes_zero(data, width, order == "big"):
        raise ValueError("%s: 8-bit material with low bytes that are not 0" % path)
    # Mono with every sample doubled is stereo with identical channels: either
    # reading is right (silence reads the same in every one, and stays open).
    alike = it.kind != "silence" and pairs_alike(data, width)
    row = {"file": os.path.basename(path), "item": it.name, "kind": it.kind, "source": it.source, "part": it.part,
           "real": it.real, "rate": it.rate, "seconds": round(len(data) / (it.rate * width * ch), 2),
           "bits": bits, "order": order, "channels": ch, "form": form, "eight_bit": it.eight_bit,
           "also_right": [form_name(bits, order, 3 - ch)] if alike else []}
    return row, data


def identical_channels(it):
    """A stereo master whose channels are the same: written without dither,
    which would tell them apart, so its stereo forms read as mono too."""
    raw = os.path.join(os.path.dirname(it.stereo), it.name + ".identical.f32")
    sox(it.stereo, "-t", "f32", raw)
    with open(raw, "rb") as f:
        alike = pairs_alike(f.read(), 4)
    os.unlink(raw)
    return alike


def write_forms(out, it):
    if not it.exact and it.kind != "silence" and identical_channels(it):
        it.exact = True
    rows = []
    for bits, order, ch in FORMS:
        row, data = write_form(out, it, bits, order, ch)
        rows.append(row)
        if row["form"] == "24be-mono":
            used = bits_used(data)
        if it.kind == "near-mono" and row["form"] == "16le-stereo":
            corr = round(correlation_16le(data), 4)
    for row in rows:
        row["bits_used"] = used
        if it.kind == "near-mono":
            row["correlation"] = corr
    return rows


def bits_used(data):
    """8, 16 or 24: how many of a 24-bit sample's bits the material fills; a
    16-bit recording written at 24 bits has a low byte of 0 throughout."""
    if low_bytes_zero(data, 3, True):
        return 8
    return 16 if data[2::3].count(0) == len(data) // 3 else 24


def check_items(items):
    """Names are unique, kinds known, and every kind has items in both parts."""
    names = [it.name for it in items]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise ValueError("items named twice: " + ", ".join(twice))
    parts = defaultdict(set)
    for it in items:
        if it.kind not in KINDS or it.part not in ("tuning", "held-out"):
            raise ValueError("%s: kind %s, part %s" % (it.name, it.kind, it.part))
        parts[it.kind].add(it.part)
    lonely = [k for k in KINDS if len(parts[k]) < 2]
    if lonely:
        raise ValueError("kinds without items in both parts: " + ", ".join(lonely))


def fingerprint():
    """The scripts that make the corpus and the packages it is made from; the
    measure and the sample only read it."""
    h = hashlib.sha256()
    for path in sorted(glob.glob(os.path.join(HERE, "*.py"))):
        if os.path.basename(path) not in ("look_test.py", "sample.py"):
            with open(path, "rb") as f:
                h.update(f.read())
    packages = sorted(packaged.PACKAGES) + ["espeak-ng", "alsa-utils", "freepats", "timidity", "sox", "ffmpeg"]
    p = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n"] + packages,
                       capture_output=True, text=True)
    h.update(p.stdout.encode())
    return h.hexdigest()


def missing():
    """What is not installed, as words for the error."""
    tools = [t for t in TOOLS if shutil.which(t) is None]
    files = [p for p in (ALSA, FREEPATS_CFG) if not os.path.exists(p)]
    return tools + files + packaged.missing_packages()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    manifest = os.path.join(args.out, "manifest.json")
    lacking = missing()
    if lacking:
        print("make_corpus: missing %s (scripts/install-deps test)" % ", ".join(lacking), file=sys.stderr)
        return 1
    # The DOS suite's sample and look.corpus ask for the corpus at the same
    # time; the second waits and finds it made.
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(os.path.abspath(args.out) + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return make(args, manifest)


def make(args, manifest):
    generator = fingerprint()
    try:
        with open(manifest) as f:
            if json.load(f)["generator"] == generator:
                return 0
    except (OSError, ValueError, KeyError):
        pass
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    with tempfile.TemporaryDirectory() as tmp:
        with ThreadPoolExecutor(args.jobs) as pool:
            items = [i for group in pool.map(lambda m: m(tmp), MAKERS) for i in group]
            check_items(items)
            rows = [r for group in pool.map(lambda i: write_forms(args.out, i), items) for r in group]
    with open(manifest + ".new", "w") as f:
        json.dump({"generator": generator, "files": rows}, f, indent=1)
    os.replace(manifest + ".new", manifest)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except subprocess.CalledProcessError as e:
        print("make_corpus: %s failed: %s" % (" ".join(e.cmd), e.stderr.decode(errors="replace")), file=sys.stderr)
        sys.exit(1)
    except ValueError as e:
        print("make_corpus: %s" % e, file=sys.stderr)
        sys.exit(1)
