#!/usr/bin/env bash
# Installs the program into a temporary folder, starts it in an X server, logs in with the
# default password, opens the product card from its tile, saves a product with cost, VAT rate and
# stock, adds stock through the "+" dialog, saves again, and checks the bytes of Magazzino.pro
# each time with a decoder of its own: one record, overwritten in place by the second save.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"

start_program
card="$(open_archive imgMagazzino ' Morvane - Magazzino Prodotti e Servizi')"
click frmMagazzino "$card" txtCodice
xdotool type --delay 30 ' ART-001 '
click frmMagazzino "$card" txtMarca
xdotool type --delay 30 'Bosch'
click frmMagazzino "$card" txtCosto
retype '2,5'
click frmMagazzino "$card" txtPrezzo
retype '10'
click frmMagazzino "$card" txtPercIva
retype '22'
click frmMagazzino "$card" txtGiacenza
retype '3'
click frmMagazzino "$card" cmdSalva
confirm_box "saving"

file="$home/Magazzino.pro"
[ -f "$file" ] || fail "Magazzino.pro was not written"

# The decoder: a field is one length byte at its offset, then that many bytes of text.
field() {
    local length
    length="$(od -An -tu1 -j "$1" -N 1 "$file" | tr -d ' \n')"
    dd if="$file" bs=1 skip=$(($1 + 1)) count="$length" 2>/dev/null
}
expect() { local got; got="$(field "$1")"; [ "$got" = "$2" ] || fail "$3 at $1: got [$got], expected [$2]"; }
expect_size() {
    local size
    size="$(stat -c %s "$file")"
    [ "$size" -eq 4874 ] || fail "Magazzino.pro is $size bytes after $1, expected one record of 4874"
}

expect_size "the first save"
expect 0 "ART-001" "code, trimmed"
expect 282 "Bosch" "brand"
expect 1639 "2,50" "cost, money text on leaving the edit"
expect 2173 "10,00" "price"
expect 2189 "22" "VAT rate"
expect 2192 "12,20" "price with VAT, computed by the save"
expect 2459 "3" "stock"
expect 1655 "7,50" "stock value, computed by the save"
expect 2475 "0" "minimum stock"
expect 2491 "" "first extra value"

click frmMagazzino "$card" btnAggiungi
dialog="$(wait_window ' Aggiornamento giacenza')" || fail "the stock dialog did not open from +"
focus "$dialog"
click TfrmGiacenza "$dialog" txtAggiunta
retype '4'
click TfrmGiacenza "$dialog" btnAggiorna
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^ Aggiornamento giacenza$' >/dev/null 2>&1 || break
    sleep 0.1
done
focus "$card"
click frmMagazzino "$card" cmdSalva
confirm_box "saving"

expect_size "the second save"
expect 0 "ART-001" "code after the second save"
expect 2459 "7" "stock after adding 4"
expect 1655 "17,50" "stock value after adding 4"
expect 2192 "12,20" "price with VAT after the second save"

echo "PASS: the product card saved and overwrote its record through the real program"
