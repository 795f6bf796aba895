/*
 * Tests writeSpreadsheet, which writes one sheet as an HTML table in a single line. The table has
 * a fixed header carrying the sheet name, a bold header row with column widths, and one row per
 * record. Cells are trimmed, escaped and written one byte per character in the windows-1252 code
 * page the header declares. A text mark is added to cells that could be read as numbers, dates or
 * other values. Cells come from a (row, column) callback; document() collects the output in a
 * QBuffer. FullDevice and a throwing callback check that a refused write throws
 * SpreadsheetWriteError and that a callback's exception reaches the caller unchanged.
 */
#include "common/core/spreadsheet.h"

#include <QBuffer>
#include <QTest>

#include <vector>

namespace {

using Rows = std::vector<std::vector<QString>>;

// The callback returns views into `rows`, which stays alive for the whole writeSpreadsheet call.
QByteArray document(QStringView sheet, const std::vector<SpreadsheetColumn>& columns, const Rows& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeSpreadsheet(buffer, sheet, columns, int(rows.size()),
                     [&rows](int row, int column) { return QStringView(rows[row][column]); });
    // Kept as bytes, not QString, because the document is single-byte code page text.
    return buffer.data();
}

// The fixed start of every document, up to and including <x:Name>, typed out by hand.
const QByteArray start = QByteArrayLiteral(
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" xmlns:x=\"urn:schemas-microsoft-com:office:excel\""
    " xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" content=\"text/html;"
    " charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>"
    "<x:Name>");
// Ends with "<table x:str><tr>", so header cells follow directly; the tests find the first data
// row by the "</tr><tr>" after the header.
const QByteArray middle = QByteArrayLiteral(
    "</x:Name><x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number><x:ActiveRow>3"
    "</x:ActiveRow></x:Pane></x:Panes><x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False"
    "</x:ProtectObjects><x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
    "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>");

// A device that takes `limit` bytes and then refuses, as a full disk would.
class FullDevice : public QIODevice
{
public:
    // Opened in the constructor so writeSpreadsheet can write at once.
    explicit FullDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        // Takes whatever still fits. With 99990 bytes held and 50 offered, it takes 10; once full,
        // it takes 0 and reports -1, the refusal.
        const qint64 taken = std::min(size, m_limit - qint64(written.size()));
        written.append(data, taken);
        return taken == 0 ? -1 : taken;
    }

private:
    qint64 m_limit;
};

} // namespace

class TestSpreadsheet : public QObject
{
    Q_OBJECT

private slots:
    void wholeDocument();
    void headerOnlyWhenNoRows();
    void cellText_data();
    void cellText();
    void textFormatOnlyWhereNeeded_data();
    void textFormatOnlyWhereNeeded();
    void bigDocumentIsOneLine();
    void refusedWriteThrowsAndKeepsWhatWasWritten();
    void failedCellReachesTheCaller();
};

void TestSpreadsheet::wholeDocument()
{
    const std::vector<SpreadsheetColumn> columns{{QStringLiteral("Cognome e nome"), 250},
                                                 {QStringLiteral("Modalit\u00e0"), 200}};
    const Rows rows{{QStringLiteral("Bianchi Anna"), QStringLiteral("Bonifico")},
                    {QStringLiteral(" Rossi "), QString()}};
    // " Rossi " is trimmed to "Rossi", an empty QString gives an empty cell, "Modalità" is written
    // with one byte for à, and each header width comes from its column.
    const QByteArray expected = start + "Riepilogo Clienti" + middle
        + "<td style=\"text-align: left; font-weight: bold;\" width=250>Cognome e nome</td>"
          "<td style=\"text-align: left; font-weight: bold;\" width=200>Modalit\xe0</td></tr>"
          "<tr><td style=\"text-align: left;\">Bianchi Anna</td><td style=\"text-align: left;\">Bonifico</td></tr>"
          "<tr><td style=\"text-align: left;\">Rossi</td><td style=\"text-align: left;\"></td></tr>"
          "</table></body></html>";
    QCOMPARE(document(u"Riepilogo Clienti", columns, rows), expected);
}

