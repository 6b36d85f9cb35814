#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test; the last lines are ctest's summary.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKES_SANITIZE=ON -DKES_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
cd build-test
export QT_QPA_PLATFORM=offscreen
exec ctest --output-on-failure -j"$(nproc)" --timeout 600
