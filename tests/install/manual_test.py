#!/usr/bin/env python3
"""The manual page renders without a warning, carries the version and tells
what README.md tells about messages and exit statuses.

Usage: manual_test.py MANPAGE README VERSION"""
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "DIAGNOSTICS",
            "ENVIRONMENT", "FILES", "CAVEATS", "EXAMPLES"]


def main():
    page_path, readme_path, version = sys.argv[1:4]
    errors = []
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

    # Every failure of README's table: the same message, number and exit status.
    readme = open(readme_path, encoding="utf-8").read()
    rows = re.findall(r"^\| (\d{3}) \| (\d+) \| ([^|]+?) \|", readme, re.M)
    if len(rows) < 10:
        errors.append("only %d failures found in README's table" % len(rows))
    for number, status, message in rows:
        message = message.replace("\\`", "`")
        line = '.B "%s (error #%s)"\nexit status %s:' % (message, number, status)
        if line not in page:
            errors.append("no %r" % line)
    for message in re.findall(r"`(ung\w+ \w+|quell-[^`]+)`", readme):
        if '.B "%s"' % message.replace("ü", "\\(:u") not in page:
            errors.append("argument message %r missing" % message)
    for status, text in [("1", "could not init curses"), ("255", "SIGTERM")]:
        if not re.search(r"^\.B %s\n[^.]*%s" % (status, text), page, re.M):
            errors.append("EXIT STATUS does not explain %s (%s)" % (status, text))

    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
