/*
 * Checks withDocumentInfo, which returns a PDF's bytes with an information dictionary appended as
 * an incremental update, or an empty array when it cannot read the file's end. handPdf types out a
 * one-page fixture with a classic xref table. pdfInfo runs the system pdfinfo tool on a result.
 * The tests compare the appended bytes exactly, check that a reader accepts them, and feed endings
 * that must yield nothing.
 */
#include "common/core/pdfinfo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The document information is added by an incremental update. The fixtures are small PDFs typed
// out by hand, with their cross-reference offsets counted here, not by the code under test.
namespace {

// A one-page PDF whose information dictionary holds a title with escaped and nested parentheses,
// a name and a date; `info` is its body, between << and >>.
QByteArray handPdf(const QByteArray& info, bool withInfo = true)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    // Objects are numbered from 1 in the order added, and each offset is taken before its bytes
    // are written, as its xref entry needs.
    const auto object = [&pdf, &offsets](const QByteArray& body) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>");
    object("<<" + info + ">>");
    const qsizetype xref = pdf.size();
    // Subsection 0 5 covers the free object 0 and the four objects; every entry is exactly 20
    // bytes, counting its trailing space and newline.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets) {
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size 5 /Root 1 0 R" + QByteArray(withInfo ? " /Info 4 0 R" : "")
        + " /ID [<0A0B> <0A0B>] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Escaped parentheses, a balanced nested pair and a >> inside the title check that the old
// dictionary is read to its real end, not to a >> within a string.
const QByteArray Info = "/Title (Scheda \\(prova\\) (annidata) >> fine)\n/Creator /Nome\n/CreationDate (D:20261212)\n";

QString pdfInfo(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prova.pdf"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess process;
    process.start(QStringLiteral("/usr/bin/pdfinfo"), {path});
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

} // namespace

class TestPdfInfo : public QObject
{
    Q_OBJECT

private slots:
    void appendsAfterTheOriginalBytes();
    void readersSeeTheEntries();
    void entriesOfTheSameKeyAreReplaced();
    void fileWithoutInformationGetsOne();
    void unreadableEndGivesNothing_data();
    void unreadableEndGivesNothing();
};

void TestPdfInfo::appendsAfterTheOriginalBytes()
{
    const QByteArray original = handPdf(Info);
    const QByteArray updated = withDocumentInfo(original, {{"Author", QStringLiteral("Brennivo")}});
    QVERIFY(updated.startsWith(original));
    const QByteArray added = updated.mid(original.size());
    const qsizetype infoAt = original.size();
    // Old entries are copied in order, and the new value follows as a hex text string starting
    // with the FEFF byte order mark. The new dictionary is object 5, one past the old /Size.
    const QByteArray expectedStart = "5 0 obj\n<<\n/Title (Scheda \\(prova\\) (annidata) >> fine)\n/Creator /Nome\n"
                                     "/CreationDate (D:20261212)\n/Author <FEFF004200720065006E006E00690076006F>\n>>\nendobj\n";
    QVERIFY2(added.startsWith(expectedStart), added.constData());
    const qsizetype xrefAt = infoAt + expectedStart.size();
    const qsizetype firstXref = original.indexOf("xref\n0 5");
    // The new section lists only object 5, at the original's end. The trailer grows /Size to 6,
    // keeps /Root and /ID, and links back through /Prev; startxref points just past the new
    // object.
    QCOMPARE(added.mid(expectedStart.size()),
             "xref\n5 1\n" + QByteArray::number(infoAt).rightJustified(10, '0') + " 00000 n \ntrailer\n<<\n/Size 6\n"
                 "/Info 5 0 R\n/Root 1 0 R\n/ID [<0A0B> <0A0B>]\n/Prev " + QByteArray::number(firstXref)
                 + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n");
}

void TestPdfInfo::readersSeeTheEntries()
{
    // The tool is called by a fixed path, so its absence skips the test instead of failing it.
    if (!QFile::exists(QStringLiteral("/usr/bin/pdfinfo"))) {
        QSKIP("pdfinfo is not installed");
    }
    const QByteArray updated = withDocumentInfo(
        handPdf(Info), {{"Author", QStringLiteral("Brennivo")}, {"Subject", QStringLiteral("Scheda \u00e8 (informativa)")}});
    const QString info = pdfInfo(updated);
    QVERIFY2(info.contains(QStringLiteral("Author:          Brennivo\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Subject:         Scheda \u00e8 (informativa)\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Title:           Scheda (prova) (annidata) >> fine\n")), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("Pages:           1\n")), qPrintable(info));
    // pdfInfo joins standard error into the text, so any complaint the tool makes about the update
    // shows here.
    QVERIFY2(!info.contains(QStringLiteral("Error")), qPrintable(info));
}

void TestPdfInfo::entriesOfTheSameKeyAreReplaced()
{
    const QByteArray updated = withDocumentInfo(handPdf(Info), {{"Title", QStringLiteral("T")}});
    // handPdf is deterministic, so a second build has the original's length and the slice is only
    // the appended part.
    const QByteArray added = updated.mid(handPdf(Info).size());
    QCOMPARE(added.count("/Title"), 1);
    QVERIFY(added.contains("/Title <FEFF0054>"));
    // Untouched entries are carried into the new dictionary as they were written.
    QVERIFY(added.contains("/Creator /Nome\n"));
}

void TestPdfInfo::fileWithoutInformationGetsOne()
{
    // The empty object 4 is not named by the trailer, so the new dictionary holds only the new
    // entry and the trailer gains /Info.
    const QByteArray original = handPdf(QByteArray(), false);
    const QByteArray updated = withDocumentInfo(original, {{"Author", QStringLiteral("A")}});
    QVERIFY(updated.mid(original.size()).startsWith("5 0 obj\n<<\n/Author <FEFF0041>\n>>\nendobj\n"));
    QVERIFY(updated.contains("/Info 5 0 R\n"));
}

void TestPdfInfo::unreadableEndGivesNothing_data()
{
    QTest::addColumn<QByteArray>("pdf");
    const QByteArray good = handPdf(Info);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no startxref") << good.left(good.lastIndexOf("startxref"));
    // A startxref offset beyond the end of the file points at nothing.
    QTest::newRow("startxref past the end") << good.left(good.lastIndexOf("startxref")) + "startxref\n999999\n%%EOF\n";
    // A cross-reference stream in place of an xref table must give nothing rather than a damaged
    // file.
    QTest::newRow("cross-reference stream")
        << QByteArray("%PDF-1.5\n1 0 obj\n<< /Type /XRef /Size 2 >>\nstream\nendstream\nendobj\nstartxref\n9\n%%EOF\n");
    QByteArray noSize = good;
    noSize.replace("/Size 5 ", "");
    QTest::newRow("trailer without a size") << noSize;
    QByteArray brokenInfo = good;
    // The title's string is broken open, so the old dictionary can no longer be parsed.
    brokenInfo.replace("/Title (Scheda", "/Title Scheda) (");
    QTest::newRow("information dictionary that cannot be read") << brokenInfo;
}

void TestPdfInfo::unreadableEndGivesNothing()
{
    QFETCH(QByteArray, pdf);
    QVERIFY(withDocumentInfo(pdf, {{"Author", QStringLiteral("A")}}).isEmpty());
}

QTEST_GUILESS_MAIN(TestPdfInfo)
#include "tst_pdfinfo.moc"
