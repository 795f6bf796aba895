/*
 * Builds and shows the receipts statement. When the dialog is shown by the program, it reads the
 * choice published by frmMenuRiepCosti and scans the chosen year file through collectStatement.
 * That scan keeps the sales that match the fiscal-code and article-code filters and the date
 * interval, and adds up their amounts. The results then fill the list and the customer, interval
 * and total labels. The print hook appends the interval and the total, read back from those
 * labels.
 */
#include "summaries/riepcosti.h"

#include "common/core/layouts.h"
#include "common/core/numbertext.h"
#include "common/core/record.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "common/ui/platform.h"
#include "summaries/menuriepcosti.h"
#include "summaries/profitlistline.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <vector>

namespace {

// Shown in the interval label until a scan completes; a fresh window whose build fails keeps it.
constexpr char DesignInterval[] = "Dal gg/mm/aaaa al gg/mm/aaaa";
constexpr char NoCustomer[] = "- - -";

// The find key of every statement window of the run: a later statement continues from it.
QString runFindKey;

QLabel* makeLabel(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

void collectStatement(RecordFile& file, const StatementChoice& choice, Statement& statement)
{
    const RecordLayout& layout = Layouts::vendita();
    // The field positions are looked up once per process, on the first call, which relies on
    // Layouts::vendita() describing the same layout every time.
    static const int dataRit = layout.require("DataRit");
    static const int importo = layout.require("Importo");
    constexpr const char* FilterFields[] = {"CodFisc", "Codice"};
    // The filter values pair with FilterFields by position: customer with CodFisc, article with
    // Codice. filled() counts the ones in use, and that count ends up in lblConta.
    const CriteriaQuery filters(layout, FilterFields, {choice.customer, choice.article});
    const ListLineFormat& line = ProfitListLine::format();
    const QDate today = Platform::today();
    statement.filters = filters.filled();

    // A large year file is read by a few threads; each part keeps its lines and amounts apart, and
    // the amounts are added in file order afterwards, so the total is the same to the last digit.
    struct Part {
        // Each part has its own room for FieldCodec::read, so no two threads use the same one.
        FieldCodec::FieldRoom room;
        ListLines lines;
        std::vector<double> amounts;
    };
    std::array<Part, ScanParts> parts;
    scanEveryRecordInParts(
        file,
        [&](int index, int, const char* record) {
            if (!filters.matches(record)) {
                return;
            }
            Part& part = parts[std::size_t(index)];
            const QStringView dateText = FieldCodec::read(record, layout, dataRit, part.room);
            // parseDate is given today as well. An unreadable date throws, with the field name and
            // its text, instead of being passed over.
            const QDate date = parseDate(dateText, today);
            if (!date.isValid()) {
                throw FieldConversionError("DataRit " + dateText.toString().toStdString());
            }
            // Both ends are included: with start equal to end, only the sales of that one day
            // remain.
            if (date < choice.start || date > choice.end) {
                return;
            }
            // Line and amount are pushed together, so part.lines and part.amounts keep the same
            // length and order.
            line.appendTo(record, part.lines);
            part.amounts.push_back(saleAmount(FieldCodec::read(record, layout, importo, part.room)));
        },
        [&](int index) {
            Part& part = parts[std::size_t(index)];
            statement.lines.append(std::move(part.lines));
            // Amounts are added one at a time rather than as a per-part subtotal, so the sum
            // performs the same sequence of floating-point additions as a single pass would.
            for (const double amount : part.amounts) {
                statement.total += amount;
            }
        });
}

QString statementTotalText(double total)
{
    // FloatToStr gives the plain number text, and MoneyTextNormaliser turns it into the money form
    // that lblTotCosti shows.
    return MoneyTextNormaliser(FloatToStr(total), 4);
}

TfrmRiepCosti::TfrmRiepCosti(QWidget* owner)
    : ResultDialog(owner, "frmRiepCosti", " Morvane - Riepilogo profitti")
{
    setWindowState(Qt::WindowMaximized);
    ResultListLook look;
    look.pickHelp = "";
    panContainer = new ResultList(this, "Riepilogo profitti", false, look);
    panContainer->setObjectName(QStringLiteral("panContainer"));
    panContainer->keepFindKeyIn(&runFindKey);
    panContainer->btnStampa->setText(QStringLiteral("Stampa riepilogo"));
    panContainer->btnChiudi->setObjectName(QStringLiteral("btnEsci"));
    panContainer->btnChiudi->setText(QStringLiteral("Esci"));

    QWidget* panel = panContainer->extraPanel();
    auto* lblTipologia = makeLabel(panel, "lblTipologia", "C.F. cliente:");
    titTipologia = makeLabel(panel, "titTipologia", NoCustomer);
    lblConta = makeLabel(panel, "lblConta", "0");
    // Holds the number of filters in use; it stays hidden and only buildStatement writes it.
    lblConta->hide();
    auto* infIntervallo = makeLabel(panel, "infIntervallo", "Intervallo selezionato:");
    lblIntervallo = makeLabel(panel, "lblIntervallo", DesignInterval);
    auto* infTotKmPercorsi = makeLabel(panel, "infTotKmPercorsi", "Totale profitti: \u20ac");
    // Stays at 0,00 when the build fails, because the total is written only after a complete scan.
    lblTotCosti = makeLabel(panel, "lblTotCosti", "0,00");
    imgGuida = new CommandButton(panel);
    imgGuida->setObjectName(QStringLiteral("imgGuida"));
    imgGuida->setText(QStringLiteral("Guida"));

    auto* grid = new QGridLayout(panel);
    grid->addWidget(lblTipologia, 0, 0);
    grid->addWidget(titTipologia, 0, 1);
    grid->addWidget(infIntervallo, 1, 0);
    grid->addWidget(lblIntervallo, 1, 1);
    grid->addWidget(infTotKmPercorsi, 2, 0);
    grid->addWidget(lblTotCosti, 2, 1);
    grid->addWidget(lblConta, 0, 2);
    grid->addWidget(imgGuida, 2, 3);
    // Column 2 takes all spare width, which pushes the help button to the right of the panel.
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panContainer);
    noDefaultButtons();

    // The hook supplies the text for an empty list, the confirmation question, a page heading with
    // the fiscal code as displayed, and the closing lines that follow the entries.
    panContainer->setPrintHook({
        "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.",
        "Si vuole stampare il presente riepilogo?",
        [this] { return QStringLiteral("Riepilogo profitti   -   C.F. cliente:  ") + trimField(titTipologia->text()); },
        [this] { return closingLines(); },
    });
    connect(panContainer->btnChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(imgGuida, &CommandButton::clicked, this, [this] { showHelp(this, HelpTexts::riepCosti()); });
}

void TfrmRiepCosti::showEvent(QShowEvent* event)
{
    // Spontaneous shows are skipped, so restoring a minimised window does not rescan the file;
    // each show by the program rebuilds from the menu's current choice.
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    buildStatement();
    panContainer->txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepCosti::buildStatement()
{
    // frmMenuRiepCosti must already exist here, since the choice is read through that global
    // pointer.
    const StatementChoice choice = frmMenuRiepCosti->statementChoice();
    const QString customer = trimField(choice.customer);
    // The customer is trimmed only for display; the filter in collectStatement uses it as typed.
    titTipologia->setText(customer.isEmpty() ? QString::fromUtf8(NoCustomer) : customer);

    Statement statement;
    bool complete = true;
    try {
        // Any std::exception while opening or scanning ends the attempt, and file.close() is
        // reached only on success.
        RecordFile file(trimField(choice.yearFile), Layouts::vendita());
        collectStatement(file, choice, statement);
        file.close();
    } catch (const std::exception&) {
        // A file that cannot be read ends the statement silently: the lines read so far stay, the
        // total and the interval are not shown.
        complete = false;
    }
    lblConta->setText(QString::number(statement.filters));
    // The lines are set even after a failure, so the entries read before it stay listed.
    panContainer->setLines(std::move(statement.lines));
    if (complete) {
        lblTotCosti->setText(statementTotalText(statement.total));
        // The text reads "Dal   dd/MM/yyyy   al   dd/MM/yyyy", three spaces around each word, and
        // replaces the design placeholder only after a complete scan.
        lblIntervallo->setText(QStringLiteral("Dal   ") + choice.start.toString(QStringLiteral("dd/MM/yyyy"))
                               + QStringLiteral("   al   ") + choice.end.toString(QStringLiteral("dd/MM/yyyy")));
    }
}

QStringList TfrmRiepCosti::closingLines() const
{
    // Read from the labels at print time, so after a failed build the print carries whatever
    // interval and total the labels still hold.
    return {
        QStringLiteral("- - - - - - - - - - - - - - - -"),
        QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimField(lblIntervallo->text()),
        QStringLiteral("TOTALE PROFITTI:           \u20ac ") + trimField(lblTotCosti->text()),
    };
}
