#!/usr/bin/env bash
# Builds the settings-store fuzz target with clang's libFuzzer and the sanitizers and runs it
# for the given number of seconds (default 180), starting from the seeds. Inputs reach 128 KB,
# deep enough for keys nested tens of thousands of levels.
set -euo pipefail
root="$(cd "$(dirname "$0")/../../../.." && pwd)"
seconds="${1:-180}"
work="${2:-/tmp/registry-store-fuzz}"
mkdir -p "$work/corpus" "$work/seeds"
source "$root/tests/support/libfuzzer-build.sh"
kes_fuzz_build "$root" win_registry_store_libfuzzer win_registry_store_fuzz_driver
"$KES_FUZZ_BUILD/bin/win_registry_store_fuzz_driver" 0 --write-seeds "$work/seeds" >/dev/null
"$KES_FUZZ_BUILD/bin/win_registry_store_libfuzzer" -max_total_time="$seconds" -max_len=131072 \
  -rss_limit_mb=4096 -artifact_prefix="$work/" "$work/corpus" "$work/seeds"
