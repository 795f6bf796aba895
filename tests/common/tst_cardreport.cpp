/*
 * Tests the card report in three stages: cardReportContent builds rows by filling {name} patterns
 * with control values, cardReportDocument lays out one page of at most twenty-four rows plus a
 * footer, and CardReport sends that page to a PDF file, the printer or a preview through the test
 * platform. Painting is checked by rendering the page into an A4 image and sampling colours, and
 * PDFs by reading them back with poppler's pdftotext and pdfinfo, skipping those tests when the
 * tools are absent. Failure tests put a folder in the way or install a TestFiles fault guard, then
 * expect one error box, no file opened, and only the expected files left in the data folder.
 */
#include "common/ui/cardreport.h"

#include "support/files.h"
#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTest>

namespace {

// Fixed tool path; each test that needs it checks QFile::exists first and skips when the tool is
// not there.
const QString pdfToText = QStringLiteral("/usr/bin/pdftotext");

// Runs a tool and returns its standard output as UTF-8, waiting at most 30 seconds; a tool that
// fails to start yields an empty string, so the text checks fail instead of blocking.
QString poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path)
{
    // Passing '-' as the output file makes pdftotext write the text to standard output.
    return poppler(pdfToText, {path, QStringLiteral("-")});
}

// Builds titled content with rows 'Voce i:' and 'valore-i' for i from 1 to rows; sampleCard(25)
// gives one row beyond the twenty-four that are printed.
CardReportContent sampleCard(int rows)
{
    CardReportContent content{QStringLiteral("SCHEDA DI PROVA"), {}};
    for (int i = 1; i <= rows; ++i) {
        content.rows.append({QStringLiteral("Voce %1:").arg(i), QStringLiteral("valore-%1").arg(i)});
    }
    return content;
}

// The exact success question, CR-LF line ends included, that every successful PDF export shows
// once.
const QString openQuestion =
    QStringLiteral("L'esportazione della scheda in PDF \u00e8 terminata con successo.\r\n\r\nSi vuole aprire il file?");

} // namespace

// Lets ReportOutput serve as a QTest data column in the print and preview rows.
Q_DECLARE_METATYPE(ReportOutput)

class TestCardReport : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromControls_data();
    void rowsFromControls();
    void onlyTwentyFourRowsArePrinted();
    void cardIsPaintedAtItsPlaces_data();
    void cardIsPaintedAtItsPlaces();
    void pdfHoldsTheCardAndAsks_data();
    void pdfHoldsTheCardAndAsks();
    void pdfIsReplacedWithoutAQuestion();
    void pdfThatCannotBeWrittenShowsAnError_data();
    void pdfThatCannotBeWrittenShowsAnError();
    void pdfOnAFullDiskKeepsThePreviousFile_data();
    void pdfOnAFullDiskKeepsThePreviousFile();
    void pdfThatMayHaveReplacedThePreviousFile();
    void pdfNamesTitleSubjectAndAuthor();
    void printAndPreviewPaintTheCard_data();
    void printAndPreviewPaintTheCard();
    void printerThatCannotBeWrittenShowsAnError_data();
    void printerThatCannotBeWrittenShowsAnError();
    void cancelledPrintPrintsNothing();
};

void TestCardReport::rowsFromControls_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    // Names in braces take the control's value trimmed and literals stay as written: '  ROSSI
    // MARIO ' becomes 'ROSSI MARIO', and the all-blank txtVuoto leaves only the literals around
    // it.
    QTest::newRow("one control, trimmed") << "{txtCliente}" << "ROSSI MARIO";
    QTest::newRow("two controls joined by a blank") << "{txtComuneNasc} {txtProvNasc}" << "ROMA RM";
    QTest::newRow("literals around controls")
        << "N. {txtCarta}  -  Scadenza: {txtScadeCarta}" << "N. 4539  -  Scadenza: 12/30";
    QTest::newRow("empty controls keep the literals") << "N. {txtVuoto}  -  Scadenza: {txtVuoto}"
                                                      << "N.   -  Scadenza: ";
    // txtGraffe's value is itself '{txtCliente}', and it must come out as text rather than be
    // expanded a second time.
    QTest::newRow("braces typed by the user are text") << "{txtGraffe}" << "{txtCliente}";
    QTest::newRow("no control") << "fisso" << "fisso";
}

