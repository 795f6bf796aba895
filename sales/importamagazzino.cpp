#include "sales/importamagazzino.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/ui/cardengine.h"
#include "common/ui/editconventions.h"
#include "common/ui/platform.h"
#include "common/ui/productcriteria.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <exception>

namespace {

constexpr LinePiece Pieces[] = {
    columnPiece("Codice", 30),
    literalPiece("  "),
    columnPiece("Descrizione", 45),
    literalPiece("  Prezzo: "),
    columnPiece("Prezzo", 15),
    literalPiece("  Giacenza: "),
    freePiece("Giacenza"),
};

const SearchSpec Spec{
    "frmImportaMagazzino",
    " Importa articoli da magazzino",
    &Layouts::articolo,
    &ArchiveFiles::magazzinoPath,
    ProductCriteria,
    &ImportListLine,
    "Il presente elenco contiene ",
    "Riepilogo articoli in magazzino",
    CallerDialog::ProductImport,
    {.fontSize = 11, .itemWidth = 1400, .pickHelp = "Richiamare i dati di una scheda selezionandola con un clic.",
     .pickHelpColour = 0xffffff},
};

const char* const NoLineSelected =
    "Attenzione: selezionare un articolo dall'elenco prima di premere il pulsante di importazione.";
const char* const AboveStock =
    "Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere superiore alla giacenza in magazzino.\n\r\n\r"
    "Indicare una quantit\u00e0 inferiore oppure utilizzare il pulsante per importare l'articolo senza aggiornare "
    "la giacenza.";

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

const char* const BelowZero =
    "Attenzione: la quantit\u00e0 da scaricare non pu\u00f2 essere negativa.\n\r\n\r"
    "Indicare una quantit\u00e0 pari o superiore a zero.";
const char* const ProductGone =
    "Attenzione: l'articolo selezionato non \u00e8 pi\u00f9 presente nell'archivio di magazzino.\n\r\n\r"
    "Chiudere la finestra e ripetere la ricerca per aggiornare l'elenco.";
const char* const ProductChanged =
    "Attenzione: la scheda dell'articolo selezionato \u00e8 stata modificata dopo la ricerca.\n\r\n\r"
    "Chiudere la finestra e ripetere la ricerca per aggiornare l'elenco.";
// Added to the access message when the stock the failed import wrote may stand all the same:
// importing again at once could decrease it twice.
const char* const StockMayBeDecreased =
    "\n\r\n\rLa giacenza dell'articolo potrebbe comunque essere stata scaricata: verificarla prima di "
    "importare di nuovo l'articolo.";

// The record behind a chosen line: the last of the file that gives it (number 0: none).
ListLineMatch findProduct(RecordFile& file, const QString& line)
{
    ListLineMatch match;
    FindRecordByListLine(file, ImportListLine(), line, match);
    return match;
}

StockDecrease::Outcome outcomeOf(StockDecrease::Change::Result result)
{
    using Result = StockDecrease::Change::Result;
    using StockDecrease::Outcome;
    switch (result) {
    case Result::Decreased: return Outcome::Decreased;
    case Result::AboveStock: return Outcome::AboveStock;
    case Result::BelowZero: return Outcome::BelowZero;
    case Result::Unreadable: return Outcome::Unreadable;
    case Result::TooLong: return Outcome::TooLong;
    }
    return Outcome::Unreadable;
}

// The warning of an import that imported nothing and leaves the window open; empty when the window
// closes (after the import, or silently when the stored stock or the quantity is not a number).
// `accessFailure` is the access message of the failure that AccessFailed stands for.
QString warningFor(StockDecrease::Outcome outcome, const QString& accessFailure)
{
    using StockDecrease::Outcome;
    switch (outcome) {
    case Outcome::AboveStock: return QString::fromUtf8(AboveStock);
    case Outcome::BelowZero: return QString::fromUtf8(BelowZero);
    case Outcome::Gone: return QString::fromUtf8(ProductGone);
    case Outcome::Changed: return QString::fromUtf8(ProductChanged);
    case Outcome::AccessFailed: return accessFailure;
    case Outcome::AccessUncertain: return QString::fromUtf8(CardTexts::accessError) + QString::fromUtf8(StockMayBeDecreased);
    case Outcome::TooLong: return QString::fromUtf8(CardTexts::amountRefused);
    case Outcome::Decreased:
    case Outcome::Unreadable: return {};
    }
    return {};
}

} // namespace

const ListLineFormat& ImportListLine()
{
    static const ListLineFormat format(Layouts::articolo(), Pieces);
    return format;
}

