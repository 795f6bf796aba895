#!/usr/bin/env bash
# A day of work in one run of the installed program, in an X server: a customer and a product
# saved on their cards, a sale of that product to that customer on the sale card (the customer
# picked through the search, the product imported from the warehouse with its stock decreased),
# an appointment for the customer from the customer card, the customer's sales summary and the
# receipts statement of the day, both printed to PDF files whose text shows the sale. Then every
# file the day wrote is checked byte by byte with a decoder of the script's own. The year's sales
# file already holds a sale of another customer on another day, which the statement of the day
# leaves out.
set -euo pipefail
more_tools=pdftotext
source "$(dirname "$0")/e2e_session.sh" "$1" "$2"
# The print dialogs propose their files under the home folder.
export HOME="$work"

year="$(date +%Y)"
months=(Gennaio Febbraio Marzo Aprile Maggio Giugno Luglio Agosto Settembre Ottobre Novembre Dicembre)
customer='Rossi Mario'
code='RSSMRA80A01H501U'

# The record sizes of the four files.
customer_record=3372
product_record=4874
sale_record=1517
schedule_record=1368

# The earlier sale, written by hand.
earlier="01/01/$year"
[ "$(date +%d/%m)" = "01/01" ] && earlier="02/01/$year"
sales="$home/$year.ven"
truncate -s "$sale_record" "$sales"
earlier_sale=(GiornoRit 0 "${earlier:0:2}" MeseRit 3 Gennaio AnnoRit 14 "$year" DataRit 19 "$earlier"
    OreRit 30 09 MinutiRit 33 15 OraRit 36 09:15 Codice 42 ART-001 Tipologia 73 Trapano Importo 375 50,00
    Cliente 893 'Bianchi Anna' CodFisc 944 BNCNNA70A41F205X)