void TestCardReport::rowsFromControls()
{
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    const QHash<QString, QString> controls = {
        {QStringLiteral("txtCliente"), QStringLiteral("  ROSSI MARIO ")},
        {QStringLiteral("txtComuneNasc"), QStringLiteral("ROMA ")},
        {QStringLiteral("txtProvNasc"), QStringLiteral(" RM")},
        {QStringLiteral("txtCarta"), QStringLiteral("4539 ")},
        {QStringLiteral("txtScadeCarta"), QStringLiteral("12/30")},
        {QStringLiteral("txtVuoto"), QStringLiteral("   ")},
        {QStringLiteral("txtGraffe"), QStringLiteral("{txtCliente}")},
    };
    // utf8 must outlive row, which holds a pointer into it, and the call that reads it.
    const QByteArray utf8 = pattern.toUtf8();
    const CardRowSource row{"Titolo:", utf8.constData()};
    // A span of one row, and a lookup that answers each control name from the hash; a name the
    // hash does not hold gives an empty string.
    const CardReportContent content = cardReportContent(QStringLiteral("SCHEDA"), {&row, 1},
                                                        [&controls](const QString& name) { return controls.value(name); });
    QCOMPARE(content.title, QStringLiteral("SCHEDA"));
    QCOMPARE(content.rows.size(), 1);
    QCOMPARE(content.rows.first().title, QStringLiteral("Titolo:"));
    QCOMPARE(content.rows.first().value, value);
}

void TestCardReport::onlyTwentyFourRowsArePrinted()
{
    // Twenty-five rows in, one page out: row 24 is printed, row 25 is dropped, and the footer
    // carries the passed time as day/month/year and hours:minutes:seconds.
    const Report::Document document = cardReportDocument(sampleCard(25), QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    QCOMPARE(document.pages.size(), 1);
    QStringList texts;
    for (const Report::Item& item : document.pages.first()) {
        texts.append(item.text);
    }
    QVERIFY(texts.contains(QStringLiteral("valore-24")));
    QVERIFY(!texts.contains(QStringLiteral("Voce 25:")));
    QVERIFY(!texts.contains(QStringLiteral("valore-25")));
    QVERIFY(texts.contains(QStringLiteral("Stampa eseguita in data 04/03/2026 alle ore 09:05:07")));
}

// Points of the A4 portrait sheet, in millimetres from its corner (the page's objects stand 10 mm
// further in, inside the margin), and the colour the card paints there.
void TestCardReport::cardIsPaintedAtItsPlaces_data()
{
    const QColor orange(0xFF, 0x8C, 0x00);
    const QColor teal(0x00, 0x80, 0x80);
    const QColor white(Qt::white);
    QTest::addColumn<QPointF>("sheetMm");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("logo tile") << QPointF(14, 19.5) << teal;
    QTest::newRow("title bar, left end") << QPointF(35, 14) << orange;
    QTest::newRow("title bar, right end") << QPointF(196, 21) << orange;
    QTest::newRow("right of the title bar") << QPointF(200, 14) << white;
    // Row titles step 10 mm: row 1 at 37, row 2 at 47, row 24 at 37 + 23 × 10 = 267, so a row 25
    // would fall at 277, which must stay white.
    QTest::newRow("row 1 title, right end") << QPointF(63, 37) << teal;
    QTest::newRow("between rows 1 and 2") << QPointF(63, 42) << white;
    QTest::newRow("row 2 title") << QPointF(63, 47) << teal;
    QTest::newRow("row 24 title") << QPointF(63, 267) << teal;
    QTest::newRow("between a title and its value") << QPointF(67, 267) << white;
    QTest::newRow("no row 25") << QPointF(63, 277) << white;
    QTest::newRow("footer bar, left end") << QPointF(15, 282) << orange;
    QTest::newRow("footer bar, right end") << QPointF(196, 282) << orange;
    QTest::newRow("below the footer") << QPointF(100, 287) << white;
}

void TestCardReport::cardIsPaintedAtItsPlaces()
{
    QFETCH(QPointF, sheetMm);
    QFETCH(QColor, colour);
    const Report::Document document = cardReportDocument(sampleCard(24), QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)));
    // At 4 pixels per millimetre the sheet is 840 × 1188 pixels; a point in millimetres times 4,
    // rounded by toPoint, is the pixel sampled.
    const double pixelsPerMm = 4;
    QImage sheet(int(210 * pixelsPerMm), int(297 * pixelsPerMm), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    // The page is painted over the whole image, so the image stands for the full sheet, margins
    // included.
    Report::paintPage(painter, QRectF(sheet.rect()), document.setup, document.pages.first());
    painter.end();
    QCOMPARE(sheet.pixelColor((sheetMm * pixelsPerMm).toPoint()), colour);
}

void TestCardReport::pdfHoldsTheCardAndAsks_data()
{
    QTest::addColumn<bool>("open");
    QTest::newRow("answered Yes: opened") << true;
    QTest::newRow("answered No: only written") << false;
}

