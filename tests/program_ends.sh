#!/usr/bin/env bash
# The program ends after its last window closes, every time: program_ends.sh PROGRAM TIMES, each
# run given 30 seconds.
set -uo pipefail
program=$1
times=$2
for ((run = 1; run <= times; run++)); do
    timeout --kill-after=5 30 "$program" >/dev/null 2>&1
    status=$?
    if ((status == 124 || status == 137)); then
        echo "run $run of $times: still running 30 seconds after its window was closed"
        exit 1
    elif ((status != 0)); then
        echo "run $run of $times: ended with exit code $status"
        exit 1
    fi
done
echo "$times runs, each ended by itself with exit code 0"
