#!/usr/bin/env python3
"""Finds every English text the launcher looks up for translation.

Texts are found where the code hands them to the lookup: `translate`,
`translate_with` and `lookup_translation` in C++, `shell.translated` in QML,
and every small helper that passes one of its own parameters straight on to
them (found here, to a fixed point, so a new helper needs no list). A text
that reaches the lookup through a name is followed to where the name is given
its texts: a constant or table (`months[m]`), a loop over a braced list, a
struct member filled in a table or by assignment (`entry.label`), or a QML
model (`modelData.label`).

    i18n_texts.py [--root DIR] [--out FILE] [--unresolved]

writes {"texts": [...]} sorted (to stdout without --out); --unresolved also
lists the lookups whose text could not be followed, for a person to read.
"""
import argparse
import json
import re
import sys
from pathlib import Path

# ---------------------------------------------------------------- lexing

_TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<rawbody>.*?)\)(?P=delim)")
  | (?P<string>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")
  | (?P<char>'(?:[^'\\\n]|\\.)*')
  | (?P<number>\.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*)
  | (?P<ident>[A-Za-z_]\w*)
  | (?P<punct>::|->|==|!=|<=|>=|&&|\|\||\+\+|--|.)
""", re.S | re.X)

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a",
            "b": "\b", "f": "\f", "v": "\v"}


def _unescape(body):
    out, i = [], 0
    raw = bytearray()

    def flush():
        if raw:
            out.append(raw.decode("utf-8", "replace"))
            raw.clear()
    while i < len(body):
        c = body[i]
        if c != "\\":
            flush()
            out.append(c)
            i += 1
            continue
        n = body[i + 1]
        if n in "uU":
            size = 4 if n == "u" else 8
            flush()
            out.append(chr(int(body[i + 2:i + 2 + size], 16)))
            i += 2 + size
        elif n == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            raw.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif n in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            raw.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        else:
            flush()
            out.append(_ESCAPES.get(n, n))
            i += 2
    flush()
    return "".join(out)


class Tok:
    __slots__ = ("kind", "text", "value", "line")

    def __init__(self, kind, text, value, line):
        self.kind, self.text, self.value, self.line = kind, text, value, line

    def __repr__(self):
        return f"{self.kind}:{self.text}"


def lex(source, qml=False):
    """Tokens without spaces and comments; adjacent C++ literals are joined."""
    tokens, line = [], 1
    pattern = _QML_TOKEN if qml else _TOKEN
    for m in pattern.finditer(source):
        kind = m.lastgroup
        text = m.group(0)
        value = None
        if not qml and m.group("raw") is not None:
            kind, value = "string", m.group("rawbody")
        elif kind == "string":
            body = text[1:-1] if qml else text[text.index('"') + 1:-1]
            value = _unescape(body)
        if kind not in ("space", "comment"):
            if kind == "string" and not qml and tokens and tokens[-1].kind == "string":
                tokens[-1].value += value
                tokens[-1].text += text
            else:
                tokens.append(Tok(kind, text, value, line))
        line += text.count("\n")
    return tokens


_QML_TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<string>"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
  | (?P<template>`(?:[^`\\]|\\.)*`)
  | (?P<number>\d[\w.]*)
  | (?P<ident>[A-Za-z_$][\w$]*)
  | (?P<punct>===|!==|==|!=|<=|>=|&&|\|\||\+\+|--|.)
""", re.S | re.X)

_OPEN = {"(": ")", "[": "]", "{": "}"}
_CLOSE = {")", "]", "}"}


def match_close(tokens, i):
    """Index of the bracket that closes tokens[i]."""
    depth = 0
    for j in range(i, len(tokens)):
        t = tokens[j].text
        if t in _OPEN:
            depth += 1
        elif t in _CLOSE:
            depth -= 1
            if depth == 0:
                return j
    return len(tokens) - 1


def split_args(tokens, open_index):
    """The argument token ranges of the call whose "(" is at open_index."""
    close = match_close(tokens, open_index)
    args, start, depth = [], open_index + 1, 0
    for j in range(open_index + 1, close):
        t = tokens[j].text
        if t in _OPEN:
            depth += 1
        elif t in _CLOSE:
            depth -= 1
        elif t == "," and depth == 0:
            args.append((start, j))
            start = j + 1
    if start < close:
        args.append((start, close))
    return args


def expression_end(tokens, start, stops=(";", ",")):
    """Where the expression beginning at `start` ends: the first of `stops`
    outside brackets, or the bracket that closes around it."""
    depth = 0
    end = start
    while end < len(tokens):
        x = tokens[end].text
        if x in _OPEN:
            depth += 1
        elif x in _CLOSE:
            depth -= 1
            if depth < 0:
                break
        elif x in stops and depth == 0 and end > start:
            break
        end += 1
    return end


def split_params(tokens, open_index):
    """Like split_args, for a parameter list: commas inside <...> don't split."""
    out, start, angle = [], None, 0
    for s, e in split_args(tokens, open_index):
        if start is None:
            start = s
        angle += sum(1 for x in range(s, e) if tokens[x].text == "<") - \
            sum(1 for x in range(s, e) if tokens[x].text == ">")
        if angle <= 0:
            out.append((start, e))
            start, angle = None, 0
    if start is not None:
        out.append((start, split_args(tokens, open_index)[-1][1]))
    return out


# ---------------------------------------------------------------- texts of an expression

_COMPARE = {"==", "!=", "===", "!==", "<", ">", "<=", ">="}
# Calls whose literal argument is the text itself (conversions, not lookups).
_CONVERSIONS = {"string_view", "string", "QStringLiteral", "QString", "fromUtf8", "fromStdString", "q", "QLatin1String"}


