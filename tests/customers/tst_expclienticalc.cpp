// The customer export opened in LibreOffice Calc (headless, converted to CSV) under several Calc
// languages: every cell must show exactly the text of the grid, the texts that look like numbers,
// dates or formulas included.
#include "customers/expclienti.h"

#include "common/ui/commandbutton.h"
#include "support/customerrecords.h"
#include "support/files.h"
#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Calc's profile for one language: the locale that decides how a text is read as a number.
void writeProfile(const QString& folder, const QString& locale)
{
    // Builds the profile's user folder, where soffice reads its registry modifications file.
    QDir().mkpath(folder + QStringLiteral("/user"));
    QFile file(folder + QStringLiteral("/user/registrymodifications.xcu"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sets the profile's system locale to the given language tag. The tag is inserted into the XML
    // as it stands.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
               "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
               "<value>" + locale.toUtf8() + "</value></prop></item></oor:items>");
}

// The cells of a CSV that Calc wrote (comma-separated, double quotes around texts, UTF-8).
QList<QStringList> parseCsv(const QString& text)
{
    // A small state machine. Inside quotes, a doubled quote is one literal quote, and commas and
    // newlines stay part of the cell. Outside quotes, a comma ends a cell, a newline ends a row,
    // and a carriage return is dropped. For example, "a""b",c followed by a newline gives one row
    // of a"b and c. A final line without a newline is not returned.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            // std::exchange hands over the cell and leaves it empty for the next one.
            row.append(std::exchange(cell, QString()));
        } else if (c == u'\n') {
            row.append(std::exchange(cell, QString()));
            rows.append(std::exchange(row, QStringList()));
        } else if (c != u'\r') {
            cell += c;
        }
    }
    return rows;
}

} // namespace

class TestExpClientiCalc : public QObject
{
    Q_OBJECT

private slots:
    void everyCellAsTheGridShowsIt_data();
    void everyCellAsTheGridShowsIt();
};

void TestExpClientiCalc::everyCellAsTheGridShowsIt_data()
{
    QTest::addColumn<QString>("locale");
    // The three languages read a decimal comma, a decimal point and date separators differently,
    // so a text that one locale leaves alone another could turn into a number or a date.
    QTest::newRow("Italian") << QStringLiteral("it-IT");
    QTest::newRow("English") << QStringLiteral("en-US");
    QTest::newRow("German") << QStringLiteral("de-DE");
}

void TestExpClientiCalc::everyCellAsTheGridShowsIt()
{
    QFETCH(QString, locale);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        QSKIP("LibreOffice (soffice) is not installed");
    }

    TestPlatform platform;
    // Values such as 000 and 00184 would lose their leading zeros, and =1+2 would turn into a
    // result, if the export let the sheet read them as anything but text.
    appendCustomer({{"Cliente", QStringLiteral("Citt\u00e0 & Figli <srl>")},
                    {"DataNasc", QStringLiteral("12/05/2026")},
                    {"ComuneNasc", QStringLiteral("Roma")},
                    {"Recapito", QStringLiteral("VERO")},
                    {"IndirizzoRes", QStringLiteral("Via Roma 1")},
                    {"ComuneRes", QStringLiteral("00184")},
                    {"Estremi", QStringLiteral("=1+2")},
                    {"TelCasa", QStringLiteral("000")},
                    {"TelUff", QStringLiteral("02 12345")},
                    {"TelCel", QStringLiteral("3331234567")},
                    {"Fax", QStringLiteral("+39 06 1234")},
                    {"Email", QStringLiteral("info@rossi.it")},
                    {"CodFisc", QStringLiteral("RSSMRA70B01F205X")},
                    {"PartitaIva", QStringLiteral("01234567890")},
                    {"Carta", QStringLiteral("4111111111111111")},
                    {"ScadeCarta", QStringLiteral("12/28")},
                    {"Documento", QStringLiteral("0,125")},
                    {"Occupazione", QStringLiteral("1e5")},
                    {"Civile", QStringLiteral("1.234,50")},
                    {"Titoli", QStringLiteral("100%")},
                    {"Prodotti", QStringLiteral("12:30")},
                    {"Zona", QStringLiteral("TRUE")},
                    {"Questioni", QStringLiteral("0,00")},
                    {"Note", QStringLiteral("1,234.5")}});
    appendCustomer({{"Cliente", QStringLiteral("Bianchi Anna")}, {"TelCasa", QStringLiteral("-5")},
                    {"Note", QStringLiteral("12 mag 2026")}});

    TfrmExpClienti form(nullptr);
    form.show();
    ExportGridModel& grid = form.records();
    QCOMPARE(grid.rowCount(), 2);
    // An edited cell goes through the same check.
    QVERIFY(grid.setData(grid.index(1, 14), QStringLiteral("007")));
    // Yes to exporting, no to opening, so the sheet is written but nothing is opened.
    platform.answers = {true, false};
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
    const QString sheet = platform.dataPath(QStringLiteral("Clienti.xls"));
    QVERIFY(QFile::exists(sheet));

    QTemporaryDir calc;
    QVERIFY(calc.isValid());
    const QString profile = calc.filePath(QStringLiteral("profile"));
    writeProfile(profile, locale);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Pointing HOME at the temporary folder keeps soffice away from the real home folder's
    // profile.
    environment.insert(QStringLiteral("HOME"), calc.path());
    process.setProcessEnvironment(environment);
    // The -env:UserInstallation argument points soffice at the profile written above, given as a
    // file URL.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                            QStringLiteral("--outdir"), calc.path(), sheet});
    QVERIFY(process.waitForFinished(90000));
    QCOMPARE(process.exitCode(), 0);
    QFile csv(calc.filePath(QStringLiteral("Clienti.csv")));
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
    const QList<QStringList> cells = parseCsv(QString::fromUtf8(csv.readAll()));

    // One header row, then one row per grid row.
    QCOMPARE(cells.size(), grid.rowCount() + 1);
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Grid column 0 is the running number, which the export leaves out, so each CSV row has
        // one cell fewer than the grid.
        QCOMPARE(cells[row + 1].size(), grid.columnCount() - 1);
        for (int column = 1; column < grid.columnCount(); ++column) {
            // The grid cell is trimmed before comparing: town "00184" with no province shows
            // "00184 " in the grid, and the sheet holds "00184".
            QCOMPARE(cells[row + 1][column - 1], grid.cell(row, column).trimmed().toString());
        }
    }
}

QTEST_MAIN(TestExpClientiCalc)
#include "tst_expclienticalc.moc"
