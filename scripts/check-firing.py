#!/usr/bin/env python3
"""Checks the firing rule (docs/platform-behaviours.md, "Handlers that free"): an author's
handler is fired only by Fire(handler, sender, ...) and messages are served from inside an
operation (ProcessMessages, HandleMessage, ShowModal, Popup, PopupAtCursor, TrackPopupMenu, and the
message boxes, platform and translated, which run a modal loop of their own) only inside Serve(...), both from platform/rtl/Fire.h, which tell the caller whether what the
handler may have freed still lives. A handler is an event field (`OnName` or `FOnName`,
declared `Type OnName;` anywhere in the tree), called directly or through its getter
(`OnName()(...)`). Sites that cannot use them are listed in scripts/check-firing-exceptions.txt
("path name: why"); a listed site no longer found is reported too, so the list stays true.
Tests and benchmarks are not read. Prints file:line for each break and exits 1.

  scripts/check-firing.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_files import source_files  # noqa: E402

EXCEPTIONS = "scripts/check-firing-exceptions.txt"
NOT_KEYWORD = r"(?!(?:return|co_return|throw|delete|else|case|goto|new)\b)"
EVENT_FIELD = re.compile(r"^[ \t]*(?:mutable\s+)?" + NOT_KEYWORD +
                         r"[A-Za-z_][\w:<>,*&() \t]*?[\w>*&][ \t]+(F?On[A-Z]\w*)[ \t]*(?:=[^;]*|\{[^;]*\})?;", re.M)
CALL = re.compile(r"(?<![\w:])(F?On[A-Z]\w*)\s*\(")
GETTER_CALL = re.compile(r"(?<![\w:])(F?On[A-Z]\w*)\s*\(\s*\)\s*\(")
LOOP = re.compile(r"(?<![\w])(ProcessMessages|HandleMessage|ShowModal|PopupAtCursor|Popup|TrackPopupMenuEx|"
                  r"TrackPopupMenu|MessageDlg|MessageDlgPos|MessageDlgPosHelp|TaskMessageDlg|ShowMessage|"
                  r"ShowMessageFmt|ShowMessagePos|MessageBox|ApplicationMessageBox)\s*\(")
DECLARED = re.compile(r"^\s*(?:(?:virtual|static|inline|explicit|constexpr|friend)\s+)*" + NOT_KEYWORD +
                      r"[\w:<>,*&]+(?:\s+[\w:<>,*&]+)*\s+[*&]?$")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'u?R"\((?:.|\n)*?\)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
SKIPPED = ("tests/", "bench/", "platform/rtl/Fire.h")


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def blanked(text):
    """The text with comments and literals blanked (newlines kept), so lines stay where they were."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    return COMMENT.sub(blank, STRING.sub(blank, text))


def event_fields(texts):
    return {m.group(1) for text in texts.values() for m in EVENT_FIELD.finditer(text)}


def served(text, at):
    """Whether the call at `at` lies inside a Serve(...) argument: the brackets left open
    before it, walked outwards, reach `Serve(` before the definition around them."""
    depth = 0
    i = at - 1
    while i >= 0:
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth:
                depth -= 1
            elif c == "(" and re.search(r"(?<![\w])Serve\s*$", text[max(0, i - 40):i]):
                return True
        elif c == "\n" and i + 1 < len(text) and text[i + 1] not in " \t\n#" and depth == 0:
            return False  # the line starting the definition around the call
        i -= 1
    return False


def is_declaration(text, at):
    line_start = text.rfind("\n", 0, at) + 1
    before = text[line_start:at]
    if before.endswith("::") and not text[line_start:line_start + 1].isspace():
        return True  # a definition at namespace scope
    return bool(DECLARED.match(before))


def findings(path, text, fields):
    found = []
    for m in GETTER_CALL.finditer(text):
        found.append((m.start(), m.group(1), "fires the handler its getter gives directly; use Fire"))
    for m in CALL.finditer(text):
        if m.group(1) in fields and not is_declaration(text, m.start()):
            found.append((m.start(), m.group(1), "fires a handler directly; use Fire"))
    for m in LOOP.finditer(text):
        if not is_declaration(text, m.start()) and not served(text, m.start()):
            found.append((m.start(), m.group(1), "serves messages outside Serve"))
    return [(path, text.count("\n", 0, at) + 1, name, why) for at, name, why in found]


def exceptions():
    listed = {}
    if not os.path.exists(EXCEPTIONS):
        return listed
    for number, line in enumerate(read(EXCEPTIONS).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        place, _, why = line.partition(":")
        parts = place.split()
        if len(parts) != 2 or not why.strip():
            listed[("?", str(number))] = "malformed"
            continue
        listed[(parts[0], parts[1])] = why.strip()
    return listed


def problems():
    texts = {path: blanked(read(path)) for path in source_files() if not path.startswith(SKIPPED)}
    fields = event_fields(texts)
    listed = exceptions()
    used = set()
    found = []
    for path, text in sorted(texts.items()):
        for path_, line, name, why in findings(path, text, fields):
            if (path_, name) in listed:
                used.add((path_, name))
            else:
                found.append(f"{path_}:{line}: {name}: {why} (platform/rtl/Fire.h)")
    for (path, name), why in sorted(listed.items()):
        if why == "malformed":
            found.append(f"{EXCEPTIONS}:{name}: not \"path name: why\"")
        elif (path, name) not in used:
            found.append(f"{EXCEPTIONS}:1: {path} {name} is listed but no longer found; take it out")
    return found


def main():
    found = problems()
    for p in found:
        print(p)
    if found:
        print(f"check-firing: {len(found)} breaks (docs/ARCHITECTURE.md, Conventions)", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