def literal_texts(tokens, start, end):
    """The literals an expression evaluates to: itself, or either side of a
    conditional; literals compared with something, pieces of a built text and
    arguments of other calls are not texts."""
    found = []
    stack = []  # for each open bracket: whether literals inside it count
    for j in range(start, end):
        t = tokens[j]
        if t.text in _OPEN:
            counts = not stack or stack[-1]
            if t.text == "(" and j > start and tokens[j - 1].kind == "ident" and \
                    tokens[j - 1].text not in _CONVERSIONS:
                counts = False
            stack.append(counts)
            continue
        if t.text in _CLOSE:
            if stack:
                stack.pop()
            continue
        if t.kind != "string" or (stack and not stack[-1]):
            continue
        before = tokens[j - 1].text if j > start else ""
        after = tokens[j + 1].text if j + 1 < end else ""
        if before in _COMPARE or after in _COMPARE:
            continue
        if after == "+" or before == "+":
            continue  # a piece of a built text
        found.append(t.value)
    return found


def is_dynamic(tokens, start, end):
    return not any(tokens[j].kind == "string" for j in range(start, end))


_ACCESSORS = {"toStdString", "toUtf8", "constData", "data", "c_str", "value", "str"}


def name_of(tokens, start, end):
    """What a non-literal text argument names: ("name", "months") for
    `a::months[i]`, ("field", "label") for `x->label` or `t[i].label`,
    ("call", "kind_label") for `kind_label(v.kind)`; None otherwise.
    Conversions around it (`std::string(label)`, `label.toStdString()`) are
    looked through."""
    toks = list(tokens[start:end])
    while True:
        if len(toks) >= 3 and toks[-1].text == ")" and toks[0].kind == "ident":
            k = next(i for i, t in enumerate(toks) if t.text == "(")
            if match_close(toks, k) == len(toks) - 1:
                head = [t for t in toks[:k] if t.text not in ("::",)]
                if head and head[-1].text in _CONVERSIONS | {"ss", "move", "utf8"}:
                    toks = toks[k + 1:-1]
                    continue
                if len(toks) >= 4 and toks[k - 1].text in _ACCESSORS and toks[k - 2].text in (".", "->") \
                        and k + 1 == len(toks) - 1:
                    toks = toks[:k - 2]
                    continue
                if all(t.kind == "ident" or t.text == "::" for t in toks[:k]):
                    return ("call", toks[k - 1].text)
        break
    # drop indexes anywhere in the chain; `.at(i)` is one too
    flat, x = [], 0
    while x < len(toks):
        if toks[x].text == "at" and x + 1 < len(toks) and toks[x + 1].text == "(" and flat and flat[-1].text == ".":
            flat.pop()
            x = match_close(toks, x + 1) + 1
            continue
        if toks[x].text in ("[", "(") and flat:
            x = match_close(toks, x) + 1 if match_close(toks, x) > x else len(toks)
            continue
        flat.append(toks[x])
        x += 1
    toks = flat
    if not toks or toks[-1].kind != "ident":
        return None
    for t in toks:
        if t.kind != "ident" and t.text not in ("::", ".", "->", "*"):
            return None
    if len(toks) >= 2 and toks[-2].text in (".", "->"):
        if toks[-1].text in ("first", "second") and toks[0].kind == "ident":
            return ("pair", toks[0].text, 0 if toks[-1].text == "first" else 1)
        heads = [t.text for t in toks if t.kind == "ident"]
        return ("field", toks[-1].text, heads[-2] if len(heads) >= 2 else None)
    return ("name", toks[-1].text)


# ---------------------------------------------------------------- sources

def module_of(path, root):
    """The module of a C++ file: the nearest folder with a CMakeLists.txt, as a
    module's own sub-folders belong to it; its folder's name where none is."""
    folder = path.parent
    while folder != root and folder.parent != folder:
        if (folder / "CMakeLists.txt").is_file():
            return folder.name
        folder = folder.parent
    return path.parent.name


class Source:
    def __init__(self, path, root):
        self.path = path
        self.rel = str(path.relative_to(root))
        self.qml = path.suffix in (".qml", ".js")
        self.module = path.parent.name if self.qml else module_of(path, root)
        self.tokens = lex(path.read_text(encoding="utf-8", errors="replace"), self.qml)
        toks = self.tokens
        self.includes = {toks[i + 2].value.split("/")[0] for i in range(len(toks) - 2)
                         if toks[i].text == "#" and toks[i + 1].text == "include" and toks[i + 2].kind == "string"}
        self.private = []  # token ranges of anonymous namespaces
        for i in range(len(toks) - 1):
            if toks[i].text == "namespace" and toks[i + 1].text == "{":
                self.private.append((i, match_close(toks, i + 1)))
        # The lookup itself is only what this project's i18n module declares.
        self.looks_up = self.qml or "i18n" in self.includes or self.module == "i18n"

    def is_private(self, at):
        return any(s <= at <= e for s, e in self.private)


def load_sources(root):
    out = []
    base = root / "src"
    for path in sorted(base.rglob("*")):
        if path.suffix in (".cpp", ".hpp", ".h", ".qml", ".js") and path.is_file():
            if path.parent.name == "i18n" and path.parent.parent.name == "system" and path.stem in ("i18n", "table"):
                continue  # the lookup's own definitions
            out.append(Source(path, root))
    return out


# ---------------------------------------------------------------- finding the lookups

# Name -> the position of the text among its arguments.
BASE = {"translate": {0}, "translate_with": {0}, "lookup_translation": {1},
        # the window's QString forms of translate
        "translated": {0}}
QML_BASE = {"translated": {0}}
# Names that are members of too many unrelated things to follow blindly.
_KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "static_cast", "decltype"}


def is_definition(toks, open_):
    k = match_close(toks, open_) + 1
    while k < len(toks) and toks[k].text in ("const", "noexcept", "override", "final"):
        k += 1
    return k < len(toks) and toks[k].text in ("{", "->") or (k < len(toks) and toks[k].text == ":" and not
                                                             any(t.text == "?" for t in toks[max(0, open_ - 8):open_]))


def calls(src, names):
    """(name, index of "(") for every call of one of `names`."""
    toks = src.tokens
    for i, t in enumerate(toks):
        if t.kind == "ident" and t.text in names and i + 1 < len(toks) and toks[i + 1].text == "(":
            if not src.qml and is_definition(toks, i + 1):
                continue
            prev = toks[i - 1].text if i else ""
            # A definition or declaration of the helper itself is no call.
            if prev in ("auto", "string", "QString", "string_view", "void") or (
                    i >= 2 and toks[i - 1].kind == "ident" and prev not in ("return", "else", "co_return")):
                if not src.qml or prev in ("function",):
                    continue
            if src.qml and prev == "function":
                continue
            yield t.text, i + 1


