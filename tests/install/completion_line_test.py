#!/usr/bin/env python3
"""The bash completion in an interactive bash on a pseudo-terminal, as a user
meets it: keys typed with Tab, then the command line bash holds.

Usage: completion_line_test.py COMPLETION-FILE KELVO"""
import os
import pty
import select
import shutil
import sys
import tempfile
import time

# What is typed (Tab as \t), then the line bash holds afterwards.
CASES = [
    # bash splits words at ':' as well; a name with one is still one argument.
    ("kelvo a:\t", "kelvo a:b.raw "),
    ("kelvo a:b.raw x.wav 2w\t", "kelvo a:b.raw x.wav 2wav "),
    ("kelvo a:b.raw x:\t", "kelvo a:b.raw x:y.wav "),
    ("kelvo a:b.raw x:y.wav 2wav 1\t", "kelvo a:b.raw x:y.wav 2wav 16 "),
    ("kelvo a:b.raw x:y.wav 2sd 24 4410\t", "kelvo a:b.raw x:y.wav 2sd 24 44100 "),
    ("kelvo a:b.raw x:y.wav 2sd 24 44100 2\t", "kelvo a:b.raw x:y.wav 2sd 24 44100 2 "),
    # A name with a blank is quoted by readline; the next argument counts on.
    ("kelvo take\\ \t", "kelvo take\\ 3.raw "),
    ("kelvo take\\ 3.raw out.wav 2\t\t", "kelvo take\\ 3.raw out.wav 2"),
    ("kelvo take\\ 3.raw out.wav 2s\t", "kelvo take\\ 3.raw out.wav 2sd "),
    # A source with a header gives the width: none offered, with a blank in its name too.
    ("kelvo song\\ 4.aif out.wav 2wav 1\t", "kelvo song\\ 4.aif out.wav 2wav 1"),
    ("kelvo take\\ 3.raw out.wav 2wav 1\t", "kelvo take\\ 3.raw out.wav 2wav 16 "),
    # The one-argument form.
    ("kelvo --v\t", "kelvo --version "),
    ("kelvo --h\t", "kelvo --help "),
]

MARK = b"\x1d"  # the line is shown between two of these


def drain(fd, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if select.select([fd], [], [], 0.05)[0]:
            os.read(fd, 4096)


def read_until(fd, end, timeout=10):
    got = b""
    deadline = time.time() + timeout
    while end not in got and time.time() < deadline:
        ready, _, _ = select.select([fd], [], [], 0.1)
        if ready:
            try:
                got += os.read(fd, 4096)
            except OSError:
                break
    return got


def main():
    completion = os.path.abspath(sys.argv[1])
    kelvo_dir = os.path.dirname(os.path.abspath(sys.argv[2]))
    work = tempfile.mkdtemp()
    try:
        for name in ["a:b.raw", "x:y.wav", "take 3.raw", "other.raw"]:
            open(os.path.join(work, name), "w").close()
        with open(os.path.join(work, "song 4.aif"), "wb") as f:
            f.write(b"FORM\0\0\0\4AIFF")
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            env = {"PATH": kelvo_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "dumb",
                   "HOME": work, "INPUTRC": "/dev/null", "PS1": "$ "}
            os.execvpe("bash", ["bash", "--norc", "--noprofile", "-i"], env)
        # Ctrl-T prints the line being edited between two marks.
        os.write(fd, b". '%s'; bind -x '\"\\C-t\": printf \"\\035%%s\\035\\n\" \"$READLINE_LINE\"'; echo ready\n"
                 % completion.encode())
        read_until(fd, b"ready\r\n")
        failures = 0
        for typed, want in CASES:
            os.write(fd, typed.encode())
            drain(fd, 0.3)
            os.write(fd, b"\x14")
            out = read_until(fd, MARK + b"\r\n")
            start = out.find(MARK)
            got = out[start + 1:out.find(MARK, start + 1)].decode() if start >= 0 else None
            if got != want:
                print("FAIL: %r gives %r, expected %r" % (typed, got, want))
                failures += 1
            # Ctrl-A Ctrl-K: the line emptied for the next case.
            os.write(fd, b"\x01\x0b")
            drain(fd, 0.1)
        os.write(fd, b"exit\n")
        os.waitpid(pid, 0)
        if failures == 0:
            print("all %d lines as expected" % len(CASES))
        return 1 if failures else 0
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    sys.exit(main())
