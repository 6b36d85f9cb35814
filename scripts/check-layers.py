#!/usr/bin/env python3
"""Keeps the library folders in their layers: a source may include its own folder and the
folders on rows below it, never one beside it (same row) or above it. A library whose
sub-folders have an order of their own gets a table under its path in LAYERS. A source in no
listed folder fails too, so a new folder gets its place. Both include forms are read: an
angle include that names a file of the tree (the tree's root is an include folder) is checked
like a quoted one; system and Qt headers are outside the tree and left alone.

Sub-folders of a folder with no order of their own (app/'s, or any new folder's) may include
each other, but never round a cycle: the check names every cycle among them, so a folder
that starts one needs an order in LAYERS first.

Tests and benchmarks may include any library; a test's or benchmark's include of another
test folder (its helpers) follows the layers of the libraries those folders test, so the
tests of a library use only the test helpers of its own library and those below it.

scripts/check-layers.py [--graph]: prints each include that breaks the order as file:line and
each cycle among unordered folders, and exits 1; --graph also prints which folder includes
which, and how often.
"""
import os
import re
import sys
from collections import Counter

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from source_files import SOURCE_SUFFIXES  # noqa: E402

# Per folder ("" is the tree), its sub-folders in rows from the bottom up. A folder in this
# table is compared inside it by its own rows; a folder not in it has no inner order. A row
# may name a deeper folder ("dialogs/helper") to place it above its parent.
LAYERS = {
    "": [
        ["platform"],
        ["engine"],
        ["qelvaron"],
        ["localisation", "graphics", "crashreport"],
        ["toolbarbase"],
        ["controls"],
        ["toolbars"],
        ["app"],
        ["tools"],
    ],
    "platform": [
        ["rtl"],
        ["win"],
        ["classes", "gdi", "soundfile", "net"],
        ["vcl", "gdiplus"],
        ["shell", "rawctl"],
    ],
    "platform/vcl": [
        ["graphics"],
        ["controls"],
        ["menus", "stdctrls"],
        ["forms"],
        ["comctrls"],
        ["dialogs"],
    ],
    "toolbars": [
        ["painting", "styling"],
        ["menus", "glow"],
        ["hosts"],
        ["buttons", "floating", "compact"],
        ["popup"],
        ["toolbar"],
        ["customizer"],
        ["dock"],
        ["ribbon"],
    ],
    "toolbars/ribbon": [
        ["parts"],
        ["pager"],
        ["quickaccess", "form"],
    ],
    "crashreport": [
        ["foundation"],
        ["core"],
        ["delivery"],
        ["catching"],
        ["vcl"],
        ["dialogs"],
        ["dialogs/helper"],
    ],
}

# Where a test or benchmark folder's helpers sit among the libraries: the folder a test folder
# tests, or None for helpers every test may use.
TEST_FOLDERS = {
    "tests/support": None,
    "tests/platform/XServer": None,
    "tests/e2e": "app",
    "bench/gdiplus": "platform/gdiplus",
}
TEST_ROOTS = ("tests", "bench")
# Built by CMake into every test program; includes nothing of the tree.
UNLAYERED = ("cmake",)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def place(path, scope):
    """The row index and name of the deepest listed sub-folder of scope that holds path, or
    None."""
    relative = path[len(scope) + 1:] if scope else path
    found = None
    for rank, row in enumerate(LAYERS[scope]):
        for name in row:
            if relative.startswith(name + "/") and (found is None or len(name) > len(found[1])):
                found = rank, name
    return found


def compare(source, target, loose_inside=False, shown=None):
    """None when source may include target, else why not. Both are paths in the tree.
    loose_inside: inside a library, a path in none of its listed folders is let through
    (test folders need not copy their library's folders). shown: the target as the message
    names it."""
    shown = shown or target
    scope = ""
    while scope in LAYERS:
        own, other = place(source, scope), place(target, scope)
        if loose_inside and scope and (own is None or other is None):
            return None
        if own is None:
            return "is in no folder of the layer table"
        if other is None:
            return f"includes {shown}, which is in no folder of the layer table"
        if own[1] != other[1]:
            if other[0] > own[0]:
                return f"includes {shown}: {other[1]}/ sits above {own[1]}/"
            if other[0] == own[0]:
                return f"includes {shown}: {other[1]}/ sits beside {own[1]}/"
            return None
        scope = f"{scope}/{own[1]}" if scope else own[1]
    return None


def tested_folder(path):
    """For a path under tests/ or bench/: the library path its folder stands for, None for
    shared helpers."""
    for folder, tested in TEST_FOLDERS.items():
        if path == folder or path.startswith(folder + "/") or path.startswith(folder + "."):
            return None if tested is None else tested + path[len(folder):]
    return path.split("/", 1)[1]