def enclosing_parameters(src, at):
    """The innermost function or lambda around token `at`: (its name, its
    parameter names in order), or None."""
    toks = src.tokens
    depth = 0
    for j in range(at, -1, -1):
        t = toks[j].text
        if t == "}":
            depth += 1
        elif t == "{":
            if depth > 0:
                depth -= 1
                continue
            # The body's opening brace: walk back over qualifiers to ")".
            k = j - 1
            while k >= 0 and (toks[k].kind == "ident" and toks[k].text in ("const", "noexcept", "override", "mutable",
                                                                            "final") or toks[k].text in ("->",)):
                k -= 1
            # trailing return types: `-> std::string`
            m = k
            while m >= 0 and toks[m].text != ")" and toks[m].text not in (";", "{", "}", "="):
                m -= 1
            if m >= 0 and toks[m].text == ")" and m != k:
                if any(toks[x].text == "->" for x in range(m, k + 1)):
                    k = m
            if k < 0 or toks[k].text != ")":
                continue  # a plain block: keep looking outward
            open_ = k
            d = 0
            for x in range(k, -1, -1):
                if toks[x].text == ")":
                    d += 1
                elif toks[x].text == "(":
                    d -= 1
                    if d == 0:
                        open_ = x
                        break
            params = []
            for (s, e) in split_params(toks, open_):
                idents = [toks[x] for x in range(s, e) if toks[x].kind == "ident"]
                # `std::string_view label = {}`: the name is the last identifier before "=".
                eq = next((x for x in range(s, e) if toks[x].text == "="), e)
                idents = [toks[x] for x in range(s, eq) if toks[x].kind == "ident"]
                params.append(idents[-1].text if idents else "")
            before = toks[open_ - 1] if open_ else None
            if before is not None and before.text in _KEYWORDS:
                continue  # a statement's block: keep looking outward
            if before is not None and before.text == "]":
                # a lambda: its name is the variable it is stored in
                d = 0
                for x in range(open_ - 1, -1, -1):
                    if toks[x].text == "]":
                        d += 1
                    elif toks[x].text == "[":
                        d -= 1
                        if d == 0:
                            if x >= 2 and toks[x - 1].text == "=" and toks[x - 2].kind == "ident":
                                return toks[x - 2].text, params, "lambda", None
                            return None
                return None
            if before is not None and before.kind == "ident" and before.text not in _KEYWORDS:
                owner = toks[open_ - 3].text if open_ >= 3 and toks[open_ - 2].text == "::" else None
                return before.text, params, "function", owner
            if src.qml and before is not None and before.text == "function":
                return None
            return None
    return None


