#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKES_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/Kestrune "$@"
