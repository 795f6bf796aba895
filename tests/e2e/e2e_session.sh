# Sourced by the end-to-end scripts: installs the real program into a temporary folder, starts an
# X server and the program in it, and gives the helpers that drive it like a user would.
# Usage: source e2e_session.sh <build folder> <e2e_locate>; then start_program and open_archive.
# A script that needs more tools than Xvfb and xdotool names them in $more_tools first.
build="$1"
locate="$2"

for tool in Xvfb xdotool ${more_tools:-}; do
    command -v "$tool" >/dev/null || { echo "missing $tool (bash morvane.sh test installs it)"; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
# The last program started, and every process the session started to stop at its end.
app=""
started=()
# When set to the id of one of the programs started, windows are looked for among its own only
# (two copies of the program show windows of the same titles).
program=""
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    # The server is waited for: one still ending removes its socket, which by then may be the next
    # session's on the same display number.
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/Morvane" >/dev/null
home="$work/Morvane"

fail() { echo "FAIL: $*" >&2; exit 1; }

# The X server picks a free display itself and writes its number once it accepts connections:
# sessions of several builds on one machine never share a display, and the program never starts
# before its server is up.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "the X server did not start"
export DISPLAY=":$(tr -d '\n' <"$work/display")"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Fixture bytes written by hand: a text field is its length byte, then its bytes.
# put <file> <offset> <text>
put() { printf "\\x$(printf %02x "${#3}")%s" "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# The ids of the visible windows whose titles match $1 (of $program only, when it is set).
visible_windows() {
    xdotool search --all --onlyvisible ${program:+--pid "$program"} --name "$1" 2>/dev/null
}

# The archives of a sale, written by hand, for the current year $1: Clienti.pro holds one
# customer, Bianchi Anna; Magazzino.pro two products of 4,874 bytes, AAA-1 "Divano tre posti"
# (cost 2,50, stock "10" over the remnant of "1000000", value 25,00, price 800,00, 976,00 with
# VAT) and ZZZ-9 "Sedia" (stock 4); <year>.ven one sale of 02/01. Sets $customers, $products and
# $sales.
sale_archives() {
    local year="$1"
    customers="$home/Clienti.pro"
    truncate -s 3372 "$customers"
    put "$customers" 0 "Bianchi Anna"
    put "$customers" 138 "Ufficio"
    put "$customers" 300 "Contanti"
    put "$customers" 613 "3331234567"
    put "$customers" 675 "anna@example.it"
    put "$customers" 726 "BNCNNA70A41F205X"
    put "$customers" 1310 "Nord"
    products="$home/Magazzino.pro"
    truncate -s $((2 * 4874)) "$products"
    put "$products" 0 "AAA-1"
    put "$products" 31 "Divani"
    put "$products" 1035 "Divano tre posti"
    put "$products" 1639 "2,50"
    put "$products" 1655 "25,00"
    put "$products" 2173 "800,00"
    put "$products" 2192 "976,00"
    put "$products" 2459 "1000000"
    put "$products" 2459 "10"
    put "$products" 2615 "Esposizione"
    put "$products" 4874 "ZZZ-9"
    put "$products" $((4874 + 1035)) "Sedia"
    put "$products" $((4874 + 2459)) "4"
    sales="$home/$year.ven"
    truncate -s 1517 "$sales"
    put "$sales" 14 "$year"
    put "$sales" 19 "02/01/$year"
    put "$sales" 42 "OLD-1"
    put "$sales" 893 "Rossi Mario"
}

# Prints the id of the visible window whose title is exactly $1; with $2, of one other than the
# window $2, whose title is the same and which may still be shown.
wait_window() {
    local wid
    for _ in $(seq 150); do
        wid="$(visible_windows "^$1\$" | grep -vx "${2:-}" | head -1 || true)"
        if [ -n "$wid" ]; then echo "$wid"; return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits until no visible window has the title $1.
wait_gone() {
    for _ in $(seq 50); do
        visible_windows "^$1\$" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Where the named control of a form whose window is $2 lies, as "x y" in the window: the point a
# user clicks on it (a combo's arrow, a check box's box, a list's first line, else the centre).
locate_control() {
    local form="$1" wid="$2" control="$3" WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    "$locate" "$form" "$WIDTH" "$HEIGHT" "$control" || fail "no control $control on $form"
}

# Clicks the named control of a form whose window is $2; a fourth argument 2 double-clicks.
click() {
    local x y
    read -r x y < <(locate_control "$1" "$2" "$3")
    [ -n "$x" ] || fail "no control $3 on $1"
    xdotool mousemove --window "$2" "$x" "$y" click --repeat "${4:-1}" --delay 80 1
    sleep 0.3
}

focus() {
    xdotool mousemove --window "$1" 5 5
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

# Answers the message box that follows a save with Return.
confirm_box() {
    local box
    box="$(wait_window ' Morvane')" || fail "no message after $1"
    focus "$box"
    xdotool key Return
    sleep 0.5
}

# Clicks the control $3 of form $1 (window $2) that opens the customer search, lists every
# customer, double-clicks the first and gives the focus back to window $2.
pick_first_customer() {
    local search
    click "$1" "$2" "$3"
    search="$(wait_window ' Trova clienti in archivio')" || fail "the customer search did not open"
    focus "$search"
    click frmTrovaClienti "$search" btnCerca
    click frmTrovaClienti "$search" lstRecords 2
    wait_gone ' Trova clienti in archivio' || fail "the customer search did not close after the pick"
    focus "$2"
}

# Brings the window $1 to the front and focuses it: windows of two copies of the program lie over
# each other.
to_front() {
    xdotool windowraise "$1"
    focus "$1"
}

# In the program just started ($program, when two run): logs in, opens the sales register of the
# year $1, picks the first customer, opens the warehouse import, lists every product and clicks
# the first line. Sets $card and $import to the ids of the sale card and of the import.
open_sale_import() {
    local menu
    menu="$(open_archive imgRegistro ' Morvane - Registro vendite e riepilogo profitti')" || exit 1
    click frmMenuRegistro "$menu" btnApriFatture
    card="$(wait_window " Morvane - Registro vendite anno $1")" || fail "the register of $1 did not open"
    focus "$card"
    pick_first_customer frmRegistro "$card" impCliente
    click frmRegistro "$card" impArticolo
    import="$(wait_window ' Importa articoli da magazzino')" || fail "the warehouse import did not open"
    focus "$import"
    click frmImportaMagazzino "$import" btnCerca
    click frmImportaMagazzino "$import" lstRecords
}

# Types the quantity $2 into the warehouse import $1 and presses the import with stock decrease.
decrease_stock() {
    to_front "$1"
    click frmImportaMagazzino "$1" txtQuant
    # The quantity edit takes digits, the comma, the arrows and Backspace: the opener's "1" goes.
    xdotool key Right Right BackSpace BackSpace
    xdotool type --delay 30 "$2"
    click frmImportaMagazzino "$1" btnAggiorna
}

# Saves the sale card $1 once its warehouse import has closed.
save_sale() {
    wait_gone ' Importa articoli da magazzino' || fail "the warehouse import did not close after the import"
    to_front "$1"
    click frmRegistro "$1" cmdSalva
    confirm_box "saving the sale"
}

# In the script's own shell, not in a command substitution: the cleanup ends the program. Another
# call starts another copy of the program on the same folder. With a number $1, the program may
# write files of up to $1 KiB only (ulimit -f); with "closed", it starts with its standard input,
# output and error closed.
start_program() {
    cd "$home"
    case "${1:-}" in
        "") ./morvane & ;;
        closed) ./morvane 0<&- 1>&- 2>&- & ;;
        *) (ulimit -f "$1" && exec ./morvane) & ;;
    esac
    app=$!
    started+=("$app")
}

# Logs in with the default password; prints the start screen's window id.
log_in() {
    local login visible
    login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
    visible="$(visible_windows 'Morvane' | wc -l)"
    [ "$visible" -eq 1 ] || fail "$visible windows visible at start, expected only the login form"
    focus "$login"
    xdotool type --delay 30 'verdolinapesca'
    xdotool key Return
    wait_window ' Morvane' || fail "the start screen did not appear after the default password"
}

# Clicks the tile $2 of the start screen whose window is $1; prints the window id of the archive
# whose title is $3, focused.
open_tile() {
    local archive
    focus "$1"
    click frmAvvio "$1" "$2"
    archive="$(wait_window "$3")" || fail "$3 did not open from its tile"
    focus "$archive"
    echo "$archive"
}

# Logs in and clicks the start screen's tile $1; prints the window id of the archive whose title
# is $2, focused.
open_archive() {
    local start
    start="$(log_in)" || exit 1
    open_tile "$start" "$1" "$2"
}

# Empties the edit under the pointer and types $1. The number edits let only digits, the comma,
# the arrows and the erasing keys through: no Ctrl+A, no End.
retype() {
    for _ in $(seq 16); do xdotool key Right; done
    for _ in $(seq 16); do xdotool key BackSpace; done
    xdotool type --delay 30 "$1"
}

# Opens the list of the list field $3 of the form $1 in the window $2 and chooses the item the
# typed text $4 leads to.
choose() {
    click "$1" "$2" "$3"
    xdotool type --delay 60 "$4"
    xdotool key Return
    sleep 0.3
}

# The decoder of the record files, which does not use the program's: a text field is one length
# byte at its offset in the record, then that many bytes of text.
# record_field <file> <record size> <record number> <offset>
record_field() {
    local at=$(( ($3 - 1) * $2 + $4 )) length
    length="$(od -An -tu1 -j "$at" -N 1 "$1" | tr -d ' \n')"
    dd if="$1" bs=1 skip=$((at + 1)) count="$length" status=none
}

# Accepts the print dialog that the last click opened: with no printer installed it prints to a
# PDF file under $HOME (the caller points HOME at $work). Prints the file's text once it holds $1
# pages (1 by default) and removes the file, so that a later print does not ask to overwrite it.
print_to_text() {
    local pages="${1:-1}" dialog="" pdf="" text=""
    for _ in $(seq 150); do
        dialog="$(xdotool search --onlyvisible --name '^(Stampa|Print)$' 2>/dev/null | head -1 || true)"
        [ -n "$dialog" ] && break
        sleep 0.1
    done
    [ -n "$dialog" ] || fail "no print dialog"
    touch "$work/before-print"
    focus "$dialog"
    xdotool key Return
    for _ in $(seq 100); do
        pdf="$(find "$work" -name '*.pdf' -newer "$work/before-print" 2>/dev/null | head -1)"
        if [ -n "$pdf" ]; then
            text="$(pdftotext -layout "$pdf" - 2>/dev/null || true)"
            [ "$(tr -cd '\f' <<<"$text" | wc -c)" -ge "$pages" ] && break
        fi
        sleep 0.1
    done
    [ -n "$pdf" ] || fail "nothing was printed to a PDF file"
    rm -f "$pdf"
    echo "$text"
}
