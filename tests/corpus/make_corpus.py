#!/usr/bin/env python3
"""Makes the corpus of headerless samples the look is measured on.

Real material from Debian's packages (speech from espeak-ng, the alsa-utils
test sounds, instruments from freepats rendered by timidity) and generated
signals (tones, sweeps, silence, noise), each item written in all eight forms:
16/24 bit x big/little-endian x mono/stereo, no header, at 44100 Hz unless
the item's name ends in another rate.

Every item is first made as a 32-bit float master, mono and stereo, so that
the 24-bit forms carry a low byte that varies; the stereo masters have
channels that differ (two sources, or a delay and a filter on one side).

  make_corpus.py OUTDIR [--jobs N]

OUTDIR gets the raw files and manifest.json, one entry a file. A corpus made
by this same script is kept; a changed script makes it anew.
"""
import argparse
import hashlib
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

RATE = 44100
ALSA = "/usr/share/sounds/alsa"
FREEPATS_CFG = "/etc/timidity/freepats.cfg"
FORMS = [(bits, order, ch) for bits in (16, 24) for order in ("big", "little") for ch in (1, 2)]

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


def run(*cmd, **kw):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kw)


def sox(*args):
    # -R: the same noise and dither on every machine, so the corpus is the same.
    run("sox", "-V1", "-R", *args)


F32 = ("-e", "floating-point", "-b", "32", "-r", str(RATE))


# ---- sources: each returns a list of (name, kind, real, mono master, stereo master)

def speak(tmp, voice, text, name, speed=150):
    out = os.path.join(tmp, name + ".espeak.wav")
    run("espeak-ng", "-v", voice, "-s", str(speed), "-w", out, text)
    master = os.path.join(tmp, name + ".wav")
    # espeak-ng speaks at 22050 Hz: resampled in float, with a gentle gain.
    sox(out, *F32, "-c", "1", master, "gain", "-n", "-3", "rate", "-v", str(RATE))
    return master


def stereo_of(tmp, name, left, right):
    """Two mono masters side by side; the shorter is padded with silence."""
    out = os.path.join(tmp, name + ".st.wav")
    sox("-M", left, right, *F32, out)
    return out


def mono_of(tmp, name, stereo):
    out = os.path.join(tmp, name + ".mono.wav")
    sox(stereo, *F32, "-c", "1", out, "remix", "-")
    return out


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
        items.append(("alsa-%s" % n, "alsa", True, masters[n], stereo_of(tmp, "alsa-%s" % n, masters[n], other)))
    # All of them one after the other: a long item, the stereo one the reversed order on the right.
    speech = [masters[n] for n in names if n != "Noise"]
    m = os.path.join(tmp, "alsa-all.wav")
    sox(*speech, *F32, m)
    r = os.path.join(tmp, "alsa-all-rev.wav")
    sox(*reversed(speech), *F32, r)
    items.append(("alsa-all", "alsa", True, m, stereo_of(tmp, "alsa-all", m, r)))
    return items


# ---- a standard MIDI file, type 0, written by hand

