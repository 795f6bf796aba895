#!/usr/bin/env bash
# Installs the program into a temporary folder, starts it in an X server, logs in and opens the
# product card. Texts selected in two plain edits (three clicks select all and make the X selection)
# are pasted with the middle mouse button into the two quantity edits, emptied first: "-5" into
# "Giacenza" is refused and the edit stays empty, "42" into "Avviso sottoscorta" is taken. The save
# shows what each edit held in Magazzino.pro.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"

start_program
card="$(open_archive imgMagazzino ' Morvane - Magazzino Prodotti e Servizi')"
click frmMagazzino "$card" txtCodice
xdotool type --delay 30 'ART-1'

# middle_paste <plain edit> <text> <quantity edit>
middle_paste() {
    local x y
    click frmMagazzino "$card" "$1"
    xdotool type --delay 30 -- "$2"
    click frmMagazzino "$card" "$1" 3
    click frmMagazzino "$card" "$3"
    retype ''
    read -r x y < <(locate_control frmMagazzino "$card" "$3")
    xdotool mousemove --window "$card" "$x" "$y" click 2
    sleep 0.3
}
middle_paste txtMarca '-5' txtGiacenza
middle_paste txtModello '42' txtSottoscorta

click frmMagazzino "$card" cmdSalva
confirm_box "saving"
file="$home/Magazzino.pro"
[ -f "$file" ] || fail "Magazzino.pro was not written"
stock="$(record_field "$file" 4874 1 2459)"
minimum="$(record_field "$file" 4874 1 2475)"
[ "$minimum" = "42" ] || fail "the minimum stock holds [$minimum], expected the pasted 42"
[ "$stock" = "0" ] || fail "the stock holds [$stock]: the pasted -5 was not refused"

echo "PASS: the middle button pastes into a quantity edit only what could be typed there"
