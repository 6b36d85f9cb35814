#!/usr/bin/env python3
"""Checks the naming convention the tree keeps (docs/ARCHITECTURE.md, Conventions):
types are `TName` (`IName`, `EName`), parameters (function pointers' too), locals and loop
counters are lowerCamelCase (`value`, `owner`, `i`), namespaces lower_case; a class keeps
its data in private `F` fields, constants are `kName`, file-local globals `gName` and
thread-locals `tName`, with the exempt kinds the map names (naming_declarations.py).
Prints file:line for each name that breaks it and exits 1.

  scripts/check-naming.py [FILE...]     (no files: every C and C++ file of each kind, source_files.py)

A text scan, not a compiler: it reads declarations where their form is plain
(a parameter after `(` or `,`, a declaration opening a statement inside a
function, a data member or a variable outside functions), and skips comments,
literals and template parameter lists.
"""
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import naming_declarations as declarations  # noqa: E402
from source_files import source_files  # noqa: E402

# Namespaces that stand for a unit and keep its name: the picture containers'
# units, and the test unit whose handlers are found by "Unit.Name" in the symbols.
UNIT_NAMESPACES = {"PictureContainer", "GDIPPictureContainer", "KovTestUnit"}
KEYWORDS = set("""
alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class
co_await co_return co_yield const consteval constexpr constinit continue decltype default
delete do double else enum explicit export extern false float for friend goto if inline int
long mutable namespace new noexcept not operator or private protected public register
requires return short signed sizeof static struct switch template this thread_local throw
true try typedef typename union unsigned using virtual void volatile while override final
""".split())

# A template argument list may hold a function type: `std::function<void(int)>`.
TYPE = (r"(?:(?:const|constexpr|static|unsigned|signed|volatile|struct|class|enum|typename)\s+)*"
        r"(?P<type>(?:::)?(?:\w+::)*\w+)(?:<(?:[^;{}()]|\([^;{}()]*\))*?>)?(?:\s+const)?")
DECLARATOR = r"(?P<declarator>\s*(?:&|\*+)\s*(?:const\s+)?|\s+)"
PASCAL = r"(?P<name>[A-Z]\w*)"
# Read ahead from each `(` or `,`, so a parameter inside another's type is read as well.
PARAMETER = re.compile(r"[(,](?=\s*" + TYPE + DECLARATOR + PASCAL + r"\s*(?:[,)\[]|=(?!=)))")
FUNCTION_POINTER = re.compile(r"[(,](?=\s*" + TYPE + r"\s*\(\s*(?:\w+::)*[*&]\s*" + PASCAL + r"\s*\)\s*\()")
LOCAL = re.compile(r"(?:^|[;{}])\s*" + TYPE + DECLARATOR + PASCAL + r"\s*(?=[;=:{]|\((?!\s*\)))",
                   re.M)
BINDING = re.compile(r"\bauto\s*&{0,2}\s*\[(?P<names>[^\]]*)\]")
NAMESPACE = re.compile(r"\bnamespace\s+(?P<name>[\w:]+)\s*\{")
LOWER_CASE = re.compile(r"[a-z][a-z0-9_]*")
LITERALS = re.compile(r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(]*)\(.*?\)(?P=d)"'
                      r'|"(?:\\.|[^"\\\n])*"|' r"'(?:\\.|[^'\\\n])*'", re.S)
TYPE_DEFINITION = re.compile(r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?"
                             r"(?:alignas\s*\([^)]*\)\s*)?(?P<name>\w+)\s*(?:final\s*)?(?=\{|:(?!:))")
ALIAS = re.compile(r"\busing\s+(?P<name>\w+)\s*(?:\[\[[^\]]*\]\]\s*)?=")
TYPEDEF = re.compile(r"\btypedef\b[^;{}]*?(?:\(\s*(?:\w+::)*\*\s*(?P<pointer>\w+)\s*\)\s*\([^;]*\)"
                     r"|(?P<name>\w+)(?:\s*\[[^\]]*\])*)\s*;")
