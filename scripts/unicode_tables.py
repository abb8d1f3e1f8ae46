#!/usr/bin/env python3
"""Writes the C++ tables of base/unicode from the Unicode character database.

Usage: unicode_tables.py <folder with UnicodeData.txt and friends> <output .cpp>

Every code point gets one record (case deltas, multi-character mappings and
property flags); records are shared, and a two-level table maps a code point to
its record: the high bits choose a block, the block holds the record numbers,
and identical blocks are stored once.
"""

import os
import sys

MAX = 0x110000

# Flag bits; unicode.cpp reads the same values.
WHITE_SPACE = 1
ALPHABETIC = 2
CASED = 4
CASE_IGNORABLE = 8
NUMBER_SHIFT = 4  # two bits: 0 none, 1 Nd, 2 Nl, 3 No
NUMBER_KINDS = {"Nd": 1, "Nl": 2, "No": 3}
MARK = 64  # general category Mn, Mc or Me
XID_START = 128
XID_CONTINUE = 256


def data_lines(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    first, _, last = text.partition("..")
    return int(first, 16), int(last or first, 16)


def read_unicode_data(folder):
    category = {}
    lower = {}
    upper = {}
    decomposition = {}
    range_start = None
    for fields in data_lines(os.path.join(folder, "UnicodeData.txt")):
        cp = int(fields[0], 16)
        name = fields[1]
        if name.endswith(", First>"):
            range_start = cp
            continue
        first = range_start if name.endswith(", Last>") else cp
        range_start = None
        for c in range(first, cp + 1):
            category[c] = fields[2]
        if fields[12]:
            upper[cp] = int(fields[12], 16)
        if fields[13]:
            lower[cp] = int(fields[13], 16)
        if fields[5] and not fields[5].startswith("<"):
            decomposition[cp] = [int(x, 16) for x in fields[5].split()]
    return category, lower, upper, decomposition


def mark_bases(category, decomposition):
    """Each character whose full canonical decomposition is a base character
    followed by marks, with that base: é gives e, Ǖ gives U."""

    def full(cp):
        if cp not in decomposition:
            return [cp]
        return [p for part in decomposition[cp] for p in full(part)]

    def is_mark(cp):
        return category.get(cp, "Cn").startswith("M")

    bases = []
    for cp in sorted(decomposition):
        points = full(cp)
        if len(points) > 1 and not is_mark(points[0]) and all(is_mark(p) for p in points[1:]):
            bases.append((cp, points[0]))
    return bases


def read_property(path, name):
    points = set()
    for fields in data_lines(path):
        if fields[1] == name:
            first, last = code_range(fields[0])
            points.update(range(first, last + 1))
    return points


def read_special_casing(folder, simple_lower, simple_upper):
    """The unconditional multi-character mappings; language rules are not ours,
    and the final sigma is decided in code from the Cased and Case_Ignorable flags."""
    lower = {}
    upper = {}
    for fields in data_lines(os.path.join(folder, "SpecialCasing.txt")):
        if len(fields) > 4 and fields[4]:
            continue
        cp = int(fields[0], 16)
        to_lower = [int(x, 16) for x in fields[1].split()]
        to_upper = [int(x, 16) for x in fields[3].split()]
        if to_lower != [simple_lower.get(cp, cp)]:
            lower[cp] = to_lower
        if to_upper != [simple_upper.get(cp, cp)]:
            upper[cp] = to_upper
    return lower, upper


def build(folder):
    category, simple_lower, simple_upper, decomposition = read_unicode_data(folder)
    proplist = os.path.join(folder, "PropList.txt")
    derived = os.path.join(folder, "DerivedCoreProperties.txt")
    white = read_property(proplist, "White_Space")
    alphabetic = read_property(derived, "Alphabetic")
    cased = read_property(derived, "Cased")
    ignorable = read_property(derived, "Case_Ignorable")
    xid_start = read_property(derived, "XID_Start")
    xid_continue = read_property(derived, "XID_Continue")
    special_lower, special_upper = read_special_casing(folder, simple_lower, simple_upper)

    sequences = [[]]  # number 0: no multi-character mapping
    sequence_number = {}

    def sequence(points):
        key = tuple(points)
        if key not in sequence_number:
            sequence_number[key] = len(sequences)
            sequences.append(points)
        return sequence_number[key]

    records = []
    record_number = {}
    per_point = []
    for cp in range(MAX):
        flags = 0
        if cp in white:
            flags |= WHITE_SPACE
        if cp in alphabetic:
            flags |= ALPHABETIC
        if cp in cased:
            flags |= CASED
        if cp in ignorable:
            flags |= CASE_IGNORABLE
        flags |= NUMBER_KINDS.get(category.get(cp, "Cn"), 0) << NUMBER_SHIFT
        if category.get(cp, "Cn").startswith("M"):
            flags |= MARK
        if cp in xid_start:
            flags |= XID_START
        if cp in xid_continue:
            flags |= XID_CONTINUE
        record = (
            simple_lower.get(cp, cp) - cp,
            simple_upper.get(cp, cp) - cp,
            sequence(special_lower[cp]) if cp in special_lower else 0,
            sequence(special_upper[cp]) if cp in special_upper else 0,
            flags,
        )
        if record not in record_number:
            record_number[record] = len(records)
            records.append(record)
        per_point.append(record_number[record])
    return records, per_point, sequences, mark_bases(category, decomposition)


def split_blocks(per_point, shift):
    size = 1 << shift
    blocks = []
    block_number = {}
    index = []
    for start in range(0, MAX, size):
        block = tuple(per_point[start:start + size])
        if block not in block_number:
            block_number[block] = len(blocks)
            blocks.append(block)
        index.append(block_number[block])
    return index, blocks


def numbers(values, per_line=16):
    values = list(values)
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


# Fixed here and in unicode_tables.hpp, so the lookup can be inlined: 128 code points a block.
BLOCK_SHIFT = 7


def write(out_path, records, per_point, sequences, bases):
    index, blocks = split_blocks(per_point, BLOCK_SHIFT)
    assert len(records) < 65536 and len(blocks) < 65536
    # unicode.cpp sets aside room for three code points per mapped one.
    assert all(len(points) <= 3 for points in sequences)
    block_values = [v for block in blocks for v in block]

    starts = []
    flat = []
    for points in sequences:
        starts.append(len(flat))
        flat.extend(points)
    starts.append(len(flat))

    base_lines = "\n".join(f"    {{{cp}, {base}}}," for cp, base in bases)
    record_lines = "\n".join(
        f"    {{{lo}, {up}, {sl}, {su}, {fl}}}," for lo, up, sl, su, fl in records)
    text = f"""// Generated by scripts/unicode_tables.py from the Unicode character database; do not edit.
#include "base/unicode_tables.hpp"

namespace base::unicode::tables {{

static_assert(block_shift == {BLOCK_SHIFT});

const Record records[] = {{
{record_lines}
}};

const std::uint16_t block_index[] = {{
{numbers(index)}
}};

const std::uint16_t blocks[] = {{
{numbers(block_values)}
}};

const std::uint16_t sequence_starts[] = {{
{numbers(starts)}
}};

const char32_t sequence_points[] = {{
{numbers(flat) if flat else "    0,"}
}};

const MarkBase mark_bases[] = {{
{base_lines}
}};
const std::size_t mark_base_count = {len(bases)};

}}  // namespace base::unicode::tables
"""
    temporary = out_path + ".partial"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(temporary, out_path)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: unicode_tables.py <unicode data folder> <output .cpp>")
    records, per_point, sequences, bases = build(sys.argv[1])
    write(sys.argv[2], records, per_point, sequences, bases)


if __name__ == "__main__":
    main()
