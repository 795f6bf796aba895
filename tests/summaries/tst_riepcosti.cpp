/*
 * Builds sale records in the year file 2026.ven through RecordBuilder and checks the profit
 * statement made from them. The direct tests call collectStatement through a RecordFile with the
 * sale layout, then compare the formatted lines, the filter count and the total. The window tests
 * fill the TfrmMenuRiepCosti filter and press Visualizza, which opens TfrmRiepCosti as a dialog.
 * TestPlatform's dialogDriver hook drives that dialog, so listing order, printing, the remembered
 * find key and help can be checked. A fresh TestPlatform is made before each test and dropped
 * after it, and missingYearFileIsAnEmptyStatement relies on starting with no year file.
 */
#include "summaries/menuriepcosti.h"
#include "summaries/profitlistline.h"
#include "summaries/riepcosti.h"

#include "common/core/datetext.h"
#include "common/core/layouts.h"
#include "common/core/recordfile.h"
#include "common/ui/commandbutton.h"
#include "support/recordbuilder.h"
#include "support/testplatform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

using RecordBuilder::FieldTexts;

// The name every fixture writes to; statementOf and the filter choices turn it into a full path
// with archivePath.
const QString YearFile = QStringLiteral("2026.ven");

// One sale of the fixture, written byte by byte by the record builder.
struct Sale {
    const char* date;
    const char* time;
    const char* code;
    const char* amount;
    const char* customer;
    const char* fiscalCode;
};

// Appends one sale record with the six fixture fields and a contact text padded with blanks; as
// lineOfASale shows, the statement line keeps the contact only after trimming.
void appendSale(const Sale& sale)
{
    RecordBuilder::append(YearFile, RecordBuilder::vendita,
                          FieldTexts{{"DataRit", QString::fromUtf8(sale.date)},
                                     {"OraRit", QString::fromUtf8(sale.time)},
                                     {"Codice", QString::fromUtf8(sale.code)},
                                     {"Importo", QString::fromUtf8(sale.amount)},
                                     {"Cliente", QString::fromUtf8(sale.customer)},
                                     {"CodFisc", QString::fromUtf8(sale.fiscalCode)},
                                     {"Recapito", QStringLiteral(" 02 1234567 ")}});
}

// A year of sales around the interval ends and with fiscal codes and article codes that the
// filters find as parts, in any letter case.
const Sale YearOfSales[] = {
    {"31/12/2025", "09:00", "PNE-01", "1", "Prima Anna", "PRMNNA80A41F205X"},
    {"31/01/2026", "09:00", "PNE-01", "2", "Rossi Mario", "RSSMRA70B01F205X"},
    {"01/02/2026", "10:00", "PNE-02", "4", "Rossi Mario", "RSSMRA70B01F205X"},
    {"15/02/2026", "11:30", "CER-77", "8", "Bianchi Abc", "BNCABC75C12H501Y"},
    {"28/02/2026", "18:00", "pne-03", "16", "Verdi Luca", "VRDLCU60D15L219Z"},
    {"01/03/2026", "08:00", "CER-77", "32", "Rossi Mario", "RSSMRA70B01F205X"},
};

// Reads the statement from the year file without any window: collectStatement fills lines, filters
// and total for the choice, given as archive path, first day, last day, customer filter and
// article filter in that order, and the file is closed before returning.
Statement statementOf(const StatementChoice& choice)
{
    Statement statement;
    RecordFile file(archivePath(YearFile), Layouts::vendita());
    collectStatement(file, choice, statement);
    file.close();
    return statement;
}

// The article codes of the listed lines, in file order.
QStringList codesOf(const Statement& statement)
{
    QStringList codes;
    for (const QString& line : statement.lines) {
        // The text 'Data: dd/MM/yyyy  Ora: hh:mm  Cod. art. ' is exactly 40 characters, and the
        // line gives the code 20 characters, so this slice is the code column and trimming only
        // drops its padding.
        codes.append(line.mid(40, 20).trimmed());
    }
    return codes;
}

QDate day(const char* text)
{
    // Text that is not in dd/MM/yyyy form gives an invalid QDate.
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy"));
}

// Runs a program to completion and returns its standard output decoded as UTF-8; waitForFinished
// uses Qt's default wait of 30 seconds.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestRiepCosti : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before and cleanup after each test function, so no platform state carries
    // over between tests.
    void init() { m_platform = std::make_unique<TestPlatform>(); }
    void cleanup() { m_platform.reset(); }
    void lineOfASale();
    void intervalAndFilters_data();
    void intervalAndFilters();
    void totals_data();
    void totals();
    void unreadableDateIsSkipped();
    void missingYearFileIsAnEmptyStatement();
    void windowShowsTheStatement();
    void linesComeInTextOrder();
    void printHoldsTheThreeClosingLines();
    void emptyStatementPrintsNothing();
    void findKeyLastsForTheRun();
    void helpOfTheStatement();

