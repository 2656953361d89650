#!/usr/bin/env python3
"""The look (kelvo SOURCE) measured on the corpus of make_corpus.py.

Every file is looked at; a verdict is right when width, byte order and
channel count all match how the file was written. It must hold that
  - real material of a few seconds or more is judged right at least 95 % of the time,
  - no verdict anywhere in the corpus is "sicher" and wrong,
  - silence and white noise are not decided (status 5),
  - converting a big-endian file as what it is writes no warning line.
A table of right / undecided / wrong per form and per kind is printed.

  look_test.py --kelvo build/kelvo --corpus build/corpus [--details]
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
LONG_SECONDS = 3.0
REAL_RIGHT_SHARE = 0.95
VERDICT = re.compile(rb"die samples sind am ehesten (16|24) bit (big|little)-endian, (mono|stereo) \((sicher|wahrscheinlich)\)")
STATUS_BIG, STATUS_LITTLE, STATUS_OPEN = 0, 3, 5


def look(kelvo, path):
    """(status, verdict or None, sure); verdict is (bits, order, channels)."""
    p = subprocess.run([kelvo, path], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    m = VERDICT.search(p.stdout)
    if p.returncode == STATUS_OPEN:
        return p.returncode, None, False, p.stdout
    if m is None or p.returncode not in (STATUS_BIG, STATUS_LITTLE):
        raise AssertionError("%s: status %d, output:\n%s" % (path, p.returncode, p.stdout.decode(errors="replace")))
    verdict = (int(m.group(1)), m.group(2).decode(), 1 if m.group(3) == b"mono" else 2)
    expected_status = STATUS_LITTLE if verdict[1] == "little" else STATUS_BIG
    if p.returncode != expected_status:
        raise AssertionError("%s: %s-endian verdict with status %d" % (path, verdict[1], p.returncode))
    return p.returncode, verdict, m.group(4) == b"sicher", p.stdout


def convert_warns(kelvo, path, row, scratch):
    """The warning lines of a conversion that names the file as it was written."""
    target = os.path.join(scratch, row["file"] + ".out")
    env = dict(os.environ, TERM="vt100")
    with open(os.devnull, "rb") as i, open(os.devnull, "wb") as o:
        p = subprocess.run([kelvo, path, target, "2sd", str(row["bits"]), "44100", str(row["channels"])],
                           stdin=i, stdout=o, stderr=subprocess.PIPE, env=env, timeout=120)
    if os.path.exists(target):
        os.unlink(target)
    if p.returncode != 0:
        raise AssertionError("%s: conversion ended with status %d: %s" % (path, p.returncode, p.stderr))
    return [l for l in p.stderr.decode(errors="replace").splitlines() if "warnung" in l]


def judge(row, verdict):
    if verdict is None:
        return "undecided"
    return "right" if verdict == (row["bits"], row["order"], row["channels"]) else "wrong"


def table(title, groups):
    """right and wrong, each with how many of them were said to be sure."""
    print("\n%-24s %6s %6s %9s %6s %6s %7s" % (title, "right", "sure", "undecided", "wrong", "sure", "files"))
    for key in sorted(groups):
        c = groups[key]
        n = c["right"] + c["undecided"] + c["wrong"]
        print("%-24s %6d %6d %9d %6d %6d %7d" % (key, c["right"], c["right sure"], c["undecided"], c["wrong"],
                                                c["wrong sure"], n))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelvo", required=True)
    ap.add_argument("--corpus", required=True)
    ap.add_argument("--details", action="store_true", help="one line per file")
    args = ap.parse_args()
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), args.corpus], check=True)
    with open(os.path.join(args.corpus, "manifest.json")) as f:
        rows = json.load(f)["files"]

    def one(row):
        path = os.path.join(args.corpus, row["file"])
        status, verdict, sure, _ = look(args.kelvo, path)
        warns = convert_warns(args.kelvo, path, row, scratch) if row["order"] == "big" else []
        return row, status, verdict, sure, warns

    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        results = list(pool.map(one, rows))

    failures = []
    per_form, per_kind = defaultdict(lambda: defaultdict(int)), defaultdict(lambda: defaultdict(int))
    real_long = defaultdict(int)
    for row, status, verdict, sure, warns in results:
        outcome = judge(row, verdict)
        for groups, key in ((per_form, row["form"]), (per_kind, row["kind"])):
            groups[key][outcome] += 1
            if sure:
                groups[key][outcome + " sure"] += 1
        if args.details:
            said = "-" if verdict is None else "%d %s %d%s" % (verdict + (" sicher" if sure else "",))
            print("%-8s %-45s %s" % (outcome, row["file"], said))
        if row["real"] and row["seconds"] >= LONG_SECONDS:
            real_long[outcome] += 1
        if outcome == "wrong" and sure:
            failures.append("%s: judged %d bit %s-endian, %d channels, sure" % ((row["file"],) + verdict))
        if row["kind"] in ("silence", "noise") and status != STATUS_OPEN:
            failures.append("%s: decided (status %d) though %s" % (row["file"], status, row["kind"]))
        for w in warns:
            failures.append("%s: converted as written, warned: %s" % (row["file"], w))

    table("form", per_form)
    table("kind", per_kind)
    n = sum(real_long.values())
    share = real_long["right"] / n if n else 0.0
    print("\nreal material of %.0f s or more: %d of %d right (%.1f %%), %d undecided, %d wrong"
          % (LONG_SECONDS, real_long["right"], n, 100 * share, real_long["undecided"], real_long["wrong"]))
    if n == 0 or share < REAL_RIGHT_SHARE:
        failures.append("real material: %.1f %% right, below %.0f %%" % (100 * share, 100 * REAL_RIGHT_SHARE))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