void TestSpreadsheet::headerOnlyWhenNoRows()
{
    const QByteArray expected = start + "Scadenze del giorno" + middle
        + "<td style=\"text-align: left; font-weight: bold;\" width=150>Data scadenza</td></tr>"
          "</table></body></html>";
    // With zero rows, only the header row is written before the table closes.
    QCOMPARE(document(u"Scadenze del giorno", {{QStringLiteral("Data scadenza"), 150}}, {}), expected);
}

void TestSpreadsheet::cellText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("plain") << QStringLiteral("Via Roma 1") << QByteArray("Via Roma 1");
    QTest::newRow("blanks and controls trimmed") << QStringLiteral("\t  Zona nord \r\n") << QByteArray("Zona nord");
    QTest::newRow("ampersand") << QStringLiteral("Rossi & Figli") << QByteArray("Rossi &amp; Figli");
    QTest::newRow("tag typed in a note") << QStringLiteral("<b>") << QByteArray("&lt;b&gt;");
    // A typed entity is escaped again, so the & of "&amp;" becomes "&amp;amp;".
    QTest::newRow("entity typed stays as typed") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
    QTest::newRow("quotes kept") << QStringLiteral("l'\"ottimo\"") << QByteArray("l'\"ottimo\"");
    // Only outer blanks and controls are trimmed; a line break inside the text is kept.
    QTest::newRow("inner line break kept") << QStringLiteral("riga 1\r\nriga 2") << QByteArray("riga 1\r\nriga 2");
    QTest::newRow("latin accents one byte") << QStringLiteral("Citt\u00e0 \u00c8 \u00f1") << QByteArray("Citt\xe0 \xc8 \xf1");
    QTest::newRow("code page extras one byte") << QStringLiteral("\u20ac 5 \u201cok\u201d \u2013")
                                               << QByteArray("\x80 5 \x93ok\x94 \x96");
    QTest::newRow("greek as reference") << QStringLiteral("\u03a9mega") << QByteArray("&#937;mega");
    // Characters the code page lacks become decimal references. The emoji's surrogate pair becomes
    // a single reference, 128512, not two.
    QTest::newRow("outside the basic plane") << QString::fromUcs4(U"a\U0001F600b") << QByteArray("a&#128512;b");
    // A surrogate with no partner is written as the replacement character's reference, 65533.
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("x") << QByteArray("&#65533;x");
}

void TestSpreadsheet::cellText()
{
    QFETCH(QString, cell);
    QFETCH(QByteArray, written);
    const QByteArray bytes = document(u"S", {{QStringLiteral("T"), 1}}, {{cell}});
    // With one column, the only data cell follows the header row's closing tag directly.
    const QByteArray rowStart = "</tr><tr><td style=\"text-align: left;\">";
    const qsizetype at = bytes.indexOf(rowStart);
    QVERIFY(at > 0);
    QCOMPARE(bytes.mid(at + rowStart.size()), written + "</td></tr></table></body></html>");
}

void TestSpreadsheet::textFormatOnlyWhereNeeded_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("marked");

    // Per these cases, digit strings (including those with leading zeros), decimals, dates, times,
    // exponents, percentages, signs, brackets, true/false words in either language and a leading
    // "=" are marked. Codes mixing letters and digits, plain words, "12h", "0x10", the empty cell
    // and "-" are not.
    const std::pair<const char*, bool> cases[] = {
        {"000", true}, {"01234567890", true}, {"00184", true}, {"0,125", true}, {"0,00", true},
        {"12/05/2026", true}, {"1e5", true}, {"-1E-5", true}, {"12:30", true}, {"100%", true},
        {"+5", true}, {"1.234,50", true}, {"(5)", true}, {"02 12345", true}, {"12 mag 2026", true},
        {"May 12", true}, {"9:30 pm", true}, {"VERO", true}, {"falso", true}, {"True", true}, {"=1+2", true},
        {"Via Roma 1", false}, {"ART-123", false}, {"RSSMRA70B01F205X", false},
        {"IT60X0542811101000000123456", false}, {"cliente1@esempio.it", false}, {"12h", false},
        {"0x10", false}, {"A1", false}, {"Zona 5", false}, {"S\u00ec", false}, {"No", false}, {"", false}, {"-", false},
        {"e", false}, {"vero falso", false}, {"Citt\u00e0 2", false},
    };
    for (const auto& [cell, marked] : cases) {
        // The cell text itself serves as the row name.
        QTest::newRow(cell) << QString::fromUtf8(cell) << marked;
    }
    QTest::newRow("euro sign") << QStringLiteral("\u20ac 5") << true;
    // Trimming happens before the test, so "  007 " is judged as "007".
    QTest::newRow("trimmed first") << QStringLiteral("  007 ") << true;
}

