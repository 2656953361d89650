#!/usr/bin/env python3
"""A small, fixed sample of the corpus for the DOS and Windows programs'
looks, which must give the Linux program's verdicts on the same bytes.

Every kind in two of the eight forms, the first taken in turn and the
second five further on, so that a kind's two differ in width or byte order
and each form comes three or four times; of a kind's items the first and
the middle one by name. Each file is cut to CUT bytes, a whole number of frames in
every form, which DOSBox reads quickly; the cut file is what all three
programs judge.

  sample.py --list                   the sample's names, one a line
  sample.py --corpus DIR --out DIR   makes the corpus if needed, writes NAME.raw
"""
import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from make_corpus import FORMS, KINDS  # noqa: E402

CUT = 192 << 10
STEPS = (0, 5)


def form_name(bits, order, ch):
    return "%d%s-%s" % (bits, "be" if order == "big" else "le", "mono" if ch == 1 else "stereo")


def choices():
    """(name, kind, form, which item of the kind) for every file of the sample."""
    out = []
    for k, kind in enumerate(KINDS):
        for j, step in enumerate(STEPS):
            form = form_name(*FORMS[(k + step) % len(FORMS)])
            out.append((("%s_%s" % (kind, form)).replace("-", "_"), kind, form, j))
    return out


def names():
    return [c[0] for c in choices()]


def make_corpus(corpus):
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), corpus], check=True)


def files(corpus):
    """{name: the corpus file it is cut from}; the corpus must exist."""
    with open(os.path.join(corpus, "manifest.json")) as f:
        rows = json.load(f)["files"]
    picked = {}
    for name, kind, form, j in choices():
        items = sorted({r["item"] for r in rows if r["kind"] == kind})
        item = items[j * len(items) // len(STEPS)]
        picked[name] = next(r["file"] for r in rows if r["item"] == item and r["form"] == form)
    return picked


def cut(corpus, file):
    with open(os.path.join(corpus, file), "rb") as f:
        return f.read(CUT)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--corpus")
    ap.add_argument("--out")
    args = ap.parse_args()
    if args.list:
        print("\n".join(names()))
        return 0
    if not args.corpus or not args.out:
        ap.error("--corpus and --out, or --list")
    make_corpus(args.corpus)
    os.makedirs(args.out, exist_ok=True)
    for name, file in files(args.corpus).items():
        with open(os.path.join(args.out, name + ".raw"), "wb") as f:
            f.write(cut(args.corpus, file))
    return 0


if __name__ == "__main__":
    sys.exit(main())
