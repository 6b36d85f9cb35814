#!/usr/bin/env bash
# Fails, naming each file and line, when a C/C++ file of any kind (scripts/source_files.py) is
# not laid out as .clang-format says; `clang-format -i FILE` mends one.
set -uo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is missing" >&2; exit 1; }
out=$(python3 scripts/source_files.py |
  xargs -0 -P"$(nproc)" -n25 clang-format --dry-run --Werror 2>&1) && exit 0
places=$(grep -E '^[^ ].*:[0-9]+:[0-9]+: error' <<<"$out" | sed 's/: error: .*//' | sort -u)
if [[ -z $places ]]; then
  echo "$out" >&2
else
  head -50 <<<"$places"
  echo "check-format: $(wc -l <<<"$places") places differ from .clang-format (clang-format -i FILE mends them)" >&2
fi
exit 1
