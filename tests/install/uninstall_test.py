#!/usr/bin/env python3
"""make install, then make uninstall, into a scratch PREFIX: the manual names
the prefix; on uninstall the installed files go, and so do the folders the install made once they are empty; PREFIX, the
folders that were there before and folders holding other files stay.

Usage: uninstall_test.py --build DIR --source DIR"""
import argparse
import gzip
import os
import subprocess
import sys
import tempfile

INSTALLED = ["bin/kelvo", "share/man/man1/kelvo.1.gz",
             "share/bash-completion/completions/kelvo",
             "share/doc/kelvo/README", "share/doc/kelvo/copyright"]

# name, files (and empty folders, ending in /) before the install, files put
# in after it, the installs before the uninstall (PREFIX given whole, or
# relative to the folder make runs in), what must be left afterwards.
CASES = [
    ("fresh prefix", [], [], ["whole"], []),
    ("prefix not there yet", None, [], ["whole"], []),
    ("installed twice", [], [], ["whole", "whole"], []),
    ("relative prefix", None, [], ["relative"], []),
    ("installed twice, then relative", [], [], ["whole", "relative"], []),
    ("folders there before, empty", ["bin/", "share/man/man1/"], [], ["whole"],
     ["bin/", "share/", "share/man/", "share/man/man1/"]),
    ("folders there before, with files", ["bin/other", "share/doc/other/x"], [], ["whole"],
     ["bin/", "bin/other", "share/", "share/doc/", "share/doc/other/", "share/doc/other/x"]),
    ("a file put into an installed folder", [], ["share/doc/kelvo/notes"], ["whole"],
     ["share/", "share/doc/", "share/doc/kelvo/", "share/doc/kelvo/notes"]),
]


def make(path):
    os.makedirs(os.path.dirname(path) if not path.endswith("/") else path, exist_ok=True)
    if not path.endswith("/"):
        open(path, "w").close()


def tree(root):
    found = []
    for here, dirs, files in os.walk(root):
        rel = os.path.relpath(here, root)
        for d in dirs:
            found.append(os.path.normpath(os.path.join(rel, d)) + "/")
        for f in files:
            found.append(os.path.normpath(os.path.join(rel, f)))
    return sorted(found)


def run(args, script, *extra, cwd=None):
    return subprocess.run([os.path.join(args.source, "scripts", script), args.build, *extra],
                          capture_output=True, text=True, cwd=cwd)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--source", required=True)
    args = p.parse_args()
    args.build, args.source = os.path.abspath(args.build), os.path.abspath(args.source)
    errors = []
    for name, before, after, installs, left in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            prefix = os.path.join(scratch, "prefix")
            if before is not None:
                os.mkdir(prefix)
                for path in before:
                    make(os.path.join(prefix, path))
            for way in installs:
                if way == "whole":
                    r = run(args, "install", prefix)
                else:
                    r = run(args, "install", "prefix", cwd=scratch)
                if r.returncode != 0:
                    errors.append("%s: install: %s" % (name, r.stderr))
            missing = [f for f in INSTALLED if not os.path.isfile(os.path.join(prefix, f))]
            if missing:
                errors.append("%s: not installed: %r" % (name, missing))
            # The installed manual names the files where this install put them.
            page = os.path.join(prefix, "share/man/man1/kelvo.1.gz")
            if os.path.isfile(page):
                with gzip.open(page, "rt") as f:
                    if "\n.I %s/share/doc/kelvo/README\n" % prefix not in f.read():
                        errors.append("%s: the manual does not name %s" % (name, prefix))
            for path in after:
                make(os.path.join(prefix, path))
            r = run(args, "uninstall")
            if r.returncode != 0:
                errors.append("%s: uninstall: %s" % (name, r.stderr))
            if not os.path.isdir(prefix):
                errors.append("%s: PREFIX itself was removed" % name)
            elif tree(prefix) != sorted(left):
                errors.append("%s: left %r, expected %r" % (name, tree(prefix), sorted(left)))
    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
