#!/usr/bin/env python3
"""The manual page renders without a warning, carries the version and tells
every message and exit status the program has, as the program's own tables
in the source define them; the Windows users' README.txt lists the same
failures and argument lines, and every text that names the rates taken
names the bounds the program checks. A message added, renumbered or reworded in the
code and not in the manuals fails here, and so does a manual entry the
program no longer has.

Usage: manual_test.py MANPAGE SOURCE_DIR VERSION"""
import codecs
import os
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "DIAGNOSTICS",
            "ENVIRONMENT", "FILES", "CAVEATS", "EXAMPLES"]


def read(source, path, encoding="utf-8"):
    with open(os.path.join(source, path), encoding=encoding) as f:
        return f.read()


def c_string(literals):
    """The bytes of adjacent C string literals, as the compiler joins them."""
    pieces = re.findall(r'"((?:[^"\\]|\\.)*)"', literals)
    return b"".join(codecs.escape_decode(p.encode("latin-1"))[0] for p in pieces)


def failures(source):
    """(number, message as the report prints it) for every failure of the program."""
    numbers = dict(re.findall(r"\b(Nr_\w+) = (\d+)", read(source, "gemeinsam/gemeinsam.h")))
    table = re.findall(r'\{(Nr_\w+), ("(?:[^"\\]|\\.)*")\}', read(source, "gemeinsam/bericht.cpp"))
    rows = []
    for name, literal in table:
        text = c_string(literal).decode("ascii").replace("%k", "FORMAT")
        # The report names a folder bare, every other file as "file `NAME'".
        number = int(numbers[name])
        rows.append((number, text.replace("%s", "NAME" if name == "Nr_verzeichnis" else "file `NAME'")))
    return rows


def argument_lines(source):
    """The lines of a wrong command line, in code page 437 as the program keeps them."""
    text = read(source, "converter/parameter.cpp", encoding="latin-1")
    return [c_string(lits).decode("cp437")
            for lits in re.findall(r'static const char \w+\[\] = ((?:"(?:[^"\\]|\\.)*"\s*)+);', text)]


def rate_range(source):
    """The lowest and the highest rate the program takes, from its check."""
    m = re.search(r"Samprate < (\d+) \|\| Samprate > (\d+)", read(source, "converter/parameter.cpp"))
    return int(m[1]), int(m[2])


# Where each reader is told which rates are taken: the file, and a pattern
# of what it says there, LOW and HIGH standing for the bounds; any run of
# blanks and line ends in the file counts as one blank.
RATE_TOLD = [
    ("converter/hilfe.cpp", r'" RATE LOW bis HIGH \(hz\)"'),
    ("completion/kelvo", r"from LOW to HIGH is taken"),
    ("doc/kelvo.1.in", r"\.I rate sample rate in Hz, LOW to HIGH,"),
    ("doc/kelvo.1.in", r'samplerate" \(invalid sample rate\): the rate is not a number, or outside LOW to HIGH\.'),
    ("doc/kelvo.1.in", r"any whole number from LOW to HIGH is taken"),
    ("packaging/kelvo-windows.txt", r" RATE LOW to HIGH Hz "),
    ("packaging/kelvo-windows.txt", r" ungültige samplerate \(not LOW to HIGH\) "),
    ("packaging/kelvo-dos.txt", r" rate LOW to HIGH samples a second "),
    ("packaging/kelvo-dos.txt", r" ungültige samplerate the rate is outside LOW to HIGH "),
    ("packaging/kelvo-linux.txt", r"Any whole rate from LOW to HIGH Hz"),
    ("README.md", r"the rate LOW to HIGH Hz"),
]


def check_rates(source, errors):
    low, high = rate_range(source)
    for path, told in RATE_TOLD:
        text = re.sub(r"\s+", " ", read(source, path))
        if not re.search(told.replace("LOW", str(low)).replace("HIGH", str(high)), text):
            errors.append("%s: the rates %d to %d not told as %r" % (path, low, high, told))


def statuses(source):
    """The statuses other than a failure's: a wrong command line, the look's verdicts."""
    found = re.findall(r"static const int Status_\w+ = (\d+);",
                       read(source, "gemeinsam/gemeinsam.h") + read(source, "converter/ansicht.cpp"))
    return sorted({int(s) for s in found})


def check_page(page_path, source, version, errors):
    render = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8", page_path],
                            capture_output=True, text=True)
    if render.returncode != 0 or render.stderr:
        errors.append("groff: status %d, %s" % (render.returncode, render.stderr.strip()))

    page = open(page_path, encoding="utf-8").read()
    th = re.search(r'^\.TH KELVO 1 "[^"]+" "([^"]+)"', page, re.M)
    if not th or th[1] != "kelvo " + version:
        errors.append("footer %r, expected 'kelvo %s'" % (th and th[1], version))
    found = re.findall(r'^\.SH "?([^"\n]+)"?$', page, re.M)
    missing = [s for s in SECTIONS if s not in found]
    if missing or [s for s in found if s in SECTIONS] != SECTIONS:
        errors.append("sections %r, expected %r in this order" % (found, SECTIONS))

    rows = failures(source)
    if len(rows) < 10:
        errors.append("only %d failures found in the program's table" % len(rows))
    for number, message in rows:
        line = '.B "%s (error #%d)"\nexit status %d:' % (message, number, number % 256)
        if line not in page:
            errors.append("manual page: no %r" % line)
    known = {number for number, _ in rows}
    for number in re.findall(r"\(error #(\d+)\)", page):
        if int(number) not in known:
            errors.append("manual page: error %s, which the program does not have" % number)

    lines = argument_lines(source)
    if len(lines) < 5:
        errors.append("only %d argument lines found in the program" % len(lines))
    for line in lines:
        if '.B "%s"' % line.replace("ü", "\\(:u") not in page:
            errors.append("manual page: argument line %r missing" % line)
    told = page[page.index('.SS "Argument messages"'):page.index(".SS Warning")]
    for line in re.findall(r'^\.B "([^"]+)"$', told, re.M):
        if line.replace("\\(:u", "ü") not in lines:
            errors.append("manual page: argument line %r, which the program does not have" % line)

    exit_status = page[page.index('.SH "EXIT STATUS"'):page.index(".SH DIAGNOSTICS")]
    for status in statuses(source):
        if "\n.B %d\n" % status not in exit_status:
            errors.append("EXIT STATUS does not explain %d" % status)
    curses = re.search(r'fputs\("([^"]+)", stderr\)', read(source, "linux/konsole.cpp"))[1]
    for status, text in [("1", re.escape(curses)), ("255", "SIGTERM")]:
        if not re.search(r"^\.B %s\n[^.]*%s" % (status, text), page, re.M):
            errors.append("EXIT STATUS does not explain %s (%s)" % (status, text))


def check_windows(source, errors):
    text = read(source, "packaging/kelvo-windows.txt")
    for number, message in failures(source):
        if not re.search(r"^ +%d +%d +%s$" % (number, number % 256, re.escape(message)), text, re.M):
            errors.append("README.txt: no row %d %d %r" % (number, number % 256, message))
    for line in argument_lines(source):
        if not re.search(r"^ +%s +\(" % re.escape(line), text, re.M):
            errors.append("README.txt: argument line %r missing" % line)
    for status in statuses(source):
        if status != 2 and not re.search(r"^ +%d  \S" % status, text, re.M):
            errors.append("README.txt: the look's status %d missing" % status)


def main():
    page_path, source, version = sys.argv[1:4]
    errors = []
    check_page(page_path, source, version, errors)
    check_windows(source, errors)
    check_rates(source, errors)
    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
