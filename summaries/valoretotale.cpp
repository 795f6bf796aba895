/*
 * Builds the per-customer sales summary. An entry panel takes a fiscal code and a year. Apri then
 * scans that year's sales file for the records whose CodFisc matches, formats each one as a list
 * line and sums its amounts. A result list with a total row then takes the panel's place.
 * collectCustomerSales does the scan, customerSalesTotalText turns the sum into the shown text,
 * and printTitle feeds the result list's print hook. Each show started by the program sets the
 * year back to the current one and clears the list's find text.
 */
#include "summaries/valoretotale.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/textroutines.h"
#include "common/core/yearfiles.h"
#include "common/ui/editconventions.h"
#include "common/ui/platform.h"
#include "summaries/namedcontrol.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <exception>

namespace {

// One list line of a sale: literal captions between fixed-width columns of the sale record (widths
// 10, 5, 20, 12 and 25), then Descrizione as a last piece with no width.
constexpr LinePiece CustomerSalesPieces[] = {
    literalPiece("Data: "),         columnPiece("DataRit", 10),   literalPiece("  Ora: "),
    columnPiece("OraRit", 5),       literalPiece("  Cod. art. "), columnPiece("Codice", 20),
    literalPiece("  € "),           columnPiece("Importo", 12),   literalPiece("  Tipo: "),
    columnPiece("Tipologia", 25),   literalPiece("  "),           freePiece("Descrizione"),
};

// A function-local static, so it is built on the first call only and every scan then shares one
// format bound to the vendita layout.
const ListLineFormat& customerSalesLine()
{
    static const ListLineFormat format(Layouts::vendita(), CustomerSalesPieces);
    return format;
}

// The caption of the total row, and the total's text before any result and after each reset in
// btnApriClick (comma as the decimal sign).
constexpr char TotalCaption[] = "TOTALE IMPORTI:";
constexpr char ZeroTotal[] = "0,00";

// The summary has no pick: the line under the list stays empty.
const ResultListLook SummaryLook{.pickHelp = ""};

// The fiscal code is upper-cased and trimmed on every change, not only after a key: a pasted or
// dropped code too. As a validator it acts before the edit's length limit sees the new text.
class UpperTrimmedText : public QValidator
{
public:
    using QValidator::QValidator;

