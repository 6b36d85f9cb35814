#!/usr/bin/env bash
# The fuzz scripts build the crash library with clang; this checks each of the
# library's unity batches (made by the g++ build in the folder given) with clang
# in the same language mode, so a construct clang refuses fails here already.
set -euo pipefail
root="$1"
batches="$2"
shopt -s nullglob
files=("$batches"/unity_*_cxx.cxx)
((${#files[@]} > 0)) || { echo "no unity batches in $batches" >&2; exit 1; }
printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P 2 clang++ -fsyntax-only -std=c++20 -Wno-unknown-warning-option -I"$root"
