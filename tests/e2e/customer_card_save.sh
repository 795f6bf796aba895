#!/usr/bin/env bash
# Installs the program into a temporary folder, starts it in an X server, logs in with the
# default password, opens the customer card from its tile, saves a customer and checks the
# bytes written to Clienti.pro.
set -euo pipefail
build="$1"
locate="$2"

source "$(dirname "${BASH_SOURCE[0]}")/e2e_common.sh"
install_program "$build"
start_display

cd "$home"
./morvane &
app=$!

wait_window ' Morvane - Verdolinapesca' >/dev/null || fail "the login form did not appear"
visible="$(xdotool search --onlyvisible --name 'Morvane' | wc -l)"
[ "$visible" -eq 1 ] || fail "$visible windows visible at start, expected only the login form"

start="$(log_in)"
click frmAvvio "$start" imgClienti

card="$(wait_window ' Morvane - Anagrafica Clienti')" || fail "the customer card did not open from its tile"
focus "$card"
click frmClienti "$card" txtCliente
xdotool type --delay 30 '  Rossi Mario  '
click frmClienti "$card" txtCodFisc
xdotool type --delay 30 'rssmra80a01h501u'
click frmClienti "$card" cmdSalva

box="$(wait_window ' Morvane')" || fail "no message after saving"
focus "$box"
xdotool key Return
sleep 0.5

file="$home/Clienti.pro"
[ -f "$file" ] || fail "Clienti.pro was not written"
size="$(stat -c %s "$file")"
[ "$size" -eq 3372 ] || fail "Clienti.pro is $size bytes, expected one record of 3372"

# bytes at an offset, as decimal numbers
bytes() { od -An -tu1 -v -j "$1" -N "$2" "$file" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }
expect() { local got; got="$(bytes "$1" "$2")"; [ "$got" = "$3" ] || fail "$4: got [$got], expected [$3]"; }

# Cliente at 0: trimmed "Rossi Mario" (11 bytes)
expect 0 12 "11 82 111 115 115 105 32 77 97 114 105 111" "name field"
# CodFisc at 726: upper-cased while typing, 16 bytes
expect 726 17 "16 82 83 83 77 82 65 56 48 65 48 49 72 53 48 49 85" "fiscal code field"
# Ricontatta at 1863: a clear box is stored as "No"
expect 1863 3 "2 78 111" "call-back flag"
# DataNasc at 51: empty
expect 51 1 "0" "empty birth date"

echo "PASS: the customer card saved its record through the real program"
