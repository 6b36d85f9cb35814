#!/usr/bin/env python3
"""Checks includes against what each library links (docs/ARCHITECTURE.md, Libraries): a
library or program includes only its own headers, those of what it links, and those of what
the libraries it links link publicly, as the build passes their include paths on. What each
target links and which files it compiles are read from the build files (CMakeLists.txt and
*.cmake: kes_library PUBLIC_LIBS and PRIVATE_LIBS, add_library, add_executable,
target_sources, target_link_libraries). A header belongs to the libraries that compile
sources in its folder, or in the nearest folder above that does or whose build file makes
them. A source no build file names fails too. Includes are resolved as check-layers.py
resolves them; tests and benchmarks may include any library.

The map's table of libraries is checked against the same reading: one row per target, its
"links" cell what the build files link (private links marked "(private)" for libraries), its
"also includes" cell the libraries its includes reach through those links.

Prints file:line for each break and exits 1.

  scripts/check-links.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sibling_checks import load_check  # noqa: E402
from source_files import listed_files, source_files  # noqa: E402

MAP = "docs/ARCHITECTURE.md"
# Folders whose files are not part of a library or program of the tree.
OUTSIDE = ("tests", "bench", "cmake")
# The engine's C interface and records: the binding and the engine meet there, and neither
# links the other.
SHARED_INTERFACE = {"engine/EngineInterface.h", "engine/EngineRecords.h"}
# What the map calls the libraries from outside the tree.
EXTERNAL_NAMES = {
    "${CMAKE_DL_LIBS}": "libdl",
    "Threads::Threads": "threads",
    "Qt6::Gui": "Qt Gui",
    "Qt6::Widgets": "Qt Widgets",
    "JPEG::JPEG": "libjpeg",
    "ZLIB::ZLIB": "zlib",
    "OpenSSL::SSL": "OpenSSL",
    "OpenSSL::Crypto": "OpenSSL",
    "PkgConfig::LIBISOFS": "libisofs",
    "PkgConfig::LIBBURN": "libburn",
}
COMMAND = re.compile(r"^\s*(?P<name>\w+)\s*\((?P<args>(?:[^()\"]|\"[^\"]*\"|\([^()]*\))*)\)", re.M)
FUNCTION_BODY = re.compile(r"^\s*function\s*\(.*?^\s*endfunction\s*\([^)]*\)", re.M | re.S)
COMMENT_OR_STRING = re.compile(r'"[^"]*"|#[^\n]*')
VISIBILITY = {"PUBLIC": "public", "INTERFACE": "public", "LINK_PUBLIC": "public", "PRIVATE": "private",
              "LINK_PRIVATE": "private"}
COMPILED_SUFFIXES = (".c", ".cc", ".cpp", ".cxx")
LIBRARY_KINDS = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "EXCLUDE_FROM_ALL"}


layers = load_check("check-layers.py")


class Target:
    """A library or program of the build files: the folder whose build file makes it, the
    files it compiles and what it links, each link with its visibility."""

    def __init__(self, name, is_library, home):
        self.name, self.is_library, self.home = name, is_library, home
        self.sources, self.links = set(), {}

    def link(self, name, visibility):
        # A library linked publicly anywhere passes its include paths on.
        if self.links.get(name) != "public":
            self.links[name] = visibility

    def linked(self, visibility):
        return {name for name, seen in self.links.items() if seen == visibility}


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def is_outside(path):
    return path.split("/", 1)[0] in OUTSIDE


def build_files(everywhere=False):
    """The build files of the libraries and programs, or everywhere's, tests' too."""
    return [path for path in listed_files() if (os.path.basename(path) == "CMakeLists.txt" or path.endswith(".cmake"))
            and (everywhere or not is_outside(path))]


def named_by_build_files():
    """Every file of the tree an argument of a build file names, as a source or otherwise."""
    named = set()
    for path in build_files(everywhere=True):
        for _, arguments in commands(read(path)):
            named.update(source_path(a, os.path.dirname(path)) for a in arguments)
    return named


def commands(text):
    """(name, arguments) of each command outside function definitions."""
    text = COMMENT_OR_STRING.sub(lambda m: m.group(0) if m.group(0).startswith('"') else "", text)
    text = FUNCTION_BODY.sub("", text)
    for m in COMMAND.finditer(text):
        yield m.group("name"), [a.strip('"') for a in re.findall(r'"[^"]*"|\S+', m.group("args"))]


def source_path(argument, folder):
    """The tree path a source argument names, or None when it names none by itself."""
    for variable in ("${CMAKE_CURRENT_LIST_DIR}/", "${CMAKE_CURRENT_SOURCE_DIR}/"):
        if argument.startswith(variable):
            return os.path.normpath(os.path.join(folder, argument[len(variable):]))
    if argument.startswith("${PROJECT_SOURCE_DIR}/"):
        return os.path.normpath(argument[len("${PROJECT_SOURCE_DIR}/"):])
    if "$" in argument:
        return None
    return os.path.normpath(os.path.join(folder, argument))


def add_sources(target, arguments, folder):
    for argument in arguments:
        path = source_path(argument, folder)
        if path and os.path.isfile(path):
            target.sources.add(path)


def add_links(target, arguments, visibility="public"):
    for argument in arguments:
        if argument in VISIBILITY:
            visibility = VISIBILITY[argument]
        elif not argument.startswith("$") or argument in EXTERNAL_NAMES:
            target.link(argument, visibility)


def read_kes_library(targets, arguments, folder):
    target = targets.setdefault(arguments[0], Target(arguments[0], True, folder))
    section = None
    for argument in arguments[1:]:
        if argument in ("UNITY", "SOURCES", "PUBLIC_LIBS", "PRIVATE_LIBS"):
            section = argument
        elif section == "SOURCES":
            add_sources(target, [argument], folder)
        elif section in ("PUBLIC_LIBS", "PRIVATE_LIBS"):
            add_links(target, [argument], "public" if section == "PUBLIC_LIBS" else "private")


def read_build_files():
    """The targets the build files make, by name."""
    targets, later = {}, []
    for path in build_files():
        folder = os.path.dirname(path)
        for name, arguments in commands(read(path)):
            if not arguments or arguments[0].startswith("$"):
                continue
            if name == "kes_library":
                read_kes_library(targets, arguments, folder)
            elif name in ("add_library", "add_executable"):
                target = targets.setdefault(arguments[0], Target(arguments[0], name == "add_library", folder))
                add_sources(target, [a for a in arguments[1:] if a not in LIBRARY_KINDS], folder)
            elif name in ("target_sources", "target_link_libraries"):
                later.append((name, arguments, folder))
    for name, arguments, folder in later:
        target = targets.get(arguments[0])
        if target and name == "target_sources":
            add_sources(target, [a for a in arguments[1:] if a not in VISIBILITY], folder)
        elif target:
            add_links(target, arguments[1:])
    return {name: target for name, target in targets.items() if target.sources}


def folder_owners(targets):
    """For each folder holding compiled sources, the targets that compile them, and for a
    folder without any whose build file makes targets, those; libraries only where a library
    is among them."""
    owners = {}
    for target in targets.values():
        for path in target.sources:
            owners.setdefault(os.path.dirname(path), set()).add(target.name)
    homes = {}
    for target in targets.values():
        if target.home not in owners:
            homes.setdefault(target.home, set()).add(target.name)
    owners.update(homes)
    for folder, names in owners.items():
        libraries = {name for name in names if targets[name].is_library}
        owners[folder] = libraries or names
    return owners


def reach(name, targets):
    """What a target may include: itself, what it links, and what those link publicly,
    on down."""
    found, todo = {name}, list(targets[name].links) if name in targets else []
    while todo:
        current = todo.pop()
        if current in found:
            continue
        found.add(current)
        if current in targets:
            todo.extend(targets[current].linked("public"))
    return found


def includes(path):
    """(line, included file) of each include that names a file of the tree."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = layers.INCLUDE.match(line)
            target = match and layers.resolve(path, match)
            if target:
                yield number, target


