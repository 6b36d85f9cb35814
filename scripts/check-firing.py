#!/usr/bin/env python3
"""Checks the firing rule (docs/platform-behaviours.md, "Handlers that free"): an author's
handler is fired only by Fire(handler, sender, ...) and messages are served from inside an
operation (ProcessMessages, HandleMessage, ShowModal, Popup, PopupAtCursor, TrackPopupMenu, the
message boxes, platform and translated, which run a modal loop of their own, a
loop of its own with GetMessage, PeekMessage, DispatchMessage, processEvents or RunNestedLoop)
only inside Serve(...) or ServeFor(...), all from platform/rtl/Fire.h, which tell the caller whether what the
handler may have freed still lives. A handler is an event field (`OnName` or `FOnName`, or a
field `FName` of a `using TNameEvent = std::function` type, declared anywhere in the tree),
called directly, through its getter (`OnName()(...)`), in brackets, by std::invoke or
operator(), through a macro that calls its argument, or through a local copy or parameter
called later in the same definition. Sites that cannot use them are listed in scripts/check-firing-exceptions.txt
("path name: why"); a listed site no longer found is reported too, so the list stays true.
Tests and benchmarks are not read. Prints file:line for each break and exits 1.

  scripts/check-firing.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_common import blanked, read, report, unlisted  # noqa: E402
from source_files import source_files  # noqa: E402

EXCEPTIONS = "scripts/check-firing-exceptions.txt"
NOT_KEYWORD = r"(?!(?:return|co_return|throw|delete|else|case|goto|new)\b)"
EVENT_FIELD = re.compile(r"^[ \t]*(?:mutable\s+)?" + NOT_KEYWORD +
                         r"[A-Za-z_][\w:<>,*&() \t]*?[\w>*&][ \t]+(F?On[A-Z]\w*)[ \t]*(?:=[^;]*|\{[^;]*\})?;", re.M)
CALL = re.compile(r"(?<![\w:])([A-Za-z_]\w*)\s*\(")
GETTER_CALL = re.compile(r"(?<![\w:])(F?On[A-Z]\w*)\s*\(\s*\)\s*\(")
LOOP_NAMES = (r"ProcessMessages|HandleMessage|ShowModal|PopupAtCursor|Popup|TrackPopupMenuEx|TrackPopupMenu|"
              r"GetMessage|PeekMessage|DispatchMessage|processEvents|RunNestedLoop|RunFilteredNestedLoop|"
              r"MessageDlg|MessageDlgPos|MessageDlgPosHelp|TaskMessageDlg|ShowMessage|ShowMessageFmt|"
              r"ShowMessagePos|MessageBox|ApplicationMessageBox")
LOOP = re.compile(r"(?<![\w])(" + LOOP_NAMES + r")\s*\(")
# A field of a handler type named otherwise than OnName (FOldShowHint).
EVENT_TYPE = re.compile(r"\busing\s+(T\w*Event)\s*=\s*std::function\b")
# A local or a parameter of a handler type (const TMessageEvent& onMessage), called later.
TYPED_LOCAL = r"(?<![\w:])(?:{types})\s*[&*]?\s*([a-z_]\w*)\s*[=,){{;]"
TYPED_FIELD = r"^[ \t]*(?:mutable\s+)?(?:{types})[ \t]+(F[A-Z]\w*)[ \t]*(?:=[^;]*|\{{[^;]*\}})?;"
# Other ways to call: std::invoke(OnClick, ...), (OnClick)(...), OnClick.operator()(...).
INVOKE = re.compile(r"(?<![\w])(?:std::)?invoke\s*\(\s*&?((?:[\w.:]|->)+)\s*[,)]")
PAREN_CALL = re.compile(r"\(\s*\*?((?:[\w.]|->)+)\s*\)\s*\(")
OPERATOR_CALL = re.compile(r"\b(\w+)\s*\.\s*operator\s*\(\s*\)\s*\(")
CONDITION = re.compile(r"\b(?:if|while|for|switch)\s*$")
# A local copy of a handler (auto h = OnClick;, [h = OnClick], if (auto h = OnClick)), called later.
COPY = re.compile(r"(?<![\w.>])([a-z_]\w*)\s*(?:=|\{)\s*(?:std::exchange\s*\(\s*)?((?:[\w.]|->)+)"
                  r"(?:\s*\(\s*\))?\s*[;,)\]}]")
MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)\(([^)]*)\)((?:[^\n]*\\\n)*[^\n]*)", re.M)
DECLARED = re.compile(r"^\s*(?:(?:virtual|static|inline|explicit|constexpr|friend)\s+)*" + NOT_KEYWORD +
                      r"[\w:<>,*&]+(?:\s+[\w:<>,*&]+)*\s+[*&]?$")
SKIPPED = ("tests/", "bench/", "platform/rtl/Fire.h")


def event_types(texts):
    return "|".join(sorted({m.group(1) for text in texts.values() for m in EVENT_TYPE.finditer(text)})) or "(?!)"


def event_fields(texts, types):
    fields = {m.group(1) for text in texts.values() for m in EVENT_FIELD.finditer(text)}
    typed = re.compile(TYPED_FIELD.format(types=types), re.M)
    return fields | {m.group(1) for text in texts.values() for m in typed.finditer(text)}


def calling_macros(texts):
    """Function-like macros whose body calls one of their parameters: a handler passed in is fired."""
    found = set()
    for text in texts.values():
        for m in MACRO.finditer(text):
            params = [p.strip() for p in m.group(2).split(",") if p.strip()]
            if any(re.search(r"(?<![\w.>#])" + re.escape(p) + r"\s*\(", m.group(3)) for p in params):
                found.add(m.group(1))
    return found


def arguments(text, at):
    """The text between the bracket opening at `at` and the one closing it."""
    depth = 0
    for i in range(at, len(text)):
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        if depth == 0:
            return text[at + 1:i]
    return text[at + 1:]


def definition_end(text, at):
    end = text.find("\n}", at)
    return len(text) if end < 0 else end


def served(text, at):
    """Whether the call at `at` lies inside a Serve(...) or ServeFor(...) argument: the brackets left open
    before it, walked outwards, reach one of them before the definition around them."""
    depth = 0
    i = at - 1
    while i >= 0:
        c = text[i]
        if c in ")]}":
            depth += 1
        elif c in "([{":
            if depth:
                depth -= 1
            elif c == "(" and re.search(r"(?<![\w])Serve(?:For)?\s*$", text[max(0, i - 40):i]):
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


def last_name(expression):
    return re.findall(r"\w+", expression)[-1]


def calls_of(text, name, start, handler):
    """Calls of the local `name` from start to the end of the definition holding it."""
    end = definition_end(text, start)
    for call in re.compile(r"(?<![\w.:>])" + re.escape(name) + r"\s*\(").finditer(text, start, end):
        if not is_declaration(text, call.start()):
            yield call.start(), handler


def copies_called(text, fields, typed_local):
    for m in typed_local.finditer(text):
        yield from calls_of(text, m.group(1), m.end(), m.group(1))
    for m in COPY.finditer(text):
        if last_name(m.group(2)) not in fields or m.group(1) in fields:
            continue
        yield from calls_of(text, m.group(1), m.end(), last_name(m.group(2)))


def findings(path, text, fields, macros, typed_local):
    found = []
    for at, name in copies_called(text, fields, typed_local):
        found.append((at, name, "fires a copy of the handler directly; use Fire"))
    for pattern in (INVOKE, PAREN_CALL, OPERATOR_CALL):
        for m in pattern.finditer(text):
            name = last_name(m.group(1))
            if pattern is PAREN_CALL and CONDITION.search(text, max(0, m.start() - 10), m.start()):
                continue
            if name in fields:
                found.append((m.start(1), name, "fires a handler directly; use Fire"))
            elif pattern is INVOKE and re.fullmatch(LOOP_NAMES, name) and not served(text, m.start()):
                found.append((m.start(1), name, "serves messages outside Serve"))
    if macros:
        for m in re.finditer(r"(?<![\w#])(" + "|".join(sorted(macros)) + r")\s*\(", text):
            for field in set(re.findall(r"\w+", arguments(text, m.end() - 1))) & fields:
                found.append((m.start(), field, f"fires a handler through the macro {m.group(1)}; use Fire"))
    for m in GETTER_CALL.finditer(text):
        found.append((m.start(), m.group(1), "fires the handler its getter gives directly; use Fire"))
    for m in CALL.finditer(text):
        if m.group(1) in fields and not is_declaration(text, m.start()):
            found.append((m.start(), m.group(1), "fires a handler directly; use Fire"))
    for m in LOOP.finditer(text):
        if not is_declaration(text, m.start()) and not served(text, m.start()):
            found.append((m.start(), m.group(1), "serves messages outside Serve"))
    return [(path, text.count("\n", 0, at) + 1, name, why) for at, name, why in found]


def problems():
    texts = {path: blanked(read(path)) for path in source_files() if not path.startswith(SKIPPED)}
    types = event_types(texts)
    fields = event_fields(texts, types)
    typed_local = re.compile(TYPED_LOCAL.format(types=types))
    macros = calling_macros(texts)
    sites = [(path_, line, name, f"{why} (platform/rtl/Fire.h)")
             for path, text in sorted(texts.items())
             for path_, line, name, why in findings(path, text, fields, macros, typed_local)]
    return unlisted(sites, EXCEPTIONS)


if __name__ == "__main__":
    sys.exit(report("check-firing", problems(), "docs/ARCHITECTURE.md, Conventions"))
