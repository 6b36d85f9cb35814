"""What the checks that read the tree's sources share: reading a file, blanking its comments and
literals, the list of sites a check leaves ("path name: why", kept true), and the report."""
import os
import re
import sys

COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
STRING = re.compile(r'u?R"\((?:.|\n)*?\)"|(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def blanked(text, *more):
    """The text with literals, comments and whatever the patterns in `more` match blanked
    (newlines kept), so lines stay where they were."""
    def blank(m):
        return re.sub(r"[^\n]", " ", m.group(0))
    for pattern in (STRING, COMMENT) + more:
        text = pattern.sub(blank, text)
    return text


def exceptions(list_path):
    """The sites the list names, {(path, name): why}; a line not of the form "path name: why"
    is kept as {("?", its number): "malformed"}."""
    listed = {}
    if not os.path.exists(list_path):
        return listed
    for number, line in enumerate(read(list_path).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        place, _, why = line.partition(":")
        parts = place.split()
        if len(parts) != 2 or not why.strip():
            listed[("?", str(number))] = "malformed"
            continue
        listed[(parts[0], parts[1])] = why.strip()
    return listed


def unlisted(sites, list_path):
    """The breaks among sites, each (path, line, name, what is wrong), that the list at list_path
    does not name, then the list's own faults: a malformed line, a site no longer found."""
    listed = exceptions(list_path)
    used = set()
    found = []
    for path, line, name, wrong in sites:
        if (path, name) in listed:
            used.add((path, name))
        else:
            found.append(f"{path}:{line}: {name}: {wrong}")
    for (path, name), why in sorted(listed.items()):
        if why == "malformed":
            found.append(f"{list_path}:{name}: not \"path name: why\"")
        elif (path, name) not in used:
            found.append(f"{list_path}:1: {path} {name} is listed but no longer found; take it out")
    return found


def report(check, found, guide):
    """Prints each break, and their count naming the guide; the check's exit code."""
    for p in found:
        print(p)
    if found:
        print(f"{check}: {len(found)} breaks ({guide})", file=sys.stderr)
    return 1 if found else 0
