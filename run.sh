#!/usr/bin/env bash
# Installs what is missing, builds in Release and opens the program's main window.
# KES_JOBS sets how many compilers run at once (all the processors by default).
set -euo pipefail
cd "$(dirname "$0")"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Tresilo Kestrune: no display to open the main window on (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  exit 1
fi
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKES_TESTS=OFF >/dev/null
cmake --build build -j"${KES_JOBS:-$(nproc)}"
exec build/bin/Kestrune "$@"
