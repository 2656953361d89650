#!/usr/bin/env python3
"""The look (kelvo SOURCE) measured on the corpus of make_corpus.py.

Every file is looked at; a verdict is right when width, byte order and
channel count all match how the file was written, or name a reading whose
bytes are the same (the manifest's also_right: mono with every sample
doubled and stereo with identical channels). Every big-endian file is then
converted as what it is, with the other width and with the other channel
count; every little-endian one as big-endian at its own width and channels
(the byte order wrong). It must hold, in each part on its own:
  - real material of LONG_SECONDS or more is judged right at least
    REAL_RIGHT of the time, and at least WARNED of its wrongly described
    conversions warn;
and anywhere in the corpus:
  - no verdict is wrong, sure or probable;
  - no conversion described as the file was written warns;
  - silence and white noise are not decided (status 5).
Tables of right / undecided / wrong per form and per kind, and of the warned
conversions per kind, are printed for each part.

  look_test.py --kelvo build/kelvo --corpus build/corpus
               [--part tuning|held-out] [--kinds KIND,...] [--json OUT] [--details]

--part and --kinds measure a slice (the requirements then hold for it);
--json writes one record per file: its verdict, status and conversions.
"""
import argparse
import json
import os
import re
import subprocess
import sys
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
LONG_SECONDS = 3.0       # real material this long or longer is held to the shares
REAL_RIGHT = 0.97        # of it judged right
WARNED = 0.95            # of its wrongly described conversions warned
OPEN_KINDS = ("silence", "noise")  # never decided
PARTS = ("tuning", "held-out")
VERDICT = re.compile(rb"die samples sind am ehesten (16|24) bit (big|little)-endian, (mono|stereo) \((sicher|wahrscheinlich)\)")
STATUS_BIG, STATUS_LITTLE, STATUS_OPEN = 0, 3, 5


def form_name(bits, order, ch):
    return "%d%s-%s" % (bits, "be" if order == "big" else "le", "mono" if ch == 1 else "stereo")


