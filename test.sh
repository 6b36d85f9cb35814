#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; then builds everything optimised and runs every test again:
# optimisation changes the crash library's exception and signal paths, inlines frames a
# stack test looks for, makes timers' turns come sooner, and turns a read of what is not
# yet made, which the sanitized build happens to survive, into a crash. The last lines
# are ctest's summaries. How long each phase took is written to build-test/phase-times.
# KES_JOBS sets how many compilers and tests run at once (all the processors by default).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${KES_JOBS:-$(nproc)}
scripts/install-deps.sh
# Line tables only: sanitizer reports keep file and line, and compiling takes
# about half the time full debug information does.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON -DKES_WERROR=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 >/dev/null
rm -f build-test/phase-times
started=$SECONDS
cmake --build build-test -j"$jobs"
built=$SECONDS
printf 'build %d s\n' $((built - started)) >build-test/phase-times
export QT_QPA_PLATFORM=offscreen
# ctest starts the longest tests first only when it knows their times; a fresh
# build folder (as on CI) gets the times of the slow tests from the repository,
# so that no long test starts last while the other cores have nothing left.
costs=build-test/Testing/Temporary/CTestCostData.txt
[[ -f $costs ]] || install -D -m 644 tests/support/test-costs.txt "$costs"
# Runs a tree's tests; a test that fails is run once more on its own, so a
# busy machine's hiccup does not fail the run, and every such test is named in
# the phase times printed last, to be mended rather than forgotten.
run_tests() {
  local tree=$1
  shift
  (cd "$tree" && ctest --output-on-failure -j"$jobs" --timeout 600 "$@") && return
  local failed="$tree/Testing/Temporary/LastTestsFailed.log"
  printf 'failed at first in %s: %s\n' "$tree" "$(cut -d: -f2 "$failed" | tr '\n' ' ')" >>build-test/phase-times
  (cd "$tree" && ctest --output-on-failure --timeout 600 --rerun-failed) || status=$?
}

status=0
run_tests build-test
tested=$SECONDS
printf 'tests %d s\n' $((tested - built)) >>build-test/phase-times

# Without -Werror: the compiler's -O3 flow analysis gives false overflow warnings.
KES_COMPILE_CPU_LOG= cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j"$jobs"
[[ -f build-release/Testing/Temporary/CTestCostData.txt ]] ||
  install -D -m 644 tests/support/test-costs.txt build-release/Testing/Temporary/CTestCostData.txt
run_tests build-release
printf 'optimised build and tests %d s\n' $((SECONDS - tested)) >>build-test/phase-times
exit "$status"
