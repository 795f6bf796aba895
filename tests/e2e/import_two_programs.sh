#!/usr/bin/env bash
# Two copies of the program on one folder selling from the same product, AAA-1, stock 10 at a
# cost of 2,50. The first opens the warehouse import and clicks the product; while another process
# holds the lock of Magazzino.pro, its decrease of 2 shows the access message (the only message the
# decrease can show here), writes nothing and leaves the import open. The second copy then opens its import and clicks the same product (stock 10 in
# its list). The first decreases by 2 and saves its sale; the second, whose list still shows 10,
# decreases by 3 and saves its sale. Magazzino.pro ends with stock 5 and value 12,50, and the year
# file holds both sales.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
holdlock="$3"
year="$(date +%Y)"

sale_archives "$year"
fixture="$(od -An -tu1 -v "$products")"
cp "$products" "$work/expected.pro"
put "$work/expected.pro" 2459 "5"
put "$work/expected.pro" 1655 "12,50"

# Windows of the two copies lie over each other: the one used is brought to the front.
to_front() {
    xdotool windowraise "$1"
    focus "$1"
}

# In the copy of the program just started ($program): logs in, opens the register of the year,
# picks the customer, opens the warehouse import, lists the products and clicks the first line
# (AAA-1). Prints the ids of its sale card and of its import.
open_import() {
    local menu card import
    menu="$(open_archive imgRegistro ' Morvane - Registro vendite e riepilogo profitti')" || exit 1
    click frmMenuRegistro "$menu" btnApriFatture
    card="$(wait_window " Morvane - Registro vendite anno $year")" || fail "the register of $year did not open"
    focus "$card"
    pick_first_customer frmRegistro "$card" impCliente
    click frmRegistro "$card" impArticolo
    import="$(wait_window ' Importa articoli da magazzino')" || fail "the warehouse import did not open"
    focus "$import"
    click frmImportaMagazzino "$import" btnCerca
    click frmImportaMagazzino "$import" lstRecords
    echo "$card $import"
}

# Types the quantity $2 into the import $1 and presses the import with stock decrease.
decrease() {
    to_front "$1"
    click frmImportaMagazzino "$1" txtQuant
    # The opener's "1" goes first; the edit takes digits, the comma, the arrows and Backspace.
    xdotool key Right Right BackSpace BackSpace
    xdotool type --delay 30 "$2"
    click frmImportaMagazzino "$1" btnAggiorna
}

# Saves the sale card $1 once its import has closed.
save_sale() {
    wait_gone ' Importa articoli da magazzino' || fail "the warehouse import did not close after the import"
    to_front "$1"
    click frmRegistro "$1" cmdSalva
    confirm_box "saving the sale"
}

start_program
first=$app
program=$first
read -r card1 import1 < <(open_import)
[ -n "$import1" ] || fail "the first copy did not reach its import"

# Another process holds the lock for longer than the program waits (5 seconds).
"$holdlock" "$products" "$work/locked" &
holder=$!
started+=("$holder")
for _ in $(seq 50); do [ -e "$work/locked" ] && break; sleep 0.1; done
[ -e "$work/locked" ] || fail "the lock of Magazzino.pro could not be taken"
decrease "$import1" 2
confirm_box "a decrease while Magazzino.pro stays locked"
wait_gone ' Morvane' || fail "the message did not close"
kill "$holder"
wait "$holder" 2>/dev/null || true
[ "$(od -An -tu1 -v "$products")" = "$fixture" ] || fail "Magazzino.pro changed while another process held its lock"
wait_window ' Importa articoli da magazzino' >/dev/null || fail "the import closed after the access message"

start_program
second=$app
program=$second
read -r card2 import2 < <(open_import)
[ -n "$import2" ] || fail "the second copy did not reach its import"

# In turn: the first copy sells 2, then the second, whose list was drawn before that sale, sells 3.
program=$first
decrease "$import1" 2
save_sale "$card1"
program=$second
decrease "$import2" 3
save_sale "$card2"

cmp -s "$products" "$work/expected.pro" || {
    cmp -l "$products" "$work/expected.pro" | head -20 >&2
    fail "Magazzino.pro: expected stock 5 and value 12,50 after the sales of 2 and 3, and nothing else changed"
}
size="$(stat -c %s "$sales")"
[ "$size" -eq $((3 * 1517)) ] || fail "$year.ven is $size bytes, expected the fixture and two appended sales"
for number in 2 3; do
    [ "$(record_field "$sales" 1517 "$number" 42)" = "AAA-1" ] || fail "sale $number does not hold the product"
    [ "$(record_field "$sales" 1517 "$number" 375)" = "976,00" ] || fail "sale $number does not hold its price"
done

echo "PASS: a locked warehouse was told and left alone; two copies sold 2 and 3 from a stock of 10, leaving 5"
