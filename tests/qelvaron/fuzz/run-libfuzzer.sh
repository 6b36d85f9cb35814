#!/usr/bin/env bash
# Builds the engine's reader fuzz target with clang's libFuzzer and the
# sanitizers and runs it for the given number of seconds (default 180),
# starting from the seeds. Its corpus and findings go to the work folder,
# by default below the fuzz build folder, never into the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-${KES_FUZZ_BUILD:-/tmp/kes-fuzz-build}/qv-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
sources=("$root"/qelvaron/{Capabilities,DriveConfig,DurableFile,Medium,MediumKinds}.cpp
         "$root"/tests/qelvaron/fuzz/qvFuzzTarget.cpp)
cat > "$work/entry.cpp" <<'CPP'
#include "tests/qelvaron/fuzz/qvFuzzTarget.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return QvFuzzOneInput(data, size);
}
CPP
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" "$work/entry.cpp" -o "$work/qv-fuzz"
clang++ -std=c++20 -O1 -I"$root" "${sources[@]}" "$root"/tests/qelvaron/fuzz/qvFuzzDriver.cpp \
  "$root"/tests/support/FuzzReplay.cpp -o "$work/qv-seeds"
"$work/qv-seeds" 0 --write-seeds "$work/seeds" >/dev/null
"$work/qv-fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 -artifact_prefix="$work/" \
  "$work/corpus" "$work/seeds"
