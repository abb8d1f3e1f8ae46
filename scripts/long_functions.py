#!/usr/bin/env python3
"""Lists every function longer than a limit (120 lines unless given).

A function's length runs from the first line of its head (the line with its
name) to the line of its closing brace. C++ sources and headers are read by
brace matching after comments, strings, character literals and preprocessor
lines are blanked, so no compiler flags or include paths are needed; QML files
give their JavaScript functions (`function name(...) {`) and their signal
handler blocks (`onClicked: {`). Data tables (a brace list after `=`, a
variable's `{...}`) are not functions. A lambda counts as part of the function
around it, and one at namespace scope by the name it is given.

Usage: long_functions.py [--limit N] [PATH...]   (default: src)
Prints "file:line: name (N lines)", longest first, and exits 1 when any is listed.
"""
import argparse
import os
import re
import sys

CPP_SUFFIXES = (".cpp", ".hpp", ".h", ".cc", ".cxx", ".hxx")
QML_SUFFIXES = (".qml", ".js")

# A head whose last words open a namespace, class, struct, union or enum (after
# any access specifier or macro line before them), or an `extern "C"` block
# (its string is blanked by then).
CONTAINER = re.compile(r"(?:^|[\s:])(?:namespace|class|struct|union|enum)\b[^;(){}=]*$|(?:^|\s)extern\s*$")
QUALIFIERS = re.compile(
    r"^(?:\s|const\b|volatile\b|noexcept\b|override\b|final\b|mutable\b|constexpr\b|&&|&|"
    r"noexcept\s*\(.*\)|\[\[.*?\]\])*(?:->.*)?$",
    re.S,
)
NAME_BEFORE_PAREN = re.compile(r"((?:~?[A-Za-z_]\w*(?:\s*<[^()]*>)?\s*::\s*)*(?:operator\s*[^\s(]+|operator\s*\(\)|~?[A-Za-z_]\w*))\s*$")