TYPE_NAME = re.compile(r"[TIE][A-Z0-9]\w*$|[A-Z][A-Z0-9_]*$")  # or a platform spelling in capitals (`HTHEME`)
# Folders whose types keep the names the platform and the engine publish, and tests and
# benchmarks, whose fixtures name the test suites.
UNPREFIXED_TYPE_FOLDERS = ("platform/", "qelvaron/", "tests/", "bench/")
ENGINE_C_INTERFACE = "engine/EngineInterface.h"
PUBLISHED_TYPES = {
    "KovException": "the crash report library's own exception base class",
    "BcbTermination": "the crash report library's exception for an abnormal end of the C++ run time",
    "ASSpeed": "the binding's published array of drive speeds",
    "PFileEntryArray": "the binding's published reference to a file entry array",
    "PGPPointF": "the GDI+ unit's published pointer types",
    "PGPPoint": "the GDI+ unit's published pointer types",
    "PGPColor": "the GDI+ unit's published pointer types",
    "PARGB": "the GDI+ unit's published pointer types",
    "PSingle": "the GDI+ unit's published pointer types",
    "PByte": "the GDI+ unit's published pointer types",
    "Unit_": "the GDI+ unit's published measuring-unit enumeration",
    "is_transparent": "the standard library's mark of a comparator that takes other key types",
}
# The localisation components, published with the library's `Tlx` prefix and named in forms.
PUBLISHED_TYPE_PREFIX = re.compile(r"Tlx[A-Z]\w*$")
CLASS_HEAD = re.compile(r"\b(?:class|struct|union|enum|namespace)\b[^;{}()]*$")
FUNCTION_HEAD = re.compile(r"(?:\)|\belse|\bdo|\btry|->\s*[\w:<>*& ]+)"
                           r"(?:\s*\b(?:const|override|final|noexcept|mutable)\b)*$")


def blank(match):
    return re.sub(r"[^\n]", " ", match.group(0))


def code_of(text):
    """The text with comments and literals blanked, so offsets and lines stay."""
    return LITERALS.sub(blank, text)


def innermost_bracket(code, at):
    depth = 0
    for i in range(at - 1, max(at - 4000, -1), -1):
        c = code[i]
        if c in ")]}>" and not (c == ">" and code[i - 1] == "-"):
            depth += 1
        elif c in "([{<":
            if depth == 0:
                return c
            depth -= 1
    return ""


BUILTIN_TYPES = {"auto", "bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int", "long",
                 "short", "unsigned", "signed", "void"}
NOT_TYPES = KEYWORDS - BUILTIN_TYPES


def is_variable_name(match):
    """A declared name, not a field (`FName`), a macro nor a statement such as `return X`."""
    name, type_ = match.group("name"), match.group("type")
    if type_ == name:
        return False  # `"%" PRIu64 "." PRIu64`: macros between literals
    if match.group("declarator").strip() and not re.search(r"^[A-Z]|::|_t$", type_) \
            and type_ not in BUILTIN_TYPES:
        return False  # `value * Scale`, `flags & Mask`: an expression
    return (type_ not in NOT_TYPES and not re.match(r"F[A-Z]", type_) and not re.match(r"F[A-Z]", name)
            and not re.fullmatch(r"[A-Z][A-Z0-9]*_[A-Z0-9_]*", name))  # a macro: `flags & MF_POPUP`


def function_scopes(code):
    """Stretches of code inside function bodies, without the classes declared there."""
    inside, stack, start = [], [False], None
    for m in re.finditer(r"[{}]", code):
        was_code = stack[-1]
        if m.group(0) == "{":
            head = code[max(0, m.start() - 300):m.start()]
            head = head[max(head.rfind(";"), head.rfind("}"), head.rfind("{")) + 1:].strip()
            if CLASS_HEAD.search(head):
                stack.append(False)
            elif re.search(r"=\s*$", head) or was_code:
                stack.append(was_code)
            else:
                stack.append(bool(FUNCTION_HEAD.search(head)))
        elif len(stack) > 1:
            stack.pop()
        if stack[-1] != was_code:
            if was_code:
                inside.append((start, m.start()))
            else:
                start = m.end()
    return inside