private:
    // The filter with a choice made and the statement it opens, driven by `drive`.
    void openStatement(const QString& customer, const QString& article, const char* from, const char* to,
                       const std::function<void(TfrmRiepCosti&)>& drive);

    std::unique_ptr<TestPlatform> m_platform;
    // Titles of the dialogs the statement window opens itself, such as the help viewer, collected
    // by the driver in openStatement.
    QStringList m_nestedTitles;
};

void TestRiepCosti::lineOfASale()
{
    // Every field is longer than its place in the line. The expected text shows the code without
    // leading blanks and cut to 20 characters, and the amount cut to 12 characters (1234567890,1).
    // It also shows the customer cut to 25 characters and the contact trimmed.
    RecordBuilder::append(YearFile, RecordBuilder::vendita,
                          FieldTexts{{"DataRit", QStringLiteral("05/01/2026")},
                                     {"OraRit", QStringLiteral("09:05")},
                                     {"Codice", QStringLiteral("  ART-1234567890-ABCDEFGH ")},
                                     {"Importo", QStringLiteral("1234567890,125")},
                                     {"Cliente", QStringLiteral("Rossi Mario Giuseppe Alessandro")},
                                     {"CodFisc", QStringLiteral("RSSMRA70B01F205X")},
                                     {"Recapito", QStringLiteral("  Cellulare 333 1234567  ")}});
    // A whole-year interval with both filters empty lists every sale of 2026.
    const Statement statement = statementOf({archivePath(YearFile), day("01/01/2026"), day("31/12/2026"), {}, {}});
    QCOMPARE(statement.lines,
             QStringList{QStringLiteral("Data: 05/01/2026  Ora: 09:05  Cod. art. ART-1234567890-ABCDE  \u20ac "
                                        "1234567890,1  Cliente: Rossi Mario Giuseppe Ales  CF: RSSMRA70B01F205X  Tel. "
                                        "Cellulare 333 1234567")});
}

void TestRiepCosti::intervalAndFilters_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("filters");

    const QString all;
    // Both ends are inclusive: the sales of 31/01 and 01/03 are listed, while the one of
    // 31/12/2025 falls before the start.
    QTest::newRow("both ends are included") << all << all << "31/01/2026" << "01/03/2026"
                                            << QStringList{"PNE-01", "PNE-02", "CER-77", "pne-03", "CER-77"} << 0;
    QTest::newRow("an interval of one day") << all << all << "15/02/2026" << "15/02/2026" << QStringList{"CER-77"} << 0;
    // Compared as text, '01/03/2026' lies between '01/02/2026' and '28/02/2026', so a text
    // comparison would add the CER-77 sale of 01/03; here it must stay out.
    QTest::newRow("dates compared as dates, not as text")
        << all << all << "01/02/2026" << "28/02/2026" << QStringList{"PNE-02", "CER-77", "pne-03"} << 0;
    QTest::newRow("a day without sales") << all << all << "02/02/2026" << "14/02/2026" << QStringList{} << 0;
    QTest::newRow("customer part, any case")
        << "abc" << all << "01/01/2026" << "31/12/2026" << QStringList{"CER-77"} << 1;
    // The customer filter is found inside the fiscal code: 'mra70' lies in RSSMRA70B01F205X,
    // carried by the three Rossi sales of 2026.
    QTest::newRow("customer part in the middle")
        << "mra70" << all << "01/01/2026" << "31/12/2026" << QStringList{"PNE-01", "PNE-02", "CER-77"} << 1;
    QTest::newRow("article part, any case")
        << all << "PNE-0" << "01/01/2026" << "31/12/2026" << QStringList{"PNE-01", "PNE-02", "pne-03"} << 1;
    // Of the two CER-77 sales only the one of 01/03 has an RSS fiscal code; filters is 2 because
    // both filter texts are non-empty.
    QTest::newRow("both filters must occur")
        << "RSS" << "cer" << "01/01/2026" << "31/12/2026" << QStringList{"CER-77"} << 2;
    // The filter keeps its trailing blank and no stored code contains 'CER-77 ', so nothing is
    // listed while filters still counts 1.
    QTest::newRow("article with a trailing blank finds no stored code")
        << all << "CER-77 " << "01/01/2026" << "31/12/2026" << QStringList{} << 1;
    // Within February 'rssmra' keeps only PNE-02 of 01/02; the Rossi sales of 31/01 and 01/03 fall
    // outside.
    QTest::newRow("filter and interval together")
        << "rssmra" << all << "01/02/2026" << "28/02/2026" << QStringList{"PNE-02"} << 1;
}

