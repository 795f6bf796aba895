#!/usr/bin/env bash
# Starts the installed program with its standard input, output and error closed: once its first
# window is on the screen, each of the three descriptors is open on the null device, so that no
# archive it opens can take one of those numbers, and the program still runs.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"

start_program closed
wait_window ' Morvane - Verdolinapesca' >/dev/null || fail "the login form did not appear"
for fd in 0 1 2; do
    target="$(readlink "/proc/$app/fd/$fd" || true)"
    [ "$target" = /dev/null ] || fail "descriptor $fd is ${target:-closed}, not the null device"
done
kill -0 "$app" 2>/dev/null || fail "the program ended"

echo "PASS: the program started with its standard descriptors closed opens the null device on them"
