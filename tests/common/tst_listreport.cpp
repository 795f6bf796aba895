#include "common/ui/listreport.h"

#include "support/testplatform.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

const QColor slateGrey(0x70, 0x80, 0x90);

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines.append(QStringLiteral("RIGA %1 DELLA LISTA").arg(i, 3, 10, QLatin1Char('0')));
    }
    return lines;
}

QStringList textsOf(const Report::Page& page)
{
    QStringList texts;
    for (const Report::Item& item : page) {
        texts.append(item.text);
    }
    return texts;
}

// Pixel of an A4 landscape sheet drawn at `pixelsPerMm`, at a point given in millimetres from the
// sheet's corner.
QColor sheetPixel(const QImage& sheet, double pixelsPerMm, double xMm, double yMm)
{
    return sheet.pixelColor(int(xMm * pixelsPerMm), int(yMm * pixelsPerMm));
}

QString runPoppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestListReport : public QObject
{
    Q_OBJECT

private slots:
    void bandHeights_data();
    void bandHeights();
    void pageBreaking_data();
    void pageBreaking();
    void linesStayOnTheSheet();
    void titleBarIsPaintedOnTheFirstPageOnly();
    void linesKeepTheirDescenders();
    void printOfALongListHoldsEveryLine();
    void cancelledPrintSaysNothing();
    void printerThatCannotBeWrittenShowsAnError();
};

void TestListReport::bandHeights_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("memoUnits");
    QTest::addColumn<double>("bandUnits");
    QTest::newRow("empty list") << 0 << 0.0 << 10.0;
    QTest::newRow("one line") << 1 << 12.822 << 22.822;
    QTest::newRow("200 lines") << 200 << 2564.4 << 2574.4;
}

void TestListReport::bandHeights()
{
    QFETCH(int, lines);
    QFETCH(double, memoUnits);
    QFETCH(double, bandUnits);
    const ListBandHeights heights = listBandHeights(lines);
    QVERIFY2(qAbs(heights.memoUnits - memoUnits) < 1e-9, qPrintable(QString::number(heights.memoUnits)));
    QVERIFY2(qAbs(heights.bandUnits - bandUnits) < 1e-9, qPrintable(QString::number(heights.bandUnits)));
}

// The landscape sheet prints 190 mm high. A line is 12.822 units = 3.3925 mm; the title band
// takes 8 mm, the space left under the block 10 units = 2.646 mm, the footer 8 mm.
// Page 1 holds 53 lines (8 + 53 x 3.3925 = 187.8 mm), every further page 56 (190 mm).
// 50 lines end at 177.6 mm, the footer at 188.3 mm: one page. 51 lines end at 181.0 mm and the
// footer would reach 191.7 mm: it moves alone to a second page. 200 = 53 + 56 + 56 + 35.
void TestListReport::pageBreaking_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("linesOnFirstPage");
    QTest::newRow("empty list") << 0 << 1 << 0;
    QTest::newRow("one line") << 1 << 1 << 1;
    QTest::newRow("footer still fits") << 50 << 1 << 50;
    QTest::newRow("footer moves to the next page") << 51 << 2 << 51;
    QTest::newRow("first page full") << 53 << 2 << 53;
    QTest::newRow("one line over the first page") << 54 << 2 << 53;
    QTest::newRow("200 lines") << 200 << 4 << 53;
}

void TestListReport::pageBreaking()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    QFETCH(int, linesOnFirstPage);
    const QString title = QStringLiteral("Riepilogo clienti");
    const QString footer = QStringLiteral("Stampa eseguita in data 03/02/2026");
    const Report::Document document = listReportDocument(title, numberedLines(lines), QDate(2026, 2, 3));

    QCOMPARE(document.pages.size(), pages);
    QCOMPARE(document.setup.orientation, QPageLayout::Landscape);
    // Title first on page 1 only, footer last on the last page only, every line once and in order.
    QStringList printed;
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        QStringList texts = textsOf(document.pages.at(i));
        QCOMPARE(texts.count(title), i == 0 ? 1 : 0);
        QCOMPARE(texts.count(footer), i == document.pages.size() - 1 ? 1 : 0);
        texts.removeAll(title);
        texts.removeAll(footer);
        if (i == 0) {
            QCOMPARE(texts.size(), linesOnFirstPage);
        }
        printed += texts;
    }
    QCOMPARE(printed, numberedLines(lines));
}

void TestListReport::linesStayOnTheSheet()
{
    const Report::Document document = listReportDocument(QStringLiteral("Riepilogo"), numberedLines(200), QDate(2026, 2, 3));
    const QSizeF printable = document.setup.printableMm();
    QCOMPARE(printable, QSizeF(277, 190));
    for (const Report::Page& page : document.pages) {
        for (const Report::Item& item : page) {
            QVERIFY2(item.mm.top() >= 0 && item.mm.bottom() <= printable.height() + 1e-6,
                     qPrintable(item.text + QStringLiteral(" at %1").arg(item.mm.top())));
        }
    }
}