for ((i = 0; i < ${#earlier_sale[@]}; i += 3)); do put "$sales" "${earlier_sale[i + 1]}" "${earlier_sale[i + 2]}"; done

# The files are checked record by record: each record is rebuilt from the texts expected in its
# fields (zeros elsewhere) and must equal the stored bytes; each field is first compared by name so
# that a difference says which field holds it.
# check_record <file> <record size> <record number> (<field> <offset> <text>)...
check_record() {
    local file="$1" size="$2" number="$3" expected="$work/expected.rec" got differ
    shift 3
    head -c "$size" /dev/zero >"$expected"
    while [ $# -gt 0 ]; do
        got="$(record_field "$file" "$size" "$number" "$2")"
        [ "$got" = "$3" ] || fail "$(basename "$file") record $number, $1 at $2: got [$got], expected [$3]"
        put "$expected" "$2" "$3"
        shift 3
    done
    differ="$(cmp "$expected" <(dd if="$file" bs="$size" skip=$((number - 1)) count=1 status=none) 2>&1 || true)"
    [ -z "$differ" ] || fail "$(basename "$file") record $number differs outside its expected fields: $differ"
}
check_size() {
    local size
    size="$(stat -c %s "$1")"
    [ "$size" -eq $(($2 * $3)) ] || fail "$(basename "$1") is $size bytes, expected $3 records of $2"
}

# Leaves the archive window $2 (its form $1) through its button $3 and gives the start screen's
# window back, focused.
leave() {
    click "$1" "$2" "$3"
    focus "$start"
}

# Squeezes the runs of blanks of a printed text, so that lines compare whatever the columns' padding
# became in the PDF's text.
squeezed() { tr -s ' ' <<<"$1"; }
expect_printed() {
    grep -qF "$(squeezed "$2")" <<<"$(squeezed "$1")" || fail "$3 lacks \"$2\""
}

start_program
start="$(log_in)"

# 1. The customer.
card="$(open_tile "$start" imgClienti ' Morvane - Anagrafica Clienti')"
for typed in "txtCliente:$customer" 'txtCodFisc:rssmra80a01h501u' 'txtRecapito:0612345678' \
    'txtEstremi:Contanti' 'txtTelCel:3331234567' 'txtZona:Centro'; do
    click frmClienti "$card" "${typed%%:*}"
    xdotool type --delay 30 "${typed#*:}"
done
click frmClienti "$card" cmdSalva
confirm_box "saving the customer"
leave frmClienti "$card" cmdEsci

# 2. The product, with cost, VAT rate and stock.
card="$(open_tile "$start" imgMagazzino ' Morvane - Magazzino Prodotti e Servizi')"
for typed in 'txtCodice:ART-001' 'txtTipologia:Trapano' 'txtMarca:Bosch' 'txtDescrizione:Trapano a percussione'; do
    click frmMagazzino "$card" "${typed%%:*}"
    xdotool type --delay 30 "${typed#*:}"
done
for typed in 'txtCosto:2,5' 'txtPrezzo:10' 'txtPercIva:22' 'txtGiacenza:3'; do
    click frmMagazzino "$card" "${typed%%:*}"
    retype "${typed#*:}"
done
click frmMagazzino "$card" cmdSalva
confirm_box "saving the product"
leave frmMagazzino "$card" cmdEsci
# What the card stored, but for the stock and its value, which the sale changes.
product=(Codice 0 ART-001 Tipologia 31 Trapano Marca 282 Bosch Descrizione 1035 'Trapano a percussione'
    Costo 1639 2,50 Prezzo 2173 10,00 PercIva 2189 22 Prezzo_con_Iva 2192 12,20 Sottoscorta 2475 0)
check_size "$home/Magazzino.pro" "$product_record" 1
check_record "$home/Magazzino.pro" "$product_record" 1 "${product[@]}" Giacenza 2459 3 Valore 1655 7,50

# 3. The sale, on the sale card of this year, dated and timed now by the card: the customer picked
# through the search, the product imported from the warehouse with its stock decreased by one.
menu="$(open_tile "$start" imgRegistro ' Morvane - Registro vendite e riepilogo profitti')"
sale_opened="$(date +%s)"
click frmMenuRegistro "$menu" btnApriFatture
card="$(wait_window " Morvane - Registro vendite anno $year")" || fail "the sale card of $year did not open"
focus "$card"
pick_first_customer frmRegistro "$card" impCliente
click frmRegistro "$card" impArticolo
import="$(wait_window ' Importa articoli da magazzino')" || fail "the warehouse import did not open"
focus "$import"
click frmImportaMagazzino "$import" txtCodice
xdotool type --delay 30 'art'
click frmImportaMagazzino "$import" btnCerca
click frmImportaMagazzino "$import" lstRecords
# The sale card opens the import with a quantity of 1: that much leaves the stock.
click frmImportaMagazzino "$import" btnAggiorna
wait_gone ' Importa articoli da magazzino' || fail "the warehouse import did not close after the import"
focus "$card"
click frmRegistro "$card" txtOperatore
xdotool type --delay 30 'Verdi Luca'
click frmRegistro "$card" cmdSalva
confirm_box "saving the sale"
sale_saved="$(date +%s)"
leave frmRegistro "$card" cmdEsci

# The sale's date and time as the card stored them, within the minutes the card was open.
sale_date="$(record_field "$sales" "$sale_record" 2 19)"
sale_time="$(record_field "$sales" "$sale_record" 2 36)"
stamp="$(date -d "${sale_date:6:4}-${sale_date:3:2}-${sale_date:0:2} $sale_time" +%s)" ||
    fail "the sale's date [$sale_date] and time [$sale_time] are not a moment"
[ "$stamp" -ge $((sale_opened - sale_opened % 60)) ] && [ "$stamp" -le "$sale_saved" ] ||
    fail "the sale is stored at $sale_date $sale_time, not while its card was open"
sale_month="${months[$((10#${sale_date:3:2} - 1))]}"

# 4. The appointment, from the customer card showing the customer.
card="$(open_tile "$start" imgClienti ' Morvane - Anagrafica Clienti')"
click frmClienti "$card" cmdPrimo
click frmClienti "$card" btnAppuntamento
dialog="$(wait_window ' Registrazione nuovo appuntamento')" || fail "the new-appointment dialog did not open"
focus "$dialog"
choose frmInserisciSca "$dialog" txtGiorno 20
choose frmInserisciSca "$dialog" txtMese Dic
click frmInserisciSca "$dialog" txtDettagli
xdotool type --delay 30 'Consegna e prova'
click frmInserisciSca "$dialog" btnChiudi
confirm_box "saving the appointment"
wait_gone ' Registrazione nuovo appuntamento' || fail "the new-appointment dialog did not close after saving"

# 5. The customer's sales summary of the year, printed.
focus "$card"
click frmClienti "$card" btnRiepVendite
dialog="$(wait_window ' Riepilogo vendite concluse con il cliente')" || fail "the sales summary did not open"
focus "$dialog"
click frmValoreTotale "$dialog" btnApri
click frmValoreTotaleList "$dialog" btnStampa
text="$(print_to_text)"
line="Data: $sale_date  Ora: $sale_time  Cod. art. ART-001  € 12,20  Tipo: Trapano  Trapano a percussione"
expect_printed "$text" "Vendite effettuate al cliente con codice fiscale $code   -   Totale importi: € 12,20" "the summary"
expect_printed "$text" "$line" "the summary"
grep -qF "$earlier" <<<"$text" && fail "the summary lists the other customer's sale of $earlier"
focus "$dialog"
click frmValoreTotaleList "$dialog" btnChiudi
wait_gone ' Riepilogo vendite concluse con il cliente' || fail "the sales summary did not close"
focus "$card"
leave frmClienti "$card" cmdEsci

# 6. The receipts statement of the sale's day for the article, printed.
menu="$(open_tile "$start" imgRegistro ' Morvane - Registro vendite e riepilogo profitti')"
click frmMenuRegistro "$menu" btnApriRiepStats
wait_gone ' Morvane - Registro vendite e riepilogo profitti' || fail "the year menu did not give way to the statement filter"
filter="$(wait_window ' Morvane - Riepilogo profitti')" || fail "the statement filter did not open"
focus "$filter"
click frmMenuRiepCosti "$filter" txtTarga
xdotool type --delay 30 'art-0'
choose frmMenuRiepCosti "$filter" txtGiornoInizio "${sale_date:0:2}"
choose frmMenuRiepCosti "$filter" txtMeseInizio "${sale_month:0:3}"
choose frmMenuRiepCosti "$filter" txtGiornoFine "${sale_date:0:2}"
choose frmMenuRiepCosti "$filter" txtMeseFine "${sale_month:0:3}"
click frmMenuRiepCosti "$filter" btnVisualizza
statement="$(wait_window ' Morvane - Riepilogo profitti' "$filter")" || fail "the statement did not open"
focus "$statement"
click frmRiepCosti "$statement" btnStampa
confirm_box "the statement's print question"
text="$(print_to_text)"
line="Data: $sale_date  Ora: $sale_time  Cod. art. ART-001  € 12,20  Cliente: $customer  CF: $code  Tel. 0612345678"
expect_printed "$text" "Riepilogo profitti   -   C.F. cliente:  - - -" "the statement"
expect_printed "$text" "$line" "the statement"
expect_printed "$text" "INTERVALLO SELEZIONATO:    Dal   $sale_date   al   $sale_date" "the statement"
expect_printed "$text" "TOTALE PROFITTI:           € 12,20" "the statement"
grep -qF "$earlier" <<<"$text" && fail "the statement of $sale_date lists the sale of $earlier"
focus "$statement"
click frmRiepCosti "$statement" btnEsci
focus "$filter"
click frmMenuRiepCosti "$filter" btnEsci
wait_window ' Morvane' >/dev/null || fail "the start screen did not come back at the end of the day"

# 7. Every file, record by record.
check_size "$home/Clienti.pro" "$customer_record" 1
check_record "$home/Clienti.pro" "$customer_record" 1 \
    Cliente 0 "$customer" Recapito 138 0612345678 Estremi 300 Contanti TelCel 613 3331234567 \
    CodFisc 726 "$code" Zona 1310 Centro Ricontatta 1863 No

# The sale took one of the three in stock, and its value with it.
check_size "$home/Magazzino.pro" "$product_record" 1
check_record "$home/Magazzino.pro" "$product_record" 1 "${product[@]}" Giacenza 2459 2 Valore 1655 5,00

check_size "$sales" "$sale_record" 2
check_record "$sales" "$sale_record" 1 "${earlier_sale[@]}"
check_record "$sales" "$sale_record" 2 \
    GiornoRit 0 "${sale_date:0:2}" MeseRit 3 "$sale_month" AnnoRit 14 "$year" DataRit 19 "$sale_date" \
    OreRit 30 "${sale_time:0:2}" MinutiRit 33 "${sale_time:3:2}" OraRit 36 "$sale_time" \
    Codice 42 ART-001 Tipologia 73 Trapano Descrizione 124 'Trapano a percussione' Importo 375 12,20 \
    Pagamento 642 Contanti Cliente 893 "$customer" CodFisc 944 "$code" Zona 961 Centro \
    Recapito 1012 0612345678 TelCel 1063 3331234567 Operatore 1396 'Verdi Luca'

check_size "$home/$year.sca" "$schedule_record" 1
check_record "$home/$year.sca" "$schedule_record" 1 \
    Giorno 0 20 Mese 3 Dicembre Anno 14 "$year" Data 19 "20/12/$year" OreApp 30 00 MinutiApp 33 00 Ora 36 00:00 \
    Avviso 42 1 Pagatore 46 "$customer" CodFisc 97 "$code" NumTessera 114 Centro TelCel 216 3331234567 \
    Recapito 247 0612345678 Dettagli 642 'Consegna e prova' Officina 893 Contanti Costo 1044 0,00 \
    DaConfermare 1362 No Effettuata 1365 No

echo "PASS: a day of work - customer, product, sale, appointment, summary and statement - through the real program"
