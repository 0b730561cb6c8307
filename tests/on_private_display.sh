#!/usr/bin/env bash
# Runs a program on the xcb platform, on an X server of its own with a screen of the given size,
# as on a desktop: on_private_display.sh WIDTHxHEIGHT PROGRAM [ARGUMENT...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/private_display.sh"
trap stop_private_display EXIT
start_private_display "$1"
shift
QT_QPA_PLATFORM=xcb "$@"