    // Trims and upper-cases the whole text. When that changes it, the cursor moves left by the
    // number of leading characters at or below the blank and is then clamped to the new length.
    // With " rss" and the cursor at 4, one leading blank is counted, so the cursor lands at 3 in
    // "RSS". The result is always Acceptable: the edit never refuses a text, it only rewrites it.
    State validate(QString& input, int& position) const override
    {
        const QString fixed = asciiUpper(trimField(input));
        if (fixed != input) {
            qsizetype leading = 0;
            while (leading < input.size() && input[leading].unicode() <= u' ') {
                ++leading;
            }
            // The clamp keeps the cursor at 0 when it sat inside the removed leading blanks. It
            // also keeps the cursor at the end when trailing blanks were dropped after it.
            position = int(std::clamp<qsizetype>(position - leading, 0, fixed.size()));
            input = fixed;
        }
        return Acceptable;
    }
};

// The object name matters: the edit rules and the Return chain in the constructor find their
// controls by name.
QLineEdit* makeEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

// Reads every record of the file in file order. The scan callback always returns true, so no match
// stops it early. Matching uses exact equality against the trimmed code, so case counts. Each
// match adds its formatted line and the value saleAmount gives for its Importo.
CustomerSales collectCustomerSales(RecordFile& file, QStringView fiscalCode)
{
    const RecordLayout& layout = Layouts::vendita();
    // Both indices are static, so require runs only on the first call and the vendita layout's
    // field positions are taken as fixed for the program's life.
    static const int codFisc = layout.require("CodFisc");
    static const int importo = layout.require("Importo");
    const QString wanted = trimField(fiscalCode);
    const ListLineFormat& line = customerSalesLine();
    CustomerSales sales;
    file.scan([&](int, const char* record) {
        if (FieldCodec::read(record, layout, codFisc) == wanted) {
            line.appendTo(record, sales.lines);
            sales.total += saleAmount(FieldCodec::read(record, layout, importo));
        }
        return true;
    });
    return sales;
}

QString customerSalesTotalText(double total)
{
    return QStringLiteral("€ ") + MoneyTextNormaliser(FloatToStr(total), 4);
}

// The dialog stacks two panels in one layout: panAnno shows first, and panContainer stays hidden
// until Apri succeeds. The Stampa button on the entry panel starts disabled. lblFile is a hidden
// label holding the path of the year file being read.
TfrmValoreTotale::TfrmValoreTotale(QWidget* owner)
    : ResultDialog(owner, "frmValoreTotale", " Riepilogo vendite concluse con il cliente")
{
    // Only a title in the frame, with no close, minimise or maximise buttons, so the window is
    // closed through the two Chiudi buttons wired at the end.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    panAnno = new QWidget(this);
    panAnno->setObjectName(QStringLiteral("panAnno"));
    auto* lblTitolo = namedControl<QLabel>(panAnno, "lblTitolo", "Riepilogo vendite concluse con il cliente.");
    QFont heading = lblTitolo->font();
    heading.setBold(true);
    heading.setPointSize(14);
    lblTitolo->setFont(heading);
    auto* lblInfo01 = namedControl<QLabel>(panAnno, "lblInfo01",
                                "Indicare il codice fiscale del cliente e l'anno solare di interesse e premere Apri.");
    auto* lblInfoCodFisc = namedControl<QLabel>(panAnno, "lblInfoCodFisc", "Codice fiscale cliente:");
    txtCodFisc = makeEdit(panAnno, "txtCodFisc");
    lblInfoCodFisc->setBuddy(txtCodFisc);
    auto* lblInfoAnno = namedControl<QLabel>(panAnno, "lblInfoAnno", "Anno solare di riferimento:");
    txtAnno = makeEdit(panAnno, "txtAnno");
    lblInfoAnno->setBuddy(txtAnno);
    btnApri = namedControl<QPushButton>(panAnno, "btnApri", "Apri");
    auto* lblInfo02 = namedControl<QLabel>(panAnno, "lblInfo02",
                                "N.B. E' possibile visualizzare il riepilogo delle vendite concluse durante uno "
                                "stesso anno solare.");
    for (QLabel* wrapped : {lblInfo01, lblInfo02}) {
        wrapped->setWordWrap(true);
    }
    btnClose = namedControl<QPushButton>(panAnno, "btnClose", "Chiudi");
    btnNoCerca = namedControl<QPushButton>(panAnno, "btnNoCerca", "Stampa");
    btnNoCerca->setEnabled(false);
    lblFile = namedControl<QLabel>(panAnno, "lblFile", "");
    lblFile->hide();

    auto* entryGrid = new QGridLayout;
    entryGrid->addWidget(lblInfoCodFisc, 0, 0);
    entryGrid->addWidget(txtCodFisc, 0, 1);
    entryGrid->addWidget(lblInfoAnno, 1, 0);
    entryGrid->addWidget(txtAnno, 1, 1);
    entryGrid->addWidget(btnApri, 1, 2);
    auto* entryButtons = new QHBoxLayout;
    entryButtons->addStretch();
    entryButtons->addWidget(btnNoCerca);
    entryButtons->addWidget(btnClose);
    auto* entry = new QVBoxLayout(panAnno);
    entry->addWidget(lblTitolo);
    entry->addWidget(lblInfo01);
    entry->addLayout(entryGrid);
    entry->addWidget(lblInfo02);
    entry->addStretch();
    entry->addLayout(entryButtons);
    entry->addWidget(lblFile);

    // The list is built with the empty-help look; its two instruction labels are then given this
    // form's names. Those lines rely on the result list having children called lblIstruzioni1 and
    // lblIstruzioni2.
    panContainer = new ResultList(this, "", false, SummaryLook);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->findChild<QLabel*>(QStringLiteral("lblIstruzioni1"))->setObjectName(QStringLiteral("lblRigo01"));
    panContainer->findChild<QLabel*>(QStringLiteral("lblIstruzioni2"))->setObjectName(QStringLiteral("lblRigo02"));
    QWidget* totalPanel = panContainer->extraPanel();
    auto* titValoreTotale = namedControl<QLabel>(totalPanel, "titValoreTotale", TotalCaption);
    lblTotale = namedControl<QLabel>(totalPanel, "lblTotale", ZeroTotal);
    lblTotale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {titValoreTotale, lblTotale}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
    }
    auto* totalRow = new QHBoxLayout(totalPanel);
    totalRow->setContentsMargins(0, 0, 0, 0);
    totalRow->addStretch();
    totalRow->addWidget(titValoreTotale);
    totalRow->addWidget(lblTotale);
    // The title is a callback, so it is computed at print time and carries the code and total
    // shown then.
    ListPrintHook print;
    print.title = [this] { return printTitle(); };
    panContainer->setPrintHook(std::move(print));
    panContainer->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panAnno);
    layout->addWidget(panContainer);
    setFixedSize(900, 600);
    noDefaultButtons();

    // The code edit takes at most 16 characters, upper-cased and trimmed; the year takes four
    // digits. Return moves from the code to the year and then to Apri.
    const EditRule rules[] = {
        {"txtCodFisc", 16, KeyFilter::None, CaseRule::UpperTrimmed},
        {"txtAnno", 4, KeyFilter::Digits},
    };
    EditConventions::apply(this, rules, {});
    constexpr const char* EntryChain[] = {"txtCodFisc", "txtAnno", "btnApri"};
    ReturnChain(this, EntryChain);
    // The validator's parent is the edit, so it is deleted with it.
    txtCodFisc->setValidator(new UpperTrimmedText(txtCodFisc));

    connect(btnApri, &QPushButton::clicked, this, &TfrmValoreTotale::btnApriClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(panContainer->btnChiudi, &QPushButton::clicked, this, &QDialog::close);
}

