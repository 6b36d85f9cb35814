#!/usr/bin/env bash
# Builds the engine's cue-sheet fuzz target with clang's libFuzzer and the
# sanitizers and runs it for the given number of seconds (default 180),
# starting from the seeds. Its corpus and findings go to the work folder,
# by default below the fuzz build folder, never into the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
source "$root/tests/support/libfuzzer-build.sh"
work="${2:-${KES_FUZZ_BUILD:-/tmp/kes-fuzz-build}/cue-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
kes_fuzz_build "$root" qelvaron_cue_libfuzzer qelvaron_cue_fuzz_driver
"$KES_FUZZ_BUILD/bin/qelvaron_cue_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$KES_FUZZ_BUILD/bin/qelvaron_cue_libfuzzer" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=4096 \
  -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