class Finder:
    def __init__(self, sources):
        self.sources = [s for s in sources]
        self.cpp = [s for s in sources if not s.qml]
        # A module sees the modules it includes, and what they include.
        direct = {}
        for src in self.cpp:
            direct.setdefault(src.module, set()).update(src.includes)
        self.direct = direct
        self.reach = {}
        for module in direct:
            seen, todo = {module}, [module]
            while todo:
                for nxt in direct.get(todo.pop(), ()):
                    if nxt not in seen:
                        seen.add(nxt)
                        todo.append(nxt)
            self.reach[module] = seen
        # Headers carry the lookup's declarations along: a file sees them when
        # its module reaches the i18n module by any chain of includes.
        for src in self.cpp:
            src.looks_up = src.looks_up or "i18n" in self.reach.get(src.module, ())
        # identifier -> [(source, token index)], for following names quickly
        self.index = {}
        for src in self.cpp:
            for i, t in enumerate(src.tokens):
                if t.kind == "ident":
                    self.index.setdefault(t.text, []).append((src, i))
        # Helpers: per file, name -> positions of the text among the arguments.
        # A helper is seen by its own file when private, else by its module and
        # every file that includes the module's headers.
        self.helpers = {s.rel: {} for s in sources}
        self.texts = {}  # text -> first place
        self.unresolved = []
        self.fields = {}  # field name -> places that looked it up
        self.names = {}   # name -> places
        self.returns = {}  # function name -> places that look up what it returns
        self.pairs = {}  # (table name, 0 or 1) -> places
        self.methods = {}  # (class, method) -> positions, for QML's calls of C++
        self.qml_helpers = {}  # QML-callable C++ helpers: name -> positions
        self.components = {}  # QML component -> its properties that reach the lookup
        # (file, name) of the structs a .cpp file defines for itself
        self.local_structs = {(src.rel, src.tokens[i + 1].text) for src, i in
                              self.index.get("struct", []) + self.index.get("class", [])
                              if src.path.suffix == ".cpp" and i + 1 < len(src.tokens)}

    def qml_call_positions(self, src, name, at):
        """Text positions of a QML call of a registered C++ object's method."""
        toks = src.tokens
        if at >= 2 and toks[at - 1].text == "." and toks[at - 2].text in self.objects:
            return self.methods.get((self.objects[toks[at - 2].text], name))
        return None

    def helpers_for(self, src):
        if src.qml:
            merged = {k: set(v) for k, v in QML_BASE.items()}
            for k, v in self.qml_helpers.items():
                merged.setdefault(k, set()).update(v)
            for k, v in self.helpers[src.rel].items():
                merged.setdefault(k, set()).update(v)
            return merged
        merged = {k: set(v) for k, v in (BASE if src.looks_up else {}).items()}
        for k, v in self.helpers[src.rel].items():
            merged.setdefault(k, set()).update(v)
        return merged

    def publish(self, src, name, position, private, owner=None):
        if owner:
            self.methods.setdefault((owner, name), set()).add(position)
        targets = [src] if private else [s for s in self.cpp if s is src or s.module == src.module
                                         or src.module in s.includes or src.module in self.direct.get(s.module, ())]
        changed = False
        for target in targets:
            table = self.helpers[target.rel].setdefault(name, set())
            if position not in table:
                table.add(position)
                changed = True
        return changed

    def discover_qml(self):
        """What QML hands to the lookup: the window's invokable helpers, its
        own JavaScript functions, and component properties passed on."""
        # QML's name of each registered C++ object -> its class
        self.objects = {}
        for src in self.cpp:
            toks = src.tokens
            for i, t in enumerate(toks):
                if t.text == "qmlRegisterSingletonType" and toks[i + 1].text == "<":
                    cls = toks[i + 2].text
                    k = i + 2
                    while toks[k].text != "(":
                        k += 1
                    args = split_args(toks, k)
                    if len(args) >= 4 and toks[args[3][0]].kind == "string":
                        self.objects[toks[args[3][0]].value] = cls
                elif t.text in ("qmlRegisterSingletonInstance", "setContextProperty") and toks[i + 1].text == "(":
                    args = split_args(toks, i + 1)
                    name_arg, var_arg = (args[3], args[4]) if t.text == "qmlRegisterSingletonInstance" and \
                        len(args) >= 5 else (args[0], args[1]) if len(args) >= 2 else (None, None)
                    if not name_arg:
                        continue
                    names = literal_texts(toks, *name_arg) or [toks[x].value for x in range(*name_arg)
                                                               if toks[x].kind == "string"]
                    var = [toks[x].text for x in range(*var_arg) if toks[x].kind == "ident"]
                    if names and var:
                        cls = self.type_of(src, i, var[-1])
                        if cls:
                            self.objects[names[0]] = cls
        qml = [s for s in self.sources if s.qml]
        changed = True
        while changed:
            changed = False
            for src in qml:
                helpers = self.helpers_for(src)
                toks = src.tokens
                props = {toks[i + 2].text for i in range(len(toks) - 2)
                         if toks[i].text == "property" and toks[i + 2].kind == "ident"}
                for name, open_, s, e in self.arguments(src, helpers):
                    ref = name_of(toks, s, e)
                    if not ref:
                        continue
                    prop = ref[1] if ref[0] == "name" else ref[1] if ref[0] == "field" and ref[2] in (
                        "root", "parent", src.path.stem[0].lower() + src.path.stem[1:]) else None
                    around = enclosing_parameters(src, open_)
                    if around and ref[0] == "name" and ref[1] in around[1]:
                        table = self.helpers[src.rel].setdefault(around[0], set())
                        if around[1].index(ref[1]) not in table:
                            table.add(around[1].index(ref[1]))
                            changed = True
                    elif prop in props:
                        table = self.components.setdefault(src.path.stem, set())
                        if prop not in table:
                            table.add(prop)
                            changed = True

    def scan_components(self):
        """`Tag { label: "Works" }` for a component whose `label` is looked up."""
        for src in (s for s in self.sources if s.qml):
            toks = src.tokens
            for i, t in enumerate(toks):
                props = self.components.get(t.text)
                if not props or i + 1 >= len(toks) or toks[i + 1].text != "{":
                    continue
                end = match_close(toks, i + 1)
                depth = 0
                for x in range(i + 2, end):
                    tx = toks[x].text
                    if tx in _OPEN:
                        depth += 1
                    elif tx in _CLOSE:
                        depth -= 1
                    elif depth == 0 and tx in props and toks[x + 1].text == ":" and toks[x - 1].text not in (".",):
                        stop = x + 2
                        d = 0
                        while stop < end:
                            ty = toks[stop]
                            if ty.text in _OPEN:
                                d += 1
                            elif ty.text in _CLOSE:
                                d -= 1
                            elif d == 0 and (ty.line != toks[x].line or ty.text == ";"):
                                break
                            stop += 1
                        for text in literal_texts(toks, x + 2, stop):
                            self.add(text, src, toks[x].line)

    def discover_helpers(self):
        pending = list(self.cpp)
        while pending:
            touched = set()
            for src in pending:
                helpers = self.helpers_for(src)
                if not helpers:
                    continue
                for name, open_, s, e in self.arguments(src, helpers):
                    ref = name_of(src.tokens, s, e)
                    if not ref or ref[0] != "name":
                        continue
                    around = enclosing_parameters(src, open_)
                    if not around:
                        continue
                    fname, params, kind, owner = around
                    if ref[1] not in params or fname in BASE:
                        continue
                    private = kind == "lambda" or src.is_private(open_) or fname in ("tr", "t", "text")
                    if self.publish(src, fname, params.index(ref[1]), private, owner):
                        touched.add(src.module)
            pending = [s for s in self.cpp if s.module in touched or touched & s.includes]

    def arguments(self, src, helpers):
        if src.qml:
            for i, t in enumerate(src.tokens):
                if t.kind == "ident" and i + 1 < len(src.tokens) and src.tokens[i + 1].text == "(":
                    positions = self.qml_call_positions(src, t.text, i)
                    if positions and t.text not in helpers:
                        args = split_args(src.tokens, i + 1)
                        for index in sorted(positions):
                            if index < len(args):
                                yield (t.text, i + 1) + args[index]
        for name, open_ in calls(src, helpers):
            args = split_args(src.tokens, open_)
            for index in sorted(helpers[name]):
                if index < len(args):
                    yield (name, open_) + args[index]

    # "server.motd", "data-packs", "signing_out": keys and ids that a table
    # holds beside its text, never words a player reads.
    _KEY = re.compile(r"^[a-z0-9]+(?:[_.\-][A-Za-z0-9]+)+$")

    def add(self, text, src, line):
        if text and text.strip() and not self._KEY.match(text):
            self.texts.setdefault(text, f"{src.rel}:{line}")

    def scan_calls(self):
        for src in self.sources:
            helpers = self.helpers_for(src)
            for name, open_, s, e in self.arguments(src, helpers):
                line = src.tokens[open_].line
                for text in literal_texts(src.tokens, s, e):
                    self.add(text, src, line)
                if is_dynamic(src.tokens, s, e):
                    ref = name_of(src.tokens, s, e)
                    around = enclosing_parameters(src, open_) if not src.qml else None
                    if ref and ref[0] == "name" and around and ref[1] in around[1]:
                        continue  # a helper's own parameter: its callers are scanned
                    if ref and ref[0] == "field":
                        self.fields.setdefault(ref[1], []).append((src, open_, ref[2]))
                    elif ref and ref[0] == "call":
                        self.returns.setdefault(ref[1], []).append((src, open_))
                    elif ref and ref[0] == "pair":
                        self.pairs.setdefault((ref[1], ref[2]), []).append((src, open_))
                    elif ref:
                        self.names.setdefault(ref[1], []).append((src, open_))
                    else:
                        self.unresolved.append(f"{src.rel}:{line}: " + " ".join(t.text for t in src.tokens[s:e]))

    # ---- following names
    def resolve_names(self):
        for name, places in self.names.items():
            for src, open_ in places:
                if src.qml:
                    found = self.qml_model(src, open_, None) if name == "modelData" else []
                else:
                    found = self.nearest_definition(src, open_, name)
                    if found is None:
                        found = self.definitions(name, src)
                line = src.tokens[open_].line
                if not found and not (src.qml and name in self.components.get(src.path.stem, ())):
                    self.unresolved.append(f"{src.rel}:{line}: {name}")
                for text, where in found:
                    self.add(text, where, line)

    def definitions(self, name, near):
        """Literals given to a variable or constant called `name`: nearest
        file first, then anywhere."""
        places = self.index.get(name, [])
        reach = {near.module} | near.includes
        found_near, found_far = [], []
        for src, i in places:
            if src is not near and src.module not in reach:
                continue
            found = found_near if src is near else found_far
            toks = src.tokens
            j = i + 1
            if j < len(toks) and toks[j].text == "[":
                j = match_close(toks, j) + 1
            if j >= len(toks) or i == 0:
                continue
            prev = toks[i - 1]
            nxt = toks[j].text
            declared = prev.kind == "ident" or prev.text in (">", "*", "&")
            if nxt in ("=", "{") and declared or (nxt == "=" and prev.text in (";", "{", "}")):
                end = expression_end(toks, j)
                start = j + 1 if nxt == "=" else j
                for text in literal_texts(toks, start, end):
                    found.append((text, src))
            elif nxt == ":" and (prev.text in ("&", "auto") or prev.kind == "ident"):
                # for (const auto& name : {"a", "b"})
                if j + 1 < len(toks) and toks[j + 1].text == "{":
                    end = match_close(toks, j + 1)
                    for text in literal_texts(toks, j + 2, end):
                        found.append((text, src))
                    for s2, e2 in self._items(toks, j + 1, end):
                        ref = name_of(toks, s2, e2)
                        if ref and ref[0] == "name" and ref[1] != name:
                            found += self.definitions(ref[1], src)
        return found_near or found_far

    _NOT_TYPES = {"const", "constexpr", "static", "inline", "auto", "std", "array", "vector", "span", "unsigned",
                  "struct", "class", "typename", "extern", "volatile", "mutable", "optional", "for", "return"}

    def type_of(self, src, at, head, depth=0, module=None):
        """The struct type behind a name: a variable's or parameter's declared
        type, a container's element type, the return type of a function, or the
        table a range loop walks. None when it cannot be told."""
        if depth > 3 or not head:
            return None
        places = [(s, i) for s, i in self.index.get(head, []) if s is src and i < at]
        places.reverse()
        places += [(s, i) for s, i in self.index.get(head, []) if s is not src and (module is None or s.module == module)]
        for s, i in places:
            toks = s.tokens
            if i == 0:
                continue
            prev = toks[i - 1]
            nxt = toks[i + 1].text if i + 1 < len(toks) else ""
            if not (prev.kind == "ident" or prev.text in ("&", "*", ">", "&&")):
                continue
            if prev.text in ("return", "else", "case", "new", "delete", "co_return", "throw"):
                continue
            k = i - 1
            while k >= 0 and toks[k].text in ("&", "*", "&&", "const"):
                k -= 1
            if k >= 0 and toks[k].text == ">":
                # std::array<T, N> name / std::vector<T> name: the element type
                d, m = 0, k
                while m >= 0:
                    if toks[m].text == ">":
                        d += 1
                    elif toks[m].text == "<":
                        d -= 1
                        if d == 0:
                            break
                    m -= 1
                inner = [t.text for t in toks[m + 1:k] if t.kind == "ident" and t.text not in self._NOT_TYPES]
                if inner:
                    return inner[0] if toks[m - 1].text in ("array", "vector", "span", "initializer_list") \
                        else inner[-1]
                continue
            if k >= 0 and toks[k].kind == "ident":
                if toks[k].text == "auto" and nxt == "=":
                    # auto row = make_row(...): the function's return type
                    m = i + 2
                    while m + 2 < len(toks) and toks[m + 1].text == "::":
                        m += 2
                    if m + 1 < len(toks) and toks[m].kind == "ident" and toks[m + 1].text == "(":
                        returned = self.return_type(toks[m].text)
                        if returned:
                            return returned
                    continue
                if toks[k].text == "auto" and nxt == ":":
                    # for (const auto& entry : table)
                    if i + 2 < len(toks) and toks[i + 2].kind == "ident":
                        m = i + 2
                        qualifier = toks[m].text if toks[m + 1].text == "::" else None
                        while m + 2 < len(toks) and toks[m + 1].text in ("::", ".", "->"):
                            m += 2
                        return self.type_of(s, i, toks[m].text, depth + 1, qualifier)
                    continue
                if toks[k].text in self._NOT_TYPES:
                    continue
                return toks[k].text
        return None

    @staticmethod
    def _binds(toks, i):
        """Whether toks[i] is a name in `[a, b] :`."""
        k = i
        while k < len(toks) and (toks[k].kind == "ident" or toks[k].text == ","):
            k += 1
        j = i
        while j > 0 and (toks[j].kind == "ident" or toks[j].text == ","):
            j -= 1
        return k + 1 < len(toks) and toks[k].text == "]" and toks[k + 1].text == ":" and toks[j].text == "["

    def structured_binding(self, src, at, name):
        """`for (const auto& [key, name] : table)`: that member of each element
        of the table, a braced list, or what the callers pass for a parameter."""
        toks = src.tokens
        for i in range(at, 0, -1):
            if toks[i].text == name and toks[i - 1].text in ("[", ",") and self._binds(toks, i):
                k = i
                while k < len(toks) and toks[k].text != "]":
                    k += 1
                if k + 2 >= len(toks) or toks[k + 1].text != ":":
                    return []
                lb = i
                while toks[lb].text != "[":
                    lb -= 1
                position = [toks[x].text for x in range(lb + 1, k) if toks[x].kind == "ident"].index(name)
                if toks[k + 2].text == "{":
                    return [(t, w) for t, w, _ in self._listed(toks, k + 2, position, src)]
                table = toks[k + 2].text
                around = enclosing_parameters(src, k)
                if around and table in around[1]:
                    # a parameter: the lists the function's callers in this file pass
                    index = around[1].index(table)
                    found = []
                    for _, open_ in calls(src, {around[0]: {index}}):
                        args = split_args(toks, open_)
                        if index < len(args) and toks[args[index][0]].text == "{":
                            found += [(t, w) for t, w, _ in self._listed(toks, args[index][0], position, src)]
                    return found
                found = []
                for s2, j in self.index.get(table, []):
                    t2 = s2.tokens
                    if s2.module != src.module or (s2 is src and j >= k):
                        continue
                    m = j + 1
                    if m < len(t2) and t2[m].text == "[":
                        m = match_close(t2, m) + 1
                    if m < len(t2) and t2[m].text == "=":
                        m += 1
                    if m < len(t2) and t2[m].text == "{":
                        found += [(t, w) for t, w, _ in self._listed(t2, m, position, s2)]
                return found
        return []

    def _listed(self, toks, brace, position, src):
        """The literal at `position` of each element of a braced list, an
        element being braced or a `std::pair(...)`."""
        found = []
        end = match_close(toks, brace)
        items = self._items(toks, brace, end)
        if len(items) == 1 and toks[items[0][0]].text == "{" and toks[items[0][0] + 1].text == "{":
            return self._listed(toks, items[0][0], position, src)
        for s, e in items:
            k = s
            while k < e and toks[k].text not in ("{", "("):
                k += 1
            if k < e:
                inner = self._items(toks, k, match_close(toks, k))
                if position < len(inner):
                    found += [(t, src, toks[k].line) for t in literal_texts(toks, *inner[position])]
        return found

    def nearest_definition(self, src, at, name):
        """The last declaration of `name` before a lookup in the same function:
        literals it is given, what a call in it returns, or a binding's table.
        None when there is none there."""
        toks = src.tokens
        around_start = None
        for i in range(at - 1, 0, -1):
            t = toks[i]
            if t.text != name or t.kind != "ident":
                continue
            prev, nxt = toks[i - 1], toks[i + 1].text
            if prev.text in ("[", ",") and self._binds(toks, i):
                return self.structured_binding(src, i + 1, name)
            if nxt in ("=", "{", "(") and (prev.kind == "ident" and prev.text not in ("return", "case", "else")
                                          or prev.text in ("&", "*", ">")):
                end = expression_end(toks, i + 2, (";",))
                start = i + 2 if nxt == "=" else i + 1
                if nxt in ("{", "("):
                    start, end = i + 2, match_close(toks, i + 1)
                found = [(t, src) for t in literal_texts(toks, start, end)]
                ref = name_of(toks, start, end) if is_dynamic(toks, start, end) else None
                if ref and ref[0] == "call":
                    found += self.returned(ref[1])
                return found
        return None

    def returned(self, name):
        """The literals a function called `name` returns."""
        found = []
        for src, i in self.index.get(name, []):
            toks = src.tokens
            if i + 1 >= len(toks) or toks[i + 1].text != "(":
                continue
            close = match_close(toks, i + 1)
            k = close + 1
            while k < len(toks) and toks[k].text in ("const", "noexcept", "override"):
                k += 1
            if k >= len(toks) or toks[k].text != "{":
                continue
            end = match_close(toks, k)
            for x in range(k, end):
                if toks[x].text == "return":
                    stop = x + 1
                    while stop < end and toks[stop].text != ";":
                        stop += 1
                    found += [(text, src) for text in literal_texts(toks, x + 1, stop)]
                    ref = name_of(toks, x + 1, stop) if is_dynamic(toks, x + 1, stop) else None
                    if ref and ref[0] == "field":
                        struct = self.type_of(src, x, ref[2]) if ref[2] else None
                        values = self.field_values(ref[1], self._struct_home(struct, src), struct) \
                            if struct and self.struct_positions(ref[1], None, struct) else []
                        if not values:
                            values = self.field_values(ref[1], self.reach.get(src.module, {src.module}))
                        found += [(text, where) for text, where, _ in values]
        return found

    def return_type(self, function):
        """The declared return type of a function defined with that name."""
        for src, i in self.index.get(function, []):
            toks = src.tokens
            if i + 1 >= len(toks) or toks[i + 1].text != "(" or not is_definition(toks, i + 1):
                continue
            k = i - 1
            while k > 0 and toks[k].text == "::":
                k -= 2
            if k >= 0 and toks[k].kind == "ident" and toks[k].text not in self._NOT_TYPES:
                return toks[k].text
        return None

    def resolve_returns(self):
        """A function whose result is looked up: the literals it returns."""
        for name, places in self.returns.items():
            found = self.returned(name)
            for src, open_ in places:
                if not found:
                    self.unresolved.append(f"{src.rel}:{src.tokens[open_].line}: {name}(...)")
                for text, where in found:
                    self.add(text, where, src.tokens[open_].line)

    def resolve_pairs(self):
        """`table[i].first`: the first (or second) literal of each element."""
        for (name, position), places in self.pairs.items():
            found = []
            for src, i in self.index.get(name, []):
                toks = src.tokens
                k = i + 1
                if k < len(toks) and toks[k].text == "[":
                    k = match_close(toks, k) + 1
                if k < len(toks) and toks[k].text == "=":
                    k += 1
                if k < len(toks) and toks[k].text == "{" and (toks[i - 1].kind == "ident" or toks[i - 1].text == ">"):
                    sink = []
                    self._elements(toks, k, position, src, sink, nested=True)
                    found += sink
            for src, open_ in places:
                if not found:
                    self.unresolved.append(f"{src.rel}:{src.tokens[open_].line}: {name}[].{'first' if position == 0 else 'second'}")
                for text, where, line in found:
                    self.add(text, where, line)

    def resolve_fields(self):
        for field, places in self.fields.items():
            qml_places = [(s, o) for s, o, _ in places if s.qml]
            cpp_places = []
            for src, open_, head in places:
                if src.qml:
                    continue
                struct = self.type_of(src, open_, head) if head else None
                found = self.field_values(field, self._struct_home(struct, src), struct) \
                    if struct and self.struct_positions(field, None, struct) else []
                for text, where, line in found:
                    self.add(text, where, line)
                if not found:
                    cpp_places.append((src, open_))  # the type told nothing: look wider
            for src, open_ in qml_places:
                found = self.qml_model(src, open_, field)
                if not found:
                    self.unresolved.append(f"{src.rel}:{src.tokens[open_].line}: modelData.{field}")
                for text, where in found:
                    self.add(text, where, src.tokens[open_].line)
            if cpp_places:
                modules = set()
                for src, _ in cpp_places:
                    modules |= self.reach.get(src.module, {src.module}) | src.includes
                found = self.field_values(field, modules)
                if not found:
                    for src, open_ in cpp_places:
                        self.unresolved.append(f"{src.rel}:{src.tokens[open_].line}: .{field}")
                for text, where, line in found:
                    self.add(text, where, line)

    def struct_positions(self, field, modules, only=None):
        """{struct name: position of `field` among its data members}."""
        out = {}
        for src, i in self.index.get("struct", []) + self.index.get("class", []):
            if modules is not None and src.module not in modules and "file:" + src.rel not in modules:
                continue
            if only and (i + 1 >= len(src.tokens) or src.tokens[i + 1].text != only):
                continue
            toks = src.tokens
            if True:
                if i + 2 >= len(toks) or toks[i + 1].kind != "ident":
                    continue
                k = i + 2
                while k < len(toks) and toks[k].text not in ("{", ";"):
                    k += 1
                if k >= len(toks) or toks[k].text != "{":
                    continue
                end = match_close(toks, k)
                members, depth, start = [], 0, k + 1
                for x in range(k + 1, end):
                    tx = toks[x].text
                    if tx in _OPEN:
                        depth += 1
                    elif tx in _CLOSE:
                        depth -= 1
                    elif tx == ";" and depth == 0:
                        stmt = toks[start:x]
                        start = x + 1
                        if not stmt or any(s.text in ("(", "using", "static", "friend", "enum", "struct",
                                                      "class", "typedef") for s in stmt):
                            continue
                        # `std::string_view name, text;` declares two members
                        parts, part, d2 = [], [], 0
                        for s2 in stmt:
                            if s2.text in ("<", "(", "{", "["):
                                d2 += 1
                            elif s2.text in (">", ")", "}", "]"):
                                d2 -= 1
                            if s2.text == "," and d2 == 0:
                                parts.append(part)
                                part = []
                            else:
                                part.append(s2)
                        parts.append(part)
                        for part in parts:
                            cut = next((n for n, s2 in enumerate(part) if s2.text in ("=", "{")), len(part))
                            names = [s2.text for s2 in part[:cut] if s2.kind == "ident"]
                            if names:
                                members.append(names[-1])
                    elif tx in (":",) and depth == 0 and x > 0 and toks[x - 1].text in ("public", "private",
                                                                                       "protected"):
                        start = x + 1
                if field in members:
                    # A struct of a .cpp file is that file's own: others may reuse its name.
                    key = toks[i + 1].text if src.path.suffix != ".cpp" else (toks[i + 1].text, src.rel)
                    out[key] = members.index(field)
        return out

    def _struct_home(self, struct, src):
        """Where to look for a struct's tables: its own file when the lookup's
        file defines it (local structs share names), else anywhere."""
        for s2, i in self.index.get("struct", []):
            if s2 is src and i + 1 < len(s2.tokens) and s2.tokens[i + 1].text == struct:
                return {"file:" + src.rel}
        # Its tables anywhere; members it is given by assignment, where it is
        # defined and where it is looked up.
        homes = {src.module}
        for s2, i in self.index.get("struct", []):
            if i + 1 < len(s2.tokens) and s2.tokens[i + 1].text == struct:
                homes.add(s2.module)
        return {"assign:" + m for m in homes}

    def field_values(self, field, modules, only=None):
        """Literals a member called `field` is given in these modules (or of
        the one struct `only`): by assignment, designated initialiser or
        aggregate of its struct."""
        found = []
        for src, i in self.index.get(field, []):
            if modules is None or (src.module not in modules and "file:" + src.rel not in modules
                                   and "assign:" + src.module not in modules):
                continue
            toks = src.tokens
            t = toks[i]
            if True:
                # .field = "text"   x.field = cond ? "a" : "b"
                if t.text == field and i + 1 < len(toks) and toks[i + 1].text == "=" and i and \
                        toks[i - 1].text in (".", "->"):
                    end = expression_end(toks, i + 2)
                    for text in literal_texts(toks, i + 2, end):
                        found.append((text, src, t.line))
                    ref = name_of(toks, i + 2, end) if is_dynamic(toks, i + 2, end) else None
                    around = enclosing_parameters(src, i) if ref and ref[0] == "name" else None
                    if around and ref[1] in around[1]:
                        # e.text = std::move(value) in a builder: the texts its callers give it
                        found += self.argument_values(src, around, around[1].index(ref[1]))
        # Aggregates: a braced list of a struct holding the field, each element
        # giving the field its literal at the member's position.
        header_type = False
        if modules and all(m.startswith("assign:") for m in modules):
            modules = None  # tables of the one struct may sit anywhere
            header_type = True
        for struct, position in self.struct_positions(field, modules, only).items():
            struct, home = struct if isinstance(struct, tuple) else (struct, None)
            if home and header_type:
                continue  # a .cpp file's own struct is no other file's type
            for src, i in self.index.get(struct, []):
                if home and src.rel != home:
                    continue
                if not home and (src.rel, struct) in self.local_structs:
                    continue  # there the name means the file's own struct
                if modules is not None and src.module not in modules and "file:" + src.rel not in modules:
                    continue
                toks = src.tokens
                if True:
                    j = i + 1
                    if j < len(toks) and toks[j].text in (">", ",") and self._in_template_of_container(toks, i):
                        # std::array<S, N> name = {{...}, {...}}; std::vector<S> name{...}
                        k = j
                        while k < len(toks) and toks[k].text not in ("{", ";", "(", ")"):
                            k += 1
                        if k < len(toks) and toks[k].text == "{":
                            self._elements(toks, k, position, src, found, nested=True)
                    elif j + 1 < len(toks) and toks[j].kind == "ident" and toks[j + 1].text == "(" and \
                            is_definition(toks, j + 1):
                        # S make_row(...) { return {...}; }
                        body = match_close(toks, j + 1) + 1
                        while body < len(toks) and toks[body].text != "{":
                            body += 1
                        if body < len(toks):
                            end = match_close(toks, body)
                            for x in range(body, end):
                                if toks[x].text == "return" and toks[x + 1].text == "{":
                                    self._elements(toks, x + 1, position, src, found, nested=False)
                    elif j < len(toks) and toks[j].kind == "ident":
                        # S name[] = {...};  S name{...};  S name = {...};
                        k = j + 1
                        array = False
                        if k < len(toks) and toks[k].text == "[":
                            array = True
                            k = match_close(toks, k) + 1
                        if k < len(toks) and toks[k].text == "=":
                            k += 1
                        if k < len(toks) and toks[k].text == "{":
                            self._elements(toks, k, position, src, found, nested=array)
                    elif j < len(toks) and toks[j].text == "{":
                        # S{"a", "b"}
                        self._elements(toks, j, position, src, found, nested=False)
        return found

    def argument_values(self, src, around, position):
        """Literals the callers of a builder give its parameter at `position`
        (or return from the function they call there), except in calls that
        pass `false` for a parameter called `translate`."""
        fname, params, kind, _ = around
        if kind != "function":
            return []
        keep_off = params.index("translate") if "translate" in params else None
        places = [src] if src.path.suffix == ".cpp" else [s for s in self.cpp if s.module == src.module]
        found = []
        for caller in places:
            toks = caller.tokens
            for name, open_ in calls(caller, {fname}):
                args = split_args(toks, open_)
                if position >= len(args):
                    continue
                if keep_off is not None and keep_off < len(args):
                    a, b = args[keep_off]
                    if b - a == 1 and toks[a].text == "false":
                        continue
                s, e = args[position]
                line = toks[open_].line
                found += [(text, caller, line) for text in literal_texts(toks, s, e)]
                ref = name_of(toks, s, e) if is_dynamic(toks, s, e) else None
                if ref and ref[0] == "call":
                    found += [(text, where, line) for text, where in self.returned(ref[1])]
        return found

    @staticmethod
    def _in_template_of_container(toks, i):
        depth = 0
        for k in range(i - 1, max(i - 12, -1), -1):
            if toks[k].text == ">":
                depth += 1
            elif toks[k].text == "<":
                if depth == 0:
                    return k > 0 and toks[k - 1].text in ("array", "vector", "span", "initializer_list")
                depth -= 1
        return False

    def _elements(self, toks, brace, position, src, found, nested):
        end = match_close(toks, brace)
        if not nested:
            self._element(toks, brace, end, position, src, found)
            return
        # A list of elements, each itself braced (the outer array braces may be doubled).
        inner = [(s, e) for s, e in self._items(toks, brace, end)]
        if len(inner) == 1 and toks[inner[0][0]].text == "{" and \
                all(toks[s].text == "{" for s, _ in self._items(toks, inner[0][0], match_close(toks, inner[0][0]))):
            brace = inner[0][0]
            inner = self._items(toks, brace, match_close(toks, brace))
        for s, e in inner:
            if toks[s].text == "{":
                self._element(toks, s, match_close(toks, s), position, src, found)

    def _element(self, toks, brace, end, position, src, found):
        items = self._items(toks, brace, end)
        if position < len(items):
            s, e = items[position]
            if toks[s].text == ".":
                return  # designated: handled by `.field =`
            for text in literal_texts(toks, s, e):
                found.append((text, src, toks[s].line))

    @staticmethod
    def _items(toks, brace, end):
        return split_args(toks, brace)

    def qml_model(self, src, open_, field):
        """Literals of the nearest `model: [...]` before a QML lookup: the
        elements themselves, or their `field` members."""
        toks = src.tokens
        for i in range(open_, -1, -1):
            if toks[i].text == "model" and i + 2 < len(toks) and toks[i + 1].text == ":":
                if toks[i + 2].text != "[":
                    return []
                end = match_close(toks, i + 2)
                found = []
                for x in range(i + 3, end):
                    t = toks[x]
                    if t.kind != "string":
                        continue
                    if field is None:
                        if toks[x - 1].text in ("[", ",") and toks[x + 1].text in ("]", ","):
                            found.append((t.value, src))
                    elif toks[x - 1].text == ":" and toks[x - 2].text.strip("\"'") == field:
                        found.append((t.value, src))
                return found
        return []


