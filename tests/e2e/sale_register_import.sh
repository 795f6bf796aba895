#!/usr/bin/env bash
# Installs the program into a temporary folder beside a customer file, a warehouse file and the
# current year's sales file holding one sale, starts it in an X server, logs in, opens the sales
# register for the year, picks the customer through the customer search, imports a product with
# a stock decrease of 2 and saves. Then reads the files byte by byte: one sale appended to
# <year>.ven, and in Magazzino.pro only the stock and the value of that product changed.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
year="$(date +%Y)"
months=(Gennaio Febbraio Marzo Aprile Maggio Giugno Luglio Agosto Settembre Ottobre Novembre Dicembre)
month_name="${months[$((10#$(date +%m) - 1))]}"

sale_archives "$year"
cp "$products" "$work/expected.pro"
put "$work/expected.pro" 2459 "8"
put "$work/expected.pro" 1655 "20,00"
fixture="$(od -An -tu1 -v "$sales")"

start_program
open_sale_import "$year"
decrease_stock "$import" 2
save_sale "$card"

cmp -s "$products" "$work/expected.pro" || {
    cmp -l "$products" "$work/expected.pro" | head -20 >&2
    fail "Magazzino.pro: more or other bytes changed than the first product's stock and value"
}

size="$(stat -c %s "$sales")"
[ "$size" -eq $((2 * 1517)) ] || fail "$year.ven is $size bytes, expected the fixture and one appended sale"
[ "$(od -An -tu1 -v -N 1517 "$sales")" = "$fixture" ] || fail "the fixture sale changed"

# The text of a field of the appended sale: its length byte, then that many bytes (ASCII here).
text() {
    local length
    length="$(od -An -tu1 -j $((1517 + $1)) -N 1 "$sales" | tr -d ' ')"
    dd if="$sales" bs=1 skip=$((1517 + $1 + 1)) count="$length" status=none
}
expect_text() { local got; got="$(text "$1")"; [ "$got" = "$2" ] || fail "$3: got [$got], expected [$2]"; }

expect_text 0 "$(date +%d)" "GiornoRit: today"
expect_text 3 "$month_name" "MeseRit"
expect_text 14 "$year" "AnnoRit"
expect_text 19 "$(date +%d/%m/%Y)" "DataRit"
[[ "$(text 36)" =~ ^[0-9]{2}:[0-9]{2}$ ]] || fail "OraRit: got [$(text 36)]"
[ "$(text 36)" = "$(text 30):$(text 33)" ] || fail "OraRit does not join OreRit and MinutiRit"
expect_text 42 "AAA-1" "Codice imported"
expect_text 73 "Divani" "Tipologia imported"
expect_text 124 "Divano tre posti" "Descrizione imported"
expect_text 375 "976,00" "Importo: the price with VAT"
expect_text 642 "Contanti" "Pagamento: the customer's payment method"
expect_text 893 "Bianchi Anna" "Cliente picked"
expect_text 944 "BNCNNA70A41F205X" "CodFisc picked"
expect_text 961 "Nord" "Zona picked"
expect_text 1012 "Ufficio" "Recapito picked"
expect_text 1063 "3331234567" "TelCel picked"
expect_text 1094 "anna@example.it" "Email picked"

echo "PASS: a sale was saved with a picked customer and an imported product whose stock went down by 2"
