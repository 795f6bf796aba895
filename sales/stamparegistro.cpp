/*
 * Builds the one-page sale document and the two dialogs that preview or print it. saleDocumentRows
 * fills the twelve row templates through a callback that returns each control's text. saleDocument
 * draws those rows once for each entry of copies, then adds the cut line and a footer with the
 * print time. SaleDocumentDialog shows the caption, title and seven lines of a Design. Its print
 * button reads the sale card through frmRegistro at that moment, builds the document and sends it
 * to the preview or the printer, as Design.output says. The two named dialogs differ only in the
 * Design they pass.
 */
#include "sales/stamparegistro.h"

#include "common/core/textroutines.h"
#include "common/ui/platform.h"
#include "sales/registro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Fill of the header and copy-name bands; gold fills the footer band.
const QColor lightSteelBlue(0xB0, 0xC4, 0xDE);
const QColor gold(0xFF, 0xD7, 0x00);

// The rows of one copy: the label, and the value with each control written as {controlName}.
const CardRowSource documentRows[] = {
    {"Data vendita:", "{txtGiornoRit} {txtMeseRit} {lblAnnoRit} - Ora: {txtOreRit}:{txtMinutiRit}"},
    {"Articolo acquistato:", "Codice: {txtCodice} - Importo: € {txtImporto} - Tipologia: {txtTipologia}"},
    {"Descrizione:", "{txtDescrizione}"},
    {"Modalità di consegna:", "{txtConsegna}"},
    {"Modalità di pagamento:", "{txtPagamento}"},
    {"Cognome e nome cliente:", "{txtCliente}"},
    {"Codice fiscale:", "{txtCodFisc}"},
    {"Recapito preferenziale:", "{txtRecapito}"},
    {"Tel. cellulare:", "{txtTelCel}"},
    {"Indirizzo e-mail:", "{txtEmail}"},
    {"Note:", "{txtNote}"},
    {"Operatore / Agente:", "{txtOperatore}"},
};

// The firm's copy is the customer's copy 108 mm lower, with its own name and signature.
struct DocumentCopy {
    // Millimetres added to every y coordinate that addCopy draws.
    double offsetMm;
    const char* name;
    const char* signature;
};

// The customer copy spans y 1 to 80 mm and the firm copy 109 to 188 mm, with the cut line at 95
// between them.
const DocumentCopy copies[] = {
    {0, "COPIA PER IL CLIENTE", "FIRMA DELL'OPERATORE / AGENTE:"},
    {108, "COPIA PER LA DITTA", "FIRMA DEL CLIENTE:"},
};

// Each row box is 4.6 mm high, so 5 mm steps leave 0.4 mm between boxes.
constexpr double rowPitchMm = 5;

Report::Font arial(double points)
{
    return Report::Font{QStringLiteral("Arial"), points};
}

// Draws one copy in millimetres from its offset y. It draws the title band and one boxed row per
// entry. It then adds the divider between the label and value columns, the signature caption and
// line at the left, and the copy's name band at the right.
void addCopy(Report::Page& page, const DocumentCopy& copy, const QList<CardRow>& rows)
{
    const double y = copy.offsetMm;
    const Qt::Alignment centred = Qt::AlignCenter;
    page.append(Report::shape(QRectF(1, y + 1, 188, 5.8), lightSteelBlue));
    page.append(Report::text(QRectF(2, y + 2, 185.8, 4.2), QStringLiteral("SCHEDA ARTICOLO"), arial(9), Qt::black,
                             QColor(), centred));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const double top = y + 7 + rowPitchMm * double(i);
        page.append(Report::shape(QRectF(1, top, 188, 4.6)));
        page.append(Report::text(QRectF(2, top + 0.5, 37.8, 3.5), rows[i].title, arial(7)));
        page.append(Report::text(QRectF(44, top + 0.5, 144, 3.5), rows[i].value, arial(7)));
    }
    // The divider runs 59.6 mm, the span of twelve rows: the last box starts at y + 7 + 5 × 11 = y
    // + 62 and ends at y + 66.6.
    page.append(Report::line(QPointF(42, y + 7), QPointF(42, y + 7 + 59.6)));
    page.append(Report::text(QRectF(1, y + 71, 58, 3.5), QString::fromUtf8(copy.signature), arial(7), Qt::black,
                             QColor(), centred));
    page.append(Report::line(QPointF(1, y + 80), QPointF(59, y + 80)));
    page.append(Report::shape(QRectF(109, y + 74, 80, 5.8), lightSteelBlue));
    page.append(Report::text(QRectF(110, y + 75, 77.8, 4.2), QString::fromUtf8(copy.name), arial(9), Qt::black,
                             QColor(), centred));
}

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