class Tree:
    """The build files' targets, the includes of every file, and which targets each file
    belongs to."""

    def __init__(self):
        self.targets = read_build_files()
        self.owners = folder_owners(self.targets)
        self.reach = {name: reach(name, self.targets) for name in self.targets}
        self.files = [path for path in source_files() if not is_outside(path)]
        self.includes = {path: list(includes(path)) for path in self.files}
        self.compiled = {}
        for target in self.targets.values():
            for path in target.sources:
                self.compiled.setdefault(path, set()).add(target.name)
        self.reaching = self.reaching_targets()

    def reaching_targets(self):
        """For each file, the targets whose compiled sources include it, directly or not."""
        reaching = {}
        for name, target in self.targets.items():
            todo = list(target.sources)
            while todo:
                path = todo.pop()
                if name not in reaching.setdefault(path, set()):
                    reaching[path].add(name)
                    todo.extend(included for _, included in self.includes.get(path, ()))
        return reaching

    def owners_of(self, path):
        """The targets a file belongs to: those that compile it, else those of its folder or
        the nearest folder above with compiled sources or a build file making targets; where
        several share that folder, those of them that include the file."""
        if path in self.compiled:
            return self.compiled[path]
        folder = os.path.dirname(path)
        while folder and folder not in self.owners:
            folder = os.path.dirname(folder)
        owners = self.owners.get(folder, set())
        return (owners & self.reaching.get(path, set())) or owners

    def reached_beyond_links(self, name, path):
        """The targets an include of path by the target name reaches beyond itself and what
        it links."""
        owners = self.owners_of(path)
        if owners & ({name} | set(self.targets[name].links)):
            return set()
        return (owners & self.reach[name]) or owners


