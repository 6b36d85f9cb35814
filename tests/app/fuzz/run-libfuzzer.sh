#!/usr/bin/env bash
# Builds the project-file fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/kpj-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" kpj_libfuzzer kpj_fuzz_driver
"$KES_FUZZ_BUILD/bin/kpj_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$KES_FUZZ_BUILD/bin/kpj_libfuzzer" -max_total_time="$seconds" -max_len=8192 \
  -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