void TestRiepCosti::intervalAndFilters()
{
    QFETCH(QString, customer);
    QFETCH(QString, article);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, codes);
    QFETCH(int, filters);
    for (const Sale& sale : YearOfSales) {
        appendSale(sale);
    }
    // qPrintable makes a temporary byte array that lives to the end of the full expression, long
    // enough for day() to parse it.
    const Statement statement = statementOf({archivePath(YearFile), day(qPrintable(from)), day(qPrintable(to)),
                                             customer, article});
    QCOMPARE(codesOf(statement), codes);
    QCOMPARE(statement.filters, filters);
}

void TestRiepCosti::totals_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::newRow("a single 12") << QStringList{"12"} << "12,00";
    QTest::newRow("10,5 and 0,25") << QStringList{"10,5", "0,25"} << "10,75";
    QTest::newRow("no sale") << QStringList{} << "0,00";
    // A blank amount adds nothing, yet its sale still makes a line: 10 + 0 + 5,5 = 15,50.
    QTest::newRow("a blank amount between two sales") << QStringList{"10", "", "5,5"} << "15,50";
    // 'dieci' cannot be read as a number and counts as 0: 7,25 + 0 + 1 = 8,25.
    QTest::newRow("an unreadable amount counts as 0") << QStringList{"7,25", "dieci", "1"} << "8,25";
    // The total shows at least two decimals and keeps more when an amount has them: 0,1234 + 1
    // gives 1,1234.
    QTest::newRow("four decimals kept") << QStringList{"0,1234", "1"} << "1,1234";
}

// Every sale of the fixture is listed, the odd amounts included.
void TestRiepCosti::totals()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    for (const QString& amount : amounts) {
        // The bytes are kept in a named array so the const char* in Sale stays valid until
        // appendSale has written the record.
        const QByteArray text = amount.toUtf8();
        appendSale({"10/06/2026", "10:00", "ART", text.constData(), "Rossi Mario", "RSSMRA70B01F205X"});
    }
    const Statement statement = statementOf({archivePath(YearFile), day("01/01/2026"), day("31/12/2026"), {}, {}});
    QCOMPARE(statement.lines.size(), amounts.size());
    QCOMPARE(statementTotalText(statement.total), total);
}

void TestRiepCosti::unreadableDateIsSkipped()
{
    appendSale({"03/03/2026", "10:00", "FIRST", "1", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"3 marzo", "10:00", "BROKEN", "100", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"", "10:00", "BLANK", "100", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"04/03/2026", "10:00", "LAST", "2", "Rossi Mario", "RSSMRA70B01F205X"});
    const Statement statement = statementOf({archivePath(YearFile), day("01/01/2026"), day("31/12/2026"), {}, {}});
    // The sales dated '3 marzo' and '' are left out of both the lines and the total: only 1 + 2 is
    // summed, not their two 100s.
    QCOMPARE(codesOf(statement), (QStringList{"FIRST", "LAST"}));
    QCOMPARE(statementTotalText(statement.total), QStringLiteral("3,00"));
}

void TestRiepCosti::missingYearFileIsAnEmptyStatement()
{
    // No sale was appended, so the year file does not exist; the statement comes back empty with a
    // zero total.
    const Statement statement = statementOf({archivePath(YearFile), day("01/01/2026"), day("31/12/2026"), {}, {}});
    QVERIFY(statement.lines.isEmpty());
    QCOMPARE(statementTotalText(statement.total), QStringLiteral("0,00"));
}

