#!/usr/bin/env bash
# Installs the program into a temporary folder, starts it in an X server, logs in, opens the staff
# card from its tile and saves two operators: one whose contract runs to 2099 with no notice, one
# whose expiry is typed "5/6" with 999 days of notice (due today). Checks Dipendenti.pro with a
# decoder of its own, then opens the contracts to renew: the first line is the due operator, and
# a double click on it loads that record into the card, whose next save overwrites it.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"

start_program
card="$(open_archive imgAgenti ' Morvane - Operatori e Agenti')"

# Replaces the text of an edit of the card (at most 12 characters before) with $2. Backspace,
# unlike a select-all, passes the digit filter of the notice days.
type_in() {
    click frmIstruttori "$card" "$1"
    xdotool key End
    xdotool key --repeat 12 --delay 20 BackSpace
    xdotool type --delay 30 "$2"
}

type_in txtCognome 'Bianchi'
type_in txtNome 'Carlo'
type_in txtScadenza '31/12/2099'
click frmIstruttori "$card" cmdSalva
confirm_box "saving the first operator"

focus "$card"
click frmIstruttori "$card" cmdNuovo
type_in txtCognome '  Rossi  '
type_in txtNome 'Mario'
type_in txtDecorrenza '1/1/2020'
type_in txtScadenza '5/6'
type_in txtPreavviso '999'
type_in txtAcquisto 'Tempo determinato'
click frmIstruttori "$card" cmdSalva
confirm_box "saving the second operator"

file="$home/Dipendenti.pro"
record=4043
[ -f "$file" ] || fail "Dipendenti.pro was not written"
size="$(stat -c %s "$file")"
[ "$size" -eq $((2 * record)) ] || fail "Dipendenti.pro is $size bytes, expected two records of $record"

# The text of a field: record number, offset of its length byte; the length byte gives the count
# of ASCII bytes that follow.
field() {
    local at=$(( ($1 - 1) * record + $2 )) length
    length="$(od -An -tu1 -j "$at" -N 1 "$file" | tr -d ' ')"
    dd if="$file" bs=1 skip=$((at + 1)) count="$length" status=none
}
expect() { local got; got="$(field "$1" "$2")"; [ "$got" = "$3" ] || fail "$4: got [$got], expected [$3]"; }

year="$(date +%Y)"
today="$(date +%d/%m/%Y)"
expect 1 0 'Bianchi' "first surname"
expect 1 2393 "$today" "first hiring date, today's on a new card"
expect 1 2404 '31/12/2099' "first expiry"
expect 1 2415 '0' "first notice days"
expect 2 0 'Rossi' "second surname, trimmed"
expect 2 51 'Mario' "second name"
expect 2 2342 'Tempo determinato' "second contract type"
# The dates are stored as they were understood: "5/6" is the 5th of June of this year.
expect 2 2393 '01/01/2020' "second hiring date"
expect 2 2404 "05/06/$year" "second expiry"
expect 2 2415 '999' "second notice days"
expect 2 2419 '0,00' "second total fee"
expect 2 2486 '0,00' "second instalment"

# A new card first: only a pick can bring a stored record back onto it.
focus "$card"
click frmIstruttori "$card" cmdNuovo
click frmIstruttori "$card" cmdScaduti
list="$(wait_window ' Riepilogo contratti in scadenza o scaduti')" || fail "the contracts to renew did not open"
focus "$list"
# The first line of the list: a double click there picks it and closes the list.
click frmDaRinnovare "$list" lstRecords 2
wait_gone ' Riepilogo contratti in scadenza o scaduti' || fail "the due operator was not listed first"

# The card now shows the picked record: its next save overwrites it.
focus "$card"
type_in txtNote 'Rinnovo da firmare'
click frmIstruttori "$card" cmdSalva
confirm_box "saving the picked operator"
size="$(stat -c %s "$file")"
[ "$size" -eq $((2 * record)) ] || fail "Dipendenti.pro is $size bytes after the pick, expected two records"
expect 2 1783 'Rinnovo da firmare' "note of the picked, due operator"
expect 1 1783 '' "note of the operator who is not due"

echo "PASS: the staff card saved its operators and the due contract was listed for renewal"
