#!/usr/bin/env python3
"""Every path ARCHITECTURE.md names in backticks exists in the tree.

A path is a backticked word with a slash and nothing but path characters
(placeholders such as `src/<group>/<module>` and patterns are left alone).
Usage: architecture_paths.py ROOT
"""
import os
import re
import sys

PATH = re.compile(r"^[A-Za-z0-9_.+-]+(?:/[A-Za-z0-9_.+-]+)*/?$")


def named_paths(text):
    for number, line in enumerate(text.splitlines(), 1):
        for word in re.findall(r"`([^`]+)`", line):
            if "/" in word and PATH.match(word):
                yield number, word


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    doc = os.path.join(root, "ARCHITECTURE.md")
    with open(doc, encoding="utf-8") as f:
        paths = list(named_paths(f.read()))
    if not paths:
        sys.exit("ARCHITECTURE.md names no path in backticks: the reader no longer finds them")
    missing = [(n, p) for n, p in paths if not os.path.exists(os.path.join(root, p))]
    for n, p in missing:
        sys.stderr.write("ARCHITECTURE.md:%d names %s, which does not exist\n" % (n, p))
    if missing:
        sys.exit(1)
    print("ARCHITECTURE.md: every one of its %d paths exists" % len({p for _, p in paths}))


if __name__ == "__main__":
    main()