void TestListReport::titleBarIsPaintedOnTheFirstPageOnly()
{
    const Report::Document document = listReportDocument(QStringLiteral("Riepilogo clienti"), numberedLines(200),
                                                         QDate(2026, 2, 3));
    const double pixelsPerMm = 4;
    QList<QImage> sheets;
    for (const Report::Page& page : document.pages) {
        QImage sheet(int(297 * pixelsPerMm), int(210 * pixelsPerMm), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        Report::paintPage(painter, QRectF(sheet.rect()), document.setup, page);
        sheets.append(sheet);
    }
    // The title bar spans 12..285 mm across and 11..16 mm down the sheet (margin 10 mm): grey at
    // its left end, where the centred title does not reach, and lighter letters in its middle.
    const QImage& first = sheets.first();
    QCOMPARE(sheetPixel(first, pixelsPerMm, 14, 13.5), slateGrey);
    QCOMPARE(sheetPixel(first, pixelsPerMm, 14, 8), QColor(Qt::white));
    bool letters = false;
    for (double x = 130; x < 170 && !letters; x += 0.25) {
        letters = sheetPixel(first, pixelsPerMm, x, 13.5).lightness() > slateGrey.lightness() + 40;
    }
    QVERIFY(letters);
    // Later pages carry no title bar; the last one ends with the footer bar.
    QCOMPARE(sheetPixel(sheets.at(1), pixelsPerMm, 14, 13.5), QColor(Qt::white));
    bool footerBar = false;
    for (double y = 10; y < 200 && !footerBar; y += 0.25) {
        footerBar = sheetPixel(sheets.last(), pixelsPerMm, 15, y) == slateGrey;
    }
    QVERIFY(footerBar);
}

// The line pitch leaves less room inside a line's box than a tall font needs: a line is cut at
// its sides only, so its letters below the baseline show whole, as the same text does in a box
// tall enough for it.
void TestListReport::linesKeepTheirDescenders()
{
    const QString descenders = QStringLiteral("gjpqy gjpqy");
    const Report::Document document = listReportDocument(QStringLiteral("Riepilogo"), {descenders, QString()},
                                                         QDate(2026, 2, 3));
    const Report::Item* line = nullptr;
    for (const Report::Item& item : document.pages.first()) {
        if (item.text == descenders) {
            line = &item;
        }
    }
    QVERIFY(line);
    Report::Item tall = *line;
    tall.blockLine = false;
    tall.mm.setHeight(40);

    const double pixelsPerMm = 20;
    const auto lowestInk = [&](const Report::Item& item) {
        QImage sheet(int(297 * pixelsPerMm), int(210 * pixelsPerMm), QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        Report::paintPage(painter, QRectF(sheet.rect()), document.setup, {item});
        painter.end();
        int lowest = -1;
        for (int y = 0; y < sheet.height(); ++y) {
            for (int x = 0; x < sheet.width() && lowest != y; x += 2) {
                if (qGray(sheet.pixel(x, y)) < 128) {
                    lowest = y;
                }
            }
        }
        return lowest;
    };
    const int whole = lowestInk(tall);
    QVERIFY(whole > 0);
    QVERIFY2(qAbs(lowestInk(*line) - whole) <= 1, qPrintable(QStringLiteral("%1 / %2").arg(lowestInk(*line)).arg(whole)));
}

void TestListReport::printOfALongListHoldsEveryLine()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext")) || !QFile::exists(QStringLiteral("/usr/bin/pdfinfo"))) {
        QSKIP("poppler-utils is not installed");
    }
    TestPlatform platform(QDateTime(QDate(2026, 2, 3), QTime(9, 0)));
    const QStringList lines = numberedLines(200);
    ListReport(nullptr, QStringLiteral("Riepilogo clienti"), lines);
    QVERIFY(platform.boxes.isEmpty());
    QCOMPARE(platform.previewsShown, 0);

    const QString path = platform.dataPath(QStringLiteral("printed-1.pdf"));
    const QString info = runPoppler(QStringLiteral("/usr/bin/pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+842 x 595 pts"))), qPrintable(info));
    const QString text = runPoppler(QStringLiteral("/usr/bin/pdftotext"), {path, QStringLiteral("-")});
    QVERIFY(text.contains(QStringLiteral("Riepilogo clienti")));
    QVERIFY(text.contains(QStringLiteral("Stampa eseguita in data 03/02/2026")));
    qsizetype from = 0;
    for (const QString& line : lines) {
        from = text.indexOf(line, from);
        QVERIFY2(from >= 0, qPrintable(line));
    }
}

void TestListReport::cancelledPrintSaysNothing()
{
    TestPlatform platform;
    platform.printerAccepted = false;
    ListReport(nullptr, QStringLiteral("Riepilogo clienti"), numberedLines(3));
    QVERIFY(platform.boxes.isEmpty());
}

// The printer of the test platform writes printed-1.pdf; a folder of that name makes it fail.
void TestListReport::printerThatCannotBeWrittenShowsAnError()
{
    TestPlatform platform;
    QVERIFY(QDir(platform.dataFolder()).mkdir(QStringLiteral("printed-1.pdf")));
    ListReport(nullptr, QStringLiteral("Riepilogo clienti"), numberedLines(3));
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.lastBox().text.startsWith(QStringLiteral("Attenzione: non \u00e8 stato possibile stampare")));
}

QTEST_MAIN(TestListReport)
#include "tst_listreport.moc"