namespace StockDecrease {

QString quantityText(const QString& text)
{
    if (trimmedField(text).isEmpty()) {
        return text;
    }
    const std::optional<double> quantity = StrToFloat(text);
    return quantity ? FloatToStr(Rounder(*quantity, 4)) : QStringLiteral("0");
}

std::optional<double> quantityOf(QStringView text)
{
    const QStringView sold = trimmedField(text);
    return sold.isEmpty() ? std::optional<double>(0.0) : StrToFloat(sold);
}

Change apply(QStringView stock, QStringView quantity, QStringView cost)
{
    const std::optional<double> taken = quantityOf(quantity);
    if (taken && *taken < 0) {
        return {Change::Result::BelowZero, {}, {}};
    }
    const std::optional<double> stored = StrToFloat(stock);
    if (!stored || !taken) {
        return {Change::Result::Unreadable, {}, {}};
    }
    if (*taken > *stored) {
        return {Change::Result::AboveStock, {}, {}};
    }
    // The stock is stored as its text and read back from it, so the value is computed from the
    // number that the file will hold.
    const QString newStock = FloatToStr(*stored - *taken);
    const std::optional<double> unitCost = trimmedField(cost).isEmpty() ? std::optional<double>(0.0) : StrToFloat(cost);
    const QString value = unitCost ? computedMoneyText(*unitCost * StrToFloat(newStock).value_or(0.0))
                                   : QStringLiteral("0,00");
    const RecordLayout& layout = Layouts::articolo();
    if (!fitsFieldWhole(newStock, layout.capacity(layout.require("Giacenza")))
        || !fitsFieldWhole(value, layout.capacity(layout.require("Valore")))) {
        return {Change::Result::TooLong, {}, {}};
    }
    return {Change::Result::Decreased, newStock, value};
}

}

TfrmImportaMagazzino::TfrmImportaMagazzino(QWidget* owner)
    : CriteriaSearch(owner, Spec)
{
    QWidget* panel = panContainer->extraPanel();
    auto* titCodice = makeLabel(panel, "titCodice", QStringLiteral("Codice articolo:"));
    lblCodice = makeLabel(panel, "lblCodice", {});
    auto* titDescrizione = makeLabel(panel, "titDescrizione", QStringLiteral("Descrizione:"));
    lblDescrizione = makeLabel(panel, "lblDescrizione", {});
    auto* titGiacenza = makeLabel(panel, "titGiacenza", QStringLiteral("Giacenza attuale:"));
    lblGiacenza = makeLabel(panel, "lblGiacenza", {});
    lblGiacenza->setAlignment(Qt::AlignCenter);
    lblPosizione = makeLabel(panel, "lblPosizione", QStringLiteral("0"));
    lblCosto = makeLabel(panel, "lblCosto", QStringLiteral("0"));
    lblValore = makeLabel(panel, "lblValore", QStringLiteral("0"));
    for (QLabel* hidden : {lblPosizione, lblCosto, lblValore}) {
        hidden->hide();
    }
    auto* titQuant = makeLabel(panel, "titQuant", QString::fromUtf8("Quantit\u00e0 da scaricare:"));
    txtQuant = new QLineEdit(QStringLiteral("0"), panel);
    txtQuant->setObjectName(QStringLiteral("txtQuant"));
    txtQuant->setAlignment(Qt::AlignCenter);
    titQuant->setBuddy(txtQuant);
    btnAggiorna = new QPushButton(QStringLiteral("Importa articolo e aggiorna giacenza"), panel);
    btnAggiorna->setObjectName(QStringLiteral("btnAggiorna"));
    btnNonAggiornare = new QPushButton(QStringLiteral("Importa articolo senza aggiornare giacenza"), panel);
    btnNonAggiornare->setObjectName(QStringLiteral("btnNonAggiornare"));

    auto* grid = new QGridLayout(panel);
    grid->addWidget(titCodice, 0, 0);
    grid->addWidget(lblCodice, 1, 0);
    grid->addWidget(titDescrizione, 0, 1);
    grid->addWidget(lblDescrizione, 1, 1);
    grid->addWidget(titGiacenza, 0, 2);
    grid->addWidget(lblGiacenza, 1, 2);
    grid->addWidget(titQuant, 0, 3);
    grid->addWidget(txtQuant, 1, 3);
    grid->addWidget(btnAggiorna, 0, 4);
    grid->addWidget(btnNonAggiornare, 1, 4);
    grid->setColumnStretch(1, 1);

    static const EditRule quantityRule{
        .edit = "txtQuant", .maxLength = 6, .filter = KeyFilter::Money, .normalise = &StockDecrease::quantityText};
    EditConventions::apply(this, {&quantityRule, 1}, {});
    static const char* const quantityChain[] = {"txtQuant", "btnAggiorna"};
    ReturnChain(this, quantityChain);
    noDefaultButtons();

    // One click shows a product; a double click picks nothing here, only the import buttons do.
    disconnect(panContainer, &ResultList::picked, this, nullptr);
    connect(panContainer, &ResultList::lineClicked, this, &TfrmImportaMagazzino::lstRecordsClick);
    connect(btnAggiorna, &QPushButton::clicked, this, &TfrmImportaMagazzino::btnAggiornaClick);
    connect(btnNonAggiornare, &QPushButton::clicked, this, &TfrmImportaMagazzino::btnNonAggiornareClick);
}

void TfrmImportaMagazzino::showProduct(const Record& record, int number)
{
    lblCodice->setText(record.text("Codice"));
    lblDescrizione->setText(record.text("Descrizione"));
    lblGiacenza->setText(record.text("Giacenza"));
    lblCosto->setText(record.text("Costo"));
    lblValore->setText(record.text("Valore"));
    lblPosizione->setText(QString::number(number));
}

