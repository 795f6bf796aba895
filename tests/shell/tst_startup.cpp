#include "shell/startup.h"

#include "common/core/record.h"
#include "common/ui/attachments.h"
#include "common/ui/callertags.h"
#include "common/ui/archivedialogs.h"
#include "common/ui/cardform.h"
#include "common/ui/entrydialogs.h"
#include "common/ui/helptexts.h"
#include "sales/menuregistro.h"
#include "summaries/menuriepcosti.h"
#include "support/testplatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>
#include <span>

namespace {

// Every caller tag of the program: the dialog, the tag and the class of the long-lived form it
// fills. A form of the start-up table accepts exactly its rows; a row whose form this version does
// not create yet is accepted by nobody, so that its tag writes nothing. Where a row lists its
// writes, the form registers exactly those.
struct ExpectedTag {
    std::optional<CallerDialog> dialog; // empty: the attached-files dialog
    const char* tag;
    const char* form;
    std::span<const FieldWrite> writes = {};
};

// The scheduler's agent and telephone operator take the staff member's joined name.
constexpr FieldWrite StaffAgentWrites[] = {{"txtBeneficiario", "Cognome", "Nome"}};
constexpr FieldWrite StaffOperatorWrites[] = {{"txtAnticipi", "Cognome", "Nome"}};
// The statement filter takes the customer's fiscal code and the product's code.
constexpr FieldWrite StatementCustomerWrites[] = {{"txtCliente", "CodFisc"}};
constexpr FieldWrite StatementProductWrites[] = {{"txtTarga", "Codice"}};

// The sale card takes the customer's data with its payment method, and the article with its price
// with VAT as the amount.
constexpr FieldWrite SaleCustomerWrites[] = {
    {"txtCliente", "Cliente"}, {"txtCodFisc", "CodFisc"}, {"txtZona", "Zona"},       {"txtEmail", "Email"},
    {"txtTelCel", "TelCel"},   {"txtRecapito", "Recapito"}, {"txtPagamento", "Estremi"},
};
constexpr FieldWrite SaleProductWrites[] = {
    {"txtCodice", "Codice"},
    {"txtTipologia", "Tipologia"},
    {"txtDescrizione", "Descrizione"},
    {"txtImporto", "Prezzo_con_Iva"},
};

const ExpectedTag Catalogue[] = {
    {CallerDialog::CustomerPicker, "clienti", "TfrmClienti"},
    {CallerDialog::CustomerPicker, "scadenzario", "TfrmScadenzario"},
    {CallerDialog::CustomerPicker, "registro", "TfrmRegistro", SaleCustomerWrites},
    {CallerDialog::CustomerPicker, "riepilogo", "TfrmMenuRiepCosti", StatementCustomerWrites},
    {CallerDialog::ProductPicker, "magazzino", "TfrmMagazzino"},
    {CallerDialog::ProductPicker, "riepilogo", "TfrmMenuRiepCosti", StatementProductWrites},
    {CallerDialog::ProductImport, "registro", "TfrmRegistro", SaleProductWrites},
    {CallerDialog::SalesSearch, "registro", "TfrmRegistro"},
    {CallerDialog::StaffPicker, "istruttori", "TfrmIstruttori"},
    {CallerDialog::StaffPicker, "scadenzario", "TfrmScadenzario", StaffAgentWrites},
    {CallerDialog::StaffPicker, "scadenzario_op", "TfrmScadenzario", StaffOperatorWrites},
    {CallerDialog::ScheduleSearch, "Scadenzario", "TfrmScadenzario"},
    {std::nullopt, "magazzino", "TfrmMagazzino"},
    {std::nullopt, "clienti", "TfrmClienti"},
    {std::nullopt, "istruttori", "TfrmIstruttori"},
};

QString className(const QWidget* form)
{
    return QString::fromLatin1(form->metaObject()->className());
}

QString describe(const CallerTags::Accepted& entry)
{
    return callerDialogName(entry.dialog) + QStringLiteral(" tag \"") + entry.tag + QStringLiteral("\" of ")
           + className(entry.form);
}

QString describe(const FieldWrite& write)
{
    return QString::fromLatin1(write.control) + QStringLiteral(" := ") + QString::fromLatin1(write.field)
        + (write.joined ? QStringLiteral(" + ") + QString::fromLatin1(write.joined) : QString());
}

QStringList describe(std::span<const FieldWrite> writes)
{
    QStringList described;
    for (const FieldWrite& write : writes) {
        described.append(describe(write));
    }
    return described;
}

QString shownText(const QWidget* control)
{
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    return QStringLiteral("<not an edit, combo edit or label>");
}

// A record of the dialog's archive whose every field holds a text of its own.
Record markedRecord(CallerDialog dialog)
{
    const RecordLayout& layout = callerRecordLayout(dialog);
    Record record(layout);
    for (int field = 0; field < layout.fieldCount(); ++field) {
        const std::string_view name = layout.field(field).name;
        record.setText(field, QStringLiteral("%1 ").arg(field) + QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    return record;
}

} // namespace

// The program's long-lived forms as the start-up table creates them: the help viewer is there, and
// every caller tag a form accepts names its real controls.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpViewerInstalled();
    void crossArchiveDialogsInstalled();
    void everyTagOfTheCatalogue_data();
    void everyTagOfTheCatalogue();
    void everyRegisteredWriteReachesItsForm();
    void everyFormFitsASmallScreen();

private:
    const QWidget* longLived(const char* formClass) const;

    std::unique_ptr<TestPlatform> m_platform;
    QList<QWidget*> m_forms;
};

void TestStartup::initTestCase()
{
    m_platform = std::make_unique<TestPlatform>();
    // The test platform installs the viewer too: take it away to see that start-up installs it.
    setHelpViewer(nullptr);
    try {
        createStartupForms();
    } catch (const CallerTagError& error) {
        QFAIL(error.what());
    }
    m_forms = QApplication::topLevelWidgets();
}

void TestStartup::helpViewerInstalled()
{
    showHelp(m_forms.first(), HelpTexts::clienti());
    QCOMPARE(m_platform->dialogClasses, QStringList{QStringLiteral("TfrmGuida")});
}

// The dialogs one archive opens in another are there once the forms are created: the customer
// card's new sale, new appointment and sales summary, the sale card's daily, monthly and yearly
// summaries, the pickers with their tags and the checks.
void TestStartup::crossArchiveDialogsInstalled()
{
    for (EntryDialog dialog : {EntryDialog::NewSale, EntryDialog::NewAppointment, EntryDialog::CustomerSalesSummary,
                               EntryDialog::DailySales, EntryDialog::MonthlySales, EntryDialog::YearlySales}) {
        QVERIFY(EntryDialogs::installed(dialog));
    }
    QWidget owner;
    QStringList tags;
    m_platform->dialogClasses.clear();
    m_platform->dialogDriver = [&](QDialog* dialog) {
        if (auto* tag = dialog->findChild<QLabel*>(QStringLiteral("lblMemory"))) {
            tags << tag->text();
        }
    };
    using ArchiveDialogs::Picker;
    ArchiveDialogs::openPicker(&owner, Picker::Customers, QStringLiteral("registro"));
    ArchiveDialogs::openPicker(&owner, Picker::Staff, QStringLiteral("scadenzario_op"));
    ArchiveDialogs::openPicker(&owner, Picker::Products, QStringLiteral("riepilogo"));
    ArchiveDialogs::openCheck(&owner, ArchiveDialogs::Check::FiscalCode, QStringLiteral("01234567890"));
    ArchiveDialogs::openCheck(&owner, ArchiveDialogs::Check::Iban, QStringLiteral("IT60"));
    m_platform->dialogDriver = nullptr;
    QCOMPARE(m_platform->dialogClasses, (QStringList{"TfrmTrovaClienti", "TfrmTrovaIstruttori", "TfrmTrovaMagazzino",
                                                     "TfrmPartitaIva", "TfrmIban"}));
    QCOMPARE(tags, (QStringList{"registro", "scadenzario_op", "riepilogo"}));
    QVERIFY(m_platform->boxes.isEmpty());

    // The sales-register year menu's statement box leads to the receipts-statement filter.
    frmMenuRegistro->show();
    frmMenuRegistro->findChild<QAbstractButton*>(QStringLiteral("btnApriRiepStats"))->click();
    QVERIFY(frmMenuRiepCosti->isVisible());
    QVERIFY(!frmMenuRegistro->isVisible());
    frmMenuRiepCosti->hide();
    QVERIFY(m_platform->boxes.isEmpty());
}

// Every long-lived window, laid out, fits a 1366 x 768 screen: no command of a long bar lies
// beyond the screen's edge, where neither the mouse nor the keyboard can reach it.
void TestStartup::everyFormFitsASmallScreen()
{
    for (QWidget* form : m_forms) {
        if (auto* card = qobject_cast<CardForm*>(form)) {
            card->ensureBuilt();
        }
        if (!form->layout()) {
            continue;
        }
        const QSize least = form->layout()->totalMinimumSize();
        QVERIFY2(least.width() <= 1366 && least.height() <= 768,
                 qPrintable(QStringLiteral("%1 needs %2 x %3").arg(className(form)).arg(least.width()).arg(least.height())));
    }
}

const QWidget* TestStartup::longLived(const char* formClass) const
{
    for (const QWidget* form : m_forms) {
        if (className(form) == QLatin1String(formClass)) {
            return form;
        }
    }
    return nullptr;
}

void TestStartup::everyTagOfTheCatalogue_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < int(std::size(Catalogue)); ++row) {
        const ExpectedTag& expected = Catalogue[row];
        QTest::addRow("%s, %s \"%s\"", expected.form, qPrintable(callerDialogName(expected.dialog)), expected.tag)
            << row;
    }
}

