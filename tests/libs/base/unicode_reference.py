#!/usr/bin/env python3
"""Writes Python's own view of Unicode case mapping and categories, a reference that
does not share the launcher's tables or generator.

Lines:
  R <first> <last> <category>          code points of one category that no case change alters
  M <category> <text>;<lower>;<upper>  a text with its str.lower() and str.upper() (category "-"
                                       for texts of several characters)
  F <code point> <folded>              a letter with marks, or a mark, and what it folds to: its
                                       NFD form's first character, or nothing for a mark
  X <first> <last> <start> <continue>  code points that may (1) or may not (0) begin and continue
                                       an identifier, by str.isidentifier()
Texts are code points in hexadecimal, separated by spaces. Code points Python does not know
are left out: its database may be older than the one the tables come from.
"""

import sys
import unicodedata


def hexes(text):
    return " ".join(f"{ord(c):X}" for c in text)


def main():
    out = []
    run = None  # [first, last, category]
    ident = None  # [first, last, start, continue]
    samples = []
    for cp in range(0x110000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        c = chr(cp)
        category = unicodedata.category(c)
        if category == "Cn":
            continue
        flags = (int(c != "_" and c.isidentifier()), int(("a" + c).isidentifier()))
        if ident and ident[1] == cp - 1 and tuple(ident[2:]) == flags:
            ident[1] = cp
        else:
            if ident:
                out.append(f"X {ident[0]:X} {ident[1]:X} {ident[2]} {ident[3]}")
            ident = [cp, cp, *flags]
        changes = c.lower() != c or c.upper() != c
        if changes:
            out.append(f"M {category} {hexes(c)};{hexes(c.lower())};{hexes(c.upper())}")
        elif run and run[1] == cp - 1 and run[2] == category:
            run[1] = cp
        else:
            if run:
                out.append(f"R {run[0]:X} {run[1]:X} {run[2]}")
            run = [cp, cp, category]
        if category.startswith("M"):
            out.append(f"F {cp:X} -")
        else:
            nfd = unicodedata.normalize("NFD", c)
            if len(nfd) > 1 and all(unicodedata.category(m).startswith("M") for m in nfd[1:]):
                out.append(f"F {cp:X} {ord(nfd[0]):X}")
        if changes or category in ("Lu", "Ll", "Lt", "Lm", "Mn", "Me", "Cf", "Sk") or c in "'.:^`\u00b7\u2019":
            samples.append(c)
    if run:
        out.append(f"R {run[0]:X} {run[1]:X} {run[2]}")
    if ident:
        out.append(f"X {ident[0]:X} {ident[1]:X} {ident[2]} {ident[3]}")
    # Where a capital sigma ends a word depends on the Cased and Case_Ignorable
    # properties of its neighbours.
    for c in samples:
        for text in (c + "\u03a3", "A" + c + "\u03a3", "A\u03a3" + c, "A\u03a3" + c + "b"):
            out.append(f"M - {hexes(text)};{hexes(text.lower())};{hexes(text.upper())}")
    with open(sys.argv[1], "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
