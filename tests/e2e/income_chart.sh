#!/usr/bin/env bash
# Installs the program into a temporary folder with a sales file of this year that has sales in
# January, March and November, starts it in an X server, logs in, opens the statistics tile and the
# chart of the year, checks the three months' colours on the screen in the bars and in the pie, and
# prints two copies through the print dialog into a PDF file whose text and pages are checked.
set -euo pipefail
build="$1"
locate="$2"
chart="$3"

for tool in Xvfb xdotool pdftotext; do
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
year="$(date +%Y)"
# The sales of the year: January 100 + 20,5 (121 on the chart), March 150,30 + 0,25 (151),
# November 300, a blank amount that counts 0, and a sale of another year that the chart skips.
"$chart" sales "$home/$year.ven" "05/01/$year=100" "20/01/$year=20,5" "01/03/$year=150,30" \
    "02/03/$year=0,25" "03/03/$year=" "11/11/$year=300" "11/11/1999=5000" || { echo "FAIL: fixture not written"; exit 1; }

display=90
while [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The print dialog proposes its file under the home folder.
export HOME="$work"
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

# January, March and November drawn; April and June, without sales, only in the legend.
colours="FF0000 FFE4C4 800000 !FF00FF !FFFF00"

cd "$home"
./morvane &
app=$!

login="$(wait_window ' Morvane - Verdolinapesca')" || fail "the login form did not appear"
focus "$login"
xdotool type --delay 30 'verdolinapesca'
xdotool key Return

start="$(wait_window ' Morvane')" || fail "the start screen did not appear after the default password"
click frmAvvio "$start" imgStatistiche

menu="$(wait_window ' Morvane - Grafici statistici entrate mensili')" || fail "the statistics tile did not open its menu"
focus "$menu"
click frmMenuStats "$menu" txtAnnoPreventivi
xdotool key ctrl+a
xdotool type --delay 30 "$year"
click frmMenuStats "$menu" btnApriPreventivi

window="$(wait_window ' Morvane - Statistiche entrate mensili')" || fail "the chart did not open"
focus "$window"
sleep 1
"$chart" grab "$work/bars.png" $colours || fail "the bar chart lacks a month's colour"

click frmStatsEntrate "$window" btnTorta
sleep 1
"$chart" grab "$work/pie.png" $colours || fail "the pie chart lacks a month's colour"

touch "$work/before-print"
click frmStatsEntrate "$window" btnStampa
box="$(wait_window ' Morvane')" || fail "no print question"
focus "$box"
xdotool key Return
copies="$(wait_window 'Numero copie da stampare')" || fail "no copies box"
focus "$copies"
xdotool key ctrl+a
xdotool type --delay 30 '2'
xdotool key Return

printdialog=""
for _ in $(seq 150); do
    printdialog="$(xdotool search --onlyvisible --name '^(Stampa|Print)$' 2>/dev/null | head -1 || true)"
    [ -n "$printdialog" ] && break
    sleep 0.1
done
[ -n "$printdialog" ] || fail "no print dialog"
focus "$printdialog"
xdotool key Return

# The file is complete once its text holds the last page.
pdf=""
text=""
for _ in $(seq 100); do
    pdf="$(find "$work" -name '*.pdf' -newer "$work/before-print" 2>/dev/null | head -1)"
    if [ -n "$pdf" ]; then
        text="$(pdftotext -layout "$pdf" - 2>/dev/null || true)"
        [ "$(tr -cd '\f' <<<"$text" | wc -c)" -ge 2 ] && break
    fi
    sleep 0.1
done
[ -n "$pdf" ] || fail "the chart was not printed to a PDF file"
for expected in "Statistiche entrate mensili" "Tutti gli importi sono arrotondati all'euro" "Entrate mensili:" \
    Gennaio Febbraio Marzo Aprile Maggio Giugno Luglio Agosto Settembre Ottobre Novembre Dicembre 121 151 300; do
    grep -qF "$expected" <<<"$text" || fail "the printed chart lacks \"$expected\""
done
pages="$(tr -cd '\f' <<<"$text" | wc -c)"
[ "$pages" -eq 2 ] || fail "two copies printed $pages pages"
kill -0 "$app" 2>/dev/null || fail "the program ended while printing"

echo "PASS: the chart showed its three months in bars and pie and printed two copies"