void TestStartup::everyTagOfTheCatalogue()
{
    QFETCH(int, row);
    const ExpectedTag& expected = Catalogue[row];
    const QWidget* form = longLived(expected.form);
    std::vector<const QWidget*> accepting;
    for (const CallerTags::Accepted& entry : CallerTags::accepted()) {
        if (entry.dialog == expected.dialog && entry.tag == QLatin1String(expected.tag)) {
            accepting.push_back(entry.form);
            if (!expected.writes.empty()) {
                QCOMPARE(describe(entry.writes), describe(expected.writes));
            }
        }
    }
    if (form) {
        QCOMPARE(accepting, std::vector<const QWidget*>{form});
    } else {
        QVERIFY(accepting.empty());
    }
}

void TestStartup::everyRegisteredWriteReachesItsForm()
{
    const std::vector<CallerTags::Accepted> all = CallerTags::accepted();
    QVERIFY(!all.empty());
    for (const CallerTags::Accepted& entry : all) {
        const QString what = describe(entry);
        QVERIFY2(m_forms.contains(entry.form), qPrintable(what + QStringLiteral(": not a long-lived form")));
        const bool catalogued = std::any_of(std::begin(Catalogue), std::end(Catalogue), [&](const ExpectedTag& row) {
            return row.dialog == entry.dialog && entry.tag == QLatin1String(row.tag)
                && className(entry.form) == QLatin1String(row.form);
        });
        QVERIFY2(catalogued, qPrintable(what + QStringLiteral(": not in the catalogue")));

        // A card fills its own hidden labels and its position; the other forms their rows' controls.
        const auto* card = qobject_cast<const CardForm*>(entry.form);
        if (!entry.dialog) {
            AttachmentSlots attached;
            attached.files = {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
            attached.descriptions = {QStringLiteral("uno"), QString(), QStringLiteral("tre")};
            QVERIFY(CallerTags::writeAttachments(entry.tag, attached));
            if (card) {
                QCOMPARE(card->attachments().files, attached.files);
                QCOMPARE(card->attachments().descriptions, attached.descriptions);
            }
            continue;
        }
        const Record record = markedRecord(*entry.dialog);
        QVERIFY2(CallerTags::write(*entry.dialog, entry.tag, record, 7), qPrintable(what));
        if (card && entry.writes.empty()) {
            QCOMPARE(card->position(), QStringLiteral("7"));
        }
        for (const FieldWrite& write : entry.writes) {
            const QString control = QString::fromLatin1(write.control);
            const QList<QWidget*> found = entry.form->findChildren<QWidget*>(control);
            QVERIFY2(found.size() == 1, qPrintable(what + QStringLiteral(": control ") + control));
            QString expected = record.text(write.field);
            if (write.joined) {
                expected += u' ' + record.text(write.joined);
            }
            QCOMPARE(shownText(found.front()), expected);
        }
    }
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
