#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; the last lines are ctest's summary. How long the build and the
# tests took is written to build-test/phase-times.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON -DKES_WERROR=ON >/dev/null
rm -f build-test/phase-times
started=$SECONDS
cmake --build build-test -j"$(nproc)"
built=$SECONDS
printf 'build %d s\n' $((built - started)) >build-test/phase-times
cd build-test
export QT_QPA_PLATFORM=offscreen
status=0
ctest --output-on-failure -j"$(nproc)" --timeout 600 || status=$?
printf 'tests %d s\n' $((SECONDS - built)) >>phase-times
exit "$status"
