#!/usr/bin/env bash
# Builds the form-reading fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/form-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" form_libfuzzer form_fuzz_driver
# The seeds are windows read into real controls, which need a platform even off screen.
export QT_QPA_PLATFORM=offscreen
"$KES_FUZZ_BUILD/bin/form_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$KES_FUZZ_BUILD/bin/form_libfuzzer" -max_total_time="$seconds" -max_len=8192 \
  -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
