#!/usr/bin/env python3
"""Checks the private-header rule (docs/ARCHITECTURE.md, Conventions): a header is private
when its first comment line begins "// Private:"; a header named *Internal.h or *Private.h
carries that banner; a private header is included only by its own library's folder, by
tests and by benchmarks, except that platform/'s libraries share their private (Qt-side)
headers among them. Qt is the platform's own: outside platform/ only the tests that look beneath
it and bench/app's bare window include a Qt header. Every kind of C and C++ file is read (source_files.py), .inc lists too.
An include is resolved to the file it names (beside the including file, then from
the tree's root), so a path that climbs out of its folder is checked like any other.
Prints file:line for each break and exits 1.

  scripts/check-private-headers.py
"""
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_common import read, report  # noqa: E402
from source_files import HEADER_SUFFIXES, source_files  # noqa: E402

BANNER = "// Private:"
PRIVATE_NAME = re.compile(r"(?:Internal|Private)\.h$")
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]', re.M)
LIBRARY = re.compile(r"\b(?:kes_library|add_library)\s*\(")
QT_INCLUDE = re.compile(r"^[ \t]*#[ \t]*include[ \t]*<(Q[A-Za-z0-9]*(?:/[^>]*)?)>", re.M)
SEES_QT = ("platform/", "tests/platform/", "tests/crashreport/dialogs/", "tests/engine/TestMain.cpp", "bench/app/")


def tracked(*patterns):
    return subprocess.run(["git", "ls-files", *patterns], capture_output=True, text=True, check=True).stdout.split()


def is_private(text):
    first = next((line.strip() for line in text.splitlines() if line.strip().startswith("//")), "")
    return first.startswith(BANNER)


def library_folders():
    """The folders whose CMakeLists.txt makes a library, deepest first."""
    folders = {os.path.dirname(path) for path in tracked("*CMakeLists.txt") if LIBRARY.search(read(path))}
    return sorted((f for f in folders if f), key=len, reverse=True)


def library_of(path, folders):
    if path.startswith("platform/"):
        return "platform"
    return next((f for f in folders if path.startswith(f + "/")), path.split("/")[0])


def resolved(target, source, files):
    """The tracked file an include names: beside the including file first, then from the root."""
    for base in (os.path.dirname(source), ""):
        path = os.path.normpath(os.path.join(base, target))
        if path in files:
            return path
    return None


def qt_outside_platform(sources):
    found = []
    for source in sources:
        if source.startswith(SEES_QT):
            continue
        text = read(source)
        for m in QT_INCLUDE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            found.append(f"{source}:{line}: includes <{m.group(1)}>; only platform/ sees Qt")
    return found


def problems():
    sources = source_files()
    headers = {path: read(path) for path in sources if path.endswith(HEADER_SUFFIXES)}
    private = {path for path, text in headers.items() if is_private(text)}
    found = [f"{path}:1: named as private but lacks the \"{BANNER}\" banner"
             for path in sorted(headers) if PRIVATE_NAME.search(path) and path not in private]
    folders = library_folders()
    files = set(sources)
    for source in sources:
        if source.startswith(("tests/", "bench/")):
            continue
        text = read(source)
        for m in INCLUDE.finditer(text):
            target = resolved(m.group(1), source, files)
            if target in private and library_of(target, folders) != library_of(source, folders):
                line = text.count("\n", 0, m.start()) + 1
                found.append(f"{source}:{line}: includes {target}, private to {library_of(target, folders)}/")
    return found + qt_outside_platform(sources)


if __name__ == "__main__":
    sys.exit(report("check-private-headers", problems(), "docs/ARCHITECTURE.md, Conventions"))
