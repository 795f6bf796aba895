/*
 * Prints or previews the staff card as a one-page report. staffCardContent reads the rows from a
 * card's controls, and staffCardDocument lays them out in millimetres between a title band and a
 * footer with the print time. StaffCardPrintDialog, set up by one of two Design records, builds
 * both from frmIstruttori when its button is pressed, then closes. The print and preview dialogs
 * differ only in the Design they pass.
 */
#include "staff/stampaistruttore.h"

#include "common/ui/platform.h"
#include "staff/istruttori.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Captions and values of the 41 rows. The notice days, the attachments and the position are not
// printed.
constexpr CardRowSource staffRows[] = {
    {"Cognome e nome:", "{txtCognome} {txtNome}"},
    {"Codice fiscale:", "{txtCodFisc}"},
    {"Sesso:", "{txtSesso}"},
    {"Data di nascita:", "{txtDataNasc}"},
    {"Comune di nascita:", "{txtComuneNasc} {txtProvNasc}"},
    {"Partita IVA:", "{txtIva}"},
    {"Via e numero civico:", "{txtIndirizzo}"},
    {"CAP:", "{txtCap}"},
    {"Comune di residenza:", "{txtComuneRes} {txtProvRes}"},
    {"Stato civile:", "{txtStato}"},
    {"Giorni e orari disponibilit\u00e0:", "{txtFamiliari}"},
    {"Recapito preferenziale:", "{txtRecapito}"},
    {"Tel. casa:", "{txtTelCasa}"},
    {"Tel cellulare:", "{txtTelCel}"},
    {"Tel. ufficio:", "{txtTelUff}"},
    {"Fax:", "{txtFax}"},
    {"E-mail:", "{txtEmail}"},
    {"Qualifica principale:", "{txtQualifiche}"},
    {"Altri titoli:", "{txtProfessione}"},
    {"IBAN:", "{txtIban}"},
    {"Intestatario C/C:", "{txtIntestatario}"},
    {"Banca:", "{txtBanca}"},
    {"Carta di credito n.", "{txtCarta}"},
    {"Scadenza carta di credito:", "{txtScadeCarta}"},
    {"Equipaggiamento assegnato:", "{txtProdotti}"},
    {"Modalit\u00e0 di pagamento:", "{txtPagamento}"},
    {"Note:", "{txtNote}"},
    {"Tipo documento:", "{txtTipoDoc}"},
    {"Numero documento:", "{txtNumDoc}"},
    {"Ente di rilascio:", "{txtEnteRil}"},
    {"Data di rilascio:", "{txtDataRil}"},
    {"Data di scadenza:", "{txtDataSca}"},
    {"Mansione:", "{txtCodice}"},
    {"Categoria:", "{txtCategoria}"},
    {"Livello:", "{txtZona}"},
    {"Tipo di contratto:", "{txtAcquisto}"},
    {"Data assunzione:", "{txtDecorrenza}"},
    {"Prossima scadenza:", "{txtScadenza}"},
    {"Compenso totale: \u20ac", "{txtTotale}"},
    {"Frazionamento:", "{txtFrazionamento}"},
    {"Importo rata: \u20ac", "{txtRata}"},
};

// Millimetres from the printable area's top left corner: row i starts 5 mm below row i - 1.
constexpr double rowPitch = 5.0;
// Row 42 would start at 7 + 5 × 42 = 217 mm, where the footer band starts, so only two more rows
// fit above it.
constexpr double firstRowTop = 7.0;

// All text uses this one font family; only the size changes: 9 pt title, 8 pt footer, 7 pt rows.
Report::Font arial(double points)
{
    return Report::Font{QStringLiteral("Arial"), points};
}

} // namespace

// Caption, heading, explanation, button text and the output the button chooses.
const StaffCardPrintDialog::Design StaffCardPrintDialog::PrintDesign = {
    " Stampa scheda",
    "Stampa scheda corrente",
    "Questa operazione provveder\u00e0 a\nstampare la scheda corrente su carta\ncon i dati immessi dall'utente.\n"
    "Premere il pulsante Stampa per\ndare avvio alla stampa oppure\npremere Annulla per annullare\nl'operazione.",
    "Stampa",
    ReportOutput::Print,
};

const StaffCardPrintDialog::Design StaffCardPrintDialog::PreviewDesign = {
    " Anteprima di stampa",
    "Anteprima di stampa",
    "Questa operazione consente di\nvisualizzare in anteprima i dati che\nappariranno in stampa.\n"
    "Fare clic su Mostra anteprima\nper visualizzare il documento\nsullo schermo prima di eseguire\nla stampa su carta.",
    "Mostra anteprima",
    ReportOutput::Preview,
};

