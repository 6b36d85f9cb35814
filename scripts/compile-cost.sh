#!/usr/bin/env bash
# compile-cost.sh [--fresh] [--cpu] BUILD_DIR [TARGET...]: what compiling the project costs.
#
# Sums the compile times of every object and precompiled header (the last run
# of each), counts the lines of the project's own files those compiles read
# (sources and headers, from ninja's dependency records), and prints seconds,
# lines and seconds per 1000 lines.
#
# The times are the wall times in ninja's log, which grow with the load other
# jobs put on the machine. --cpu reads the CPU times the compiles used instead,
# recorded by scripts/compile-cpu-time.sh in BUILD_DIR/compile-cpu.log when the
# folder was configured with -DKES_COMPILE_CPU_LOG (as --fresh --cpu does).
#
# The figures only tell the cost of a cold build when the build was one: with
# --fresh the folder is removed, configured as test.sh does (sanitized Debug)
# and built with ccache off first, only the TARGETs when some are named (JOBS
# sets the parallel jobs, default 2).
set -euo pipefail
fresh=0
cpu=0
while [[ ${1:-} == --* ]]; do
  case $1 in
    --fresh) fresh=1 ;;
    --cpu) cpu=1 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
build=${1:?usage: scripts/compile-cost.sh [--fresh] [--cpu] BUILD_DIR [TARGET...]}
shift
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if ((fresh)); then
  rm -rf "$build"
  mkdir -p "$build"
  cpu_log=()
  ((cpu)) && cpu_log=("-DKES_COMPILE_CPU_LOG=$(cd "$build" && pwd)/compile-cpu.log")
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKES_SANITIZE=ON -DKES_WERROR=ON "${cpu_log[@]}" >/dev/null
  targets=()
  (($#)) && targets=(--target "$@")
  CCACHE_DISABLE=1 cmake --build "$build" -j"${JOBS:-2}" "${targets[@]}" >/dev/null
fi
build=$(cd "$build" && pwd)
# The sources the build folder was configured from, which may be another tree.
project_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")

# "output<TAB>milliseconds" lines, later lines replacing earlier ones.
if ((cpu)); then
  times=$(cat "$build/compile-cpu.log")
else
  times=$(awk -F'\t' 'NR > 1 { print $4 "\t" ($2 - $1) }' "$build/.ninja_log")
fi
read -r took_ms objects < <(awk -F'\t' '
  { took[$1] = $2 }
  END {
    for (out in took)
      if (out ~ /\.(o|gch|pch)$/) { ms += took[out]; n++ }
    print ms + 0, n + 0
  }' <<<"$times")

# Every project file some compile read, once: dependency lines are indented
# paths, relative to the build folder; files the build generated are left out.
lines=$(cd "$build" && ninja -t deps | awk '/^    /{ print $1 }' |
  sort -u | xargs -r realpath -m -- | sort -u |
  grep -F "$project_dir/" | grep -vF "$build/" |
  while read -r file; do [[ -f $file ]] && cat -- "$file"; done | wc -l)

kind=wall
((cpu)) && kind=CPU
awk -v ms="$took_ms" -v n="$objects" -v lines="$lines" -v kind="$kind" 'BEGIN {
  printf "summed compile time (%s): %.0f s (%d compiles)\n", kind, ms / 1000, n
  printf "lines compiled:       %d\n", lines
  printf "seconds per 1000 lines: %.2f\n", lines ? ms / lines : 0
}'