def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def midi(path, parts, seconds):
    """parts: (channel, program, pan, notes); notes: (start beat, beats, key, velocity).
    120 beats a minute, 480 ticks a beat."""
    events = []
    for ch, prog, pan, notes in parts:
        events.append((0, 0, bytes([0xC0 | ch, prog])))
        events.append((0, 0, bytes([0xB0 | ch, 10, pan])))
        for start, beats, key, vel in notes:
            on = int(start * 480)
            events.append((on, 1, bytes([0x90 | ch, key, vel])))
            events.append((on + int(beats * 480), 0, bytes([0x80 | ch, key, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray(b"\x00\xff\x51\x03\x07\xa1\x20")  # 500000 us a beat
    now = 0
    for t, _, data in events:
        track += vlq(t - now) + data
        now = t
    end = int(seconds * 2 * 480)
    track += vlq(max(0, end - now)) + b"\xff\x2f\x00"
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480))
        f.write(b"MTrk" + struct.pack(">I", len(track)) + track)


def melody(keys, step, length, vel=90, start=0.0):
    return [(start + k * step, length, key, vel) for k, key in enumerate(keys)]


def instrument_pieces():
    scale = [60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60, 55]
    arp = [48, 55, 60, 64, 67, 64, 60, 55] * 2
    bass = [36, 36, 43, 43, 41, 41, 43, 43]
    chords = [(0, 4, k, 70) for k in (48, 52, 55)] + [(4, 4, k, 70) for k in (53, 57, 60)]
    drums = ([(b * 0.5, 0.25, 42, 80) for b in range(16)] + [(b, 0.25, 36, 110) for b in range(0, 8, 2)]
             + [(b, 0.25, 38, 100) for b in range(1, 8, 2)])
    return [
        # name, parts (channel, program, pan, notes)
        ("piano", [(0, 0, 30, melody(scale, 0.5, 0.45)), (1, 0, 100, melody(arp, 0.5, 0.5, 70))]),
        ("guitar-bass", [(0, 24, 20, melody(arp, 0.5, 0.45)), (1, 32, 110, melody(bass, 1, 0.9, 100))]),
        ("strings", [(0, 48, 40, chords), (1, 40, 90, melody(scale, 0.5, 0.5, 80))]),
        ("flute-organ", [(0, 73, 25, melody(scale, 0.5, 0.5)), (1, 16, 105, chords)]),
        ("brass", [(0, 56, 35, melody(scale, 0.5, 0.4, 100)), (1, 57, 95, melody(bass, 1, 0.9, 90))]),
        ("sax-harp", [(0, 65, 30, melody(scale, 0.5, 0.5)), (1, 46, 100, melody(arp, 0.5, 0.5, 80))]),
        ("drums", [(9, 0, 64, drums)]),
        ("bass-solo", [(0, 33, 30, melody(bass * 2, 0.5, 0.45, 110)), (1, 38, 100, melody(bass, 1, 0.9, 90))]),
        ("glockenspiel-piccolo", [(0, 9, 30, melody([k + 24 for k in scale], 0.5, 0.4)),
                                  (1, 72, 100, melody([k + 12 for k in scale], 0.5, 0.5))]),
        ("piano-22050hz", [(0, 0, 30, melody(scale, 0.5, 0.45)), (1, 0, 100, melody(arp, 0.5, 0.5, 70))]),
        ("cymbals", [(9, 0, 64, [(b, 1, 49, 100) for b in range(0, 16, 4)] + [(b * 0.5, 0.4, 51, 90) for b in range(32)]
                      + [(b, 0.5, 46, 80) for b in range(2, 16, 4)])]),
        # One instrument in the middle: the stereo channels differ only by the synthesizer's effects.
        ("clarinet-centre", [(0, 71, 64, melody(scale, 0.5, 0.5))]),
    ]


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


def synth(tmp, name, seconds, *effects, channels=1):
    out = os.path.join(tmp, name + (".st" if channels == 2 else "") + ".wav")
    sox("-n", *F32, "-c", str(channels), out, "synth", str(seconds), *effects)
    return out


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


# ---- the eight forms

def form_name(bits, order, ch):
    return "%d%s-%s" % (bits, "be" if order == "big" else "le", "mono" if ch == 1 else "stereo")


def item_rate(name):
    """An item named ...-NNNNNhz is written at that rate, every other at 44100 Hz."""
    last = name.rsplit("-", 1)[-1]
    return int(last[:-2]) if last.endswith("hz") else RATE


def write_forms(out, item):
    name, kind, real, mono, stereo = item
    rate = item_rate(name)
    resample = [] if rate == RATE else ["rate", "-v", str(rate)]
    rows = []
    for bits, order, ch in FORMS:
        path = os.path.join(out, "%s.%s.raw" % (name, form_name(bits, order, ch)))
        src = mono if ch == 1 else stereo
        # Silence stays as made: no dither on it.
        dither = ["-D"] if kind == "silence" else []
        sox(*dither, src, "-t", "raw", "-e", "signed", "-b", str(bits), "-B" if order == "big" else "-L",
            "-c", str(ch), path, *resample)
        seconds = os.path.getsize(path) / (rate * bits // 8 * ch)
        rows.append({"file": os.path.basename(path), "item": name, "kind": kind, "real": real,
                     "rate": rate, "seconds": round(seconds, 2), "bits": bits, "order": order, "channels": ch,
                     "form": form_name(bits, order, ch)})
    return rows


def fingerprint():
    with open(__file__, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    manifest = os.path.join(args.out, "manifest.json")
    try:
        with open(manifest) as f:
            if json.load(f)["generator"] == fingerprint():
                return 0
    except (OSError, ValueError, KeyError):
        pass
    for tool in ("sox", "espeak-ng", "timidity"):
        if shutil.which(tool) is None:
            print("make_corpus: %s is missing (scripts/install-deps test)" % tool, file=sys.stderr)
            return 1
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    with tempfile.TemporaryDirectory() as tmp:
        makers = [speech_items, alsa_items, instrument_items, generated_items]
        with ThreadPoolExecutor(args.jobs) as pool:
            items = [i for group in pool.map(lambda m: m(tmp), makers) for i in group]
            rows = [r for group in pool.map(lambda i: write_forms(args.out, i), items) for r in group]
    with open(manifest + ".new", "w") as f:
        json.dump({"generator": fingerprint(), "rate": RATE, "files": rows}, f, indent=1)
    os.replace(manifest + ".new", manifest)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except subprocess.CalledProcessError as e:
        print("make_corpus: %s failed: %s" % (" ".join(e.cmd), e.stderr.decode(errors="replace")), file=sys.stderr)
        sys.exit(1)
