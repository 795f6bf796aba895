#include "common/ui/cardreport.h"

#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPrinter>
#include <QProcess>
#include <QTest>

namespace {

// Stands in for the desktop's print dialog and preview window: what they would send to paper or
// to the screen is drawn into a PDF file instead, so that a test can read the pages back.
class PaperCapture : public Platform::Backend
{
public:
    explicit PaperCapture(const QString& pdfPath) : m_pdfPath(pdfPath) {}

    bool printerAccepted = true;
    int previewsShown = 0;
    QStringList boxes;

    bool showMessage(QWidget*, Platform::BoxKind, const QString& text) override
    {
        boxes.append(text);
        return true;
    }
    void execDialog(QDialog*) override {}
    void openOnDesktop(const QString&) override {}
    QString chooseOpenFile(QWidget*, const QString&, const QString&) override { return QString(); }
    bool choosePrinter(QPrinter* printer, QWidget*) override
    {
        toPdf(printer);
        return printerAccepted;
    }
    void showPrintPreview(QPrinter* printer, QWidget*, const std::function<void(QPrinter*)>& paint) override
    {
        ++previewsShown;
        toPdf(printer);
        paint(printer);
    }
    void playSound(const QString&) override {}

private:
    void toPdf(QPrinter* printer)
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(m_pdfPath);
    }

    QString m_pdfPath;
};

// A scripted platform whose print dialog and preview window draw into `paper`.
struct CapturedPaper {
    TestPlatform platform;
    QString paper = platform.dataPath(QStringLiteral("carta.pdf"));
    PaperCapture* desktop = nullptr;

    CapturedPaper()
    {
        auto capture = std::make_unique<PaperCapture>(paper);
        desktop = capture.get();
        Platform::install(std::move(capture));
    }
};

const QString pdfToText = QStringLiteral("/usr/bin/pdftotext");

QString pdfText(const QString& path)
{
    QProcess process;
    process.start(pdfToText, {path, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

CardReportContent sampleCard(int rows)
{
    CardReportContent content{QStringLiteral("SCHEDA DI PROVA"), {}};
    for (int i = 1; i <= rows; ++i) {
        content.rows.append({QStringLiteral("Voce %1:").arg(i), QStringLiteral("valore-%1").arg(i)});
    }
    return content;
}

const QString openQuestion =
    QStringLiteral("L'esportazione della scheda in PDF \u00e8 terminata con successo.\r\n\r\nSi vuole aprire il file?");

} // namespace

Q_DECLARE_METATYPE(ReportOutput)

class TestCardReport : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromControls_data();
    void rowsFromControls();
    void onlyTwentyFourRowsArePrinted();
    void pdfHoldsTheCardAndAsks_data();
    void pdfHoldsTheCardAndAsks();
    void pdfIsReplacedWithoutAQuestion();
    void pdfThatCannotBeWrittenShowsAnError_data();
    void pdfThatCannotBeWrittenShowsAnError();
    void printAndPreviewPaintTheCard_data();
    void printAndPreviewPaintTheCard();
    void cancelledPrintPrintsNothing();
};

void TestCardReport::rowsFromControls_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::newRow("one control, trimmed") << "{txtCliente}" << "ROSSI MARIO";
    QTest::newRow("two controls joined by a blank") << "{txtComuneNasc} {txtProvNasc}" << "ROMA RM";
    QTest::newRow("literals around controls")
        << "N. {txtCarta}  -  Scadenza: {txtScadeCarta}" << "N. 4539  -  Scadenza: 12/30";
    QTest::newRow("empty controls keep the literals") << "N. {txtVuoto}  -  Scadenza: {txtVuoto}"
                                                      << "N.   -  Scadenza: ";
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
    const QByteArray utf8 = pattern.toUtf8();
    const CardRowSource row{"Titolo:", utf8.constData()};
    const CardReportContent content = cardReportContent(QStringLiteral("SCHEDA"), {&row, 1},
                                                        [&controls](const QString& name) { return controls.value(name); });
    QCOMPARE(content.title, QStringLiteral("SCHEDA"));
    QCOMPARE(content.rows.size(), 1);
    QCOMPARE(content.rows.first().title, QStringLiteral("Titolo:"));
    QCOMPARE(content.rows.first().value, value);
}

void TestCardReport::onlyTwentyFourRowsArePrinted()
{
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
    TestPlatform platform(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)));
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
    if (!folderInTheWay.isEmpty()) {
        QVERIFY(QDir(platform.dataFolder()).mkdir(folderInTheWay));
    }
    CardReport(nullptr, sampleCard(24), ReportOutput::Pdf, fileName);

    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile creare il file PDF")));
    QVERIFY(platform.lastBox().text.contains(platform.dataPath(fileName)));
    QVERIFY(platform.opened.isEmpty());
    QVERIFY(!QFileInfo(platform.dataPath(fileName)).isFile());
}

void TestCardReport::printAndPreviewPaintTheCard_data()
{
    QTest::addColumn<ReportOutput>("output");
    QTest::addColumn<int>("previews");
    QTest::newRow("print") << ReportOutput::Print << 0;
    QTest::newRow("preview") << ReportOutput::Preview << 1;
}

void TestCardReport::printAndPreviewPaintTheCard()
{
    if (!QFile::exists(pdfToText)) {
        QSKIP("pdftotext is not installed");
    }
    QFETCH(ReportOutput, output);
    QFETCH(int, previews);
    CapturedPaper capture;
    CardReport(nullptr, sampleCard(24), output);

    QCOMPARE(capture.desktop->previewsShown, previews);
    QVERIFY(capture.desktop->boxes.isEmpty());
    const QString text = pdfText(capture.paper);
    QVERIFY2(text.contains(QStringLiteral("SCHEDA DI PROVA")) && text.contains(QStringLiteral("Voce 1:"))
                 && text.contains(QStringLiteral("valore-24")),
             qPrintable(text));
}

void TestCardReport::cancelledPrintPrintsNothing()
{
    CapturedPaper capture;
    capture.desktop->printerAccepted = false;
    CardReport(nullptr, sampleCard(24), ReportOutput::Print);

    QVERIFY(capture.desktop->boxes.isEmpty());
    QVERIFY(!QFile::exists(capture.paper));
}

QTEST_MAIN(TestCardReport)
#include "tst_cardreport.moc"