void TfrmImportaMagazzino::lstRecordsClick(int row)
{
    // The detail area may keep an earlier product, but the import no longer takes it for this line.
    m_clickedRow = -1;
    try {
        RecordFile file(ArchiveFiles::magazzinoPath(), Layouts::articolo());
        const ListLineMatch match = findProduct(file, panContainer->lines().at(row));
        file.close();
        if (match.number > 0) {
            showProduct(Record(Layouts::articolo(), match.record), match.number);
            m_clickedRow = row;
        }
    } catch (const std::exception&) {
        // The detail area keeps what it showed.
    }
}

int TfrmImportaMagazzino::selectedOrWarn()
{
    const int selected = panContainer->selectedIndex();
    if (selected < 0) {
        Platform::warning(this, QString::fromUtf8(NoLineSelected));
    }
    return selected;
}

void TfrmImportaMagazzino::btnNonAggiornareClick()
{
    const int selected = selectedOrWarn();
    if (selected < 0) {
        return;
    }
    try {
        RecordFile file(ArchiveFiles::magazzinoPath(), Layouts::articolo());
        const ListLineMatch match = findProduct(file, panContainer->lines().at(selected));
        file.close();
        if (match.number > 0) {
            CallerTags::write(CallerDialog::ProductImport, lblMemory->text(),
                              Record(Layouts::articolo(), match.record), match.number);
        }
    } catch (const std::exception&) {
        // The window closes without a message; the warehouse file was only read.
    }
    close();
}

StockDecrease::Outcome TfrmImportaMagazzino::decreaseStock(int selected, const QString& quantity,
                                                           std::optional<Record>& product, int& number,
                                                           QString& accessFailure)
{
    using StockDecrease::Outcome;
    const RecordLayout& layout = Layouts::articolo();
    static const std::array<int, 2> rewritten = {layout.require("Giacenza"), layout.require("Valore")};
    try {
        RecordFile file(ArchiveFiles::magazzinoPath(), layout);
        QString code;
        if (selected == m_clickedRow) {
            number = lblPosizione->text().toInt();
            code = lblCodice->text();
        } else {
            // A line selected without a click (Trova, the keyboard): the record that gives it now.
            const ListLineMatch match = findProduct(file, panContainer->lines().at(selected));
            if (match.number == 0) {
                return Outcome::Changed;
            }
            number = match.number;
            code = Record(layout, match.record).text("Codice");
        }
        // The list may be stale: another copy of the program may have sold from it, changed the
        // product or put another one in its place since. The record is read again under the lock
        // and the stock decreased as it stands in the file at that moment.
        Outcome outcome = Outcome::Unreadable;
        std::optional<Record> changed;
        bool written = false;
        try {
            written = file.updateFields(number, rewritten, [&](Record& record) {
                if (record.text("Codice") != code) {
                    outcome = Outcome::Changed;
                    return false;
                }
                const StockDecrease::Change change =
                    StockDecrease::apply(record.text("Giacenza"), quantity, record.text("Costo"));
                outcome = outcomeOf(change.result);
                if (change.result != StockDecrease::Change::Result::Decreased) {
                    return false;
                }
                record.setText("Giacenza", change.stock);
                record.setText("Valore", change.value);
                changed = record;
                return true;
            });
        } catch (const RecordFileError&) {
            // The update refuses a record past the end of the file as it refuses a lock it could
            // not take; only the first means that the product is gone.
            if (number > file.count()) {
                return Outcome::Gone;
            }
            throw;
        }
        if (written) {
            product = changed;
        }
        file.close();
        return outcome;
    } catch (const UncertainWriteError&) {
        return Outcome::AccessUncertain;
    } catch (const std::exception& error) {
        // A write that failed was undone by the file; a close that fails after the write leaves the
        // stock decreased, and the sale follows it.
        accessFailure = accessMessage(QString::fromUtf8(CardTexts::accessError), error);
        return product ? Outcome::Decreased : Outcome::AccessFailed;
    }
}

void TfrmImportaMagazzino::btnAggiornaClick()
{
    const int selected = selectedOrWarn();
    if (selected < 0) {
        return;
    }
    if (trimmedField(txtQuant->text()).isEmpty()) {
        txtQuant->setText(QStringLiteral("0"));
    }
    const QString quantity = txtQuant->text();
    const std::optional<double> taken = StockDecrease::quantityOf(quantity);
    std::optional<Record> product;
    int number = 0;
    QString accessFailure;
    // A quantity below zero is refused before the file is touched.
    const StockDecrease::Outcome outcome = taken && *taken < 0
        ? StockDecrease::Outcome::BelowZero
        : decreaseStock(selected, quantity, product, number, accessFailure);
    if (const QString text = warningFor(outcome, accessFailure); !text.isEmpty()) {
        Platform::warning(this, text);
        return;
    }
    if (product) {
        showProduct(*product, number);
        CallerTags::write(CallerDialog::ProductImport, lblMemory->text(), *product, number);
    }
    close();
}
