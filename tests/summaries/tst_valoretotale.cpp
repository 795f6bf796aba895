/*
 * Tests the dialog that lists one customer's sales for a year and totals them. Sales are appended
 * to year files under a test platform, then a fiscal code and a year are typed into the entry
 * panel. Clicking btnApri builds the results panel, whose lines, total label and printout are
 * checked. The Summary helper owns the platform and the dialog, shows the dialog when constructed,
 * and open() fills both edits before clicking. A bad entry ends in a warning box with no file
 * created, a missing year file is created empty, and an unreadable one leaves the entry panel in
 * place.
 */
#include "summaries/valoretotale.h"

#include "common/core/yearfiles.h"
#include "common/ui/entrydialogs.h"
#include "customers/clienti.h"
#include "shell/startup.h"
#include "support/files.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The customer code used by most sales and typed by most tests.
const QString Code = QStringLiteral("RSSMRA80A01H501U");

// One sale of `code` in the year file named `file`, built byte by byte.
void addSale(const QString& file, const QString& code, const QString& date, const QString& amount,
             const QString& article = QStringLiteral("ART1"))
{
    // Every field except date, amount, code and article is fixed, so listed lines differ only in
    // those. The description carries blanks that the listed line drops.
    RecordBuilder::append(file, RecordBuilder::vendita,
                          {{"DataRit", date},
                           {"OraRit", QStringLiteral("10:30")},
                           {"Codice", article},
                           {"Tipologia", QStringLiteral("Prodotto")},
                           {"Descrizione", QStringLiteral(" Pneumatico ")},
                           {"Importo", amount},
                           {"CodFisc", code}});
}

// The dialog as the customer card opens it, shown so that its show handler runs.
struct Summary {
    TestPlatform platform;
    // Declared after platform, so the dialog is built once the platform exists and is destroyed
    // before it.
    std::unique_ptr<TfrmValoreTotale> dialog = std::make_unique<TfrmValoreTotale>(nullptr);

    Summary() { dialog->show(); }

    QLineEdit* edit(const char* name) const { return dialog->findChild<QLineEdit*>(QLatin1String(name)); }
    QString label(const char* name) const { return dialog->findChild<QLabel*>(QLatin1String(name))->text(); }
    void open(const QString& code, const QString& year = QStringLiteral("2026"))
    {
        // Text set through setText still passes through the edit's change handling;
        // exactFiscalCode shows that the code comes out trimmed and upper-cased.
        edit("txtCodFisc")->setText(code);
        edit("txtAnno")->setText(year);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnApri")), Qt::LeftButton);
    }
    // results() is the panel shown after a successful open. It stays hidden after a warning or an
    // unreadable file.
    bool showsResults() const { return dialog->results()->isVisible(); }
    QStringList lines() const { return dialog->results()->lines().toStringList(); }
};

} // namespace

class TestValoreTotale : public QObject
{
    Q_OBJECT

private slots:
    void totals_data();
    void totals();
    void exactFiscalCode();
    void lineTextAndOrder();
    void upperCasedOnEveryChange();
    void yearCheck_data();
    void yearCheck();
    void missingYearFileShowsEmptyList();
    void otherYearFileNotRead();
    void unreadableFileKeepsEntryPanel();
    void printsTitleWithTotal();
    void installedForTheCustomerCard();
};

void TestValoreTotale::totals_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    // The total uses a euro sign, a comma and at least two decimals: 10,5 + 0,25 = 10,75 shows "€
    // 10,75".
    QTest::newRow("one sale of 12") << QStringList{"12"} << "€ 12,00";
    QTest::newRow("10,5 and 0,25") << QStringList{"10,5", "0,25"} << "€ 10,75";
    QTest::newRow("100 and 0,5") << QStringList{"100", "0,5"} << "€ 100,50";
    QTest::newRow("no sale") << QStringList{} << "€ 0,00";
    QTest::newRow("blank amount between two sales") << QStringList{"10", "", "5,5"} << "€ 15,50";
    // Only comma decimals are read, so "12.5" counts 0 and the total is 7 + 0 + 1 = 8. That sale
    // still gets its own line, as the line count in totals checks.
    QTest::newRow("unreadable amount counts 0") << QStringList{"7", "12.5", "1"} << "€ 8,00";
    // Extra decimals are not cut to two: 0,0001 + 1 shows "€ 1,0001".
    QTest::newRow("four decimals kept") << QStringList{"0,0001", "1"} << "€ 1,0001";
}

void TestValoreTotale::totals()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    Summary summary;
    for (const QString& amount : amounts) {
        addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("05/03/2026"), amount);
    }
    summary.open(Code);
    QVERIFY(summary.showsResults());
    QCOMPARE(summary.label("lblTotale"), total);
    // Every sale is listed, blank and unreadable amounts included.
    QCOMPARE(summary.lines().size(), amounts.size());
    QVERIFY(summary.platform.boxes.isEmpty());
}

