#!/usr/bin/env python3
"""What a user gets: the Debian package and the DOS zip, built and taken apart,
and the package as lintian sees it.

Usage: package_test.py deb|lintian|zip --build DIR --source DIR --version VERSION"""
import argparse
import glob
import gzip
import os
import re
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dos"))
from dos_cases import USAGE, BAD_ACTION, BAD_WIDTH, BAD_RATE, BAD_CHANNELS  # noqa: E402

# Everything the package holds besides its directories, and the mode of each.
DEB_FILES = {
    "./usr/bin/kelvo": "-rwxr-xr-x",
    "./usr/share/man/man1/kelvo.1.gz": "-rw-r--r--",
    "./usr/share/doc/kelvo/README": "-rw-r--r--",
    "./usr/share/doc/kelvo/changelog.Debian.gz": "-rw-r--r--",
    "./usr/share/doc/kelvo/copyright": "-rw-r--r--",
    "./usr/share/bash-completion/completions/kelvo": "-rw-r--r--",
}

# Exit codes of KELVO.EXE that its manual's table must explain.
DOS_CODES = [2, 3, 4, 5, 100, 101] + list(range(150, 163)) + [200, 201, 217, 255]


# Words of the developers' documents that a user's README has no use for.
NOT_FOR_USERS = ["make check", "DOSBox", "Wine", "hyperfine", "KELVO.EXE", "kelvo.exe", "]("]

# lintian's tags that doc/building.md lists as left on purpose; every other tag fails.
LEFT_ON_PURPOSE = {"binary-has-unneeded-section", "hardening-no-bindnow",
                   "hardening-no-fortify-functions"}


def build(args, target):
    subprocess.run(["cmake", "--build", args.build, "--target", target], check=True,
                   stdout=subprocess.DEVNULL)


# cpack installs without building, as make deb runs it.
def built_deb(args, errors):
    for old in glob.glob(os.path.join(args.build, "kelvo_*.deb")):
        os.remove(old)
    build(args, "kelvo")
    build(args, "package")
    arch = subprocess.check_output(["dpkg", "--print-architecture"], text=True).strip()
    path = os.path.join(args.build, "kelvo_%s-1_%s.deb" % (args.version, arch))
    if not os.path.exists(path):
        errors.append("no %s after make deb" % path)
        return None, arch
    return path, arch


def lintian(args, errors):
    path, _arch = built_deb(args, errors)
    if path is None:
        return
    run = subprocess.run(["lintian", "--display-info", "--pedantic", "--tag-display-limit", "0",
                          path], capture_output=True, text=True)
    tags = [line.split()[:3] for line in run.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    for level, _package, tag in tags:
        if tag not in LEFT_ON_PURPOSE or level in ("E:", "W:"):
            errors.append("lintian: %s %s" % (level, tag))
    with open(os.path.join(args.source, "doc", "building.md"), encoding="utf-8") as f:
        building = f.read()
    for tag in LEFT_ON_PURPOSE:
        if "`%s`" % tag not in building:
            errors.append("doc/building.md does not list the lintian tag %s" % tag)
    if not tags and run.returncode != 0:
        errors.append("lintian: status %d, %s" % (run.returncode, run.stderr))


def deb(args, errors):
    path, arch = built_deb(args, errors)
    if path is None:
        return

    def field(name):
        return subprocess.check_output(["dpkg-deb", "-f", path, name], text=True).strip()

    for name, want in [("Package", "kelvo"), ("Version", args.version + "-1"), ("Architecture", arch)]:
        if field(name) != want:
            errors.append("%s is %r, expected %r" % (name, field(name), want))
    maintainer = field("Maintainer")
    if not re.fullmatch(r"[^<>@]+ <[^<>@\s]+@[^<>@\s]+\.[a-z]+>", maintainer):
        errors.append("Maintainer %r is not a name with an address" % maintainer)
    depends = field("Depends")
    for lib in [r"libc6 \(>= [\d.]+\)", r"libncursesw?6 \(>= [\d.]+\)"]:
        if not re.search(lib, depends):
            errors.append("Depends %r lacks %s" % (depends, lib))

    # The terminals whose descriptions ncurses-base lacks must not fail to start.
    recommends = [r.strip() for r in field("Recommends").split(",")]
    for term_package in ["ncurses-term", "kitty-terminfo", "foot-terminfo"]:
        if term_package not in recommends:
            errors.append("Recommends %r lacks %s" % (recommends, term_package))

    listing = subprocess.check_output(["dpkg-deb", "-c", path], text=True).splitlines()
    files = {}
    for line in listing:
        mode, owner, _size, _date, _time, name = line.split(None, 5)
        if owner != "root/root":
            errors.append("%s belongs to %s" % (name, owner))
        if not mode.startswith("d"):
            files[name] = mode
    if files != DEB_FILES:
        errors.append("package holds %r" % sorted(files.items()))

    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["dpkg-deb", "-x", path, root], check=True)
        with gzip.open(os.path.join(root, "usr/share/man/man1/kelvo.1.gz"), "rt") as f:
            th = next(line for line in f if line.startswith(".TH"))
        if '"kelvo %s"' % args.version not in th:
            errors.append("manual page footer %r lacks the version" % th)
        with gzip.open(os.path.join(root, "usr/share/man/man1/kelvo.1.gz"), "rt") as f:
            page = f.read()
        for path in ["/usr/share/bash-completion/completions/kelvo", "/usr/share/doc/kelvo/README"]:
            if "\n.I %s\n" % path not in page:
                errors.append("manual page's FILES lacks %s" % path)
        with open(os.path.join(root, "usr/share/doc/kelvo/copyright")) as f:
            copyright = f.read()
        for line in ["Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
                     "Files: *", "Copyright: 2026 the kelvo developers", "License: MIT"]:
            if line + "\n" not in copyright:
                errors.append("copyright lacks the line %r" % line)
        docs = os.path.join(root, "usr/share/doc/kelvo")
        # The history as Debian's tools make it: gzip -9 without a name or time
        # stamp, its latest entry this package's version, signed by its Maintainer.
        with open(os.path.join(docs, "changelog.Debian.gz"), "rb") as f:
            head = f.read(10)
        if head[3] != 0 or head[4:8] != b"\0\0\0\0" or head[8] != 2:
            errors.append("changelog.Debian.gz not made by gzip -9 -n: %r" % head)
        with gzip.open(os.path.join(docs, "changelog.Debian.gz"), "rt") as f:
            changelog = f.read()
        if not changelog.startswith("kelvo (%s-1) unstable; urgency=medium\n" % args.version):
            errors.append("changelog begins %r" % changelog.splitlines()[0])
        signed = re.search(r"^ -- (.*?)  \w{3}, ", changelog, re.M)
        if not signed or signed[1] != maintainer:
            errors.append("changelog signed by %r, not the Maintainer" % (signed and signed[1]))
        # The users' README is packaging/kelvo-linux.txt with this version, and
        # sends its reader to the manual page for every message and status.
        with open(os.path.join(docs, "README"), encoding="utf-8") as f:
            user_readme = f.read()
        with open(os.path.join(args.source, "packaging", "kelvo-linux.txt"), encoding="utf-8") as f:
            want = f.read().replace("@PROJECT_VERSION@", args.version)
        if user_readme != want:
            errors.append("the users' README is not packaging/kelvo-linux.txt")
        if "man kelvo" not in user_readme or "kelvo %s " % args.version not in user_readme:
            errors.append("the users' README lacks 'man kelvo' or the version %s" % args.version)
        for word in NOT_FOR_USERS:
            if word in user_readme:
                errors.append("the users' README has %r" % word)
        run = subprocess.run([os.path.join(root, "usr/bin/kelvo")], capture_output=True,
                             env=dict(os.environ, TERM="vt100", LC_ALL="C"))
        # Terminals other than the Linux console show the code page 437 ü as u;
        # so does standard error outside a UTF-8 locale.
        usage = USAGE.replace(b"\x81", b"u")
        if run.returncode != 2 or usage not in run.stdout or run.stderr != usage + b"\n":
            errors.append("the packaged program without arguments: status %d, %r, %r"
                          % (run.returncode, run.stdout, run.stderr))