def include_problem(tree, path, includer_owners, target):
    """Why the file's include of target breaks what its targets link, or None. A file
    compiled by several targets must suit each; a header suits one of its folder's."""
    if target in SHARED_INTERFACE or is_outside(target):
        return None
    owners = tree.owners_of(target)
    refused = [name for name in sorted(includer_owners) if not owners & tree.reach[name]]
    if not refused or (path not in tree.compiled and len(refused) < len(includer_owners)):
        return None
    return (f"includes {target} of {', '.join(sorted(owners))}, which {', '.join(refused)} does not link, "
            "nor reach through what it links publicly")


def include_problems(tree):
    found, reached, named = [], {name: set() for name in tree.targets}, named_by_build_files()
    for path in tree.files:
        includer_owners = tree.owners_of(path)
        if path.endswith(COMPILED_SUFFIXES) and path not in tree.compiled and path not in named:
            found.append(f"{path}:1: no build file compiles it")
            continue
        if not includer_owners:
            found.append(f"{path}:1: belongs to no target: the build files compile neither it nor a file of its folder")
            continue
        for number, target in tree.includes[path]:
            why = include_problem(tree, path, includer_owners, target)
            if why:
                found.append(f"{path}:{number}: {why}")
            for name in includer_owners:
                reached[name] |= tree.reached_beyond_links(name, target)
    return found, reached


def short_name(name):
    """A target as the map names it: platform_x is x, a library from outside by its own name."""
    if name.startswith("platform_"):
        return name[len("platform_"):]
    return EXTERNAL_NAMES.get(name, name)


def names_in(cell):
    """The names a cell lists, remarks in brackets left out; "-" and "none" list none."""
    cell = re.sub(r"\s*\([^)]*\)", "", cell)
    return {n.strip() for n in re.split(r"[,;]", cell) if n.strip() and n.strip() not in ("-", "none")}


def links_cell(cell):
    """(public, private) names of a links cell: "a, b; c, d (private)"."""
    public, private = set(), set()
    for part in cell.split(";"):
        (private if part.strip().endswith("(private)") else public).update(names_in(part))
    return public, private


def map_rows():
    """(line, cells) of each row of the map's table of libraries."""
    in_section = False
    for number, line in enumerate(read(MAP).splitlines(), 1):
        if line.startswith("## "):
            in_section = line.strip() == "## Libraries"
        elif in_section and line.startswith("|") and not re.match(r"\|\s*-+\s*\|", line):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if cells[0] != "library (folder)":
                yield number, cells


def written(names):
    return ", ".join(sorted(names)) or "-"


def expected_links(target):
    """The links cell the build files give, as (public, private) short names; a program's
    links are all written plainly."""
    public = {short_name(n) for n in target.linked("public")}
    private = {short_name(n) for n in target.linked("private")}
    return (public, private) if target.is_library else (public | private, set())


def row_problems(tree, reached, number, cells):
    name = re.match(r"\w*", cells[0]).group(0)
    target = tree.targets.get(name)
    if target is None:
        return [f"{MAP}:{number}: the table names {name or cells[0]}, which the build files do not make"]
    if len(cells) < 4:
        return [f"{MAP}:{number}: the row of {name} lacks its links or its also-includes cell"]
    found = []
    public, private = expected_links(target)
    if links_cell(cells[2]) != (public, private):
        should = "; ".join(part for part in (public and written(public),
                                             private and f"{written(private)} (private)") if part) or "-"
        found.append(f"{MAP}:{number}: {name} links {should} by the build files, the map says {cells[2]}")
    also = {short_name(n) for n in reached[name] - set(target.links) - {name}}
    if names_in(cells[3]) != also:
        found.append(f"{MAP}:{number}: {name} also includes {written(also)}, the map says {cells[3]}")
    return found


def map_problems(tree, reached):
    found, named = [], set()
    for number, cells in map_rows():
        named.add(re.match(r"\w*", cells[0]).group(0))
        found += row_problems(tree, reached, number, cells)
    for name in sorted(set(tree.targets) - named):
        found.append(f"{MAP}:1: the table has no row for {name}, which the build files make")
    return found


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    tree = Tree()
    found, reached = include_problems(tree)
    found += map_problems(tree, reached)
    for p in found:
        print(p)
    print(f"check-links: {len(tree.targets)} targets, {len(found)} breaks of what they link")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