def resolve(source, match):
    """The included file's path in the tree, found as the compiler finds it: a quoted name
    beside the source, else from the tree's root; an angle name from the tree's root only.
    None for a file outside the tree."""
    quoted, angled = match.groups()
    if quoted:
        candidates = (os.path.join(os.path.dirname(source), quoted), quoted)
    else:
        candidates = (angled,)
    for candidate in candidates:
        if os.path.isfile(candidate):
            return os.path.normpath(candidate)
    return None


def check_include(source, target):
    source_root, target_root = source.split("/", 1)[0], target.split("/", 1)[0]
    if source_root in UNLAYERED or target_root in UNLAYERED:
        return None
    if source_root in TEST_ROOTS:
        if target_root not in TEST_ROOTS:
            return None
        own, other = tested_folder(source), tested_folder(target)
        if own is None or other is None:
            return None
        return compare(own, other, loose_inside=True, shown=target)
    if target_root in TEST_ROOTS:
        return f"includes {target}, a test's file"
    return compare(source, target)


def sources():
    for top in sorted(os.listdir(".")):
        if top.startswith((".", "build")) or not os.path.isdir(top):
            continue
        for folder, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def placed(path):
    """Whether every table on the way down gives path a folder."""
    scope = ""
    while scope in LAYERS:
        found = place(path, scope)
        if found is None:
            return False
        scope = f"{scope}/{found[1]}" if scope else found[1]
    return True


def folder_key(path):
    """The deepest listed folder holding path, for the graph."""
    scope, key = "", None
    while scope in LAYERS:
        found = place(path, scope)
        if found is None:
            return key
        scope = key = f"{scope}/{found[1]}" if scope else found[1]
    return key


def unordered_edge(source, target):
    """For two library paths in one listed folder that has no order of its own: the
    folder, and the two of its sub-folders that hold them. None when the tables order
    them, or when either sits in the folder itself rather than a sub-folder."""
    key = folder_key(source)
    if key is None or key != folder_key(target):
        return None
    own, other = source[len(key) + 1:].split("/"), target[len(key) + 1:].split("/")
    depth = 0
    while depth < min(len(own), len(other)) - 1 and own[depth] == other[depth]:
        depth += 1
    if depth + 1 >= len(own) or depth + 1 >= len(other):
        return None
    parent = "/".join([key] + own[:depth])
    return parent, own[depth], other[depth]


def find_cycle(start, links):
    """A path of sub-folders from start back to start along links, or None."""
    trail, seen = [start], {start}

    def walk(node):
        for step in sorted(links.get(node, ())):
            if step == start:
                return True
            if step not in seen:
                seen.add(step)
                trail.append(step)
                if walk(step):
                    return True
                trail.pop()
        return False

    return trail + [start] if walk(start) else None


def report_cycles(samples):
    """Prints each cycle among the sub-folders of an unordered folder once, with one
    include per step; returns their number."""
    links = {}
    for parent, own, other in samples:
        links.setdefault(parent, {}).setdefault(own, set()).add(other)
    found = 0
    for parent in sorted(links):
        covered = set()
        for start in sorted(links[parent]):
            if start in covered:
                continue
            cycle = find_cycle(start, links[parent])
            if not cycle:
                continue
            covered.update(cycle)
            steps = [samples[(parent, a, b)] for a, b in zip(cycle, cycle[1:])]
            print(f"{parent}/: its folders {' -> '.join(cycle)} include each other round a cycle "
                  f"({'; '.join(steps)})")
            found += 1
    return found


def main():
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    graph = "--graph" in sys.argv[1:]
    faults, edges, files, samples = 0, Counter(), 0, {}
    for source in sources():
        files += 1
        if source.split("/", 1)[0] not in TEST_ROOTS + UNLAYERED and not placed(source):
            print(f"{source}:1: is in no folder of the layer table")
            faults += 1
            continue
        with open(source, encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                target = match and resolve(source, match)
                if not target:
                    continue
                why = check_include(source, target)
                if why:
                    print(f"{source}:{number}: {why}")
                    faults += 1
                elif source.split("/", 1)[0] not in TEST_ROOTS + UNLAYERED:
                    edge = unordered_edge(source, target)
                    if edge:
                        samples.setdefault(edge, f"{source}:{number}")
                    own, other = folder_key(source), folder_key(target)
                    if graph and own and other and own != other:
                        edges[(own, other)] += 1
    faults += report_cycles(samples)
    for (own, other), count in sorted(edges.items()):
        print(f"{own} -> {other} ({count})")
    print(f"check-layers: {files} files, {faults} faults against the layers")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