void TestCardReport::pdfHoldsTheCardAndAsks()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    QFETCH(bool, open);
    // The platform's clock is fixed so the footer text can be matched exactly.
    TestPlatform platform(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)));
    // The reply to the success question: true opens the file, which then appears in
    // platform.opened.
    platform.answers = {open};
    CardReport(nullptr, sampleCard(24), ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));

    const QString path = platform.dataPath(QStringLiteral("Cliente.pdf"));
    QCOMPARE(platform.boxTexts(), QStringList{openQuestion});
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Question);
    QCOMPARE(platform.opened, open ? QStringList{path} : QStringList());
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("SCHEDA DI PROVA")), qPrintable(text));
    for (int i = 1; i <= 24; ++i) {
        QVERIFY2(text.contains(QStringLiteral("Voce %1:").arg(i)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("valore-%1").arg(i)), qPrintable(text));
    }
    QVERIFY2(text.contains(QStringLiteral("Stampa eseguita in data 12/12/2026 alle ore 10:30:15")), qPrintable(text));
}

void TestCardReport::pdfIsReplacedWithoutAQuestion()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    TestPlatform platform;
    // Two exports, each answered No; the second replaces the file without an overwrite question,
    // so only the two success questions appear.
    platform.answers = {false, false};
    CardReport(nullptr, sampleCard(2), ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));
    CardReportContent second = sampleCard(2);
    second.title = QStringLiteral("SECONDA ESPORTAZIONE");
    CardReport(nullptr, second, ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));

    QCOMPARE(platform.boxTexts(), (QStringList{openQuestion, openQuestion}));
    const QString text = pdfText(platform.dataPath(QStringLiteral("Cliente.pdf")));
    QVERIFY(text.contains(QStringLiteral("SECONDA ESPORTAZIONE")));
    QVERIFY(!text.contains(QStringLiteral("SCHEDA DI PROVA")));
    // Nothing is left behind beside the file.
    QCOMPARE(QDir(platform.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Cliente.pdf")});
}

void TestCardReport::pdfThatCannotBeWrittenShowsAnError_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folderInTheWay");
    // Tests run as root, who may write any file: a folder where the file should go, or a folder
    // that does not exist, fails for everyone.
    QTest::newRow("a folder named like the file") << "Cliente.pdf" << "Cliente.pdf";
    QTest::newRow("missing folder") << "Mancante/Cliente.pdf" << QString();
}

void TestCardReport::pdfThatCannotBeWrittenShowsAnError()
{
    QFETCH(QString, fileName);
    QFETCH(QString, folderInTheWay);
    TestPlatform platform;
    // An empty folderInTheWay means the target's parent folder is simply missing.
    if (!folderInTheWay.isEmpty()) {
        QVERIFY(QDir(platform.dataFolder()).mkdir(folderInTheWay));
    }
    CardReport(nullptr, sampleCard(24), ReportOutput::Pdf, fileName);

    // One error box naming the full path, nothing opened, and no regular file at the target.
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile creare il file PDF")));
    QVERIFY(platform.lastBox().text.contains(platform.dataPath(fileName)));
    QVERIFY(platform.opened.isEmpty());
    QVERIFY(!QFileInfo(platform.dataPath(fileName)).isFile());
}

void TestCardReport::pdfOnAFullDiskKeepsThePreviousFile_data()
{
    // The shared helper adds the rows, each giving the room value the test fetches.
    TestFiles::addWriteFaultRows(4096, "read-back fails");
}

// The new PDF cannot be completely written: an error box, no success question, and the previous
// Cliente.pdf is still there byte for byte, with nothing left beside it.
void TestCardReport::pdfOnAFullDiskKeepsThePreviousFile()
{
    QFETCH(int, room);
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Cliente.pdf"));
    const QByteArray previous = "%PDF-1.4\n% the card exported before\n%%EOF\n";
    TestFiles::write(path, previous);
    {
        // The guard is scoped to the export, so reading the file back for the checks runs without
        // the fault.
        const TestFiles::WriteFault fault(room, FileOp::Read);
        CardReport(nullptr, sampleCard(24), ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));
    }

    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile creare il file PDF")));
    QVERIFY(platform.opened.isEmpty());
    QCOMPARE(TestFiles::read(path), previous);
    // Only Cliente.pdf remains, so the failed export left no partial file beside the previous one.
    QCOMPARE(QDir(platform.dataFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Cliente.pdf")});
}

// The PDF's write fails after the new file took the previous one's name, and the previous one
// cannot be put back: the error says that the file may have been replaced, as it was.
void TestCardReport::pdfThatMayHaveReplacedThePreviousFile()
{
    TestPlatform platform;
    const QString path = platform.dataPath(QStringLiteral("Cliente.pdf"));
    const QByteArray previous = "%PDF-1.4\n% the card exported before\n%%EOF\n";
    TestFiles::write(path, previous);
    {
        // Scoped like the full-disk guard, so the checks read the file without the fault.
        const TestFiles::NewFileLeftInPlace fault;
        CardReport(nullptr, sampleCard(24), ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));
    }

    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QCOMPARE(platform.lastBox().text,
             QStringLiteral("Attenzione: non \u00e8 stato possibile creare il file PDF\n") + path
                 + QStringLiteral("\n\nAccertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
                                  "programma e che il file non sia aperto in un altro programma.\n\nIl file potrebbe comunque "
                                  "essere stato sostituito con quello nuovo."));
    QVERIFY(platform.opened.isEmpty());
    const QByteArray replaced = TestFiles::read(path);
    // The file now holds a new PDF rather than the previous bytes, which is why the message's last
    // sentence is needed.
    QVERIFY(replaced.startsWith("%PDF-") && replaced != previous);
}

