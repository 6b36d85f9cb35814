#!/usr/bin/env bash
# compile-cpu-time.sh LOG COMMAND...: runs a compile and appends its output
# file and the CPU time it took (user + system of every process it started, in
# milliseconds) to LOG. Unlike the wall time in ninja's log this does not grow
# with the load other jobs put on the machine.
log=$1
shift
output=unknown
previous=
for arg in "$@"; do
  [[ $previous == -o ]] && output=$arg
  previous=$arg
done
TIMEFORMAT='%3U %3S'
exec 3>&1 4>&2
seconds=$({ time "$@" 1>&3 2>&4 3>&- 4>&-; } 2>&1)
status=$?
awk -v out="$output" '{ printf "%s\t%.0f\n", out, ($1 + $2) * 1000 }' <<<"$seconds" >>"$log"
exit "$status"
