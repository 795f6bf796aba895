#!/usr/bin/env bash
# Installs the program into a temporary folder beside a customer file and the current year's
# schedule file holding an entry due today, starts it in an X server, logs in, opens the scheduler
# from its tile and sees the "present" banner, opens the year, picks the customer through the
# customer search, saves an appointment and checks the bytes appended to <year>.sca.
set -euo pipefail
pixels="$3"
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
year="$(date +%Y)"
today="$(date +%d/%m/%Y)"

customers="$home/Clienti.pro"
truncate -s 3372 "$customers"
put "$customers" 0 "Bianchi Anna"
put "$customers" 726 "BNCNNA70A41F205X"
put "$customers" 1310 "Nord"
put "$customers" 1361 "Richiamare"
put "$customers" 613 "3331234567"
put "$customers" 138 "Ufficio"

schedule="$home/$year.sca"
truncate -s 1368 "$schedule"
put "$schedule" 19 "$today"
put "$schedule" 42 "0"
put "$schedule" 642 "Scade oggi"
put "$schedule" 1362 "No"
put "$schedule" 1365 "No"
fixture="$(od -An -tu1 -v "$schedule")"

start_program

start="$(log_in)"
click frmAvvio "$start" imgScadenzario

scheduler="$(wait_window ' Morvane - Scadenzario e Appuntamenti')" || fail "the scheduler did not open from its tile"
focus "$scheduler"
sleep 0.5
red="$("$pixels" "$scheduler")" || fail "the scheduler window could not be grabbed"
[ "$red" -gt 300 ] || fail "the banner of present deadlines is not shown ($red red pixels)"

click frmScadenzario "$scheduler" btnApri
card="$(wait_window " Morvane - Scadenzario e appuntamenti anno $year")" || fail "the year $year did not open"
focus "$card"
choose frmScadenzarioCard "$card" txtGiorno 15
choose frmScadenzarioCard "$card" txtMese Mar
click frmScadenzarioCard "$card" txtAvviso
xdotool type --delay 30 '2'

pick_first_customer frmScadenzarioCard "$card" impPag

click frmScadenzarioCard "$card" txtDettagli
xdotool type --delay 30 'Visita di controllo'
click frmScadenzarioCard "$card" chkDaConfermare
click frmScadenzarioCard "$card" cmdSalva
confirm_box "saving"

size="$(stat -c %s "$schedule")"
[ "$size" -eq $((2 * 1368)) ] || fail "$year.sca is $size bytes, expected the fixture and one appended entry"
[ "$(od -An -tu1 -v -N 1368 "$schedule")" = "$fixture" ] || fail "the fixture entry changed"

# bytes of the appended entry at an offset, as decimal numbers
bytes() { od -An -tu1 -v -j $((1368 + $1)) -N "$2" "$schedule" | tr -s ' \n' ' ' | sed 's/^ //;s/ $//'; }
# a text field as decimal bytes: its length, then its ASCII characters
field() { local text="$1" out="${#1}" i; for ((i = 0; i < ${#text}; i++)); do out+=" $(printf %d "'${text:i:1}")"; done; echo "$out"; }
expect() { local got; got="$(bytes "$1" "$2")"; [ "$got" = "$3" ] || fail "$4: got [$got], expected [$3]"; }
expect_text() { expect "$1" $((${#2} + 1)) "$(field "$2")" "$3"; }

expect_text 0 "15" "Giorno"
expect_text 3 "Marzo" "Mese"
expect_text 14 "$year" "Anno"
expect_text 19 "15/03/$year" "Data"
expect_text 30 "00" "OreApp"
expect_text 36 "00:00" "Ora"
expect_text 42 "2" "Avviso"
expect_text 46 "Bianchi Anna" "customer picked into Pagatore"
expect_text 97 "BNCNNA70A41F205X" "customer's fiscal code"
expect_text 114 "Nord" "customer's zone"
expect_text 165 "Richiamare" "customer's pending questions"
expect_text 216 "3331234567" "customer's mobile"
expect_text 247 "Ufficio" "customer's preferred contact"
expect_text 642 "Visita di controllo" "Dettagli"
expect_text 1044 "0,00" "an empty amount is stored as 0,00"
expect 298 1 "0" "no telephone operator"
# DaConfermare ticked: "Sì" in Windows-1252 is 53 EC; Effettuata clear: "No"
expect 1362 3 "2 83 236" "DaConfermare flag"
expect 1365 3 "2 78 111" "Effettuata flag"

echo "PASS: the scheduler announced today's entry and saved an appointment through the real program"