void TestRiepCosti::openStatement(const QString& customer, const QString& article, const char* from,
                                  const char* to, const std::function<void(TfrmRiepCosti&)>& drive)
{
    TfrmMenuRiepCosti filter;
    // The global points at this stack object only while it lives, and it is cleared again before
    // the function returns.
    frmMenuRiepCosti = &filter;
    filter.show();
    filter.txtCliente->setText(customer);
    filter.txtTarga->setText(article);
    const QString start = QString::fromLatin1(from);
    const QString end = QString::fromLatin1(to);
    // Only day and month are entered. The day combo gets the first two characters of dd/MM/yyyy,
    // and the month combo gets monthEntry's item for the month number. For 01/02/2026 that is '01'
    // and the entry for month 2.
    filter.txtGiornoInizio->setEditText(start.left(2));
    filter.txtMeseInizio->setEditText(monthEntry(start.mid(3, 2).toInt()).item);
    filter.txtGiornoFine->setEditText(end.left(2));
    filter.txtMeseFine->setEditText(monthEntry(end.mid(3, 2).toInt()).item);
    bool driven = false;
    // For each dialog handed to it, the driver drives the statement window and only collects the
    // title of any other dialog.
    m_platform->dialogDriver = [&](QDialog* dialog) {
        auto* statement = qobject_cast<TfrmRiepCosti*>(dialog);
        if (!statement) {
            // A dialog the statement opens: the help viewer.
            m_nestedTitles << dialog->findChild<QLabel*>(QStringLiteral("lblTitolo"))->text();
            return;
        }
        statement->show();
        drive(*statement);
        driven = true;
        statement->close();
    };
    // The click returns after the platform has handed over every dialog it opened, so driven is
    // final below.
    filter.btnVisualizza->click();
    // The driver captures this frame's locals by reference, so it is removed before they go out of
    // scope.
    m_platform->dialogDriver = nullptr;
    frmMenuRiepCosti = nullptr;
    // If no statement window was driven, the failure message lists the texts of the message boxes
    // shown instead, joined by '|'.
    QVERIFY2(driven, qPrintable(m_platform->boxTexts().join(u'|')));
}

void TestRiepCosti::windowShowsTheStatement()
{
    for (const Sale& sale : YearOfSales) {
        appendSale(sale);
    }
    // With 'RSS' from 01/02 to 31/03, only the Rossi sales of 01/02 (4) and 01/03 (32) match,
    // giving 2 lines and 36,00. The count label shows 1 because one filter is set.
    openStatement(QStringLiteral("RSS"), QString(), "01/02/2026", "31/03/2026", [](TfrmRiepCosti& statement) {
        QCOMPARE(statement.windowTitle(), QStringLiteral(" Morvane - Riepilogo profitti"));
        QCOMPARE(statement.results()->lines().size(), 2);
        QCOMPARE(statement.lblTotCosti->text(), QStringLiteral("36,00"));
        QCOMPARE(statement.lblIntervallo->text(), QStringLiteral("Dal   01/02/2026   al   31/03/2026"));
        QCOMPARE(statement.titTipologia->text(), QStringLiteral("RSS"));
        QCOMPARE(statement.lblConta->text(), QStringLiteral("1"));
        QCOMPARE(statement.focusWidget(), statement.results()->txtTrova);
    });
    // Over all of 2026 with no filter, the five sales add up to 2 + 4 + 8 + 16 + 32 = 62,00; the
    // sale of 31/12/2025 stays out, the caption shows '- - -' and the count 0.
    openStatement(QString(), QString(), "01/01/2026", "31/12/2026", [](TfrmRiepCosti& statement) {
        QCOMPARE(statement.results()->lines().size(), 5);
        QCOMPARE(statement.lblTotCosti->text(), QStringLiteral("62,00"));
        QCOMPARE(statement.titTipologia->text(), QStringLiteral("- - -"));
        QCOMPARE(statement.lblConta->text(), QStringLiteral("0"));
    });
}

// The list is sorted by its text, so the day of the month comes first: 04/02 before 05/01.
void TestRiepCosti::linesComeInTextOrder()
{
    appendSale({"05/01/2026", "10:00", "GENNAIO", "1", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"04/02/2026", "10:00", "FEBBRAIO", "1", "Rossi Mario", "RSSMRA70B01F205X"});
    openStatement(QString(), QString(), "01/01/2026", "31/12/2026", [](TfrmRiepCosti& statement) {
        const QStringList lines = statement.results()->lines().toStringList();
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QLatin1String("Data: 04/02/2026")));
        QVERIFY(lines[1].startsWith(QLatin1String("Data: 05/01/2026")));
    });
}