void TestSpreadsheet::textFormatOnlyWhereNeeded()
{
    QFETCH(QString, cell);
    QFETCH(bool, marked);
    const QByteArray bytes = document(u"S", {{QStringLiteral("T"), 1}}, {{cell}});
    const qsizetype row = bytes.indexOf("</tr><tr>");
    QVERIFY(row > 0);
    const QByteArray cellStart = marked ? "<td style=\"text-align: left;\" sdnum=\"1040;0;@\">"
                                        : "<td style=\"text-align: left;\">";
    // 9 is the length of "</tr><tr>", so the comparison starts at the data cell's opening tag.
    QCOMPARE(bytes.mid(row + 9, cellStart.size()), cellStart);
    // Nothing else in the document changes.
    QCOMPARE(bytes.count("sdnum"), marked ? 1 : 0);
}

void TestSpreadsheet::bigDocumentIsOneLine()
{
    // Far more than one output block: every row must arrive once, in order, with no line break.
    const int count = 5000;
    Rows rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back({QString::number(i + 1), QStringLiteral("Cliente numero %1").arg(i + 1)});
    }
    const QByteArray bytes = document(u"S", {{QStringLiteral("N"), 10}, {QStringLiteral("C"), 20}}, rows);
    QVERIFY(!bytes.contains('\n'));
    QVERIFY(!bytes.contains('\r'));
    QCOMPARE(bytes.count("<tr>"), count + 1);
    QVERIFY(bytes.endsWith("<td style=\"text-align: left;\">Cliente numero 5000</td></tr></table></body></html>"));
    qsizetype last = 0;
    // Checks rows 1, 998, 1995, 2992 and 3989. Each number is a marked text cell and must sit
    // later in the output than the one before.
    for (int i = 1; i <= count; i += 997) {
        const qsizetype at = bytes.indexOf(QByteArray("<td style=\"text-align: left;\" sdnum=\"1040;0;@\">")
                                           + QByteArray::number(i) + "</td>");
        QVERIFY2(at > last, qPrintable(QString::number(i)));
        last = at;
    }
}

void TestSpreadsheet::refusedWriteThrowsAndKeepsWhatWasWritten()
{
    // 20000 rows of "abc" give far more than 100000 bytes, so the device fills in the middle of
    // the rows.
    Rows rows(20000, std::vector<QString>{QStringLiteral("abc")});
    FullDevice device(100000);
    QVERIFY_THROWS_EXCEPTION(SpreadsheetWriteError,
                             writeSpreadsheet(device, u"S", std::vector<SpreadsheetColumn>{{QStringLiteral("T"), 1}},
                                              int(rows.size()),
                                              [&rows](int row, int column) { return QStringView(rows[row][column]); }));
    // Bytes written before the refusal stay written: the device holds exactly its limit, beginning
    // with the fixed header and the sheet name.
    QCOMPARE(device.written.size(), 100000);
    QVERIFY(device.written.startsWith(start + "S" + middle));
}

// A cell that cannot be given (memory, say) fails while other rows are still being encoded: the
// failure reaches the caller as it was, and the program goes on.
void TestSpreadsheet::failedCellReachesTheCaller()
{
    Rows rows(20000, std::vector<QString>{QStringLiteral("abc")});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc,
                             writeSpreadsheet(buffer, u"S", std::vector<SpreadsheetColumn>{{QStringLiteral("T"), 1}},
                                              int(rows.size()), [&rows](int row, int column) {
                                                  // Row 12345 lies well inside the 20000 rows, so many
                                                  // earlier cells have already been asked for when
                                                  // this one throws.
                                                  if (row == 12345) {
                                                      throw std::bad_alloc();
                                                  }
                                                  // Both return paths of a lambda must have one type,
                                                  // so the view is wrapped in SpreadsheetText, which
                                                  // writeSpreadsheet also takes from a callback.
                                                  return SpreadsheetText(QStringView(rows[row][column]));
                                              }));
}

QTEST_GUILESS_MAIN(TestSpreadsheet)
#include "tst_spreadsheet.moc"
