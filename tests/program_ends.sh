#!/usr/bin/env bash
# The program ends after its last window closes, every time, and on Wayland without the toolkit's
# teardown of the display, under each name of Qt's Wayland platform given:
# program_ends.sh PROGRAM TIMES PLATFORM..., each run given 30 seconds.
set -uo pipefail
program=$1
times=$2
shift 2
for platform in "$@"; do
    for ((run = 1; run <= times; run++)); do
        output=$(QT_QPA_PLATFORM=$platform timeout --kill-after=5 30 "$program" 2>&1)
        status=$?
        if ((status == 124 || status == 137)); then
            echo "$platform, run $run of $times: still running 30 seconds after its window closed"
            exit 1
        elif ((status != 0)); then
            echo "$platform, run $run of $times: ended with exit code $status: $output"
            exit 1
        elif [[ $output == *"the application object was taken down"* ]]; then
            echo "$platform, run $run of $times: ended through the toolkit's teardown"
            exit 1
        fi
    done
    echo "$platform: $times runs, each ended by itself with exit code 0, before any teardown"
done