// A spontaneous show, such as a restore by the window system, keeps the current state. Only a show
// by the program resets the year to the current calendar year and clears the find text. The fiscal
// code is left as it was.
void TfrmValoreTotale::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    txtAnno->setText(CalendarYear::of(Platform::today()).text());
    panContainer->resetFind();
    txtCodFisc->setFocus(Qt::OtherFocusReason);
}

// The checks run in order: a blank code first, then the year through checkYearField, which also
// supplies the warning text. Each failure warns, focuses the faulty edit and stops before anything
// is reset. After both pass, the find text, the total and the file path are reset before the read,
// so a failed read leaves "0,00" and the entry panel in front.
void TfrmValoreTotale::btnApriClick()
{
    if (trimField(txtCodFisc->text()).isEmpty()) {
        Platform::warning(this, QStringLiteral("Attenzione: indicare il codice fiscale del cliente."));
        txtCodFisc->setFocus(Qt::OtherFocusReason);
        return;
    }
    const YearFieldCheck year = checkYearField(txtAnno->text(), YearField::OpensYear);
    if (!year.year) {
        Platform::warning(this, year.warning);
        txtAnno->setFocus(Qt::OtherFocusReason);
        return;
    }
    panContainer->txtTrova->clear();
    lblTotale->setText(QString::fromLatin1(ZeroTotal));
    lblFile->setText(SalesYearFile(*year.year));

    CustomerSales sales;
    try {
        // The path is read back from lblFile, where the line above put the year's sales file name.
        RecordFile file(lblFile->text(), Layouts::vendita());
        sales = collectCustomerSales(file, txtCodFisc->text());
        file.close();
    } catch (const std::exception&) {
        // Silent: the entry panel stays in front, as after any failure to read the year.
        return;
    }
    // The panels swap only after a full read, so the list never shows a partial scan.
    panContainer->setLines(std::move(sales.lines));
    lblTotale->setText(customerSalesTotalText(sales.total));
    panAnno->hide();
    panContainer->show();
    panContainer->txtTrova->setFocus(Qt::OtherFocusReason);
}

// Uses the total label's text as shown, e.g. "€ 100,50", trimmed, rather than recomputing the sum.
QString TfrmValoreTotale::printTitle() const
{
    return QStringLiteral("Vendite effettuate al cliente con codice fiscale ") + trimField(txtCodFisc->text())
        + QStringLiteral("   -   Totale importi: ") + trimField(lblTotale->text());
}
