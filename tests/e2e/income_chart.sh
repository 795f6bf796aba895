#!/usr/bin/env bash
# Installs the program into a temporary folder with a sales file of this year that has sales in
# January, March and November, starts it in an X server, logs in, opens the statistics tile and the
# chart of the year, checks the three months' colours on the screen in the bars and in the pie, and
# prints two copies through the print dialog into a PDF file whose text and pages are checked.
set -euo pipefail
chart="$3"
more_tools=pdftotext
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
year="$(date +%Y)"
# The sales of the year: January 100 + 20,5 (121 on the chart), March 150,30 + 0,25 (151),
# November 300, a blank amount that counts 0, and a sale of another year that the chart skips.
"$chart" sales "$home/$year.ven" "05/01/$year=100" "20/01/$year=20,5" "01/03/$year=150,30" \
    "02/03/$year=0,25" "03/03/$year=" "11/11/$year=300" "11/11/1999=5000" || fail "fixture not written"

# The print dialog proposes its file under the home folder.
export HOME="$work"

# January, March and November drawn; April and June, without sales, only in the legend.
colours="FF0000 FFE4C4 800000 !FF00FF !FFFF00"

start_program
start="$(log_in)"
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

click frmStatsEntrate "$window" btnStampa
box="$(wait_window ' Morvane')" || fail "no print question"
focus "$box"
xdotool key Return
copies="$(wait_window 'Numero copie da stampare')" || fail "no copies box"
focus "$copies"
xdotool key ctrl+a
xdotool type --delay 30 '2'
xdotool key Return
text="$(print_to_text 2)"
for expected in "Statistiche entrate mensili" "Tutti gli importi sono arrotondati all'euro" "Entrate mensili:" \
    Gennaio Febbraio Marzo Aprile Maggio Giugno Luglio Agosto Settembre Ottobre Novembre Dicembre 121 151 300; do
    grep -qF "$expected" <<<"$text" || fail "the printed chart lacks \"$expected\""
done
pages="$(tr -cd '\f' <<<"$text" | wc -c)"
[ "$pages" -eq 2 ] || fail "two copies printed $pages pages"
kill -0 "$app" 2>/dev/null || fail "the program ended while printing"

echo "PASS: the chart showed its three months in bars and pie and printed two copies"
