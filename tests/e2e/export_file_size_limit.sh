#!/usr/bin/env bash
# Installs the program into a temporary folder that holds 40 customers and an earlier Clienti.xls,
# starts it in an X server where it may write files of 16 KiB at most (ulimit -f), logs in, opens
# the customer card and exports the archive from its "Esporta archivio": the export is larger. The
# program must live on and show the export's failure message (the only message that follows the
# export's question when the export writes nothing), and leave the archive and the earlier export as
# they were, with no temporary file beside them.
set -euo pipefail
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
limit_kib=16

customers="$home/Clienti.pro"
truncate -s 3372 "$work/customer"
put "$work/customer" 0 "Bianchi Anna"
put "$work/customer" 613 "3331234567"
put "$work/customer" 675 "anna@example.it"
put "$work/customer" 726 "BNCNNA70A41F205X"
for _ in $(seq 40); do cat "$work/customer" >>"$customers"; done
printf 'earlier export\r\n' >"$home/Clienti.xls"
cp "$customers" "$work/Clienti.pro.before"
cp "$home/Clienti.xls" "$work/Clienti.xls.before"
files_before="$(ls -A "$home")"

start_program "$limit_kib"
card="$(open_archive imgClienti ' Morvane - Anagrafica Clienti')"
click frmClienti "$card" cmdEsporta
export="$(wait_window ' Esporta archivio clienti in Microsoft Excel')" || fail "the customer export did not open"
focus "$export"
click frmExpClienti "$export" cmdEsporta
question="$(wait_window ' Morvane')" || fail "the export asked nothing"
focus "$question"
xdotool key Return
ended="the program ended on an export past the limit on the size of files"
failure="$(wait_window ' Morvane' "$question")" || {
    kill -0 "$app" 2>/dev/null || fail "$ended"
    fail "no message after the export"
}
focus "$failure"
xdotool key Return
wait_gone ' Morvane' || fail "the export's failure message did not close"

kill -0 "$app" 2>/dev/null || fail "$ended"
wait_window ' Esporta archivio clienti in Microsoft Excel' >/dev/null || fail "the export window is gone"
cmp -s "$home/Clienti.xls" "$work/Clienti.xls.before" || fail "the earlier Clienti.xls changed"
cmp -s "$customers" "$work/Clienti.pro.before" || fail "Clienti.pro changed"
[ "$(ls -A "$home")" = "$files_before" ] || fail "files left behind: $(ls -A "$home" | grep -vxF "$files_before")"

echo "PASS: an export past the limit on the size of files fails with its message and the program lives on"
