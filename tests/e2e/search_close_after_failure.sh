#!/usr/bin/env bash
# Installs the program into a temporary folder where a folder stands in place of Magazzino.pro and
# of Dipendenti.pro, starts it in an X server and, for the product card and then the staff card:
# opens the search from the card's "Trova", presses "Cerca", answers the access message with OK
# and at once clicks the search's "Chiudi", as a user does: the window system gives the search its
# activation back only after it has closed. The program must live on, back on its card.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"

mkdir "$home/Magazzino.pro" "$home/Dipendenti.pro"

# close_after_failure <tile> <card title> <card form> <search form> <search title>
close_after_failure() {
    local card search
    start_program
    card="$(open_archive "$1" "$2")"
    click "$3" "$card" cmdTrova
    search="$(wait_window "$5")" || fail "$5 did not open from Trova"
    focus "$search"
    click "$4" "$search" btnCerca
    confirm_box "Cerca over an unopenable archive"
    click "$4" "$search" btnAnnulla
    wait_gone "$5" || fail "$5 did not close on Chiudi"
    sleep 1
    kill -0 "$app" 2>/dev/null || fail "the program ended on closing $5 after a failed search"
    wait_window "$2" >/dev/null || fail "the card is gone after closing $5"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}

close_after_failure imgMagazzino ' Morvane - Magazzino Prodotti e Servizi' frmMagazzino frmTrovaMagazzino \
    ' Trova articoli in magazzino'
close_after_failure imgAgenti ' Morvane - Operatori e Agenti' frmIstruttori frmTrovaIstruttori \
    ' Trova operatori e agenti in archivio'

echo "PASS: the product and staff searches close after a failed search and the program lives on"