def blank_cpp(text):
    """The text with comments, literals and preprocessor lines replaced by spaces (newlines kept)."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive, with its continued lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        line_start = False
        if c == "\n":
            out.append(c)
            line_start = True
            i += 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and re.match(r'R"([^ ()\\\t\n]{0,16})\(', text[i:i + 20]) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_") and text[i - 1] not in "u8LU"):
            delimiter = re.match(r'R"([^ ()\\\t\n]{0,16})\(', text[i:i + 20]).group(1)
            close = ")" + delimiter + '"'
            end = text.find(close, i)
            end = n if end < 0 else end + len(close)
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() and not re.match(r"[uUL8]", text[i - 1]):
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def blank_js(text):
    """QML and JavaScript: comments and strings (template strings too) blanked."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'`":
            j = i + 1
            while j < n and text[j] != c and (c == "`" or text[j] != "\n"):
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def matching_brace(text, at):
    """The index of the brace closing the one at `at`."""
    depth = 0
    for i in range(at, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(text) - 1


def last_group(head):
    """The span of the last parenthesised group at depth 0 of `head`, or None."""
    depth = 0
    close = None
    for i in range(len(head) - 1, -1, -1):
        ch = head[i]
        if ch == ")":
            if depth == 0 and close is None:
                close = i
            depth += 1
        elif ch == "(":
            depth -= 1
            if depth == 0 and close is not None:
                return i, close
    return None


def depth0(head, chars):
    depth = 0
    for ch in head:
        if ch in "([":
            depth += 1
        elif ch in ")]":
            depth -= 1
        elif depth == 0 and ch in chars:
            return True
    return False


def function_name(head):
    """The function's name and its offset in `head` when `head` (the text before a `{`) opens a function body."""
    lead = len(head) - len(head.lstrip())
    head = head.strip()
    if not head or CONTAINER.search(head):
        return None
    # A lambda given a name at namespace scope: `const auto name = [...](...) {`.
    lambda_head = re.match(r"^(?:[\w:<>,\s*&]+\s)?([A-Za-z_]\w*)\s*=\s*\[.*\]\s*(?:\(.*\))?[^=]*$", head, re.S)
    if lambda_head:
        return lambda_head.group(1), lead + lambda_head.start(1)
    if depth0(head, "="):
        return None  # `x = {`, a table
    # A constructor's initialiser list: `Type::Type(args) : a(b), c{d}` (the member braces were skipped).
    init = re.search(r"\)\s*(?:noexcept\s*)?:(?!:)", head)
    signature = head[:init.start() + 1] if init else head
    group = last_group(signature)
    if not group:
        return None
    start, end = group
    if not QUALIFIERS.match(signature[end + 1:]):
        return None
    name = NAME_BEFORE_PAREN.search(signature[:start])
    if not name:
        return None
    word = name.group(1)
    if word in {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignas", "static_assert"}:
        return None
    return re.sub(r"\s+", "", word), lead + name.start(1)


def cpp_functions(text):
    """(name, first line, last line) of each function body in a C++ text."""
    text = blank_cpp(text)
    found = []
    head_start = 0
    i = 0
    n = len(text)
    while i < n:
        ch = text[i]
        if ch in ";}":
            head_start = i + 1
        elif ch == "{":
            head = text[head_start:i]
            if CONTAINER.search(head):
                # Into the namespace or class: its members are read as heads of their own.
                head_start = i + 1
            else:
                end = matching_brace(text, i)
                init = re.search(r"\)\s*(?:noexcept\s*)?:(?!:)", head)
                if init and re.search(r"[\w>]\s*$", head) and not depth0(head, "="):
                    # A member's braced initialiser in a constructor's list: the head goes on.
                    i = end + 1
                    continue
                named = function_name(head)
                name = named[0] if named else None
                if name is not None:
                    # From the line of the name: a class's macros before it (Q_OBJECT) end in no semicolon.
                    first = text.count("\n", 0, head_start + named[1]) + 1
                    last = text.count("\n", 0, end) + 1
                    found.append((name, first, last))
                i = end + 1
                # A table or a body ends its head; `} x;` and `};` follow.
                head_start = i
                continue
        i += 1
    return found


def qml_functions(text):
    """(name, first line, last line) of each JavaScript function and signal handler block of a QML text."""
    text = blank_js(text)
    found = []
    for match in re.finditer(r"\bfunction\s+([A-Za-z_]\w*)\s*\([^)]*\)\s*(?::\s*[\w.<>]+\s*)?\{|\b(on[A-Z]\w*)\s*:\s*(?:function\s*\([^)]*\)\s*|\([^)]*\)\s*=>\s*)?\{", text):
        name = match.group(1) or match.group(2)
        at = match.end() - 1
        end = matching_brace(text, at)
        found.append((name, text.count("\n", 0, match.start()) + 1, text.count("\n", 0, end) + 1))
    return found


def functions_of(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    if path.endswith(CPP_SUFFIXES):
        return cpp_functions(text)
    if path.endswith(QML_SUFFIXES):
        return qml_functions(text)
    return []


def files_under(paths):
    for path in paths:
        if os.path.isfile(path):
            yield path
            continue
        for folder, dirs, files in os.walk(path):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(CPP_SUFFIXES + QML_SUFFIXES):
                    yield os.path.join(folder, name)


def main():
    parser = argparse.ArgumentParser(description="List functions longer than a limit.")
    parser.add_argument("--limit", type=int, default=120, help="the longest a function may be, in lines")
    parser.add_argument("paths", nargs="*", default=["src"])
    args = parser.parse_args()
    long = []
    for path in files_under(args.paths):
        for name, first, last in functions_of(path):
            length = last - first + 1
            if length > args.limit:
                long.append((length, path, first, name))
    long.sort(key=lambda item: (-item[0], item[1], item[2]))
    for length, path, first, name in long:
        print("%s:%d: %s (%d lines)" % (path, first, name, length))
    sys.exit(1 if long else 0)


if __name__ == "__main__":
    main()
