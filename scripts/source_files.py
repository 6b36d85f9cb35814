"""The tree's C and C++ files of every kind, for the checks that read them: a kind left out
here would be a kind no check reads.

  python3 scripts/source_files.py     (prints them, each followed by a NUL, for xargs -0)
"""
import os
import subprocess
import sys

# Headers and the files included like them: X-macro lists, inline and template parts.
HEADER_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp", ".tpp")
SOURCE_SUFFIXES = HEADER_SUFFIXES + (".c", ".cc", ".cpp", ".cxx")


def listed_files():
    """Every file git tracks, and those not yet added that it does not ignore, so a new file
    is checked before its first commit; a tracked file deleted since is left out."""
    command = ["git", "ls-files", "--cached", "--others", "--exclude-standard"]
    listed = subprocess.run(command, capture_output=True, text=True, check=True).stdout.split("\n")
    return sorted({path for path in listed if path and os.path.isfile(path)})


def source_files(suffixes=SOURCE_SUFFIXES):
    return [path for path in listed_files() if path.endswith(suffixes)]



if __name__ == "__main__":
    sys.stdout.write("".join(path + "\0" for path in source_files()))
