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

start_program
first=$app
program=$first
open_sale_import "$year"
card1=$card
import1=$import

# Another process holds the lock for longer than the program waits (5 seconds).
"$holdlock" "$products" "$work/locked" &
holder=$!
started+=("$holder")
for _ in $(seq 50); do [ -e "$work/locked" ] && break; sleep 0.1; done
[ -e "$work/locked" ] || fail "the lock of Magazzino.pro could not be taken"
decrease_stock "$import1" 2
confirm_box "a decrease while Magazzino.pro stays locked"
wait_gone ' Morvane' || fail "the message did not close"
kill "$holder"
wait "$holder" 2>/dev/null || true
[ "$(od -An -tu1 -v "$products")" = "$fixture" ] || fail "Magazzino.pro changed while another process held its lock"
wait_window ' Importa articoli da magazzino' >/dev/null || fail "the import closed after the access message"

start_program
second=$app
program=$second
open_sale_import "$year"
card2=$card
import2=$import

# In turn: the first copy sells 2, then the second, whose list was drawn before that sale, sells 3.
program=$first
decrease_stock "$import1" 2
save_sale "$card1"
program=$second
decrease_stock "$import2" 3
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
