#!/usr/bin/env python3
"""Every relative link in README.md and doc/*.md leads somewhere: to a file or
folder of the source tree and, with a #part, to a heading of that file as
GitHub names its anchors. A document moved, renamed or retitled without its
links fails here.

Usage: docs_test.py SOURCE_DIR"""
import glob
import os
import re
import sys

LINK = re.compile(r"\[([^\]]*)\]\(([^)\s]+)\)")


def prose(text):
    """The text without fenced or indented code blocks and inline code."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.M | re.S)
    text = re.sub(r"^(?: {4}|\t).*$", "", text, flags=re.M)
    return re.sub(r"`[^`\n]*`", "", text)


def anchors(path):
    """GitHub's anchors of a markdown file's headings."""
    seen, found = {}, set()
    in_code = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            in_code = not in_code
        m = re.match(r"#{1,6} +(.*?) *#* *$", line)
        if in_code or not m:
            continue
        slug = re.sub(r"[^\w\- ]", "", m[1].replace("`", "").lower()).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        found.add(slug if n == 0 else "%s-%d" % (slug, n))
    return found


def main():
    source = os.path.abspath(sys.argv[1])
    documents = [os.path.join(source, "README.md")] + sorted(glob.glob(os.path.join(source, "doc", "*.md")))
    errors = []
    links = 0
    for doc in documents:
        for text, target in LINK.findall(prose(open(doc, encoding="utf-8").read())):
            if re.match(r"[a-z]+:", target):
                continue
            links += 1
            path, _, part = target.partition("#")
            where = os.path.normpath(os.path.join(os.path.dirname(doc), path)) if path else doc
            name = os.path.relpath(doc, source)
            if not where.startswith(source + os.sep) and where != source:
                errors.append("%s: [%s](%s) leads out of the source tree" % (name, text, target))
            elif not os.path.exists(where):
                errors.append("%s: [%s](%s): no such file" % (name, text, target))
            elif part and (not where.endswith(".md") or part not in anchors(where)):
                errors.append("%s: [%s](%s): no such heading" % (name, text, target))
    if links < 10:
        errors.append("only %d relative links found" % links)
    for e in errors:
        print("FAIL:", e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
