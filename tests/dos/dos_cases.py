#!/usr/bin/env python3
"""KELVO.EXE in headless DOSBox, case by case.

--run    writes every case's files and one batch file, starts DOSBox once and
         leaves the results in --dir
--check  compares one case's results with what the case expects
--list   prints the case names for CTest
"""
import argparse
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus"))
import sample  # noqa: E402

USAGE = b"quell-, zieldatei, aktion, bit- und samplerate \x81bergeben"
BAD_ACTION = b"ung\x81ltige aktion"
BAD_WIDTH = b"ung\x81ltige bitrate"
BAD_RATE = b"ung\x81ltige samplerate"
BAD_CHANNELS = b"ung\x81ltige kanalzahl"
NO_HEADER = b"quelldatei ohne kopf: bit- und samplerate \x81bergeben"
READS_HEADER = b"; kelvo SOURCE TARGET ACTION liest den kopf selbst"
ADDRESS = re.compile(rb"Runtime error (\d\d\d) at [0-9A-F]{4}:[0-9A-F]{4}\.")


def report(n):
    return b"Runtime error %03d at SSSS:OOOO." % n


_PATTERN = bytes((k * 7 + 1 + (k >> 8)) & 0xFF for k in range(65536))


def data(n):
    """n bytes in which no two neighbours are equal, so a wrong swap shows."""
    return (_PATTERN * (n // len(_PATTERN) + 1))[:n]


def swap(d, width):
    """Every whole sample of d with its bytes reversed; a trailing part is dropped."""
    n = len(d) // width * width
    out = bytearray(n)
    for k in range(width):
        out[k::width] = d[width - 1 - k:n:width]
    return bytes(out)


def header(size, bits, rate, channels=1):
    block = bits // 8 * channels
    return (b"RIFF" + struct.pack("<I", size + 36) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits) +
            b"data" + struct.pack("<I", size))


def sound(frames, channels, bits=16, big=True, rate=44100):
    """A recording as a microphone gives it: a few sines under a slow swell,
    each channel in its own phase, and a little noise; at most 0.61 of full
    scale."""
    rnd = random.Random(frames * 16 + channels)
    peak = (1 << (bits - 1)) - 1
    w = [2 * math.pi * f / rate for f in (220, 331, 1240, 1 / 0.9)]
    sin = math.sin
    values = []
    for t in range(frames):
        swell = (0.55 + 0.4 * sin(w[3] * t)) * 0.8 * peak
        high = 0.1 * sin(w[2] * t)
        for c in range(channels):
            v = 0.45 * sin(w[0] * t + c) + 0.25 * sin(w[1] * t + 2 * c) + high
            values.append(int(swell * v + (rnd.random() - 0.5) * 0.008 * peak))
    packed = struct.pack(">%di" % len(values), *values)
    width = bits // 8
    out = bytearray(len(values) * width)
    for k in range(width):
        out[k::width] = packed[4 - width + k::4]
    return bytes(out) if big else swap(bytes(out), width)


def aiff(samples, channels, bits, rate):
    """An AIFF file around big-endian samples: COMM with the rate as an
    80-bit extended float, then SSND."""
    exponent = rate.bit_length() - 1
    extended = struct.pack(">HQ", 16383 + exponent, rate << (63 - exponent))
    frames = len(samples) // (bits // 8 * channels)
    comm = b"COMM" + struct.pack(">IHIH", 18, channels, frames, bits) + extended
    ssnd = b"SSND" + struct.pack(">III", len(samples) + 8, 0, 0) + samples
    return b"FORM" + struct.pack(">I", 4 + len(comm) + len(ssnd)) + b"AIFF" + comm + ssnd


class Container:
    """A file as sox or ffmpeg writes it, with the chunks they add (sox's
    comment, free room, an annotation), made when a case first needs it, so
    that CTest's case list stays quick. What kelvo must write is sox's own
    reading of the same file, as a PC's little-endian (unsigned if 8-bit)."""

    def __init__(self, kind, bits, rate, channels, frames, command):
        self.kind, self.bits, self.rate, self.channels = kind, bits, rate, channels
        self.sample_bytes = frames * channels * bits // 8
        self.command = command
        self.made = None

    def _make(self):
        if self.made is None:
            with tempfile.TemporaryDirectory() as t:
                path = os.path.join(t, "made")
                subprocess.run([a.replace("{f}", path) for a in self.command], check=True,
                               stdin=subprocess.DEVNULL)
                with open(path, "rb") as f:
                    source = f.read()
                encoding = "unsigned-integer" if self.bits == 8 else "signed-integer"
                samples = subprocess.run(["sox", "-D", "-t", self.kind, path, "-t", "raw", "-e", encoding,
                                          "-b", str(self.bits), "-L", "-"],
                                         check=True, stdout=subprocess.PIPE).stdout
            self.made = source, samples
        return self.made

    def source(self):
        return self._make()[0]

    def samples(self):
        return self._make()[1]


def by_sox(kind, bits, rate, channels, frames, encoding="signed-integer"):
    """A tone of its own in every channel, so that channels mixed up show."""
    tones = [w for c in range(channels) for w in ("sine", str(300 + 110 * c))]
    return Container(kind, bits, rate, channels, frames,
                     ["sox", "-D", "-R", "-r", str(rate), "-c", str(channels), "-n", "-b", str(bits),
                      "-e", encoding, "-t", kind, "{f}", "synth", "%ds" % frames] + tones)


CONTAINERS = {
    # 51200 bytes of samples: more than one buffer of KELVO.EXE.
    "aiff16": by_sox("aiff", 16, 8000, 2, 12800),
    "aifc24": by_sox("aifc", 24, 11025, 2, 13230),
    # AIFF-C with little-endian samples ('sowt'), which are copied as they are.
    "sowt16": Container("aifc", 16, 8000, 2, 4000,
                        ["ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                         "aevalsrc=exprs=0.5*sin(440*2*PI*t)|0.5*sin(660*2*PI*t):s=8000:d=0.5",
                         "-c:a", "pcm_s16le", "-fflags", "+bitexact", "-map_metadata", "-1", "-f", "aiff", "{f}"]),
    "au16": by_sox("au", 16, 8000, 2, 4000),
    "caf8": by_sox("caf", 8, 8000, 1, 4000),
    "caf_float": by_sox("caf", 32, 8000, 2, 100, "floating-point"),
    "aiff_ten": by_sox("aiff", 16, 8000, 10, 100),
}


def sample_start(source, chunk):
    """Where the samples begin: behind the 16 bytes that open AIFF's SSND
    (id, size, offset 0, block size) and CAF's data (id, 64-bit size, edit count)."""
    return source.index(chunk) + 16


class Sparse:
    """A file of this many bytes, all zero, that takes no room on the host."""

    def __init__(self, size):
        self.size = size


# 2020-01-01 12:00:00 UTC, an even second as DOS keeps times.
FILE_TIME = 1577880000


def resolved(value):
    """A container's bytes are only made when a case asks for them."""
    return value() if callable(value) else value


# 64 KiB of 16-bit stereo, both byte orders; 24-bit mono; the little-endian
# one behind a WAVE header; silence.
BIG16_STEREO = sound(16384, 2)
LITTLE16_STEREO = swap(BIG16_STEREO, 2)
LITTLE16_MONO = sound(40000, 1, big=False)
BIG24_MONO = sound(30000, 1, bits=24)
WAVE16_STEREO = header(len(LITTLE16_STEREO), 16, 44100, 2) + LITTLE16_STEREO
SILENCE = bytes(65536)


def start_line(bits, rate):
    return b"start (%d / %d)..." % (bits, rate)


def percent(done, total):
    p = done / total * 100
    return b"%6.2f %%" % p


class Case:
    """One run of KELVO.EXE. Names in `tail` use {i} for the case's source and
    {o} for its target; `files` are put on drive C first. The expected screen
    rows and standard output may name them the same way; a row longer than
    the screen is expected wrapped onto the next rows."""

    def __init__(self, name, tail, code, screen=None, stdout=b"", files=None,
                 target="absent", source_kept=True, env87=None, options="",
                 redirect=True, mode=3, attr=None, screen_from=2, check=None, after=(), times=None):
        self.name, self.tail, self.code = name, tail, code
        self.screen, self.stdout, self.files = screen, stdout, files or {}
        self.target, self.source_kept, self.env87 = target, source_kept, env87
        self.options, self.redirect, self.mode, self.attr = options, redirect, mode, attr
        self.screen_from, self.check, self.after = screen_from, check, after
        # Cases that compare files' times: every file of the case gets the
        # same one, seconds later where named here.
        self.times = times


def conversion(name, action, bits, size, rate=44100, channels=None):
    d = data(size)
    body = swap(d, bits // 8)
    head = header(size, bits, rate, channels or 1) if action == "2wav" else b""
    rows = [start_line(bits, rate)]
    if action == "2wav":
        rows.append(b"wave-header geschrieben")
    rows += [b"%d byte" % size, b"ende"]
    tail = "{i} {o} %s %d %d" % (action, bits, rate)
    if channels is not None:
        tail += " %d" % channels
    # An older, longer file of the target's name is replaced.
    return Case(name, tail, 0, rows,
                files={"{i}": d, "{o}": b"\xEE" * (size + 5000)}, target=head + body)


def from_header(name, key, action):
    """Three arguments on a container: its width, rate and channels in the
    header, then its samples; an older, longer target is replaced."""
    c = CONTAINERS[key]
    n = c.sample_bytes
    head = header(n, c.bits, c.rate, c.channels) if action == "2wav" else b""
    rows = [start_line(c.bits, c.rate)] + [b"wave-header geschrieben"] * (action == "2wav") + [b"%d byte" % n, b"ende"]
    return Case(name, "{i} {o} %s" % action, 0, rows, files={"{i}": c.source, "{o}": b"\xEE" * (n + 5000)},
                target=lambda: head + c.samples(), check=lambda case, results: (
                    None if len(c.samples()) == n else "sox read %d bytes of samples, not %d" % (len(c.samples()), n)))


def cut(source, samples):
    """An AIFF cut `samples` bytes into its SSND chunk."""
    return source[:sample_start(source, b"SSND") + samples]


def number(name, width, rate, row):
    """The number conversion, ended at once by a missing source after the start line."""
    code = 2 if row.startswith(b"start") else 0
    return Case(name, "NOSUCH.RAW {o} 2sd %s %s" % (width, rate), code, [row],
                stdout=report(2) + b"\r\n" if code else b"")


def break_check(case, results):
    """Ctrl-Break: '^C' right behind a progress text; the target holds every
    sample converted up to it, which is what that progress text counted."""
    rows = results["screen"]
    m = re.fullmatch(rb"( *\d+\.\d\d %)\^C", rows[2])
    if not m:
        return "row 3 is not a progress text followed by ^C: %r" % rows[2]
    if any(rows[3:]):
        return "something follows the ^C line: %r" % rows[3:]
    src = case.files["{i}"]
    got = results["target"]
    if got is None or len(got) == 0 or len(got) % 4096 or len(got) >= len(src):
        return "target length %s is not a multiple of 4096 below the source's" % (None if got is None else len(got))
    if got != swap(src[:len(got)], 2):
        return "target is not the swapped start of the source"
    if m.group(1) != percent(len(got), len(src)):
        return "progress %r does not count the %d bytes in the target" % (m.group(1), len(got))
    if results["pressed"] != 1:
        return "the harness never called the program's INT 1Bh"
    return None


def ctrl_c_check(case, results):
    """Ctrl-C: the run ends where it is, without a word; the target holds the
    whole samples converted so far."""
    rows = results["screen"]
    if rows[1] != start_line(16, 44100) or not re.fullmatch(rb"( *\d+\.\d\d %)?", rows[2]) or any(rows[3:]):
        return "screen: %r" % rows[1:4]
    src = case.files["{i}"]
    got = results["target"]
    if got is None or len(got) == 0 or len(got) % 2 or len(got) >= len(src):
        return "target length %s is not an even part of the source's" % (None if got is None else len(got))
    if got != swap(src[:len(got)], 2):
        return "target is not the swapped start of the source"
    shown = re.fullmatch(rb" *\d+\.\d\d %", rows[2]) and rows[2]
    if shown:
        counted = min((m for m in range(4096, len(src) + 1, 4096)
                       if percent(m, len(src)).strip() == shown.strip()), default=len(src))
        if len(got) < counted:
            return "the target holds %d bytes, less than the %d that %r counted" % (len(got), counted, shown)
    if results["pressed"] != 1:
        return "the harness never called the program's INT 23h"
    return None


def disk_full_check(case, results):
    """The target holds what fitted on the diskette: whole samples, swapped."""
    src = case.files["{i}"]
    got = results["target"]
    if got is None or len(got) < FLOPPY_BYTES - 32768 or len(got) > FLOPPY_BYTES:
        return "target of %s bytes, expected nearly %d" % (None if got is None else len(got), FLOPPY_BYTES)
    if got != swap(src[:len(got)], 2):
        return "target is not the swapped start of the source"
    rows = results["screen"]
    if rows[1] != start_line(16, 44100) or not re.fullmatch(rb" *\d+\.\d\d %", rows[2]) or any(rows[3:]):
        return "screen: %r" % rows[1:4]
    return None


def write_out_check(case, results):
    """The way out could not write everything out on the full diskette: the
    target keeps what fitted, whole samples, swapped, behind a header that
    states them; the report says so."""
    src = case.files["{i}"]
    got = results["target"]
    head = 44 if " 2wav " in case.tail else 0
    if got is None or len(got) < FLOPPY_BYTES - 32768 or len(got) > FLOPPY_BYTES:
        return "target of %s bytes, expected nearly %d" % (None if got is None else len(got), FLOPPY_BYTES)
    body = got[head:]
    body = body[:len(body) // 2 * 2]
    if head and got[:head] != header(len(body), 16, 44100):
        return "the header states %r, not the %d bytes held" % (got[:head], len(body))
    if body != swap(src[:len(body)], 2):
        return "target is not the swapped start of the source"
    return None


def break_header_check(case, results):
    """Ctrl-Break in a 2wav run: the header states the samples the target holds."""
    got = results["target"]
    if got is None or len(got) <= 44:
        return "target of %s bytes" % (None if got is None else len(got))
    body = got[44:]
    if len(body) % 2 or body != swap(case.files["{i}"][:len(body)], 2):
        return "the samples are not the swapped start of the source"
    if got[:44] != header(len(body), 16, 44100):
        return "the header states %r, not the %d bytes held" % (got[:44], len(body))
    return None


def whole_frames_check(bits, channels):
    """A break in a run of frames of 12 or 18 bytes, which the 4096-byte steps
    of the progress do not divide: the target holds whole frames, swapped,
    behind a header that states exactly them."""
    def check(case, results):
        got = results["target"]
        head = 44 if " 2wav " in case.tail else 0
        if got is None or len(got) <= head:
            return "target of %s bytes" % (None if got is None else len(got))
        body, frame = got[head:], bits // 8 * channels
        if len(body) % frame:
            return "%d bytes: %d frames and %d bytes" % (len(body), len(body) // frame, len(body) % frame)
        if len(body) >= len(case.files["{i}"]):
            return "the whole source was converted: the break came too late"
        if body != swap(case.files["{i}"][:len(body)], bits // 8):
            return "the samples are not the swapped start of the source"
        if head and got[:head] != header(len(body), bits, 44100, channels):
            return "the header states %r, not the %d bytes held" % (got[:head], len(body))
        if results["pressed"] != 1:
            return "the harness never raised the break"
        return None
    return check


def floppy_image():
    """An empty 1.44 MB FAT12 diskette: boot sector, two FATs, root directory."""
    boot = bytearray(512)
    boot[0:3] = b"\xEB\x3C\x90"
    boot[3:11] = b"KELVOTST"
    boot[11:36] = struct.pack("<HBHBHHBHHHII", 512, 1, 1, 2, 224, 2880, 0xF0, 9, 18, 2, 0, 0)
    boot[36:62] = struct.pack("<BBBI", 0, 0, 0x29, 0x4B454C56) + b"NO NAME    FAT12   "
    boot[510:512] = b"\x55\xAA"
    fat = b"\xF0\xFF\xFF" + bytes(9 * 512 - 3)
    image = bytes(boot) + fat + fat
    return image + bytes(2880 * 512 - len(image))


# 2880 sectors less boot sector, two FATs of 9 and 14 of root directory.
FLOPPY_BYTES = (2880 - 1 - 18 - 14) * 512
# KELVO.EXE's write buffer. The diskette takes this many full ones, and the
# room left is less than the part of a buffer that follows them.
BUFFER = 49152
FULL_BUFFERS = FLOPPY_BYTES // BUFFER
ODD_END = (FULL_BUFFERS + 1) * BUFFER - 4095
assert FLOPPY_BYTES - FULL_BUFFERS * BUFFER < ODD_END - FULL_BUFFERS * BUFFER - 1

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "CMakeLists.txt")) as f:
    VERSION = re.search(r"project\(kelvo VERSION (\S+)", f.read()).group(1).encode()

# The help as the screen shows it, in code page 437.
HELP = [
    b"kelvo: dreht die bytes jedes samples einer rohen big-endian-aufnahme um",
    b"",
    b"  kelvo SOURCE TARGET ACTION WIDTH RATE [CHANNELS]",
    b"  kelvo SOURCE TARGET ACTION  liest breite, rate und kan\x84le aus dem kopf",
    b"                              (AIFF, AIFF-C, RIFX, .au, CAF)",
    b"  kelvo SOURCE                zeigt, was eine unbekannte datei enth\x84lt",
    b"",
    b"  SOURCE    rohe samples ohne kopf, oder eine datei mit kopf; wird nur gelesen",
    b"  TARGET    wird ersetzt; nicht die quelle selbst",
    b"  ACTION    2wav (wave-kopf, dann samples) oder 2sd (nur samples)",
    b"  WIDTH     16 oder 24 (bit je sample)",
    b"  RATE      1000 bis 768000 (hz)",
    b"  CHANNELS  1 bis 8; ohne angabe 1 (mono)",
    b"",
    b"  beispiel: kelvo take1.raw take1.wav 2wav 24 48000 2",
    b"            kelvo take2.aif take2.wav 2wav",
    b"",
    b"status 0: fertig. die \x81brigen status und meldungen stehen in der",
    b"anleitung: man kelvo, README.txt (windows), KELVO.TXT (dos).",
]


def picture(reading, silent=False):
    """A row of the look's level picture: the reading, then 48 blocks of code
    page 437 shades between bars; all blank for silence, some shade for sound."""
    row = re.escape(b"%-22s|" % reading)
    if silent:
        return re.compile(row + b" {48}\\|")
    return re.compile(row + b"(?=[ \xB0-\xB2\xDB]*[\xB0-\xB2\xDB])[ \xB0-\xB2\xDB]{48}\\|")


LOOK_BIG = [b"big-endian: das h\x94here byte zuerst; ein pc erwartet das niedere zuerst",
            b"pegel vom anfang bis zum ende der datei, so gelesen und andersherum:"]
LOOK_LITTLE = [b"little-endian: das niedere byte zuerst, wie ein pc es erwartet",
               b"pegel vom anfang bis zum ende der datei, so gelesen und andersherum:"]


def look_check(rows):
    """The look's screen, row by row: bytes for a fixed row, a pattern for a
    row of the picture. Nothing follows the last row."""
    def check(case, results):
        got = results["screen"][1:]
        want = wrapped([r if isinstance(r, re.Pattern) else fill(r, results["index"]) for r in resolved(rows)])
        while got and got[-1] == b"":
            got = got[:-1]
        if len(got) != len(want):
            return "%d rows, expected %d:\n%s" % (len(got), len(want), "\n".join(map(repr, got)))
        for n, (g, w) in enumerate(zip(got, want)):
            if not (w.fullmatch(g) if isinstance(w, re.Pattern) else g == w):
                return "row %d: %r, expected %r" % (n + 2, g, w if isinstance(w, bytes) else w.pattern)
        return None
    return check


def look_at_header(name, key, fields, second):
    """The look at a container: its header's fields and, for one kelvo
    converts, where its samples lie and the command that converts it."""
    c = CONTAINERS[key]
    def rows():
        source = c.source()
        head = [b"{i}: %d byte" % len(source), b"die datei hat schon einen kopf: " + fields, second]
        if second.startswith(b"gleitkomma"):
            return head
        chunk = b"SSND" if c.kind.startswith("ai") else b"data"
        return head + [b"die samples: ab byte %d, %d byte" % (sample_start(source, chunk), c.sample_bytes),
                       b"kelvo liest den kopf selbst:", b"kelvo {i} TARGET 2wav"]
    return Case(name, "{i}", 4, None, files={"{i}": c.source}, check=look_check(rows))


def warning(seen, said):
    return b"warnung: {i} sieht nach %s aus, nicht nach %s; mehr zeigt: kelvo {i}" % (seen, said)


# With the 8-character names of the cases: 3 + 68 + 8 = 79, and 2 + 70 + 8 = 80.
NAME79 = "C:\\" + ".\\" * 34
NAME80 = "C:" + ".\\" * 35
CASES = [
    # Coprocessor requirement through the variable 87.
    Case("no_coprocessor", "{i} {o} 2sd 16 44100", 255, [],
         stdout=b"Numeric co-processor required\r\n", env87="N",
         files={"{i}": data(10)}),
    Case("no_coprocessor_graphics", "", 255, None,
         stdout=b"Numeric co-processor required\r\n", env87="n", options="/G19", mode=19),
    Case("coprocessor_yes", "{i} {o} 2sd 16 44100", 0,
         [start_line(16, 44100), b"10 byte", b"ende"], env87="y",
         files={"{i}": data(10)}, target=swap(data(10), 2)),

    # Wrong command lines: one line on the screen, nothing on standard output.
    Case("usage_no_arguments", "", 0, [USAGE]),
    Case("usage_four", "A B 2sd 16", 0, [USAGE]),
    Case("usage_seven", "A B 2sd 16 44100 2 X", 0, [USAGE]),
    # Quotes do not group: the name's two pieces make six arguments, seven with three.
    Case("quoted_blank_six_pieces", '"MY FILE.RAW" {o} 2sd 16 44100', 0, [BAD_ACTION]),
    Case("usage_quoted_blanks_seven", '"MY LONG FILE.RAW" {o} 2sd 16 44100', 0, [USAGE]),
    Case("channels_0", "A B 2sd 16 44100 0", 0, [BAD_CHANNELS]),
    Case("channels_9", "A B 2wav 24 48000 9", 0, [BAD_CHANNELS]),
    Case("channels_x", "A B 2sd 16 44100 x", 0, [BAD_CHANNELS]),
    # A count past the 32-bit number type is refused, never wrapped to 2.
    Case("channels_4294967298", "A B 2sd 16 44100 4294967298", 0, [BAD_CHANNELS]),
    Case("channels_hex_33_bits", "A B 2sd 16 44100 $100000002", 0, [BAD_CHANNELS]),
    Case("channels_65538", "A B 2sd 16 44100 65538", 0, [BAD_CHANNELS]),
    Case("tab_separates", "{i}\t{o}\t2sd\t16\t44100", 0,
         [start_line(16, 44100), b"10 byte", b"ende"],
         files={"{i}": data(10)}, target=swap(data(10), 2)),
    Case("action_case_counts", "A B 2SD 16 44100", 0, [BAD_ACTION]),
    Case("action_longer", "A B 2wavx 16 44100", 0, [BAD_ACTION]),

    # Number conversion: "$" hex, sign, 32-bit range, low 16 bits for the width.
    number("width_hex_10", "$10", "44100", start_line(16, 44100)),
    number("width_hex_18", "$18", "44100", start_line(24, 44100)),
    number("width_65552", "65552", "44100", start_line(16, 44100)),
    number("width_minus_hex", "-$FFF0", "44100", start_line(16, 44100)),
    number("width_leading_zeros", "+0016", "44100", start_line(16, 44100)),
    number("rate_hex_2AF8", "16", "$2AF8", start_line(16, 11000)),
    number("rate_hex_lower", "24", "$bb80", start_line(24, 48000)),
    number("rate_1000", "16", "1000", start_line(16, 1000)),
    number("rate_768000", "24", "768000", start_line(24, 768000)),
    # Above 16 bits, as every rate from 65536 Hz on.
    number("rate_hex_BB800", "16", "$BB800", start_line(16, 768000)),
    number("width_17", "17", "44100", BAD_WIDTH),
    number("width_65536", "65536", "44100", BAD_WIDTH),
    number("width_trailing", "16x", "44100", BAD_WIDTH),
    number("width_dollar_alone", "$", "44100", BAD_WIDTH),
    number("width_sign_alone", "-", "44100", BAD_WIDTH),
    number("width_hex_33_bits", "$100000010", "44100", BAD_WIDTH),
    number("width_decimal_too_big", "4294967312", "44100", BAD_WIDTH),
    number("rate_2147483648", "16", "2147483648", BAD_RATE),
    number("rate_999", "16", "999", BAD_RATE),
    # 768001 is $BB801: a check of its low 16 bits alone would take it.
    number("rate_768001", "16", "768001", BAD_RATE),
    # A source there and a 2wav target, which would be created first: nothing is.
    Case("rate_999_source_there", "{i} {o} 2wav 16 999", 0, [BAD_RATE], files={"{i}": data(40)}),
    Case("rate_768001_source_there", "{i} {o} 2wav 24 768001 8", 0, [BAD_RATE], files={"{i}": data(48)}),
    number("rate_hex_minus_one", "16", "$FFFFFFFF", BAD_RATE),
    number("rate_point", "16", "44100.0", BAD_RATE),

    # Both actions and widths: exact target bytes, the older target replaced.
    conversion("2sd_16", "2sd", 16, 20000),
    conversion("2sd_24", "2sd", 24, 21000),
    conversion("2wav_16", "2wav", 16, 20000, 96000),
    conversion("2wav_24", "2wav", 24, 30000, 11025),
    # Rates as recordings have them, from the lowest to the highest taken; the
    # byte rate of eight 24-bit channels at 768000 Hz, 18432000, needs 25 bits.
    conversion("2wav_16_1000", "2wav", 16, 2000, 1000),
    conversion("2wav_16_8000", "2wav", 16, 16000, 8000),
    conversion("2wav_24_11025_stereo", "2wav", 24, 6000, 11025, 2),
    conversion("2wav_24_176400_stereo", "2wav", 24, 35280, 176400, 2),
    conversion("2wav_16_192000_stereo", "2wav", 16, 38400, 192000, 2),
    conversion("2wav_24_384000_quad", "2wav", 24, 24000, 384000, 4),
    conversion("2wav_24_768000_eight", "2wav", 24, 48000, 768000, 8),
    conversion("2wav_16_768000", "2wav", 16, 15360, 768000),
    conversion("2sd_16_4096", "2sd", 16, 4096),
    conversion("2sd_24_12288", "2sd", 24, 12288),
    conversion("2sd_16_large", "2sd", 16, 100000),
    # An odd number of 24-bit samples after the last checkpoint: the last one alone.
    conversion("2sd_24_odd_count", "2sd", 24, 3 * 4099),

    # A channel count: the header states it, and only whole frames are kept.
    # The buffer ends inside a frame of 10 or 21 bytes unless it holds whole ones.
    # Frames of 9 bytes put the progress checkpoints 36864 bytes apart.
    Case("2wav_16_stereo", "{i} {o} 2wav 16 44100 2", 0,
         [start_line(16, 44100), b"wave-header geschrieben", b"65536 byte", b"ende"],
         files={"{i}": BIG16_STEREO},
         target=header(65536, 16, 44100, 2) + swap(BIG16_STEREO, 2)),
    Case("2wav_24_three_channels_ends_in_frame", "{i} {o} 2wav 24 48000 3", 100,
         [start_line(24, 48000), b"wave-header geschrieben", percent(36864, 36869)],
         stdout=report(100) + b"\r\n", files={"{i}": data(36869)},
         target=header(36864, 24, 48000, 3) + swap(data(36864), 3)),
    Case("2sd_16_five_channels", "{i} {o} 2sd 16 44100 5", 0,
         [start_line(16, 44100), b"100000 byte", b"ende"],
         files={"{i}": data(100000)}, target=swap(data(100000), 2)),
    Case("2wav_24_seven_channels", "{i} {o} 2wav 24 22050 7", 0,
         [start_line(24, 22050), b"wave-header geschrieben", b"126000 byte", b"ende"],
         files={"{i}": data(126000)}, target=header(126000, 24, 22050, 7) + swap(data(126000), 3)),

    # A channel count takes the forms every number takes.
] + [Case("channels_" + name, "{i} {o} 2wav 16 44100 " + count, 0,
          [start_line(16, 44100), b"wave-header geschrieben", b"24 byte", b"ende"],
          files={"{i}": data(24)}, target=header(24, 16, 44100, channels) + swap(data(24), 2))
     for name, count, channels in [("plus", "+2", 2), ("leading_zeros", "002", 2), ("hex", "$2", 2),
                                   ("hex_six", "$06", 6)]] + [
    # One argument alone: the help, the version, or a look at a file, on the
    # screen; a name that does not open is a wrong command line.
    Case("help_slash_question", "/?", 0, HELP),
    Case("help_dash_h", "-h", 0, HELP),
    Case("version", "--version", 0, [b"kelvo " + VERSION]),
    Case("look_missing_file", "NOSUCH.RAW", 0, [USAGE]),
    Case("look_big_16_stereo", "{i}", 0, None, files={"{i}": BIG16_STEREO}, check=look_check(
        [b"{i}: 65536 byte", b"die samples sind am ehesten 16 bit big-endian, stereo (sicher)"] + LOOK_BIG +
        [picture(b"16 bit big-endian"), picture(b"16 bit little-endian"),
         b"kelvo {i} TARGET 2wav 16 RATE 2"])),
    Case("look_little_16_stereo", "{i}", 3, None, files={"{i}": LITTLE16_STEREO}, check=look_check(
        [b"{i}: 65536 byte", b"die samples sind am ehesten 16 bit little-endian, stereo (sicher)"] +
        LOOK_LITTLE + [picture(b"16 bit little-endian"), picture(b"16 bit big-endian"),
                       b"schon in der bytefolge eines pc; es fehlt nur ein kopf, etwa mit sox:",
                       b"sox -t raw -r RATE -e signed -b 16 -c 2 -L {i} TARGET.wav"])),
    Case("look_big_24_mono", "{i}", 0, None, files={"{i}": BIG24_MONO}, check=look_check(
        [b"{i}: 90000 byte", b"die samples sind am ehesten 24 bit big-endian, mono (sicher)"] + LOOK_BIG +
        [picture(b"24 bit big-endian"), picture(b"24 bit little-endian"),
         b"kelvo {i} TARGET 2wav 24 RATE 1"])),
    Case("look_wave", "{i}", 4, None, files={"{i}": WAVE16_STEREO}, check=look_check(
        [b"{i}: 65580 byte", b"die datei hat schon einen kopf: RIFF WAVE, 2 kan\x84le, 16 bit, 44100 hz",
         b"schon in der bytefolge eines pc, ein spieler liest sie so; sonst etwa: ffmpeg -i {i} TARGET.wav"])),
    Case("look_silence", "{i}", 5, None, files={"{i}": SILENCE}, check=look_check(
        [b"{i}: 65536 byte", b"die daten entscheiden nichts: sie sind still", LOOK_BIG[1],
         picture(b"16 bit big-endian", True), picture(b"16 bit little-endian", True),
         b"kelvo kann nicht sagen, wie diese datei zu lesen ist"])),
    look_at_header("look_aiff", "aiff16", b"AIFF, 2 kan\x84le, 16 bit, 8000 hz", LOOK_BIG[0]),
    look_at_header("look_aifc_sowt", "sowt16", b"AIFF-C, 2 kan\x84le, 16 bit, 8000 hz", LOOK_LITTLE[0]),
    look_at_header("look_caf_8", "caf8", b"CAF, 1 kanal, 8 bit, 8000 hz",
                   b"8 bit mit vorzeichen; ein wave h\x84lt sie ohne"),
    look_at_header("look_caf_float", "caf_float", b"CAF, 2 kan\x84le, 32 bit, 8000 hz",
                   b"gleitkomma-samples: kelvo wandelt sie nicht; sonst etwa: ffmpeg -i {i} TARGET.wav"),

    # A source with a header is refused before the target is touched: one
    # line names the file and the header, then the run-time error. An AIFF
    # kelvo converts itself, so the line points to the three-argument form.
    Case("refuse_wave", "{i} {o} 2wav 16 44100", 217, [start_line(16, 44100)],
         stdout=b"file `{i}' already has a header: RIFF WAVE\r\n" + report(217) + b"\r\n",
         files={"{i}": WAVE16_STEREO, "{o}": b"keep me"}, target=b"keep me"),
    Case("refuse_aiff", "{i} {o} 2sd 16 44100 2", 217, [start_line(16, 44100)],
         stdout=b"file `{i}' already has a header: AIFF" + READS_HEADER + b"\r\n" + report(217) + b"\r\n",
         files={"{i}": aiff(BIG16_STEREO, 2, 16, 44100), "{o}": LITTLE16_STEREO},
         target=LITTLE16_STEREO),
    Case("refuse_wave_on_screen", "{i} {o} 2sd 16 44100", 217,
         [start_line(16, 44100), b"file `{i}' already has a header: RIFF WAVE", report(217)],
         redirect=False, files={"{i}": WAVE16_STEREO}),

    # Three arguments: the source's header decides. The same bytes as the
    # Linux program writes, which is sox's reading of the file.
] + [from_header("header_%s_%s" % (key, action), key, action)
     for key in ("aiff16", "aifc24", "sowt16", "au16", "caf8") for action in ("2wav", "2sd")] + [
    # A cut file: the whole frames there, and a header that states them.
    Case("header_cut_aiff", "{i} {o} 2wav", 100,
         [start_line(16, 8000), b"wave-header geschrieben", percent(BUFFER, 50001)],
         stdout=report(100) + b"\r\n", files={"{i}": lambda: cut(CONTAINERS["aiff16"].source(), 50001)},
         target=lambda: header(50000, 16, 8000, 2) + CONTAINERS["aiff16"].samples()[:50000]),
    # A header kelvo does not convert is refused before anything is created.
    Case("header_float_refused", "{i} {o} 2wav", 217, [],
         stdout=b"file `{i}' already has a header: CAF, 32-bit float\r\n" + report(217) + b"\r\n",
         files={"{i}": CONTAINERS["caf_float"].source}),
    Case("header_ten_channels_refused", "{i} {o} 2sd", 217, [],
         stdout=b"file `{i}' already has a header: AIFF, 10 kan\x84le\r\n" + report(217) + b"\r\n",
         files={"{i}": CONTAINERS["aiff_ten"].source}),
    # The numbers given with a header there: refused, with the way that works.
    Case("header_five_arguments", "{i} {o} 2wav 16 8000", 217, [start_line(16, 8000)],
         stdout=b"file `{i}' already has a header: AIFF" + READS_HEADER + b"\r\n" + report(217) + b"\r\n",
         files={"{i}": CONTAINERS["aiff16"].source}),
    # Three arguments and no header: a wrong command line, nothing created.
    Case("headerless_three_arguments", "{i} {o} 2wav", 0, [NO_HEADER], files={"{i}": BIG16_STEREO}),

    # A source that is surely of another byte order or width: the run is
    # kept, and a warning goes below its last line, also below DOS's report.
    Case("warning_little_as_big", "{i} {o} 2sd 16 44100", 0,
         [start_line(16, 44100), b"80000 byte", b"ende",
          warning(b"16 bit little-endian, mono", b"16 bit big-endian")],
         files={"{i}": LITTLE16_MONO}, target=swap(LITTLE16_MONO, 2)),
    Case("warning_24_as_16", "{i} {o} 2wav 16 44100", 0,
         [start_line(16, 44100), b"wave-header geschrieben", b"90000 byte", b"ende",
          warning(b"24 bit big-endian, mono", b"16 bit big-endian")],
         files={"{i}": BIG24_MONO}, target=header(90000, 16, 44100) + swap(BIG24_MONO, 2)),
    Case("warning_below_report", "{i} {o} 2sd 16 44100", 100,
         [start_line(16, 44100), percent(77824, 80001) + report(100),
          warning(b"16 bit little-endian, mono", b"16 bit big-endian")],
         redirect=False, files={"{i}": LITTLE16_MONO + b"\x00"}, target=swap(LITTLE16_MONO, 2)),
    # DOS's report moved the cursor from the start of a row to the next one.
    Case("warning_below_report_at_row_start", "{i} {o} 2sd 16 44100", 100,
         [start_line(16, 44100), report(100), warning(b"16 bit little-endian, mono", b"16 bit big-endian")],
         redirect=False, files={"{i}": LITTLE16_MONO[:4000] + b"\x00"}, target=swap(LITTLE16_MONO[:4000], 2)),
    # Ctrl-C at the first buffer's write leaves the cursor behind the progress
    # text; the samples are judged on the way, and a run stopped before it
    # passed every block the look reads warns of nothing.
    Case("no_warning_after_early_ctrl_c", "{i} {o} 2sd 16 44100", 255,
         [start_line(16, 44100), percent(BUFFER, 80000)],
         options="/DC40,1", files={"{i}": LITTLE16_MONO}, target=swap(LITTLE16_MONO[:BUFFER], 2)),

    # Failures: the report on standard output, the status its number.
    Case("missing_source", "NOSUCH.RAW {o} 2sd 16 44100", 2,
         [start_line(16, 44100)], stdout=report(2) + b"\r\n",
         files={"{o}": b"keep me"}, target=b"keep me"),
    Case("missing_source_2wav", "NOSUCH.RAW {o} 2wav 16 44100", 2,
         [start_line(16, 44100)], stdout=report(2) + b"\r\n",
         files={"{o}": b"keep me"}, target=b"keep me"),
    Case("target_directory_missing", "{i} NODIR\\X.RAW 2sd 16 44100", 3,
         [start_line(16, 44100)], stdout=report(3) + b"\r\n", files={"{i}": data(10)}),
    Case("empty_source_2sd", "{i} {o} 2sd 16 44100", 100,
         [start_line(16, 44100)], stdout=report(100) + b"\r\n",
         files={"{i}": b"", "{o}": b"old"}, target=b""),
    Case("empty_source_2wav", "{i} {o} 2wav 24 96000", 100,
         [start_line(24, 96000), b"wave-header geschrieben"], stdout=report(100) + b"\r\n",
         files={"{i}": b""}, target=header(0, 24, 96000)),
    Case("odd_source_4095", "{i} {o} 2wav 16 44100", 100,
         [start_line(16, 44100), b"wave-header geschrieben"], stdout=report(100) + b"\r\n",
         files={"{i}": data(4095)}, target=header(4094, 16, 44100) + swap(data(4094), 2)),
    # Not redirected: the report follows the progress text on its row.
    Case("source_4097_on_screen", "{i} {o} 2sd 16 44100", 100,
         [start_line(16, 44100), b" 99.98 %" + report(100)], redirect=False,
         files={"{i}": data(4097)}, target=swap(data(4096), 2)),
    Case("source_24_8192_on_screen", "{i} {o} 2sd 24 44100", 100,
         [start_line(24, 44100), report(100)], redirect=False,
         files={"{i}": data(8192)}, target=swap(data(8190), 3)),
    Case("target_is_source", "{i} {i} 2sd 16 44100", 5,
         [start_line(16, 44100)], stdout=report(5) + b"\r\n", files={"{i}": data(10)}),
    Case("target_is_source_other_spelling", "{i} .\\{i} 2wav 16 44100", 5,
         [start_line(16, 44100)], stdout=report(5) + b"\r\n", files={"{i}": data(10)}),

    # Long names are refused whole, never cut to a name that would open.
    Case("name_79_used", NAME79 + "{i} {o} 2sd 16 44100", 0,
         [start_line(16, 44100), b"10 byte", b"ende"],
         files={"{i}": data(10)}, target=swap(data(10), 2)),
    Case("source_name_80_refused", NAME80 + "{i} {o} 2sd 16 44100", 3,
         [start_line(16, 44100)], stdout=report(3) + b"\r\n", files={"{i}": data(10)}),
    Case("target_name_80_refused", "{i} " + NAME80 + "{o} 2wav 16 44100", 3,
         [start_line(16, 44100)], stdout=report(3) + b"\r\n", files={"{i}": data(10)}),

    # A source on a read-only medium (a CD-ROM drive) converts.
    Case("source_on_cdrom", "D:{i} {o} 2sd 16 44100", 0,
         [start_line(16, 44100), b"4096 byte", b"ende"],
         files={"D:{i}": data(4096)}, target=swap(data(4096), 2)),

    # The screen driver.
    Case("graphics_mode_switched", "{i} {o} 2sd 16 44100", 0,
         [start_line(16, 44100), b"10 byte", b"ende"], options="/G19", screen_from=1,
         files={"{i}": data(10)}, target=swap(data(10), 2)),
    Case("blink_cleared", "", 0, [USAGE], options="/A9E", attr=0x1E),
    Case("attribute_kept", "", 0, [USAGE], options="/A1F", attr=0x1F),
    Case("scrolls_at_bottom", "{i} {o} 2sd 16 44100", 0,
         [b""] * 20 + [start_line(16, 44100), b"4096 byte", b"ende", b""],
         options="/P1,25", files={"{i}": data(4096)}, target=swap(data(4096), 2)),
    Case("wraps_at_last_column", "{i} {o} 2sd 16 44100", 0,
         [b" " * 69 + b"start (16 /", b" 44100)...", b"10 byte", b"ende"],
         options="/P70,2", files={"{i}": data(10)}, target=swap(data(10), 2)),

    # A full disk: the target keeps what fitted, the status is 101.
    Case("disk_full", "{i} A:{o} 2sd 16 44100", 101, None,
         stdout=report(101) + b"\r\n", files={"{i}": data(2 << 20)}, target=None,
         check=disk_full_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),
    Case("disk_full_2wav", "{i} A:{o} 2wav 16 44100", 101, None,
         stdout=report(101) + b"\r\n", files={"{i}": data(2 << 20)}, target=None,
         check=write_out_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),

    # The buffer still waits when the run is ended; the diskette has no room
    # for all of it. The failed write-out is reported after the cause, and its
    # 101 is the status: a Ctrl-C at the write that would have come short ...
    Case("ctrl_c_then_disk_full", "{i} A:{o} 2sd 16 44100", 101, None,
         options="/DC40,%d" % (FULL_BUFFERS + 1),
         stdout=report(101) + b"\r\n", files={"{i}": data(2 << 20)}, target=None,
         check=write_out_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),
    # The header is the first write of a 2wav run.
    Case("ctrl_c_then_disk_full_2wav", "{i} A:{o} 2wav 16 44100", 101, None,
         options="/DC40,%d" % (FULL_BUFFERS + 2),
         stdout=report(101) + b"\r\n", files={"{i}": data(2 << 20)}, target=None,
         check=write_out_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),
    # ... and a source ending inside a sample, its 100 reported first.
    Case("odd_end_then_disk_full", "{i} A:{o} 2sd 16 44100", 101, None,
         stdout=report(100) + b"\r\n" + report(101) + b"\r\n",
         files={"{i}": data(ODD_END)}, target=None,
         check=write_out_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),
    Case("odd_end_then_disk_full_2wav", "{i} A:{o} 2wav 16 44100", 101, None,
         stdout=report(100) + b"\r\n" + report(101) + b"\r\n",
         files={"{i}": data(ODD_END)}, target=None,
         check=write_out_check, after=["COPY A:{o} {o} > NUL", "DEL A:{o}"]),

    # A disk that comes short inside a frame, for the write-out on the way
    # out: DOSBox's diskette comes short on whole sectors only, so the harness
    # stands in for such a disk (/L, every file of the program's held under a
    # byte count, a write past it storing what fits, as DOS does on a full
    # disk), as it stands in for a real DOS's break flag. The target ends on
    # its last whole frame, behind a header that states it; the cause's
    # report comes first, then 101. A source ending inside a 24-bit sample:
    Case("short_write_out_2wav", "{i} {o} 2wav 24 44100", 101, None,
         options="/L%d" % (44 + 10000), stdout=report(100) + b"\r\n" + report(101) + b"\r\n",
         files={"{i}": data(30001)}, target=header(9999, 24, 44100) + swap(data(9999), 3)),
    # ... and Ctrl-Break at the first buffer's write, six channels of 16 bits,
    # the way out's 12288 bytes coming short 5005 bytes behind it.
    Case("short_write_out_six_ctrl_break", "{i} {o} 2sd 16 44100 6", 101, None,
         options="/DB40,1 /L%d" % (BUFFER + 5005), stdout=report(101) + b"\r\n",
         files={"{i}": data(1 << 20)}, target=swap(data(BUFFER + 5004), 2)),
    # The header's rewrite then fails too (a write fault at the sixth write:
    # the header, 100's report, the write-out, the cut to whole frames, 101's
    # report, the rewrite): told last, the status the write-out's; the
    # header keeps its first sizes.
    Case("short_write_out_then_rewrite_fails", "{i} {o} 2wav 24 44100", 101, None,
         options="/L%d /DE40,6" % (44 + 10000),
         stdout=report(100) + b"\r\n" + report(101) + b"\r\n" + report(160) + b"\r\n",
         files={"{i}": data(30001)}, target=header(30000, 24, 44100) + swap(data(9999), 3)),

    # A stop just after the header's file is written, before the target is
    # opened for the samples: the header states the none it holds. Ctrl-Break
    # at the header's close, acted on behind the next line; Ctrl-C seen by DOS
    # at the header's write.
    Case("stop_after_header_ctrl_break", "{i} {o} 2wav 16 44100", 255,
         [start_line(16, 44100), b"wave-header geschrieben^C"], options="/DB3E,1",
         files={"{i}": data(4096)}, target=header(0, 16, 44100)),
    Case("stop_after_header_ctrl_c", "{i} {o} 2wav 16 44100", 255,
         [start_line(16, 44100)], options="/DC40,1",
         files={"{i}": data(4096)}, target=header(0, 16, 44100)),

    # Ctrl-C seen by DOS: 255 at once, no "^C", whole samples in the target.
    # The harness acts two ticks after the target is created; the sources are
    # large so that the run is still going then.
    Case("ctrl_c", "{i} {o} 2sd 16 44100", 255, None, options="/C2",
         files={"{i}": data(16 << 20)}, target=None, check=ctrl_c_check),

    # Ctrl-Break during a long conversion.
    Case("ctrl_break", "{i} {o} 2sd 16 44100", 255, None, options="/B2",
         files={"{i}": data(16 << 20)}, target=None, check=break_check),
]

# A break at the start of the third DOS request of a kind, where a real DOS
# takes it: Ctrl-C answered by DOS with INT 23h, Ctrl-Break by the BIOS with
# its flag and INT 1Bh, the flag then seen by DOS at every request.
BREAKS = [
    ("ctrl_c_at_write", "C", "40", ctrl_c_check),
    ("ctrl_break_at_write", "B", "40", break_check),
    ("ctrl_break_at_read", "B", "3F", break_check),
]
# A 2wav header states the samples the target holds after a break.
CASES += [Case("ctrl_break_2wav_header", "{i} {o} 2wav 16 44100", 255, None, options="/DB40,3",
               files={"{i}": data(1 << 20)}, target=None, check=break_header_check)]
CASES += [Case(name, "{i} {o} 2sd 16 44100", 255, None, options="/D%s%s,3" % (kind, ah),
               files={"{i}": data(1 << 20)}, target=None, check=check)
          for name, kind, ah, check in BREAKS]

# Six channels: a break acted on at a progress checkpoint, and Ctrl-C at a
# read, keep whole frames.
CASES += [Case(name, "{i} {o} %s %d 44100 6" % (action, bits), 255, None,
               options="/D%s,3" % request, files={"{i}": data(1 << 20)}, target=None,
               check=whole_frames_check(bits, 6))
          for name, request, action, bits in [("six_ctrl_break_at_read", "B3F", "2sd", 16),
                                              ("six_ctrl_break_at_write_2wav", "B40", "2wav", 24),
                                              ("six_ctrl_c_at_read_2wav", "C3F", "2wav", 16)]]

# The handlers the processor and DOS call find DS anything. At the second
# buffer's write a critical error (write fault, 0Ah) fails it, which ends the
# run with 150 + 10 and the first buffer in the target; a divide error ends it
# with 200 and the way out writes the second buffer too.
CASES += [Case(name, "{i} {o} 2sd 16 44100", code,
               [start_line(16, 44100), percent(2 * BUFFER, 3 * BUFFER)], stdout=report(code) + b"\r\n",
               options="/D%s40,2" % kind, files={"{i}": data(3 * BUFFER)},
               target=swap(data(buffers * BUFFER), 2))
          for name, kind, code, buffers in [("critical_error_at_write", "E", 160, 1),
                                            ("divide_error", "Z", 200, 2)]]


# The look on the corpus' sample (tests/corpus/sample.py): KELVO.EXE says
# what the Linux program says of the same bytes, row by row and in its
# status, whatever the judge decides. --run and --check name the corpus and
# the Linux program.
CORPUS = {"dir": None, "kelvo": None, "files": None}


def sampled(name):
    if CORPUS["files"] is None:
        CORPUS["files"] = sample.files(CORPUS["dir"])
    return sample.cut(CORPUS["dir"], CORPUS["files"][name])


def linux_look(name, source):
    """The Linux program's status and rows for `source` named `name`, in code
    page 437; its text is UTF-8 in a UTF-8 locale."""
    with tempfile.TemporaryDirectory() as t:
        with open(os.path.join(t, name), "wb") as f:
            f.write(source)
        p = subprocess.run([CORPUS["kelvo"], name], cwd=t, capture_output=True, stdin=subprocess.DEVNULL,
                           env=dict(os.environ, LC_ALL="C.UTF-8"), timeout=60)
    return p.returncode, p.stderr, p.stdout.decode("utf-8").encode("cp437").split(b"\n")


def same_as_linux(case, results):
    name = names(results["index"])["{i}"]
    status, err, rows = linux_look(name, resolved(case.files["{i}"]))
    while rows and rows[-1] == b"":
        rows = rows[:-1]
    if err or not any(r.startswith((b"die samples sind am ehesten", b"die daten entscheiden nichts")) for r in rows):
        return "the Linux program gave no verdict (status %d): %r %r" % (status, err, rows)
    if results["code"] != status:
        return "status %r, the Linux program's %d" % (results["code"], status)
    got = results["screen"][1:]
    while got and got[-1] == b"":
        got = got[:-1]
    want = wrapped(rows)
    if got != want:
        return "screen from row 2:\n%s\nthe Linux program's:\n%s" % (
            "\n".join(map(repr, got)), "\n".join(map(repr, want)))
    return None


CASES += [Case("look_corpus_" + name, "{i}", None, None, files={"{i}": lambda name=name: sampled(name)},
               check=same_as_linux)
          for name in sample.names()]


# One host folder as two drives: DOSBox mounts drive C's folder again as E,
# as SUBST, JOIN or a network drive give one file two names on a real DOS.
# TRUENAME tells E:X.RAW from C:X.RAW, so the target is known for the source
# only by its length, date, time and first bytes; so is a true copy on F,
# which is refused too, while a target that differs in any of them converts.
LOOKS_LIKE = b"file `%s' looks like the source itself and may be a copy of it\r\n"


def other_drive(case, results):
    """What drive F holds of the case's names after the run."""
    return {k: read(os.path.join(results["dir"], "f", v)) for k, v in names(results["index"]).items()}


def copy_kept(case, results):
    if other_drive(case, results)["{i}"] != case.files["F:{i}"]:
        return "the copy on F: was changed"
    return None


def converted_over(case, results):
    if other_drive(case, results)["{o}"] != swap(case.files["{i}"], 2):
        return "the target on F: is not the swapped source"
    return None


SOURCE_4K = data(4096)
CASES += [Case("second_drive_" + action, "{i} E:{i} %s 16 44100" % action, 5, [start_line(16, 44100)],
               stdout=LOOKS_LIKE % b"E:{i}" + report(5) + b"\r\n", files={"{i}": SOURCE_4K})
          for action in ("2sd", "2wav")]
# SUBST E: C:\ as a real DOS has it, its TRUENAME answer made by the harness:
# the true names match, and the plain refusal comes first.
CASES += [Case("subst_drive", "{i} E:{i} 2wav 16 44100", 5, [start_line(16, 44100)],
               stdout=report(5) + b"\r\n", files={"{i}": SOURCE_4K}, options="/SE")]
CASES += [Case("copy_on_other_drive", "{i} F:{i} 2sd 16 44100", 5, [start_line(16, 44100)],
               stdout=LOOKS_LIKE % b"F:{i}" + report(5) + b"\r\n",
               files={"{i}": SOURCE_4K, "F:{i}": SOURCE_4K}, check=copy_kept, times={})]
# Each differs from the source in one thing alone: its first byte, its
# length, its time (a case's files are given one time otherwise).
CASES += [Case("other_drive_" + name, "{i} F:{o} 2sd 16 44100", 0,
               [start_line(16, 44100), b"4096 byte", b"ende"],
               files={"{i}": SOURCE_4K, "F:{o}": other}, target="absent", check=converted_over,
               times={"F:{o}": later})
          for name, other, later in [("first_byte", b"\x00" + SOURCE_4K[1:], 0),
                                     ("length", SOURCE_4K + b"\x00", 0),
                                     ("time", SOURCE_4K, 10)]]


def key_check(bits, channels):
    """A Ctrl-C left in the keyboard buffer, as DOSBox's DOS leaves it: the
    run ends at the next progress checkpoint as on Ctrl-Break, ^C behind the
    progress, whole frames behind a true header; the check of every case
    finds the buffer empty."""
    frames = whole_frames_check(bits, channels)

    def check(case, results):
        rows = [r for r in results["screen"][2:] if r]
        if len(rows) != 1 + (" 2wav " in case.tail) or not re.fullmatch(rb" *\d+\.\d\d %\^C", rows[-1]):
            return "the screen does not end in a progress text and ^C: %r" % rows
        return frames(case, results)
    return check


# The harness puts the key into the BIOS keyboard buffer two ticks after the
# target is created; DOSBox's DOS never takes it from there.
CASES += [Case(name, "{i} {o} %s %d 44100 %d" % (action, bits, channels), 255, None, options="/K2",
               files={"{i}": data(16 << 20)}, target=None, check=key_check(bits, channels))
          for name, action, bits, channels in [("ctrl_c_key", "2sd", 16, 1),
                                               ("ctrl_c_key_2wav", "2wav", 24, 6)]]


# DOS gives a file's length in 32 bits; from 2 GiB on the program's numbers
# cannot hold it. DOSBox reports a sparse host file of 2 GiB and 4 bytes as
# it is. Nothing is touched: an older target stays as it was.
BIG = Sparse((2 << 30) + 4)
TOO_BIG = b"file `{i}' has 2 GiB or more: kelvo reads up to 2147483647 bytes\r\n"


def big_kept(case, results):
    size = os.path.getsize(os.path.join(results["dir"], "c", names(results["index"])["{i}"]))
    return None if size == BIG.size else "the source has %d bytes now" % size


OLD_TARGET = b"\xEE" * 100
CASES += [Case(name, tail, 201, rows, stdout=TOO_BIG + report(201) + b"\r\n",
               files={"{i}": BIG, "{o}": OLD_TARGET}, target=OLD_TARGET, source_kept=False, check=big_kept)
          for name, tail, rows in [("source_2_gib_2sd", "{i} {o} 2sd 16 44100", [start_line(16, 44100)]),
                                   ("source_2_gib_2wav", "{i} {o} 2wav 24 48000 2", [start_line(24, 48000)]),
                                   ("source_2_gib_look", "{i}", [])]]


def dos_id(index):
    # In hex, the case names keep their 8 characters up to 256 cases, as
    # NAME79 and NAME80 count on.
    assert index < 256
    return "C%02X" % index


def names(index):
    return {"{i}": dos_id(index) + "I.RAW", "{o}": dos_id(index) + "O.RAW"}


def fill(text, index):
    for key, value in names(index).items():
        text = text.replace(key, value) if isinstance(text, str) else text.replace(key.encode(), value.encode())
    return text


def wrapped(rows, columns=80):
    """Rows as the screen shows them: one longer than a row goes on in the next."""
    out = []
    for row in rows:
        while isinstance(row, bytes) and len(row) > columns:
            out.append(row[:columns])
            row = row[columns:]
        out.append(row)
    return out


def run(args):
    for tool in ("dosbox", "sox", "ffmpeg"):
        if shutil.which(tool) is None:
            print("%s is not installed; scripts/install-deps test installs it" % tool)
            return 1
    sample.make_corpus(args.corpus)
    work = args.dir
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "c"))
    os.makedirs(os.path.join(work, "d"))
    os.makedirs(os.path.join(work, "f"))
    c = os.path.join(work, "c")
    shutil.copy(args.exe, os.path.join(c, "KELVO.EXE"))
    shutil.copy(args.harness, os.path.join(c, "HARNESS.EXE"))
    lines = ["@ECHO OFF"]
    for index, case in enumerate(CASES):
        for name, content in case.files.items():
            drive = name[0].lower() if name[1:2] == ":" else "c"
            path = os.path.join(work, drive, fill(name[2:] if drive != "c" else name, index))
            if isinstance(content, Sparse):
                with open(path, "wb") as f:
                    f.truncate(content.size)
            else:
                with open(path, "wb") as f:
                    f.write(resolved(content))
            if case.times is not None:
                when = FILE_TIME + case.times.get(name, 0)
                os.utime(path, (when, when))
        if case.env87 is not None:
            lines.append("SET 87=%s" % case.env87)
        line = "HARNESS %s %s %s" % (case.options, dos_id(index), fill(case.tail, index))
        if case.redirect:
            line += " > %s.OUT" % dos_id(index)
        lines.append(line)
        if case.env87 is not None:
            lines.append("SET 87=")
        lines += [fill(a, index) for a in case.after]
    lines.append("EXIT")
    with open(os.path.join(c, "RUN.BAT"), "wb") as f:
        f.write("\r\n".join(lines).encode("cp437") + b"\r\n")
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write("[sdl]\noutput=surface\n[cpu]\ncore=dynamic\ncycles=max\n"
                "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[dos]\nems=false\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    floppy = os.path.join(work, "floppy.img")
    with open(floppy, "wb") as f:
        f.write(floppy_image())
    cmd = ["timeout", "240", "dosbox", "-conf", conf, "-noconsole",
           "-c", "MOUNT C %s" % c, "-c", "MOUNT D %s -t cdrom" % os.path.join(work, "d"),
           "-c", "MOUNT E %s" % c, "-c", "MOUNT F %s" % os.path.join(work, "f"),
           "-c", "IMGMOUNT A %s -t floppy" % floppy,
           "-c", "C:", "-c", "RUN.BAT"]
    with open(os.path.join(work, "dosbox.log"), "wb") as log:
        status = subprocess.call(cmd, env=env, stdout=log, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
    if status != 0:
        print("dosbox ended with status %d (124: timed out)" % status)
        return 1
    missing = [case.name for i, case in enumerate(CASES)
               if not os.path.exists(os.path.join(c, dos_id(i) + ".COD"))]
    if missing:
        print("no results for: " + " ".join(missing))
        return 1
    return 0


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def results_of(work, index):
    c = os.path.join(work, "c")
    base = os.path.join(c, dos_id(index))
    cod = read(base + ".COD")
    if cod is None:
        return None
    fields = cod.split()
    rows = (read(base + ".SCR") or b"").split(b"\r\n")
    rows = [ADDRESS.sub(lambda m: report(int(m.group(1))), r) for r in rows]
    out = read(base + ".OUT") or b""
    return {
        "index": index, "dir": work,
        "code": int(fields[0]) if not fields[0].startswith(b"E") else fields[0].decode(),
        "how": int(fields[1]), "mode": int(fields[2]), "attr": int(fields[3]),
        "pressed": int(fields[4]), "vectors": int(fields[5]),
        "flag": int(fields[6]), "keys_empty": int(fields[7]),
        "screen": rows[:-1] if rows and rows[-1] == b"" else rows,
        "stdout": ADDRESS.sub(lambda m: report(int(m.group(1))), out),
        "target": read(os.path.join(c, names(index)["{o}"])),
    }


def check(case, index, work):
    r = results_of(work, index)
    if r is None:
        return ["no results: the run did not reach this case"]
    errors = []
    if case.code is not None and r["code"] != case.code:
        errors.append("exit code %r, expected %d" % (r["code"], case.code))
    if r["vectors"] != 1:
        errors.append("the vectors 00h and 1Bh were not put back")
    if r["flag"] or not r["keys_empty"]:
        errors.append("a break is left pending: BIOS break flag %d, keyboard buffer %s" % (
            r["flag"], "empty" if r["keys_empty"] else "not empty"))
    if r["mode"] != case.mode:
        errors.append("video mode %d after the run, expected %d" % (r["mode"], case.mode))
    if case.attr is not None and r["attr"] != case.attr:
        errors.append("attribute %02X, expected %02X" % (r["attr"], case.attr))
    stdout = fill(case.stdout, index)
    if case.redirect and r["stdout"] != stdout:
        errors.append("standard output %r, expected %r" % (r["stdout"], stdout))
    if case.screen is not None:
        first = case.screen_from - 1
        got = r["screen"][first:]
        screen = wrapped([fill(row, index) for row in case.screen])
        want = screen + [b""] * (len(got) - len(screen))
        if got != want:
            errors.append("screen from row %d:\n%s\nexpected:\n%s" % (
                case.screen_from, "\n".join(map(repr, got)), "\n".join(map(repr, want))))
        if case.screen_from == 2 and "/P" not in case.options and r["screen"][0] != b"C:\\>KELVO":
            errors.append("the row above the output was cleared: %r" % r["screen"][0])
    target = resolved(case.target)
    if target == "absent":
        if r["target"] is not None:
            errors.append("a target was created")
    elif target is not None and r["target"] != target:
        t = r["target"]
        errors.append("target differs: %s bytes, expected %d" % (None if t is None else len(t), len(target)))
    # Read only where kept: a source of 2 GiB is not read at all.
    source = os.path.join(work, "c", names(index)["{i}"])
    if case.source_kept and "{i}" in case.files and read(source) != resolved(case.files["{i}"]):
        errors.append("the source was changed")
    if case.check:
        problem = case.check(case, r)
        if problem:
            errors.append(problem)
    return errors


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--exe")
    p.add_argument("--harness")
    p.add_argument("--dir")
    p.add_argument("--run", action="store_true")
    p.add_argument("--check")
    p.add_argument("--list", action="store_true")
    p.add_argument("--corpus")
    p.add_argument("--kelvo")
    args = p.parse_args()
    CORPUS.update(dir=args.corpus, kelvo=args.kelvo)
    if args.list:
        print(";".join(case.name for case in CASES))
        return 0
    if args.run:
        return run(args)
    for index, case in enumerate(CASES):
        if case.name == args.check:
            errors = check(case, index, args.dir)
            for e in errors:
                print(e)
            return 1 if errors else 0
    print("no case named %s" % args.check)
    return 1


if __name__ == "__main__":
    sys.exit(main())