// The lambda answers each control name the rows ask for from the given card, so every {name} in
// staffRows must name one of its controls.
CardReportContent staffCardContent(const TfrmIstruttori& card)
{
    return cardReportContent(QStringLiteral("SCHEDA INFORMATIVA DIPENDENTE"), staffRows,
                             [&card](const QString& name) { return card.controlText(name); });
}

Report::Document staffCardDocument(const CardReportContent& content, const QDateTime& printedAt)
{
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignTop;
    // The page starts with the title band: a filled box from 1 to 6.8 mm down and the title
    // centred just inside it.
    Report::Page page = {
        Report::shape(QRectF(1.0, 1.0, 188.0, 5.8), QColor(0xB0, 0xC4, 0xDE)),
        Report::text(QRectF(2.0, 2.0, 185.8, 4.2), content.title, arial(9), Qt::black, QColor(), centred),
    };
    // Each row: an outline box 4.6 mm high, the caption from 2 to 39.8 mm across and the value
    // from 44 to 188 mm, both 0.5 mm below the box top.
    for (qsizetype i = 0; i < content.rows.size(); ++i) {
        const double top = firstRowTop + rowPitch * double(i);
        page.append(Report::shape(QRectF(1.0, top, 188.0, 4.6)));
        page.append(Report::text(QRectF(2.0, top + 0.5, 37.8, 3.5), content.rows.at(i).title, arial(7)));
        page.append(Report::text(QRectF(44.0, top + 0.5, 144.0, 3.5), content.rows.at(i).value, arial(7)));
    }
    // Bottom of the last box, where the divider between captions and values stops. For 41 rows: 7
    // + 5 × 40 + 4.6 = 211.6 mm.
    const double rowsBottom = firstRowTop + rowPitch * double(content.rows.size() - 1) + 4.6;
    page.append(Report::line(QPointF(42.0, firstRowTop), QPointF(42.0, rowsBottom)));
    // The footer band sits at a fixed 217 mm, whatever the row count, with printedAt formatted by
    // printedAtText.
    page.append(Report::shape(QRectF(1.0, 217.0, 188.0, 5.8), QColor(0xFF, 0xD7, 0x00)));
    page.append(Report::text(QRectF(2.0, 218.0, 185.8, 4.2),
                             printedAtText(printedAt), arial(8), Qt::black, QColor(), centred));

    // A single page; the setup is left at its default.
    return Report::Document{.setup = {},
                            .pages = {page},
                            .name = QStringLiteral("Scheda Dipendente"),
                            .subject = QStringLiteral("Scheda Dipendente"),
                            .author = QStringLiteral("Brennivo")};
}

// All four widgets are children of the dialog and the layouts take them over, so Qt frees them
// with it.
StaffCardPrintDialog::StaffCardPrintDialog(QWidget* owner, const Design& design)
    : QDialog(owner)
    , lblTitolo(new QLabel(QString::fromUtf8(design.title), this))
    , lblSpiegazione(new QLabel(QString::fromUtf8(design.explanation), this))
    , btnAnnulla(new QPushButton(QStringLiteral("Annulla"), this))
    , btnStampa(new QPushButton(QString::fromUtf8(design.button), this))
    , m_output(design.output)
{
    setWindowTitle(QString::fromUtf8(design.caption));
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    lblSpiegazione->setObjectName(QStringLiteral("lblSpiegazione"));
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    // The heading is bold and 1.3 times the dialog's font: 10 pt becomes 13 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitolo->setFont(titleFont);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnStampa);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitolo);
    layout->addWidget(lblSpiegazione);
    layout->addLayout(buttons);
    // Enter presses the print or preview button; Annulla only rejects.
    btnStampa->setDefault(true);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &StaffCardPrintDialog::btnStampaClick);
}

// The content and the time are read at click time, so edits made on the card before pressing are
// printed; the card is frmIstruttori, not the owner. accept() runs once Report::print or
// Report::preview returns.
void StaffCardPrintDialog::btnStampaClick()
{
    const Report::Document document = staffCardDocument(staffCardContent(*frmIstruttori), Platform::now());
    if (m_output == ReportOutput::Preview) {
        Report::preview(this, document);
    } else {
        Report::print(this, document);
    }
    accept();
}

// Both subclasses only pick a Design; the behaviour is shared.
TfrmStampaIstruttore::TfrmStampaIstruttore(QWidget* owner) : StaffCardPrintDialog(owner, PrintDesign) {}

TfrmAnteprimaIstruttore::TfrmAnteprimaIstruttore(QWidget* owner) : StaffCardPrintDialog(owner, PreviewDesign) {}
