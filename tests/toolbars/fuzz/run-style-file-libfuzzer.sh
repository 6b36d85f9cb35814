#!/usr/bin/env bash
# Builds the style-file fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/style-file-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
cmake -S "$root" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTOOLBARS_LIBFUZZER=ON >/dev/null
ninja -C "$work/build" -j"${JOBS:-2}" toolbars_style_file_libfuzzer toolbars_style_file_fuzz_driver
QT_QPA_PLATFORM=offscreen "$work/build/bin/toolbars_style_file_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
QT_QPA_PLATFORM=offscreen "$work/build/bin/toolbars_style_file_libfuzzer" -max_total_time="$seconds" -max_len=65536 \
  -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
