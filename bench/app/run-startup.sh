#!/usr/bin/env bash
# Starts each program RUNS times (default 10) on each Qt platform (PLATFORMS, default "offscreen
# xcb"; xcb on a private Xvfb display) and prints the medians of first paint, CPU time to it,
# resident memory at it and after IDLE seconds (default 5) of idling, and their ratios to the
# bare window; the ratios to a bare window that draws one line of text follow, since the font
# system's first use (its database and a font loaded) is a cost every window with text pays. Home and XDG folders are fresh and empty, so no person's settings or media are read.
# Usage: bench/app/run-startup.sh BUILD_DIR   (a Release build with -DKES_BENCH=ON)
set -euo pipefail
build="${1:?build folder}"
runs="${RUNS:-10}"
idle="${IDLE:-5}"
platforms="${PLATFORMS:-offscreen xcb}"
scratch="$(mktemp -d)"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A private display for the xcb runs; its number is the first free one from 90 on.
start_xvfb() {
  local display
  for display in $(seq 90 140); do
    [[ -e "/tmp/.X11-unix/X$display" || -e "/tmp/.X$display-lock" ]] && continue
    Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
      [[ -e "/tmp/.X11-unix/X$display" ]] && { export DISPLAY=":$display"; return; }
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null || true
    xvfb=""
  done
  echo "no Xvfb display could be started" >&2
  exit 1
}

# Each run gets an empty home with its own XDG folders.
fresh_home() {
  local home="$scratch/home"
  rm -rf "$home"
  mkdir -p "$home"/{config,data,cache,state,runtime}
  chmod 700 "$home/runtime"
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache"
  export XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime"
}

# One run: the first-paint line, then the resident memory after the idle seconds. A run that
# fails or never paints ends the script with the reason, never with a silent stop.
run_once() {
  local program="$1" out="$scratch/out" pid line idle_rss
  shift
  fresh_home
  : >"$out"
  KES_LAUNCH_NS="$(date +%s%N)" "$build/bin/$program" "$@" >"$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 600); do
    grep -q first-paint-ms "$out" && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$program ($QT_QPA_PLATFORM): ended before its first paint, output: $(cat "$out")" >&2
      exit 1
    fi
    sleep 0.05
  done
  line="$(grep first-paint-ms "$out" || true)"
  if [[ -z "$line" ]]; then
    kill "$pid"
    echo "$program ($QT_QPA_PLATFORM): no first paint within 30 s" >&2
    exit 1
  fi
  sleep "$idle"
  idle_rss="$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$line idle-rss-kib $idle_rss"
}

# program first-paint-ms cpu-ms rss-kib idle-rss-kib, medians over the runs.
measure() {
  local program="$1" lines=""
  for _ in $(seq "$runs"); do lines+="$(run_once "$@")"$'\n'; done
  printf '%s' "$lines" >"$scratch/lines"
  echo "$program $(for field in 3 5 7 11; do awk -v f="$field" 'NF { print $f }' "$scratch/lines" | median; done | xargs)"
}

row() { printf '%-12s %14s %8s %10s %14s\n' "$@"; }

# The ratio row of the program's medians to a yardstick's.
ratio() {
  local label="$1" yardstick="$2" ms cpu rss idle
  read -r _ ms cpu rss idle <"$yardstick"
  awk -v l="$label" -v a="$kms" -v b="$ms" -v c="$kcpu" -v d="$cpu" -v e="$krss" -v f="$rss" -v g="$kidle" -v h="$idle" \
    'BEGIN { printf "%-12s %14.2f %8.2f %10.2f %14.2f\n", l, a / b, c / d, e / f, g / h }'
}

for platform in $platforms; do
  export QT_QPA_PLATFORM="$platform"
  if [[ "$platform" == xcb && -z "$xvfb" ]]; then start_xvfb; fi
  measure kestrune_startup_bench >"$scratch/kestrune"
  measure bare_qt_window_bench >"$scratch/bare"
  measure bare_qt_window_bench --text >"$scratch/bare-text"
  read -r _ kms kcpu krss kidle <"$scratch/kestrune"
  echo "== $platform, $runs runs each, medians"
  row program first-paint-ms cpu-ms rss-kib idle-rss-kib
  row kestrune $kms $kcpu $krss $kidle
  row bare-qt $(cut -d' ' -f2- "$scratch/bare")
  row bare-qt-text $(cut -d' ' -f2- "$scratch/bare-text")
  ratio ratio "$scratch/bare"
  ratio ratio-text "$scratch/bare-text"
done
