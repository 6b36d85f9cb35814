#!/usr/bin/env bash
# compile-cost.sh [--fresh] BUILD_DIR: what compiling the project costs.
#
# Sums the compile times of every object and precompiled header in ninja's log
# (the last run of each), counts the lines of the project's own files those
# compiles read (sources and headers, from ninja's dependency records), and
# prints CPU-seconds, lines and seconds per 1000 lines.
#
# The log only tells the cost of a cold build when the build was one: with
# --fresh the folder is removed, configured as test.sh does (sanitized Debug)
# and built with ccache off first (JOBS sets the parallel jobs, default 3).
set -euo pipefail
fresh=0
if [[ ${1:-} == --fresh ]]; then
  fresh=1
  shift
fi
build=${1:?usage: scripts/compile-cost.sh [--fresh] BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if ((fresh)); then
  rm -rf "$build"
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKES_SANITIZE=ON -DKES_WERROR=ON >/dev/null
  CCACHE_DISABLE=1 cmake --build "$build" -j"${JOBS:-3}" >/dev/null
fi
build=$(cd "$build" && pwd)
# The sources the build folder was configured from, which may be another tree.
project_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

read -r cpu_ms objects < <(awk -F'\t' '
  NR > 1 { took[$4] = $2 - $1 }
  END {
    for (out in took)
      if (out ~ /\.(o|gch|pch)$/) { ms += took[out]; n++ }
    print ms + 0, n + 0
  }' "$build/.ninja_log")

# Every project file some compile read, once: dependency lines are indented
# paths, relative to the build folder; files the build generated are left out.
lines=$(cd "$build" && ninja -t deps | awk '/^    /{ print $1 }' |
  sort -u | xargs -r realpath -m -- | sort -u |
  grep -F "$project_dir/" | grep -vF "$build/" |
  while read -r file; do [[ -f $file ]] && cat -- "$file"; done | wc -l)

awk -v ms="$cpu_ms" -v n="$objects" -v lines="$lines" 'BEGIN {
  printf "summed compile time: %.0f s (%d compiles)\n", ms / 1000, n
  printf "lines compiled:       %d\n", lines
  printf "seconds per 1000 lines: %.2f\n", lines ? ms / lines : 0
}'