void TestRiepCosti::printHoldsTheThreeClosingLines()
{
    // The printed PDF is read back with pdftotext, so the test is skipped where that program is
    // absent.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    appendSale({"10/10/2026", "10:00", "ART-1", "10,5", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"11/10/2026", "11:00", "ART-2", "0,25", "Rossi Mario", "RSSMRA70B01F205X"});
    openStatement(QStringLiteral("RSSMRA"), QString(), "01/10/2026", "31/10/2026", [](TfrmRiepCosti& statement) {
        QTest::mouseClick(statement.results()->btnStampa, Qt::LeftButton);
    });
    // The only box is the print question, and the printout is found as printed-1.pdf in the
    // platform's data folder.
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->boxes[0].kind, Platform::BoxKind::Question);
    QCOMPARE(m_platform->boxes[0].text, QStringLiteral("Si vuole stampare il presente riepilogo?"));
    // pdftotext keeps each printed line on one line, but not the runs of blanks within it.
    QStringList printed = runTool(QStringLiteral("/usr/bin/pdftotext"),
                                  {QStringLiteral("-layout"), m_platform->dataPath(QStringLiteral("printed-1.pdf")),
                                   QStringLiteral("-")})
                              .split(u'\n');
    for (QString& line : printed) {
        line = line.simplified();
    }
    const QString text = printed.join(u'\n');
    // The heading names the customer filter as a fiscal-code part, and the total is 10,5 + 0,25 =
    // 10,75.
    const QStringList expected = {
        QStringLiteral("Riepilogo profitti   -   C.F. cliente:  RSSMRA"),
        QStringLiteral("Data: 10/10/2026"),
        QStringLiteral("Data: 11/10/2026"),
        QStringLiteral("- - - - - - - - - - - - - - - -"),
        QStringLiteral("INTERVALLO SELEZIONATO:    Dal   01/10/2026   al   31/10/2026"),
        QStringLiteral("TOTALE PROFITTI:           \u20ac 10,75"),
    };
    qsizetype from = 0;
    // Each piece is searched from where the previous one was found, so the pieces must appear in
    // this order; a missing or misplaced piece fails with the whole text.
    for (const QString& piece : expected) {
        from = text.indexOf(piece.simplified(), from);
        QVERIFY2(from >= 0, qPrintable(piece + QStringLiteral(" not in order in:\n") + text));
    }
}

void TestRiepCosti::emptyStatementPrintsNothing()
{
    // With no sale the statement is empty, so printing shows a warning instead of the question and
    // writes no PDF.
    openStatement(QString(), QString(), "01/01/2026", "31/12/2026", [](TfrmRiepCosti& statement) {
        QCOMPARE(statement.lblTotCosti->text(), QStringLiteral("0,00"));
        QTest::mouseClick(statement.results()->btnStampa, Qt::LeftButton);
    });
    QCOMPARE(m_platform->boxes.size(), 1);
    QCOMPARE(m_platform->boxes[0].kind, Platform::BoxKind::Warning);
    QCOMPARE(m_platform->boxes[0].text,
             QStringLiteral("Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce."));
    QVERIFY(!QFile::exists(m_platform->dataPath(QStringLiteral("printed-1.pdf"))));
}

// A second statement window goes on from the key the first one remembered: with the same key it
// starts after the line selected, not on the first line.
void TestRiepCosti::findKeyLastsForTheRun()
{
    appendSale({"01/05/2026", "10:00", "ART", "1", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"02/05/2026", "10:00", "ART", "1", "Rossi Mario", "RSSMRA70B01F205X"});
    appendSale({"03/05/2026", "10:00", "ART", "1", "Verdi Luca", "VRDLCU60D15L219Z"});
    // Types a key, presses find and returns the index of the row selected afterwards.
    const auto find = [](TfrmRiepCosti& statement, const char* key) {
        statement.results()->txtTrova->setText(QString::fromLatin1(key));
        QTest::mouseClick(statement.results()->btnTrova, Qt::LeftButton);
        return statement.results()->selectedIndex();
    };
    openStatement(QString(), QString(), "01/05/2026", "31/05/2026", [&](TfrmRiepCosti& statement) {
        // 'verdi' selects row 2, the sale of 03/05; the different key 'rossi' then selects row 0.
        QCOMPARE(find(statement, "verdi"), 2);
        QCOMPARE(find(statement, "rossi"), 0);
    });
    openStatement(QString(), QString(), "01/05/2026", "31/05/2026", [&](TfrmRiepCosti& statement) {
        // Same key as the first window left off with, so find moves on to row 1, the second Rossi
        // sale.
        QCOMPARE(find(statement, "rossi"), 1);
    });
}

void TestRiepCosti::helpOfTheStatement()
{
    // Clicking the help picture opens a second dialog from inside the statement; the platform
    // records both dialog classes in order.
    openStatement(QString(), QString(), "01/01/2026", "31/12/2026",
                  [](TfrmRiepCosti& statement) { QTest::mouseClick(statement.imgGuida, Qt::LeftButton); });
    QCOMPARE(m_platform->dialogClasses, (QStringList{"TfrmRiepCosti", "TfrmGuida"}));
    QCOMPARE(m_nestedTitles, QStringList{"Applicazione Riepilogo profitti."});
}

QTEST_MAIN(TestRiepCosti)
#include "tst_riepcosti.moc"
