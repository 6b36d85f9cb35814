#!/usr/bin/env bash
# Builds the engine's cue-sheet fuzz target with clang's libFuzzer and the
# sanitizers and runs it for the given number of seconds (default 180),
# starting from the seeds. Its corpus and findings go to the work folder,
# by default below the fuzz build folder, never into the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-${KES_FUZZ_BUILD:-/tmp/kes-fuzz-build}/cue-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
sources=("$root"/qelvaron/{Codes,CueSheet}.cpp "$root"/platform/rtl/Unicode.cpp
         "$root"/tests/qelvaron/fuzz/cueFuzzTarget.cpp)
cat > "$work/entry.cpp" <<'CPP'
#include "tests/qelvaron/fuzz/cueFuzzTarget.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return CueFuzzOneInput(data, size);
}
CPP
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" "$work/entry.cpp" -o "$work/cue-fuzz"
clang++ -std=c++20 -O1 -I"$root" "${sources[@]}" "$root"/tests/qelvaron/fuzz/cueFuzzDriver.cpp \
  "$root"/tests/support/FuzzReplay.cpp -o "$work/cue-seeds"
"$work/cue-seeds" 0 --write-seeds "$work/seeds" >/dev/null
"$work/cue-fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 -artifact_prefix="$work/" \
  "$work/corpus" "$work/seeds"
