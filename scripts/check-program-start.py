#!/usr/bin/env python3
"""Checks that programs are started one way: StartProgram or StartDetachedProgram from
platform/rtl/ProgramStart.h, which hands the program descriptors 0, 1 and 2 and no other. Any
other way of starting or copying a process (posix_spawn, fork, vfork, clone, an exec call,
system, popen, wordexp, the raw system calls behind them, or a pointer to any of them) is found
outside platform/rtl/ProgramStart; so is a wait for a program's end other than WaitForProgram
(waitpid, wait4, waitid), whose retry after a signal is easily forgotten.
Sites that cannot use it are listed in scripts/check-program-start-exceptions.txt
("path name: why"); a listed site no longer found is reported too, so the list stays true.
Tests and benchmarks, which start the programs they try out in their own ways, are not read.
Prints file:line for each break and exits 1.

  scripts/check-program-start.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # leaves no cache folder in the checkout
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_common import blanked, read, report, unlisted  # noqa: E402
from source_files import source_files  # noqa: E402

EXCEPTIONS = "scripts/check-program-start-exceptions.txt"
# Names no program uses for anything else, and the two (clone, system) that are common words.
SPELLED = (r"posix_spawnp?|pidfd_spawnp?|_{0,2}fork|_Fork|__libc_fork|vfork|__clone2?|execl|execlp|execle|execv|"
           r"execvp|execvpe|execve|execveat|fexecve|popen|wordexp|g_spawn_\w+")
WORDS = r"clone3?|system"
# A use of the C library's function: not a member (after "." or "->"); other_scope leaves out
# another scope's name of the same spelling (std:: and the global scope are the library's). A
# distinct name counts wherever it stands (a pointer to it, a macro for it); a common word only
# when called or named in the global scope.
CALL = re.compile(r"(?<![\w.>])(" + SPELLED + r")\b|(?<![\w.>])(" + WORDS + r")\s*\(|(?<![\w:])::\s*(" + WORDS + r")\b")
RAW_CALL = re.compile(r"\b(?:SYS|__NR)_(clone3?|fork|vfork|execve|execveat)\b")
PROCESS_CLASS = re.compile(r"\b(QProcess)\b")
WAIT = re.compile(r"(?<![\w.>])(waitpid|wait4|waitid)\b")
SKIPPED = ("tests/", "bench/", "platform/rtl/ProgramStart.")


def other_scope(text, at):
    """Whether the name at `at` is qualified by a scope other than std or the global one."""
    before = text[max(0, at - 80):at]
    m = re.search(r"([\w]*)\s*::\s*$", before)
    return bool(m) and m.group(1) not in ("", "std")


def findings(path, text):
    """The sites in a file that start a program another way."""
    found = []
    for m in CALL.finditer(text):
        if not other_scope(text, m.start()):
            found.append((m.start(m.lastindex), m.group(m.lastindex)))
    for pattern in (RAW_CALL, PROCESS_CLASS):
        found.extend((m.start(1), m.group(1)) for m in pattern.finditer(text))
    return [(path, text.count("\n", 0, at) + 1, name) for at, name in sorted(found)]


def waits(path, text):
    """The sites in a file that wait for a program's end another way."""
    return [(path, text.count("\n", 0, m.start(1)) + 1, m.group(1)) for m in WAIT.finditer(text)]


def problems():
    sites = []
    for path in source_files():
        if path.startswith(SKIPPED):
            continue
        text = blanked(read(path))
        sites += [(*site, "starts a program another way; use StartProgram (platform/rtl/ProgramStart.h)")
                  for site in findings(path, text)]
        sites += [(*site, "waits for a program another way; use WaitForProgram (platform/rtl/ProgramStart.h)")
                  for site in waits(path, text)]
    return unlisted(sites, EXCEPTIONS)


if __name__ == "__main__":
    sys.exit(report("check-program-start", problems(), "docs/ARCHITECTURE.md, Conventions"))