def dos_zip(args, errors):
    path = os.path.join(args.build, "kelvo-dos-%s.zip" % args.version)
    if os.path.exists(path):
        os.remove(path)
    build(args, "dos-zip")
    with zipfile.ZipFile(path) as z:
        names = z.namelist()
        if names != ["KELVO.EXE", "KELVO.TXT"]:
            return errors.append("the zip holds %r" % names)
        exe = z.read("KELVO.EXE")
        with open(os.path.join(args.build, "KELVO.EXE"), "rb") as f:
            if exe != f.read():
                errors.append("KELVO.EXE in the zip is not the one built")
        text = z.read("KELVO.TXT")

    if re.search(rb"[^\r]\n|\r[^\n]", text) or not text.endswith(b"\r\n"):
        errors.append("KELVO.TXT has line ends other than CR LF")
    with open(os.path.join(args.source, "packaging", "kelvo-dos.txt"), encoding="utf-8") as f:
        want = f.read().replace("@PROJECT_VERSION@", args.version)
    try:
        if text.decode("cp437") != want.replace("\n", "\r\n"):
            errors.append("KELVO.TXT is not packaging/kelvo-dos.txt in code page 437")
    except UnicodeDecodeError as e:
        errors.append("KELVO.TXT: %s" % e)
    lines = text.split(b"\r\n")
    long_lines = [line for line in lines if len(line) > 79]
    if long_lines:
        errors.append("lines wider than a DOS screen: %r" % long_lines)
    # The messages exactly as KELVO.EXE puts them on the screen.
    for message in [USAGE, BAD_ACTION, BAD_WIDTH, BAD_RATE, BAD_CHANNELS, b"Runtime error NNN at SSSS:OOOO.",
                    b"80386 or later required", b"Numeric co-processor required"]:
        if message not in text:
            errors.append("KELVO.TXT lacks %r" % message)
    rows = [re.match(rb" +(\d+)(?:-(\d+))? ", line) for line in lines]
    ranges = [(int(m[1]), int(m[2] or m[1])) for m in rows if m]
    missing = [c for c in DOS_CODES if not any(low <= c <= high for low, high in ranges)]
    if missing:
        errors.append("KELVO.TXT's table lacks the codes %r" % missing)
    # DOS gives the program its PSP, the image and the paragraphs the MZ
    # header asks beyond it; the memory KELVO.TXT names must hold them all.
    last, pages, _, header_paragraphs, least = struct.unpack_from("<5H", exe, 2)
    image = pages * 512 - (512 - last if last else 0) - header_paragraphs * 16
    need = 256 + (image + 15) // 16 * 16 + least * 16
    stated = re.search(rb"- (\d+) KiB of free conventional memory", text)
    if not stated or int(stated[1]) * 1024 < need:
        errors.append("KELVO.TXT names %s KiB of memory; KELVO.EXE takes %d bytes"
                      % (stated and stated[1].decode(), need))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("what", choices=["deb", "lintian", "zip"])
    p.add_argument("--build", required=True)
    p.add_argument("--source", required=True)
    p.add_argument("--version", required=True)
    args = p.parse_args()
    errors = []
    {"deb": deb, "lintian": lintian, "zip": dos_zip}[args.what](args, errors)
    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
