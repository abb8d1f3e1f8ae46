#!/usr/bin/env python3
"""Checks the translation catalogues against the texts the code looks up.

For each language asked for, assets/i18n/<code>.json must be one JSON object
of strings without repeated members, hold an entry for every text that
scripts/i18n_texts.py finds, keep each text's placeholders (the same names; a
translation may move them or use one twice) and leave no entry empty. An entry
equal to its English text is an oversight unless the language's list of texts
kept on purpose, assets/i18n/same/<code>.json ({"same": [...]}), names it.
Entries for texts the code no longer has are reported but do not fail.

Without --languages every interface language of src/system/i18n/languages.txt
but English is checked, and a catalogue not written yet must say so: its code
stands in assets/i18n/unwritten.txt and its catalogue is "{}". A listed
catalogue that holds entries fails until its code leaves the list, so the
list always names exactly the languages that still show English.

    i18n_check.py [--root DIR] [--languages fr,de,...] [--texts FILE]

Exits 1 and names every problem when one is found.
"""
import argparse
import json
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parent))
import i18n_texts  # noqa: E402

PLACEHOLDER = re.compile(r"\{([a-z_]+)\}")


def placeholders(text):
    return set(PLACEHOLDER.findall(text))


def read_object(path, problems):
    """The members of a JSON object of strings, or None after naming why not."""
    pairs_seen = []

    def keep(pairs):
        pairs_seen.append(pairs)
        return dict(pairs)
    try:
        document = json.loads(path.read_text(encoding="utf-8"), object_pairs_hook=keep)
    except FileNotFoundError:
        problems.append(f"{path}: missing")
        return None
    except (ValueError, UnicodeDecodeError) as error:
        problems.append(f"{path}: not JSON: {error}")
        return None
    if not isinstance(document, dict):
        problems.append(f"{path}: not a JSON object")
        return None
    top = pairs_seen[-1]
    seen = set()
    for key, value in top:
        if key in seen:
            problems.append(f"{path}: {json.dumps(key, ensure_ascii=False)} appears twice")
        seen.add(key)
    return document


def check_language(root, code, texts, problems, warnings):
    folder = root / "assets" / "i18n"
    catalogue = read_object(folder / f"{code}.json", problems)
    if catalogue is None:
        return
    same_path = folder / "same" / f"{code}.json"
    same = set()
    if same_path.exists():
        document = read_object(same_path, problems)
        listed = document.get("same") if document else None
        if document is not None and not (isinstance(listed, list) and all(isinstance(s, str) for s in listed)):
            problems.append(f"{same_path}: wants {{\"same\": [texts]}}")
        elif listed:
            same = set(listed)
    for source, value in catalogue.items():
        shown = json.dumps(source, ensure_ascii=False)
        if not isinstance(value, str):
            problems.append(f"{code}: {shown}: the translation is not a text")
            continue
        if not value.strip():
            problems.append(f"{code}: {shown}: the translation is empty")
        elif placeholders(value) != placeholders(source):
            problems.append(f"{code}: {shown}: placeholders {sorted(placeholders(value))} differ from the "
                            f"source's {sorted(placeholders(source))}")
        if value == source and source not in same:
            problems.append(f"{code}: {shown}: same as English but not marked as kept on purpose")
        if source not in texts:
            warnings.append(f"{code}: {shown}: no longer in the code")
    missing = sorted(t for t in texts if t not in catalogue)
    for source in missing:
        problems.append(f"{code}: {json.dumps(source, ensure_ascii=False)}: no translation")
    for source in sorted(same - set(catalogue)):
        warnings.append(f"{code}: {json.dumps(source, ensure_ascii=False)}: marked as kept but has no entry")


def codes_in(path):
    """The codes of a list file: one a line, "#" starts a comment."""
    lines = (line.split("#", 1)[0].strip() for line in path.read_text(encoding="utf-8").splitlines())
    return [line for line in lines if line]


def check_unwritten(root, code, problems):
    """A language listed as not written yet: its catalogue must still be empty."""
    path = root / "assets" / "i18n" / f"{code}.json"
    if read_object(path, problems):
        problems.append(f"{code}: listed in assets/i18n/unwritten.txt but {path.name} holds entries: "
                        "take it off the list once every text is written")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    parser.add_argument("--languages", help="the codes to check (default: every language but English)")
    parser.add_argument("--texts", help="a {\"texts\": [...]} list to check against instead of scanning")
    parser.add_argument("--quiet", action="store_true", help="leave out the warnings")
    args = parser.parse_args()
    root = Path(args.root)
    if args.texts:
        texts = set(json.loads(Path(args.texts).read_text(encoding="utf-8"))["texts"])
    else:
        texts = set(i18n_texts.scan(root).texts)
    problems, warnings = [], []
    unwritten = set()
    if args.languages:
        codes = [c for c in args.languages.replace(";", ",").split(",") if c]
    else:
        codes = [c for c in codes_in(root / "src" / "system" / "i18n" / "languages.txt") if c != "en"]
        listed = root / "assets" / "i18n" / "unwritten.txt"
        unwritten = set(codes_in(listed)) if listed.exists() else set()
        for code in sorted(unwritten - set(codes)):
            problems.append(f"{code}: listed in assets/i18n/unwritten.txt but not an interface language")
    for code in codes:
        if code in unwritten:
            check_unwritten(root, code, problems)
        else:
            check_language(root, code, texts, problems, warnings)
    if not args.quiet:
        for line in warnings:
            print("warning:", line)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} problems in the catalogues", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
