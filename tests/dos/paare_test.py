#!/usr/bin/env python3
"""KELVO.EXE's sums of pairs in assembly against the loop they stand for,
written here once more: PAARE.EXE (tests/dos/paare.cpp) sums random bytes,
quiet and loud, at every reading and shift, from an even and an odd start,
for frame counts that enter the unrolled round at each of its places.

Usage: paare_test.py --exe PAARE.EXE"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

PAARE = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 84, 126]
# Lesart: bytes of a sample, then the places of its high and low byte.
LESARTEN = [(2, 0, 1), (2, 1, 0), (3, 0, 1), (3, 2, 1)]
FELDER = ["s_g", "s_u", "q_g", "q_u", "innen", "aussen", "zwei_g", "zwei_u", "vier_g", "vier_u"]


def probe():
    rnd = random.Random(17)
    # Loud bytes, then quiet samples whose high byte only carries the sign.
    loud = bytes(rnd.randrange(256) for _ in range(1024))
    quiet = bytes(rnd.choice((0, 255)) if k % 2 == 0 else rnd.randrange(256) for k in range(1024))
    return loud + quiet


def summen(data, paare, lesart, schieben):
    breite, hoch, tief = LESARTEN[lesart]
    s = dict.fromkeys(FELDER, 0)
    g1 = g2 = u1 = u2 = 0
    for k in range(paare):
        p = 2 * breite * k

        def wert(q):
            v = data[q + hoch] << 8 | data[q + tief]
            return (v - 65536 if v >= 32768 else v) >> schieben

        g, u = wert(p), wert(p + breite)
        s["s_g"] += g
        s["s_u"] += u
        s["q_g"] += g * g
        s["q_u"] += u * u
        s["innen"] += u * g
        s["aussen"] += g * u1
        s["zwei_g"] += g * g1
        s["zwei_u"] += u * u1
        s["vier_g"] += g * g2
        s["vier_u"] += u * u2
        g2, g1, u2, u1 = g1, g, u1, u
    # Loud bytes unshifted pass 32 bits, where the judge would shift them:
    # the sums wrap as the processor's do.
    return [(s[f] + (1 << 31)) % (1 << 32) - (1 << 31) for f in FELDER]


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--exe", required=True)
    args = p.parse_args()
    work = tempfile.mkdtemp(prefix="kelvo-paare-")
    try:
        shutil.copy(args.exe, os.path.join(work, "PAARE.EXE"))
        data = probe()
        with open(os.path.join(work, "PROBE.BIN"), "wb") as f:
            f.write(data)
        with open(os.path.join(work, "dosbox.conf"), "w") as f:
            f.write("[sdl]\noutput=surface\n[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run(["timeout", "120", "dosbox", "-conf", os.path.join(work, "dosbox.conf"), "-noconsole",
                        "-c", "MOUNT C " + work, "-c", "C:", "-c", "PAARE.EXE", "-c", "EXIT"],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                       check=True)
        path = os.path.join(work, "SUMMEN.BIN")
        if not os.path.exists(path):
            print("PAARE.EXE wrote no SUMMEN.BIN")
            return 1
        with open(path, "rb") as f:
            got = f.read()
        fehler = 0
        k = 0
        for lesart in range(4):
            for schieben in range(5):
                for ab in range(2):
                    for paare in PAARE:
                        want = summen(data[ab:], paare, lesart, schieben)
                        dos = list(struct.unpack_from("<10i", got, 40 * k))
                        k += 1
                        if dos != want:
                            fehler += 1
                            print("reading %d, shift %d, start %d, %d frames: %s, not %s"
                                  % (lesart, schieben, ab, paare, dos, want))
        if len(got) != 40 * k:
            print("SUMMEN.BIN holds %d bytes, not %d" % (len(got), 40 * k))
            return 1
        print("%d cases, %d differ" % (k, fehler))
        return 1 if fehler else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
