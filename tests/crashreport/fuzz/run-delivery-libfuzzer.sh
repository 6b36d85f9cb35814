#!/usr/bin/env bash
# Builds the delivery readers' fuzz target with clang's libFuzzer and the sanitizers
# and runs it for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/kov-delivery-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" crashreport_delivery_libfuzzer crashreport_delivery_fuzz_driver
"$KES_FUZZ_BUILD/bin/crashreport_delivery_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
# The engine's own leak at exit is suppressed, nothing else (see the suppression file).
export LSAN_OPTIONS="suppressions=$root/tests/crashreport/fuzz/libfuzzer-engine.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="malloc_context_size=2${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
"$KES_FUZZ_BUILD/bin/crashreport_delivery_libfuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 \
  -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