// Only the trimmed stored code equal to the typed one, letter case counting, is listed.
void TestValoreTotale::exactFiscalCode()
{
    Summary summary;
    const QString file = QStringLiteral("2026.ven");
    addSale(file, QStringLiteral("RSSMRA80A01"), QStringLiteral("01/03/2026"), QStringLiteral("1"), QStringLiteral("EXACT"));
    addSale(file, QStringLiteral("  RSSMRA80A01 "), QStringLiteral("02/03/2026"), QStringLiteral("2"),
            QStringLiteral("BLANKS"));
    addSale(file, QStringLiteral("rssmra80a01"), QStringLiteral("03/03/2026"), QStringLiteral("4"), QStringLiteral("LOWER"));
    addSale(file, QStringLiteral("RSSMRA80A0"), QStringLiteral("04/03/2026"), QStringLiteral("8"), QStringLiteral("PREFIX"));
    addSale(file, QStringLiteral("RSSMRA80A01X"), QStringLiteral("05/03/2026"), QStringLiteral("16"),
            QStringLiteral("LONGER"));
    // The typed code becomes RSSMRA80A01. Only EXACT (1) and BLANKS (2) match it, so the total is
    // 1 + 2 = 3, while LOWER, PREFIX and LONGER are left out.
    summary.open(QStringLiteral("  rssmra80a01 "));
    QCOMPARE(summary.edit("txtCodFisc")->text(), QStringLiteral("RSSMRA80A01"));
    QCOMPARE(summary.lines().size(), 2);
    QVERIFY(summary.lines().at(0).contains(QStringLiteral("EXACT")));
    QVERIFY(summary.lines().at(1).contains(QStringLiteral("BLANKS")));
    QCOMPARE(summary.label("lblTotale"), QStringLiteral("€ 3,00"));
}

void TestValoreTotale::lineTextAndOrder()
{
    Summary summary;
    addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("02/01/2026"), QStringLiteral("20,5"));
    addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("01/12/2026"), QStringLiteral("3"));
    summary.open(Code);
    // The expected line pads the article to 20, the amount to 12 and the type to 25 characters,
    // then ends with the trimmed description.
    const auto line = [](const char* date, const char* amount) {
        return QStringLiteral("Data: ") + QLatin1String(date) + QStringLiteral("  Ora: 10:30  Cod. art. ")
            + QStringLiteral("ART1").leftJustified(20) + QStringLiteral("  € ") + QString::fromLatin1(amount).leftJustified(12)
            + QStringLiteral("  Tipo: ") + QStringLiteral("Prodotto").leftJustified(25) + QStringLiteral("  Pneumatico");
    };
    // December is listed before January although January was written first. This order matches
    // sorting on the dd/mm/yyyy text, since "01/12/2026" precedes "02/01/2026".
    QCOMPARE(summary.lines(), (QStringList{line("01/12/2026", "3"), line("02/01/2026", "20,5")}));
}

// A pasted or dropped code never goes through a key: it is upper-cased and trimmed all the same.
void TestValoreTotale::upperCasedOnEveryChange()
{
    Summary summary;
    QLineEdit* code = summary.edit("txtCodFisc");
    code->setFocus();
    // insert() is not a key press, yet the leading blank is removed and the letters are
    // upper-cased.
    code->insert(QStringLiteral(" rssmra80"));
    QCOMPARE(code->text(), QStringLiteral("RSSMRA80"));
    code->insert(QStringLiteral("a01h501u "));
    QCOMPARE(code->text(), Code);
    // Once the 16-character code is complete, a further key leaves the text unchanged.
    QTest::keyClicks(code, QStringLiteral("z"));
    QCOMPARE(code->text(), Code);
    QLineEdit* year = summary.edit("txtAnno");
    year->clear();
    // Non-digits are dropped and a fifth digit is refused, so "2x0265" keeps 2, 0, 2, 6 and gives
    // 2026.
    QTest::keyClicks(year, QStringLiteral("2x0265"));
    QCOMPARE(year->text(), QStringLiteral("2026"));
}

void TestValoreTotale::yearCheck_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("warning");
    const QString yearWarning = QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
    // The code is checked before the year, so a blank code warns about the code even though the
    // year is valid.
    QTest::newRow("blank code") << "   " << "2026" << "Attenzione: indicare il codice fiscale del cliente.";
    QTest::newRow("three digits") << Code << "202" << yearWarning;
    QTest::newRow("blank year") << Code << "" << yearWarning;
    QTest::newRow("not digits") << Code << "../1" << yearWarning;
    QTest::newRow("leading blank") << Code << " 202" << yearWarning;
}