def look(kelvo, path):
    """(status, verdict as a form name or None, sure)."""
    p = subprocess.run([kelvo, path], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    if p.returncode == STATUS_OPEN:
        return p.returncode, None, False
    m = VERDICT.search(p.stdout)
    if m is None or p.returncode not in (STATUS_BIG, STATUS_LITTLE):
        raise AssertionError("%s: status %d, output:\n%s" % (path, p.returncode, p.stdout.decode(errors="replace")))
    order = m.group(2).decode()
    if p.returncode != (STATUS_LITTLE if order == "little" else STATUS_BIG):
        raise AssertionError("%s: %s-endian verdict with status %d" % (path, order, p.returncode))
    verdict = form_name(int(m.group(1)), order, 1 if m.group(3) == b"mono" else 2)
    return p.returncode, verdict, m.group(4) == b"sicher"


def descriptions(row):
    """The command lines a file is converted with: (what is wrong, bits, channels).
    kelvo reads big-endian, so a little-endian file is wrongly described by any."""
    bits, ch = row["bits"], row["channels"]
    if row["order"] == "little":
        return [("order", bits, ch)]
    return [("none", bits, ch), ("width", 40 - bits, ch), ("channels", bits, 3 - ch)]


def convert(kelvo, path, row, bits, ch):
    """Status and warning lines of a conversion with this description."""
    env = dict(os.environ, TERM="vt100")
    with open(os.devnull, "rb") as i, open(os.devnull, "wb") as o:
        p = subprocess.run([kelvo, path, os.devnull, "2sd", str(bits), str(row["rate"]), str(ch)],
                           stdin=i, stdout=o, stderr=subprocess.PIPE, env=env, timeout=120)
    return p.returncode, [l for l in p.stderr.decode(errors="replace").splitlines() if "warnung" in l]


def measure(kelvo, corpus, row):
    path = os.path.join(corpus, row["file"])
    status, verdict, sure = look(kelvo, path)
    conversions = []
    for wrong, bits, ch in descriptions(row):
        said = form_name(bits, "big", ch)
        if said in row["also_right"]:
            continue  # as right as the file's own form: neither warned for nor against
        code, warns = convert(kelvo, path, row, bits, ch)
        if wrong == "none" and code != 0:
            raise AssertionError("%s: converted as written, status %d" % (path, code))
        conversions.append({"as": said, "wrong": wrong, "status": code, "warned": bool(warns), "warnings": warns})
    if verdict is None:
        outcome = "undecided"
    elif verdict == row["form"] or verdict in row["also_right"]:
        outcome = "right"
    else:
        outcome = "wrong"
    return {"file": row["file"], "item": row["item"], "part": row["part"], "kind": row["kind"],
            "source": row["source"], "form": row["form"], "rate": row["rate"], "seconds": row["seconds"],
            "real": row["real"], "also_right": row["also_right"], "verdict": verdict, "sure": sure,
            "status": status, "outcome": outcome, "conversions": conversions}


def long_real(r):
    return r["real"] and r["seconds"] >= LONG_SECONDS


def verdict_table(title, results, key):
    groups = defaultdict(lambda: defaultdict(int))
    for r in results:
        c = groups[r[key]]
        c[r["outcome"]] += 1
        c[r["outcome"] + " sure"] += r["sure"]
    print("\n%-24s %6s %6s %9s %6s %6s %7s" % (title, "right", "sure", "undecided", "wrong", "sure", "files"))
    for k in sorted(groups):
        c = groups[k]
        print("%-24s %6d %6d %9d %6d %6d %7d" % (k, c["right"], c["right sure"], c["undecided"], c["wrong"],
                                                c["wrong sure"], c["right"] + c["undecided"] + c["wrong"]))


def warning_table(results):
    """Per kind: wrongly described conversions (by what is wrong) and how many warned."""
    groups = defaultdict(lambda: defaultdict(int))
    for r in results:
        for c in r["conversions"]:
            g = groups[r["kind"]]
            if c["wrong"] == "none":
                g["right"] += 1
                g["right warned"] += c["warned"]
            else:
                g[c["wrong"]] += 1
                g[c["wrong"] + " warned"] += c["warned"]
    cols = ("width", "channels", "order")
    print("\n%-16s %s %12s" % ("kind: warned of", " ".join("%14s" % c for c in cols), "as written"))
    for k in sorted(groups):
        g = groups[k]
        print("%-16s %s %12s" % (k, " ".join("%14s" % ("%d/%d" % (g[c + " warned"], g[c])) for c in cols),
                                 "%d/%d" % (g["right warned"], g["right"])))


def shares(results):
    """(right, of long real files), (warned, of their wrong conversions)."""
    real = [r for r in results if long_real(r)]
    wrong = [c for r in real for c in r["conversions"] if c["wrong"] != "none"]
    return ((sum(r["outcome"] == "right" for r in real), len(real)),
            (sum(c["warned"] for c in wrong), len(wrong)))


def share_failures(label, results):
    (right, n), (warned, m) = shares(results)
    undecided = sum(r["outcome"] == "undecided" for r in results if long_real(r))
    print("\n%s: real material of %.0f s or more: %d of %d right (%.1f %%), %d undecided; "
          "%d of %d wrongly described conversions warned (%.1f %%)"
          % (label, LONG_SECONDS, right, n, 100.0 * right / max(n, 1), undecided, warned, m, 100.0 * warned / max(m, 1)))
    failures = []
    if n == 0 or right < REAL_RIGHT * n:
        failures.append("%s: real material %.1f %% right, below %.0f %%"
                        % (label, 100.0 * right / max(n, 1), 100 * REAL_RIGHT))
    if m == 0 or warned < WARNED * m:
        failures.append("%s: %.1f %% of wrongly described conversions warned, below %.0f %%"
                        % (label, 100.0 * warned / max(m, 1), 100 * WARNED))
    return failures


def file_failures(r):
    out = []
    if r["outcome"] == "wrong":
        out.append("%s: judged %s, %s" % (r["file"], r["verdict"], "sure" if r["sure"] else "probable"))
    if r["kind"] in OPEN_KINDS and r["status"] != STATUS_OPEN:
        out.append("%s: decided (status %d) though %s" % (r["file"], r["status"], r["kind"]))
    for c in r["conversions"]:
        if c["wrong"] == "none" and c["warned"]:
            out.append("%s: converted as written, warned: %s" % (r["file"], c["warnings"][0]))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kelvo", required=True)
    ap.add_argument("--corpus", required=True)
    ap.add_argument("--part", choices=PARTS, help="measure one part only")
    ap.add_argument("--kinds", help="measure these kinds only, comma-separated")
    ap.add_argument("--json", metavar="OUT", help="write one record per file")
    ap.add_argument("--details", action="store_true", help="one line per file")
    args = ap.parse_args()
    kelvo = os.path.abspath(args.kelvo)
    subprocess.run([sys.executable, os.path.join(HERE, "make_corpus.py"), args.corpus], check=True)
    with open(os.path.join(args.corpus, "manifest.json")) as f:
        rows = json.load(f)["files"]
    kinds = set(args.kinds.split(",")) if args.kinds else None
    if kinds and not kinds <= {r["kind"] for r in rows}:
        ap.error("no such kind: " + ", ".join(sorted(kinds - {r["kind"] for r in rows})))
    rows = [r for r in rows if (not args.part or r["part"] == args.part) and (not kinds or r["kind"] in kinds)]

    with ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda row: measure(kelvo, args.corpus, row), rows))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(results, f, indent=1)

    failures = []
    for part in PARTS:
        mine = [r for r in results if r["part"] == part]
        if not mine:
            continue
        print("\n==== %s: %d files" % (part, len(mine)))
        verdict_table("form", mine, "form")
        verdict_table("kind", mine, "kind")
        warning_table(mine)
        failures += share_failures(part, mine)
    if len({r["part"] for r in results}) > 1:
        share_failures("both parts", results)  # for the figures; each part is held to the shares
    for r in results:
        if args.details:
            print("%-9s %-8s %-50s %s%s" % (r["outcome"], r["part"], r["file"], r["verdict"] or "-",
                                          " sicher" if r["sure"] else ""))
        failures += file_failures(r)
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