def scan(root):
    finder = Finder(load_sources(root))
    finder.discover_helpers()
    finder.discover_qml()
    finder.scan_calls()
    finder.scan_components()
    finder.resolve_names()
    finder.resolve_fields()
    finder.resolve_returns()
    finder.resolve_pairs()
    return finder


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    parser.add_argument("--out")
    parser.add_argument("--unresolved", action="store_true")
    parser.add_argument("--helpers", action="store_true")
    parser.add_argument("--where", action="store_true")
    args = parser.parse_args()
    finder = scan(Path(args.root))
    if args.where:
        document = json.dumps(finder.texts, ensure_ascii=False, indent=2, sort_keys=True)
    else:
        document = json.dumps({"texts": sorted(finder.texts)}, ensure_ascii=False, indent=1) + "\n"
    if args.out:
        Path(args.out).write_text(document, encoding="utf-8")
    else:
        sys.stdout.write(document)
    if args.helpers:
        print("global:", finder.global_helpers, file=sys.stderr)
        for f, h in finder.local_helpers.items():
            if h:
                print(f, h, file=sys.stderr)
    if args.unresolved:
        for place in finder.unresolved:
            print("unresolved:", place, file=sys.stderr)
    print(f"{len(finder.texts)} texts", file=sys.stderr)


if __name__ == "__main__":
    main()
