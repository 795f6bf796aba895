#include "sales/importamagazzino.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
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

// The record behind a chosen line: the last of the file that gives it (number 0: none).
ListLineMatch findProduct(RecordFile& file, const QString& line)
{
    ListLineMatch match;
    FindRecordByListLine(file, ImportListLine(), line, match);
    return match;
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

Change apply(QStringView stock, QStringView quantity, QStringView cost)
{
    const std::optional<double> stored = StrToFloat(stock);
    const QStringView sold = trimmedField(quantity);
    const std::optional<double> taken = sold.isEmpty() ? std::optional<double>(0.0) : StrToFloat(sold);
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
    try {
        RecordFile file(ArchiveFiles::magazzinoPath(), Layouts::articolo());
        const ListLineMatch match = findProduct(file, panContainer->lines().at(row));
        file.close();
        if (match.number > 0) {
            showProduct(Record(Layouts::articolo(), match.record), match.number);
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

void TfrmImportaMagazzino::btnAggiornaClick()
{
    const int selected = selectedOrWarn();
    if (selected < 0) {
        return;
    }
    if (trimmedField(txtQuant->text()).isEmpty()) {
        txtQuant->setText(QStringLiteral("0"));
    }
    const RecordLayout& layout = Layouts::articolo();
    static const std::array<int, 2> rewritten = {layout.require("Giacenza"), layout.require("Valore")};
    const QString quantity = txtQuant->text();
    StockDecrease::Change::Result result = StockDecrease::Change::Result::Unreadable;
    std::optional<Record> product;
    int number = 0;
    try {
        RecordFile file(ArchiveFiles::magazzinoPath(), layout);
        number = findProduct(file, panContainer->lines().at(selected)).number;
        if (number > 0) {
            // The stock is read again under the lock, at the moment of writing: the list may be
            // stale, and another copy of the program may have sold from it since.
            std::optional<Record> changed;
            const bool written = file.updateFields(number, rewritten, [&](Record& record) {
                const StockDecrease::Change change =
                    StockDecrease::apply(record.text("Giacenza"), quantity, record.text("Costo"));
                result = change.result;
                if (result != StockDecrease::Change::Result::Decreased) {
                    return false;
                }
                record.setText("Giacenza", change.stock);
                record.setText("Valore", change.value);
                changed = record;
                return true;
            });
            if (written) {
                product = changed;
            }
        }
        file.close();
    } catch (const std::exception&) {
        // The window closes without a message; a write that failed was undone by the file.
    }
    if (result == StockDecrease::Change::Result::AboveStock) {
        Platform::warning(this, QString::fromUtf8(AboveStock));
        return;
    }
    if (product) {
        showProduct(*product, number);
        CallerTags::write(CallerDialog::ProductImport, lblMemory->text(), *product, number);
    }
    close();
}
