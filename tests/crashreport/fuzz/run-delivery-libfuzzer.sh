#!/usr/bin/env bash
# Builds the delivery fuzz target (SMTP, HTTP and DNS reply readers and the
# XML tag-path search) with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/kov-delivery-fuzz}"
mkdir -p "$work/corpus"
# The readers alone, with the text routines they use.
sources=("$root"/crashreport/delivery/kovExceptReplies.cpp "$root"/crashreport/delivery/kovExceptDns.cpp
         "$root"/crashreport/delivery/kovExceptXml.cpp
         "$root"/crashreport/foundation/kovStrings*.cpp "$root"/crashreport/foundation/kovTypes.cpp
         "$root"/platform/rtl/*.cpp "$root"/tests/crashreport/fuzz/kovDeliveryFuzzTarget.cpp)
cat > "$work/entry.cpp" <<'CPP'
#include "tests/crashreport/fuzz/kovDeliveryFuzzTarget.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KovDeliveryFuzzOneInput(data, size);
}
CPP
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" "$work/entry.cpp" -o "$work/kov-fuzz"
seeds="$work/seeds"
mkdir -p "$seeds"
clang++ -std=c++20 -O1 -I"$root" "${sources[@]}" \
  "$root"/tests/crashreport/fuzz/kovDeliveryFuzzDriver.cpp "$root"/tests/support/FuzzReplay.cpp \
  -o "$work/kov-seeds"
"$work/kov-seeds" 0 --write-seeds "$seeds" >/dev/null
"$work/kov-fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 "$work/corpus" "$seeds"
