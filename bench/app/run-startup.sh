#!/usr/bin/env bash
# Starts each program RUNS times (default 10) and prints the medians and the ratios.
# Usage: bench/app/run-startup.sh BUILD_DIR   (a Release build with -DKES_BENCH=ON)
set -euo pipefail
build="${1:?build folder}"
runs="${RUNS:-10}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
settings="$(mktemp -d)"
trap 'rm -rf "$settings"' EXIT
export XDG_CONFIG_HOME="$settings"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# A run that fails or never paints ends the script with the reason, never with a silent stop.
measure() {
  local program="$1" out status
  for _ in $(seq "$runs"); do
    status=0
    out="$(KES_LAUNCH_NS="$(date +%s%N)" "$build/bin/$program" 2>/dev/null)" || status=$?
    if [[ $status -ne 0 || "$out" != *first-paint-ms* ]]; then
      echo "$program: exit status $status, output: ${out:-none}" >&2
      exit 1
    fi
    grep first-paint-ms <<<"$out"
  done
}
report() {
  local name="$1" lines="$2"
  local ms rss peak
  ms="$(awk '{ print $3 }' <<<"$lines" | median)"
  rss="$(awk '{ print $5 }' <<<"$lines" | median)"
  peak="$(awk '{ print $7 }' <<<"$lines" | median)"
  echo "$name $ms $rss $peak"
}
kes_runs="$(measure kestrune_startup_bench)"
bare_runs="$(measure bare_qt_window_bench)"
kes="$(report kestrune "$kes_runs")"
bare="$(report bare-qt "$bare_runs")"
printf '%-10s %14s %12s %13s\n' program first-paint-ms rss-kib peak-rss-kib
printf '%-10s %14s %12s %13s\n' $kes
printf '%-10s %14s %12s %13s\n' $bare
read -r _ kms krss kpeak <<<"$kes"
read -r _ bms brss bpeak <<<"$bare"
awk -v a="$kms" -v b="$bms" -v c="$krss" -v d="$brss" -v e="$kpeak" -v f="$bpeak" \
  'BEGIN { printf "ratio      %14.2f %12.2f %13.2f\n", a / b, c / d, e / f }'