void TestValoreTotale::yearCheck()
{
    QFETCH(QString, code);
    QFETCH(QString, year);
    QFETCH(QString, warning);
    Summary summary;
    summary.open(code, year);
    QCOMPARE(summary.platform.boxTexts(), QStringList{warning});
    QCOMPARE(summary.platform.lastBox().kind, Platform::BoxKind::Warning);
    QVERIFY(!summary.showsResults());
    // A refused entry creates no file in the data folder.
    QCOMPARE(QDir(summary.platform.dataFolder()).entryList(QDir::Files), QStringList());
}

void TestValoreTotale::missingYearFileShowsEmptyList()
{
    Summary summary;
    // There is no 2024.ven. Opening creates it empty, shows it in lblFile and lists nothing, with
    // a zero total.
    summary.open(Code, QStringLiteral("2024"));
    QVERIFY(summary.showsResults());
    QVERIFY(summary.lines().isEmpty());
    QCOMPARE(summary.label("lblTotale"), QStringLiteral("€ 0,00"));
    QCOMPARE(summary.label("lblFile"), summary.platform.dataPath(QStringLiteral("2024.ven")));
    QVERIFY(QFile::exists(summary.platform.dataPath(QStringLiteral("2024.ven"))));
    QCOMPARE(QFileInfo(summary.platform.dataPath(QStringLiteral("2024.ven"))).size(), 0);
    // Searching an empty list shows a message box instead of searching.
    QTest::mouseClick(summary.dialog->results()->btnTrova, Qt::LeftButton);
    QCOMPARE(summary.platform.boxTexts(), QStringList{"Ricerca non applicabile: la lista non contiene nessuna voce."});
}

void TestValoreTotale::otherYearFileNotRead()
{
    Summary summary;
    // The file name decides which sales are read. The sale in the 2026 file dated 2025 is listed,
    // and the sale in the 2025 file is not.
    addSale(QStringLiteral("2025.ven"), Code, QStringLiteral("05/03/2026"), QStringLiteral("9"));
    addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("05/03/2025"), QStringLiteral("4"));
    summary.open(Code);
    QCOMPARE(summary.lines().size(), 1);
    QCOMPARE(summary.label("lblTotale"), QStringLiteral("€ 4,00"));
}

// A year "file" that cannot be opened ends the building silently: the entry panel stays.
void TestValoreTotale::unreadableFileKeepsEntryPanel()
{
    Summary summary;
    // A directory with the year file's name makes the file unreadable.
    QVERIFY(QDir().mkdir(summary.platform.dataPath(QStringLiteral("2026.ven"))));
    summary.open(Code);
    QVERIFY(!summary.showsResults());
    QVERIFY(summary.platform.boxes.isEmpty());
}

void TestValoreTotale::printsTitleWithTotal()
{
    Summary summary;
    addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("05/03/2026"), QStringLiteral("100"));
    addSale(QStringLiteral("2026.ven"), Code, QStringLiteral("06/03/2026"), QStringLiteral("0,5"));
    summary.open(Code);
    QCOMPARE(summary.label("lblTotale"), QStringLiteral("€ 100,50"));
    // Printing writes printed-1.pdf without any box.
    QTest::mouseClick(summary.dialog->results()->btnStampa, Qt::LeftButton);
    const QString pdf = summary.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    QVERIFY(summary.platform.boxes.isEmpty());
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    QProcess poppler;
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(poppler.waitForFinished());
    const QString text = QString::fromUtf8(poppler.readAllStandardOutput());
    // The printed title ends with the customer's code, followed by the total line and each sale's
    // line.
    QVERIFY2(text.contains(QStringLiteral("Vendite effettuate al cliente con codice fiscale ") + Code), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Totale importi: € 100,50")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Data: 05/03/2026")), qPrintable(text));
}

// The program installs the summary for the customer card's button; the card's handover reaches it.
void TestValoreTotale::installedForTheCustomerCard()
{
    TestPlatform platform;
    // Runs the program's own start-up, after which the summary must be installed for
    // CustomerSalesSummary.
    createStartupForms();
    QVERIFY(EntryDialogs::installed(EntryDialog::CustomerSalesSummary));
    QString handedCode;
    platform.dialogDriver = [&](QDialog* dialog) {
        handedCode = dialog->findChild<QLineEdit*>(QStringLiteral("txtCodFisc"))->text();
    };
    // The card hands over the year and the code as fills keyed by object name. The driver reads
    // the code while the dialog is shown.
    const EntryDialogs::Fill fills[] = {{"txtAnno", QStringLiteral("2026")}, {"txtCodFisc", Code}};
    EntryDialogs::open(frmClienti, EntryDialog::CustomerSalesSummary, fills);
    // Exactly one dialog is opened, of class TfrmValoreTotale.
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmValoreTotale")});
    QCOMPARE(handedCode, Code);
}

QTEST_MAIN(TestValoreTotale)
#include "tst_valoretotale.moc"