const SaleDocumentDialog::Design previewDesign = {
    " Anteprima di stampa",
    "Anteprima di stampa",
    {"Questa operazione consente di", "visualizzare in anteprima i dati che", "appariranno in stampa.",
     "Fare clic su Mostra anteprima", "per visualizzare il documento", "sullo schermo prima di eseguire",
     "la stampa su carta."},
    "Mostra anteprima",
    ReportOutput::Preview,
};

const SaleDocumentDialog::Design printDesign = {
    " Stampa scheda",
    "Stampa scheda corrente",
    {"Questa operazione provvederà a", "stampare la scheda corrente su carta", "con i dati immessi dall'utente.",
     "Premere il pulsante Stampa per", "dare avvio alla stampa oppure", "premere Annulla per annullare",
     "l'operazione."},
    "Stampa",
    ReportOutput::Print,
};

} // namespace

QList<CardRow> saleDocumentRows(const std::function<QString(const QString&)>& controlText)
{
    // The report's title is left empty; only the rows are kept.
    return cardReportContent(QString(), documentRows, controlText).rows;
}

Report::Document saleDocument(const QList<CardRow>& rows, const QDateTime& printedAt)
{
    Report::Page page;
    for (const DocumentCopy& copy : copies) {
        addCopy(page, copy, rows);
    }
    // The cut line between the copies, with an arrow head at each end.
    page.append(Report::line(QPointF(0, 95), QPointF(190, 95), true));
    // The footer band sits near the page foot, below both copies, and is stamped with printedAt as
    // a date and an HH:mm:ss time.
    page.append(Report::shape(QRectF(1, 270, 188, 5.8), gold));
    page.append(Report::text(QRectF(2, 271, 185.8, 4.2),
                             QStringLiteral("Stampa eseguita in data ") + dateText(printedAt.date())
                                 + QStringLiteral(" alle ore ") + printedAt.time().toString(QStringLiteral("HH:mm:ss")),
                             arial(8), Qt::black, QColor(), Qt::AlignCenter));

    Report::Document document;
    document.pages = {page};
    document.name = QStringLiteral("Scheda articolo");
    document.subject = document.name;
    document.author = QStringLiteral("Brennivo");
    return document;
}

// m_design keeps a reference, so the Design must outlive the dialog; both Designs used here are
// namespace-scope constants.
SaleDocumentDialog::SaleDocumentDialog(QWidget* owner, const Design& design)
    : QDialog(owner),
      btnAnnulla(new QPushButton(QStringLiteral("Annulla"), this)),
      btnStampa(new QPushButton(utf8(design.button), this)),
      m_design(design)
{
    setWindowTitle(utf8(design.caption));
    // A title bar with no close, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    // Return on a focused button presses it; it never reaches a default button.
    btnAnnulla->setAutoDefault(false);
    btnStampa->setAutoDefault(false);

    auto* title = new QLabel(utf8(design.title), this);
    title->setObjectName(QStringLiteral("lblTitolo"));
    QFont titleFont(QStringLiteral("Verdana"), 16);
    titleFont.setBold(true);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #a52a2a;"));
    auto* content = new QVBoxLayout(this);
    // The dialog takes the layout's size hint and cannot be resized.
    content->setSizeConstraint(QLayout::SetFixedSize);
    content->addWidget(title);
    QStringList lines;
    for (const char* line : design.lines) {
        lines.append(utf8(line));
    }
    auto* text = new QLabel(lines.join(u'\n'), this);
    text->setObjectName(QStringLiteral("lblTesto"));
    text->setFont(QFont(QStringLiteral("Verdana"), 12));
    content->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnStampa);
    content->addLayout(buttons);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &SaleDocumentDialog::btnStampaClick);
}

void SaleDocumentDialog::showEvent(QShowEvent* event)
{
    // Annulla takes the focus at each show, so pressing Return there cancels rather than prints.
    btnAnnulla->setFocus(Qt::OtherFocusReason);
    QDialog::showEvent(event);
}

void SaleDocumentDialog::btnStampaClick()
{
    // The rows come from the sale card's current controls, so an unsaved sale prints as it is
    // shown.
    const QList<CardRow> rows = saleDocumentRows([](const QString& control) { return frmRegistro->controlText(control); });
    const Report::Document document = saleDocument(rows, Platform::now());
    // A printer or preview that fails says so in an error box; the dialog closes either way.
    if (m_design.output == ReportOutput::Preview) {
        Report::preview(this, document);
    } else {
        Report::print(this, document);
    }
    // The dialog closes as accepted after either output.
    accept();
}

TfrmAnteprimaRegistro::TfrmAnteprimaRegistro(QWidget* owner) : SaleDocumentDialog(owner, previewDesign)
{
    setObjectName(QStringLiteral("frmAnteprimaRegistro"));
}

TfrmStampaRegistro::TfrmStampaRegistro(QWidget* owner) : SaleDocumentDialog(owner, printDesign)
{
    setObjectName(QStringLiteral("frmStampaRegistro"));
}
