#!/usr/bin/env bash
# Installs the program into a temporary folder, starts it in an X server, logs in with the
# default password, opens the customer card from its tile, saves a customer and checks the
# bytes written to Clienti.pro.
set -euo pipefail
build="$1"
locate="$2"

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "missing $tool (bash morvane.sh test installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/Morvane" >/dev/null
home="$work/Morvane"

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

fail() { echo "FAIL: $*"; exit 1; }

# Prints the id of the visible window whose title is exactly $1.
wait_window() {
    local wid
    for _ in $(seq 150); do
        wid="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)"
        if [ -n "$wid" ]; then echo "$wid"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Clicks the named control of a form whose window is $2.
click() {
    local form="$1" wid="$2" control="$3" WIDTH HEIGHT X Y SCREEN WINDOW x y
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    read -r x y < <("$locate" "$form" "$WIDTH" "$HEIGHT" "$control") || fail "no control $control on $form"
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    sleep 0.3
}

focus() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

cd "$home"
./morvane &
app=$!

login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
visible="$(xdotool search --onlyvisible --name 'Morvane' | wc -l)"
[ "$visible" -eq 1 ] || fail "$visible windows visible at start, expected only the login form"

focus "$login"
xdotool type --delay 30 'verdolinapesca'
xdotool key Return

start="$(wait_window ' Morvane')" || fail "the start screen did not appear after the default password"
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
