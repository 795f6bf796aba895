/*
 * Builds the product card's printout. productRows pairs each printed title with a pattern that
 * names card controls in braces. productCardContent hands that table to cardReportContent under
 * the title "SCHEDA ARTICOLO", together with a lookup of control texts. printProductCard passes
 * the content on to CardReport with the output kind and the file name Articolo.pdf.
 */
#include "warehouse/magazzinoreport.h"

#include "warehouse/magazzino.h"

namespace {

// Row titles and what fills each row; the attachments and the folder are not printed.
constexpr CardRowSource productRows[] = {
    {"Codice articolo:", "{txtCodice}"},
    {"Tipologia:", "{txtTipologia}"},
    {"Marca:", "{txtMarca}"},
    {"Modello:", "{txtModello}"},
    {"Descrizione:", "{txtDescrizione}"},
    {"Accessori:", "{txtAccessori}"},
    {"Fornitore:", "{txtFornitore}"},
    {"Recapito preferenziale:", "{txtRecapiti}"},
    {"Data acquisto:", "{txtData}"},
    {"Documento acquisto:", "{txtDocumento}"},
    {"Modalit\u00e0 ordine merce:", "{txtOrdine}"},
    {"Giacenza:", "{txtGiacenza}"},
    {"Costo:", "{txtCosto}"},
    {"Valore (costo x giacenza):", "{txtValore}"},
    {"Preavviso sottoscorta:", "{txtSottoscorta} pezzi rimasti"},
    {"Prezzo:", "{txtPrezzo}"},
    {"Aliquota IVA:", "{txtPercIva}"},
    {"Prezzo con IVA:", "{txtPrezzo_con_Iva}"},
    {"Collocazione in magazzino:", "{txtCollocazione}"},
    {"Altezza:", "{memConsumo}"},
    {"Larghezza:", "{memAderenza}"},
    {"Lunghezza:", "{memRumore}"},
    {"Scadenza:", "{memOnde}"},
    {"Note:", "{txtNote}"},
};

} // namespace

CardReportContent productCardContent(const TfrmMagazzino& card)
{
    // Each name is answered by the card's controlText when the lookup is called, so the printout
    // shows unsaved edits too.
    return cardReportContent(QStringLiteral("SCHEDA ARTICOLO"), productRows,
                             [&card](const QString& name) { return card.controlText(name); });
}

void printProductCard(TfrmMagazzino& card, ReportOutput output)
{
    CardReport(&card, productCardContent(card), output, QStringLiteral("Articolo.pdf"));
}