def type_names(code):
    """(offset, name) of each class, struct, union and enumeration defined, and each alias."""
    for pattern in (TYPE_DEFINITION, ALIAS, TYPEDEF):
        for m in pattern.finditer(code):
            group = "pointer" if pattern is TYPEDEF and m.group("pointer") else "name"
            yield m.start(group), m.group(group)


def type_problems(path, code, bodies):
    """Types not named `TName`; a one-letter alias inside a function (`using C = TName;`) is a shorthand."""
    if path.startswith(UNPREFIXED_TYPE_FOLDERS) or path == ENGINE_C_INTERFACE:
        return []
    found = []
    for at, name in type_names(code):
        if TYPE_NAME.match(name) or name in PUBLISHED_TYPES or PUBLISHED_TYPE_PREFIX.match(name):
            continue
        if len(name) == 1 and name.isupper() and any(start <= at < end for start, end in bodies):
            continue
        found.append((at, f"type `{name}` is not `TName`"))
    return found


def without_directives(code, keep_defines):
    return re.sub(r"^\s*#.*?(?<!\\)$", lambda m: m.group(0) if keep_defines and m.group(0).lstrip().startswith(
        "#define") else blank(m), code, flags=re.M | re.S)


def check(path, code, scopes, tree):
    """Problems of one file, given its code with comments and literals blanked."""
    code = without_directives(code, True)
    found = []

    def report(at, what):
        found.append((code.count("\n", 0, at) + 1, what))

    for m in PARAMETER.finditer(code):
        if is_variable_name(m) and innermost_bracket(code, m.start() + 1) == "(":
            report(m.start("name"), f"parameter `{m.group('name')}` is not lowerCamelCase")
    for m in FUNCTION_POINTER.finditer(code):
        if m.group("type") not in NOT_TYPES and innermost_bracket(code, m.start() + 1) == "(":
            report(m.start("name"), f"parameter `{m.group('name')}` is not lowerCamelCase")
    bodies = function_scopes(code)
    for at, what in type_problems(path, code, bodies):
        report(at, what)
    for start, end in bodies:
        for m in LOCAL.finditer(code, start, end):
            if is_variable_name(m):
                report(m.start("name"), f"local `{m.group('name')}` is not lowerCamelCase")
        for m in BINDING.finditer(code, start, end):
            for name in re.findall(r"\b[A-Z]\w*", m.group("names")):
                report(m.start("names"), f"binding `{name}` is not lowerCamelCase")
    for m in NAMESPACE.finditer(code):
        for part in m.group("name").split("::"):
            if part and not LOWER_CASE.fullmatch(part) and part not in UNIT_NAMESPACES:
                report(m.start("name"), f"namespace `{part}` is not lower_case")
    for at, what in declarations.declaration_problems(path, scopes, tree):
        report(at, what)
    return [f"{path}:{line}: {what}" for line, what in sorted(set(found))]


def tracked(*patterns):
    return subprocess.run(["git", "ls-files", *patterns], capture_output=True, text=True, check=True).stdout.split()


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def tree_of(codes, scopes):
    """What the declaration checks need to know of the whole tree."""
    forms = dict(declarations.form_components(read(path)) for path in tracked("*.form"))
    published = set().union(*(declarations.published_globals(s) for s in scopes.values()))
    properties = {}
    for path, code in codes.items():
        if path.endswith(".cpp"):
            for owner, fields in declarations.field_properties(code).items():
                properties.setdefault(owner, set()).update(fields)
    enumerators = [name for code in codes.values() for name in declarations.enumerators(code)]
    return declarations.Tree(forms, published, declarations.value_families(scopes, enumerators), properties)


def scopes_of(code):
    return declarations.scopes_of(without_directives(code, False))


def main(paths):
    codes = {path: code_of(read(path)) for path in source_files()}
    scopes = {path: scopes_of(code) for path, code in codes.items()}
    tree = tree_of(codes, scopes)
    problems = []
    for path in paths or codes:
        code = codes[path] if path in codes else code_of(read(path))
        problems += check(path, code, scopes.get(path) or scopes_of(code), tree)
    for p in problems:
        print(p)
    if problems:
        print(f"check-naming: {len(problems)} names break the convention "
              "(docs/ARCHITECTURE.md, Conventions)", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
