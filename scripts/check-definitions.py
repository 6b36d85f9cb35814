#!/usr/bin/env python3
"""Checks where members are defined (docs/ARCHITECTURE.md, Conventions): a member of a class
is defined in the folder whose file declares the class, so a folder's classes are read, built
and moved with it. A definition is read at namespace scope as `TName::Member(`,
`TName::gValue =` or a published block, `KES_PUBLISHED_CPP(TName) {`; the class is the outermost qualifier that names a class of the tree (a
nested class belongs to its outer class's folder). A class name declared in more than one
folder may be defined in any of them. Reads every C and C++ file kind (source_files.py).
Prints file:line for each definition away from its class's folder and exits 1.

  scripts/check-definitions.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from naming_declarations import matching_brace  # noqa: E402
from sibling_checks import load_check  # noqa: E402
from source_files import source_files  # noqa: E402


naming = load_check("check-naming.py")

CLASS_DEFINITION = re.compile(r"(?<!enum)\s(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?"
                              r"(?:alignas\s*\([^)]*\)\s*)?(?P<name>\w+)\s*(?:final\s*)?(?::(?!:)[^;{}]*)?\{")
ARGUMENTS = re.compile(r"<[^<>;{}]*>")
# The declarator a definition at namespace scope opens with: a qualified name, then the
# parameters, an initialiser or the end of the statement.
QUALIFIED = re.compile(r"(?P<qualifiers>(?:(?:\b\w+)\s*::\s*)+)(?P<member>~?\w+|operator\b[^(]*\(\s*\)|operator\b[^(]*)"
                       r"\s*(?=[(=;{\[]|$)")
# The published block (platform/classes/Published.h) defines its class's published members.
PUBLISHED_BLOCK = re.compile(r"^\s*KES_PUBLISHED(?:_CPP)?\s*\(\s*(?P<name>(?:\w+\s*::\s*)*\w+)\s*\)\s*$")
# Macro calls that stand before a definition without a semicolon of their own.
LEADING_MACROS = re.compile(r"^(?:\s*[A-Z][A-Z0-9_]*\s*\([^()]*\))+")
NOT_DEFINITION = re.compile(r"\s*(?:using|typedef|friend|static_assert|extern\s+template)\b")
CLASS_KEY = re.compile(r"\s*(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?"
                       r"(?:alignas\s*\([^)]*\)\s*)?(?P<name>(?:\w+\s*::\s*)*\w+)")
NAMESPACE_HEAD = re.compile(r"(?:^|\s)(?:inline\s+)?namespace\b[\w:\s]*$|(?:^|\s)extern\s*$")


def code_of(text):
    return naming.without_directives(naming.code_of(text), False)


def declared_classes(code):
    """The names of the classes, structs and unions the code defines, nested ones too."""
    return {m.group("name") for m in CLASS_DEFINITION.finditer(" " + code)}


def without_template_heads(head):
    """The head without its `template <...>` prefixes and template argument lists."""
    previous = None
    while previous != head:
        previous = head
        head = ARGUMENTS.sub("", head)
    return re.sub(r"\btemplate\b", " ", head)


def declarator(head):
    """(qualifiers, member) of the qualified name a statement at namespace scope defines, or
    None: the name must come before any initialiser or parameter list. A class head defines
    only the name after its key (`struct TOwner::TInner : TBase`), never its bases."""
    published = PUBLISHED_BLOCK.match(head)
    if published:
        return [q.strip() for q in published.group("name").split("::")], "Publish"
    text = LEADING_MACROS.sub("", without_template_heads(head))
    if NOT_DEFINITION.match(text):
        return None
    key = CLASS_KEY.match(text)
    if key:
        text = key.group("name")
    for m in QUALIFIED.finditer(text):
        if re.search(r"[=(){}]|\breturn\b", text[:m.start()]):
            return None
        return [q.strip() for q in m.group("qualifiers").split("::") if q.strip()], m.group("member")
    return None


def namespace_statements(code):
    """(offset, head) of each statement at namespace scope: its text before its first brace
    or semicolon. Bodies of functions and classes and braced initialisers are skipped."""
    start, at = 0, 0
    while at < len(code):
        c = code[at]
        if c in ";}":
            if c == ";":
                yield start, code[start:at]
            start = at + 1
        elif c == "{":
            head = code[start:at]
            if not NAMESPACE_HEAD.search(head):
                yield start, head
                at = matching_brace(code, at)
            start = at + 1
        at += 1


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def class_homes(codes):
    """For each class name, the folders whose files define a class of that name."""
    homes = {}
    for path, code in codes.items():
        for name in declared_classes(code):
            homes.setdefault(name, set()).add(os.path.dirname(path))
    return homes


def problems_of(path, code, homes):
    found = []
    folder = os.path.dirname(path)
    for at, head in namespace_statements(code):
        named = declarator(head)
        owner = named and next((q for q in named[0] if q in homes), None)
        if owner and folder not in homes[owner]:
            line = code.count("\n", 0, at + len(head) - len(head.lstrip())) + 1
            where = ", ".join(f"{home}/" for home in sorted(homes[owner]))
            found.append(f"{path}:{line}: defines {'::'.join(named[0])}::{named[1]}, "
                         f"a member of {owner}, declared in {where}")
    return found


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    codes = {path: code_of(read(path)) for path in source_files()}
    homes = class_homes(codes)
    found = [p for path, code in codes.items() for p in problems_of(path, code, homes)]
    for p in found:
        print(p)
    print(f"check-definitions: {len(codes)} files, {len(found)} members defined away from their class's folder")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
