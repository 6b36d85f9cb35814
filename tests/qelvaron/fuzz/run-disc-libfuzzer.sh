#!/usr/bin/env bash
# Builds the engine and its disc reader's fuzz target with clang's libFuzzer and
# the sanitizers and runs it for the given number of seconds (default 180),
# starting from a two-session disc the engine burns. Its corpus and findings go
# to the work folder, never into the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/qv-disc-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" qelvaron qelvaron_disc_libfuzzer qelvaron_disc_fuzz_driver
"$KES_FUZZ_BUILD/bin/qelvaron_disc_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$KES_FUZZ_BUILD/bin/qelvaron_disc_libfuzzer" -max_total_time="$seconds" -max_len=524288 -timeout=60 \
  -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
