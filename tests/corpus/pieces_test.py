#!/usr/bin/env python3
"""The look on pieces of the corpus, as users cut recordings to any length.

PIECES pieces of 0.05 to 2 s are cut, whole frames, at random places from the
corpus' files (not silence or white noise), with two fixed seeds: the
pieces of TUNED_SEED were measured while the judge's thresholds were chosen,
those of FRESH_SEED were not. A verdict is wrong when it names another
reading than the file's (or its also_right). It must hold:
  - no wrong verdict on the tuned pieces, sure or probable;
  - no sure wrong verdict on the fresh ones (their probable wrong verdicts are
    counted and printed: pieces of a tenth of a second are the hardest).

  pieces_test.py --kelvo build/kelvo --corpus build/corpus
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import look_test  # noqa: E402

PIECES = 2000
TUNED_SEED, FRESH_SEED = 7, 12345
SECONDS = (0.05, 0.1, 0.2, 0.5, 1, 2)


def cut(corpus, rows, seed, folder):
    rng = random.Random(seed)
    pieces = []
    for k in range(PIECES):
        row = rng.choice(rows)
        path = os.path.join(corpus, row["file"])
        size = os.path.getsize(path)
        frame = row["bits"] // 8 * row["channels"]
        n = min(size, int(rng.choice(SECONDS) * row["rate"]) * frame)
        start = rng.randrange(0, max(1, size - n))
        start -= start % frame
        with open(path, "rb") as f:
            f.seek(start)
            data = f.read(n)
        name = os.path.join(folder, "%d-%04d.raw" % (seed, k))
        with open(name, "wb") as f:
            f.write(data)
        pieces.append((name, row))
    return pieces


def judged(kelvo, pieces):
    def one(piece):
        name, row = piece
        _, verdict, sure = look_test.look(kelvo, name)
        if verdict is None:
            return "open", piece, verdict, sure
        right = verdict == row["form"] or verdict in row["also_right"]
        return "right" if right else "wrong", piece, verdict, sure

    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        return list(pool.map(one, pieces))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelvo", required=True)
    ap.add_argument("--corpus", required=True)
    args = ap.parse_args()
    kelvo = os.path.abspath(args.kelvo)
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), args.corpus], check=True)
    with open(os.path.join(args.corpus, "manifest.json")) as f:
        rows = [r for r in json.load(f)["files"] if r["kind"] not in look_test.OPEN_KINDS]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for label, seed in (("tuned", TUNED_SEED), ("fresh", FRESH_SEED)):
            results = judged(kelvo, cut(args.corpus, rows, seed, folder))
            count = Counter(o for o, _, _, _ in results)
            sure = sum(1 for o, _, _, s in results if o == "wrong" and s)
            print("%s pieces: %d right, %d open, %d wrong (%d sure) of %d"
                  % (label, count["right"], count["open"], count["wrong"], sure, len(results)))
            for outcome, (name, row), verdict, s in results:
                if outcome != "wrong":
                    continue
                line = "%s pieces: %s of %s (%d bytes) judged %s, %s" % (
                    label, os.path.basename(name), row["file"], os.path.getsize(name), verdict,
                    "sure" if s else "probable")
                print(line)
                if label == "tuned" or s:
                    failures.append(line)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
