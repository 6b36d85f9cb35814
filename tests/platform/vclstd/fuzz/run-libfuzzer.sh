#!/usr/bin/env bash
# Builds the form-reading fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/form-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
cmake -S "$root" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DFORM_LIBFUZZER=ON >/dev/null
ninja -C "$work/build" -j"${JOBS:-2}" form_libfuzzer form_fuzz_driver
"$work/build/bin/form_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$work/build/bin/form_libfuzzer" -max_total_time="$seconds" -max_len=8192 \
  -rss_limit_mb=4096 "$work/corpus" "$work/seeds"