void TestCardReport::pdfNamesTitleSubjectAndAuthor()
{
    const QString pdfInfo = QStringLiteral("/usr/bin/pdfinfo");
    if (!QFile::exists(pdfInfo)) {
        QSKIP("pdfinfo is not installed");
    }
    TestPlatform platform;
    platform.answers = {false};
    CardReport(nullptr, sampleCard(1), ReportOutput::Pdf, QStringLiteral("Cliente.pdf"));
    const QString path = platform.dataPath(QStringLiteral("Cliente.pdf"));

    const QString info = poppler(pdfInfo, {path});
    // pdfinfo pads each field name to a fixed column, so the spaces are part of the match.
    QVERIFY2(info.contains(QStringLiteral("Title:           Scheda informativa\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Creator:         Brennivo\n")), qPrintable(info));
    // Author and subject are read from the document information, not only from the XMP packet.
    QVERIFY2(info.contains(QStringLiteral("Author:          Brennivo\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         Scheda informativa\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Page size:       595 x 842 pts (A4)")), qPrintable(info));
    // -meta prints the XMP packet, where the creator and description are checked apart from the
    // information dictionary.
    const QString meta = poppler(pdfInfo, {QStringLiteral("-meta"), path});
    QVERIFY2(meta.contains(QStringLiteral("<dc:creator><rdf:Seq><rdf:li>Brennivo</rdf:li></rdf:Seq></dc:creator>")),
             qPrintable(meta));
    QVERIFY2(meta.contains(QStringLiteral("<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Scheda informativa"
                                          "</rdf:li></rdf:Alt></dc:description>")),
             qPrintable(meta));
}

void TestCardReport::printAndPreviewPaintTheCard_data()
{
    QTest::addColumn<ReportOutput>("output");
    // How many previews the platform must report: none for a print, one for a preview.
    QTest::addColumn<int>("previews");
    QTest::newRow("print") << ReportOutput::Print << 0;
    QTest::newRow("preview") << ReportOutput::Preview << 1;
}

// The test platform's printer and preview write what they would show into printed-1.pdf.
void TestCardReport::printAndPreviewPaintTheCard()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    QFETCH(ReportOutput, output);
    QFETCH(int, previews);
    TestPlatform platform;
    // No file name is given: print and preview write through the platform's printer, whose output
    // is read back here.
    CardReport(nullptr, sampleCard(24), output);

    QCOMPARE(platform.previewsShown, previews);
    QVERIFY(platform.boxes.isEmpty());
    const QString text = pdfText(platform.dataPath(QStringLiteral("printed-1.pdf")));
    QVERIFY2(text.contains(QStringLiteral("SCHEDA DI PROVA")) && text.contains(QStringLiteral("Voce 1:"))
                 && text.contains(QStringLiteral("valore-24")),
             qPrintable(text));
}

void TestCardReport::printerThatCannotBeWrittenShowsAnError_data()
{
    // Reuses the print and preview rows so the failure is checked for both outputs.
    printAndPreviewPaintTheCard_data();
}

// A folder named like the printer's file makes the printer fail to start: one error box, and
// the program goes on.
void TestCardReport::printerThatCannotBeWrittenShowsAnError()
{
    QFETCH(ReportOutput, output);
    QFETCH(int, previews);
    TestPlatform platform;
    QVERIFY(QDir(platform.dataFolder()).mkdir(QStringLiteral("printed-1.pdf")));
    CardReport(nullptr, sampleCard(24), output);

    // The preview is still counted for the preview row even though the printer cannot start.
    QCOMPARE(platform.previewsShown, previews);
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile stampare")));
}

void TestCardReport::cancelledPrintPrintsNothing()
{
    TestPlatform platform;
    // The print dialog is answered as cancelled: no box appears, and the data folder stays empty.
    platform.printerAccepted = false;
    CardReport(nullptr, sampleCard(24), ReportOutput::Print);

    QVERIFY(platform.boxes.isEmpty());
    QCOMPARE(QDir(platform.dataFolder()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestCardReport)
#include "tst_cardreport.moc"
