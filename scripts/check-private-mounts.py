#!/usr/bin/env python3
"""Checks that a test takes a view of the file systems of its own one way: TPrivateMounts
(tests/support/PrivateMounts.h), which brings every thread back to the process's view when it
goes. Linux moves only the calling thread into a new mount namespace, so a thread left there
mounts what the process's other threads (the engine's worker, the pooled ones) never see, and a
later test in the same process fails. Any other unshare of the mount namespace is a break, except
in a forked child that ends with it; such sites are listed in
scripts/check-private-mounts-exceptions.txt ("path unshare: why"); a listed site no longer found
is reported too, so the list stays true. Prints file:line for each break and exits 1.

  scripts/check-private-mounts.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_common import blanked, read, report, unlisted  # noqa: E402
from source_files import source_files  # noqa: E402

EXCEPTIONS = "scripts/check-private-mounts-exceptions.txt"
UNSHARE = re.compile(r"(?<![\w.>])unshare\s*\([^;]*\bCLONE_NEWNS\b|\bSYS_unshare\b[^;]*\bCLONE_NEWNS\b")
HELPER = "tests/support/PrivateMounts.h"


def problems():
    sites = []
    for path in source_files():
        if path == HELPER:
            continue
        text = blanked(read(path))
        sites += [(path, text.count("\n", 0, m.start()) + 1, "unshare",
                   "a view of the file systems of one thread's own; use TPrivateMounts (" + HELPER + ")")
                  for m in UNSHARE.finditer(text)]
    return unlisted(sites, EXCEPTIONS)


if __name__ == "__main__":
    sys.exit(report("check-private-mounts", problems(), "tests/support/PrivateMounts.h"))
