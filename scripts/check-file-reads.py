#!/usr/bin/env python3
"""Checks the reading rule (docs/platform-behaviours.md, "Files written in place"): a file that a
save may write over its own bytes (settings, INI, style, translation and picture files, projects)
is read only through ReadFileContent, LoadFileContent or LoadFileBytes (platform/rtl/FileReplace.h),
which take the content before or after a save cut off part way, never the copy and mark it leaves
past the file's end. In the folders that read such files, any other read of a file is a break: a
file stream opened for reading, an input file stream, fopen, a Qt file opened for reading, open()
of a file for reading, ReadRegularFile. Sites reading files no save writes in place (the system's
own tables, the sources a build tool reads) are listed in scripts/check-file-reads-exceptions.txt
("path name: why"); a listed site no longer found is reported too, so the list stays true.
Prints file:line for each break and exits 1.

  scripts/check-file-reads.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_common import blanked, read, report, unlisted  # noqa: E402
from source_files import source_files  # noqa: E402

EXCEPTIONS = "scripts/check-file-reads-exceptions.txt"
# The folders whose code reads the files our saves write in place; the rest of the tree reads
# discs, images and the system's files, which no save of ours writes in place.
SCOPE = ("app/", "controls/", "graphics/", "localisation/", "toolbarbase/", "toolbars/", "platform/classes/",
         "platform/gdiplus/", "platform/vcl/graphics/", "platform/win/")
RAW_READS = [
    (re.compile(r"\bfmOpenRead(?:Write)?\b"), "fmOpenRead", "opens a file stream for reading"),
    (re.compile(r"\b(?:std::)?(i?fstream)\b"), None, "reads through a file stream of the standard library"),
    (re.compile(r"\bfopen\s*\("), "fopen", "reads through fopen"),
    (re.compile(r"\bQIODevice::Read(?:Only|Write)\b(?=[^;]*;)"), "QFile", "opens a Qt file for reading"),
    (re.compile(r"\bopen\s*\((?:(?!O_DIRECTORY)[^;])*\bO_(?:RDONLY|RDWR)\b(?:(?!O_DIRECTORY)[^;])*;"), "open",
     "opens a file for reading"),
    (re.compile(r"\bReadRegularFile\s*\("), "ReadRegularFile", "reads the file's raw bytes"),
]
INCLUDE = re.compile(r"^[ \t]*#[ \t]*include[^\n]*", re.M)


def findings(path, text):
    found = []
    for pattern, name, why in RAW_READS:
        if name == "QFile" and "QFile" not in text:
            continue  # bytes in memory opened as a device
        for m in pattern.finditer(text):
            found.append((text.count("\n", 0, m.start()) + 1, name or m.group(1), why))
    return [(path, line, name, why) for line, name, why in sorted(found)]


def problems():
    sites = [(path_, line, name, f"{why}; read it through ReadFileContent (platform/rtl/FileReplace.h)")
             for path in source_files() if path.startswith(SCOPE)
             for path_, line, name, why in findings(path, blanked(read(path), INCLUDE))]
    return unlisted(sites, EXCEPTIONS)


if __name__ == "__main__":
    sys.exit(report("check-file-reads", problems(), "docs/platform-behaviours.md"))
