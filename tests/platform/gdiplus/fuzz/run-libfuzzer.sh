#!/usr/bin/env bash
# Builds the image-decoder fuzz target with clang's libFuzzer and the sanitizers and runs it for
# the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/image-fuzz}"
mkdir -p "$work/corpus"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" gdiplus_image_fuzz
QT_QPA_PLATFORM=offscreen "$KES_FUZZ_BUILD/bin/gdiplus_image_fuzz" -max_total_time="$seconds" \
  -max_len=65536 -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$here/seeds"
