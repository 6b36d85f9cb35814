#!/usr/bin/env bash
# Builds the fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/kov-fuzz}"
mkdir -p "$work/corpus"
# The message windows need the platform's window layer, which the fuzz target never uses.
sources=()
for file in "$root"/crashreport/*/*.cpp; do
  [[ "$file" == */kovToolsMsgWindows.cpp ]] || sources+=("$file")
done
sources+=("$root"/platform/rtl/*.cpp
          "$root"/tests/crashreport/support/PeBuilder.cpp
          "$root"/tests/crashreport/fuzz/kovFuzzTarget.cpp
          "$root"/tests/crashreport/fuzz/kovFuzzRoutines.cpp)
# The parser fixture seeds the parser mode.
as --32 -o "$work/functions.o" "$root"/tests/crashreport/fixtures/functions.s
ld -m elf_i386 -Ttext=0x401000 --oformat binary -o "$work/functions.bin" "$work/functions.o"
cat > "$work/entry.cpp" <<'CPP'
#include "tests/crashreport/fuzz/kovFuzzTarget.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KovFuzzOneInput(data, size);
}
CPP
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" "$work/entry.cpp" -lz -o "$work/kov-fuzz"
seeds="$work/seeds"
mkdir -p "$seeds"
clang++ -std=c++20 -O1 -I"$root" -DKOV_FIXTURE_DIR="\"$work\"" "${sources[@]}" "$root"/tests/crashreport/fuzz/kovFuzzDriver.cpp "$root"/tests/support/FuzzReplay.cpp \
  -lz -o "$work/kov-seeds"
"$work/kov-seeds" 0 --write-seeds "$seeds" >/dev/null
"$work/kov-fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=4096 "$work/corpus" "$seeds"
