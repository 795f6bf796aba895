/*
 * Tests the list layer over fixed-layout record files: building list lines from records, filtering
 * them with criteria, collecting matching lines from a file (large files included), sorting lines
 * with ASCII-only case folding, stepping a find key through a list, and mapping a chosen line back
 * to its record. Each test writes its records through the Synthetic helpers into one file in a
 * temporary directory and opens it as a RecordFile with the shared layout. The expected lines,
 * orders or record numbers are then compared with the result. The failure tests install a
 * FileOpSeam hook that returns false for reads and expect RecordFileError; cleanup clears the hook
 * after every test.
 */
#include "common/core/criteria.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "common/core/textroutines.h"
#include "support/syntheticrecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <random>

namespace {

// The one layout every test shares; the field names "Nome", "Citta" and "Nota" are resolved
// through it.
const RecordLayout& prova()
{
    return Synthetic::layout();
}

// One record in the shared layout; citta and nota default to empty fields.
QByteArray handRecord(const QByteArray& nome, const QByteArray& citta = {}, const QByteArray& nota = {})
{
    return Synthetic::record(nome, citta, nota);
}

// "Èrica" in Windows-1252.
const QByteArray Erica = QByteArray("\xC8rica Verdi");

// Records for criteriaSearch: "Rossi" appears in two cases, two cities repeat, and the last record
// has an accented first letter and a note that starts with a blank, so the rows can test case
// folding and blanks.
const QList<QByteArray> CriteriaRecords = {
    handRecord("Rossi Mario", "Milano", "cliente  storico"),
    handRecord("Bianchi Anna", "Roma", "nuovo"),
    handRecord("ROSSI LUCA", "Roma"),
    handRecord(Erica, "Milano", " spazio"),
};

// Only Nome, trimmed, so a listed line is just the name that criteriaSearch expects.
constexpr LinePiece NameOnly[] = {freePiece("Nome")};
// Nome cut or padded to 10 columns, then Nota: "Rossi" with note "x" gives "Rossi" plus five
// blanks plus "x", the line the find tests choose.
constexpr LinePiece NameAndNote[] = {columnPiece("Nome", 10), freePiece("Nota")};

// In the same order as the three criterion strings of each criteriaSearch row: Nome, Citta, Nota.
const char* const CriteriaFields[] = {"Nome", "Citta", "Nota"};

// The names of the records whose note, read as a whole number, `keep` takes; a note that is not a
// whole number leaves its record out as a damaged one.
QStringList namesByNote(RecordFile& file, bool (*keep)(int note))
{
    // The index of Nota is looked up once, outside the per-record filter.
    const int nota = prova().require("Nota");
    ListLines lines;
    collectListLines(file, ListLineFormat(prova(), NameOnly), [&](const char* record) {
        bool ok = false;
        const int value = FieldCodec::read(record, prova(), nota).toInt(&ok);
        if (!ok) {
            // Throwing, rather than returning false, is how the filter reports a damaged record,
            // so collectListLines leaves it out as damaged and not as rejected.
            throw FieldConversionError("not a whole number");
        }
        return keep(value);
    }, lines);
    return lines.toStringList();
}

// Runs ListLines::sort on a copy of the lines so the sort tests can compare plain string lists.
QStringList sortedLines(const QStringList& lines)
{
    ListLines list(lines);
    list.sort();
    return list.toStringList();
}

} // namespace

class TestCriteria : public QObject
{
    Q_OBJECT

private slots:
    // Checked before each test because writeFile puts every file in this directory.
    void init();
    // Clears any failing file hook so it cannot reach the next test.
    void cleanup();

    void fixedWidthStr_data();
    void fixedWidthStr();
    void lineFormatBuildsColumnsLiteralsAndFreeEnd();
    void lineFormatFromStoredBytes_data();
    void lineFormatFromStoredBytes();

    void criteriaSearch_data();
    void criteriaSearch();
    void collectStopsOnFailure();
    void collectSkipsADamagedRecord();
    void collectLargeFileInFileOrder();

    void sortFoldsOnlyAsciiLetters_data();
    void sortFoldsOnlyAsciiLetters();
    void sortAgreesWithTheComparison_data();
    void sortAgreesWithTheComparison();

    void findNext_data();
    void findNext();
    void findNextOnEmptyListKeepsKey();

    void findRecordByListLine_data();
    void findRecordByListLine();
    void findRecordInALargeFile_data();
    void findRecordInALargeFile();
    void findRecordFailureKeepsNoMatch();

private:
    QString writeFile(const QList<QByteArray>& records);

    // One directory for the whole test object; writeFile always uses the same file name in it, so
    // each call replaces the file of the previous one.
    QTemporaryDir m_dir;
};

void TestCriteria::init()
{
    QVERIFY(m_dir.isValid());
}

void TestCriteria::cleanup()
{
    FileOpSeam::clear();
}

QString TestCriteria::writeFile(const QList<QByteArray>& records)
{
    const QString path = m_dir.filePath(QStringLiteral("Prova.pro"));
    // An empty path stands for a failed write.
    return Synthetic::writeFile(path, records) ? path : QString();
}

void TestCriteria::fixedWidthStr_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Each row trims the value, then cuts it or pads it with blanks on the right to width: "
    // Rossi \t" at width 7 trims to "Rossi" and gains two blanks.
    QTest::newRow("shorter is padded") << "Rossi" << 8 << "Rossi   ";
    QTest::newRow("longer is cut") << "Abcdefghij" << 4 << "Abcd";
    QTest::newRow("trimmed before padding") << "  Rossi \t" << 7 << "Rossi  ";
    QTest::newRow("empty is all blanks") << "" << 3 << "   ";
    QTest::newRow("exact width kept") << "Abc" << 3 << "Abc";
    QTest::newRow("inner blanks kept") << "A  B" << 5 << "A  B ";
}

void TestCriteria::fixedWidthStr()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(FixedWidthStr(value, width), expected);
}

void TestCriteria::lineFormatBuildsColumnsLiteralsAndFreeEnd()
{
    // Trace: Nome cut to 10 gives "Mario Ross", the literal adds "  € ", the joined column of 12
    // gives a blank and "Mario Rossi" (Citta is empty), then " | " and Nota trimmed to "fine".
    constexpr LinePiece pieces[] = {
        columnPiece("Nome", 10), literalPiece("  \u20ac "), joinedPiece("Citta", "Nome", 12),
        literalPiece(" | "), freePiece("Nota"),
    };
    const ListLineFormat format(prova(), pieces);
    const QByteArray record = handRecord("Mario Rossi Bianchi", "", "  fine  ");
    // The empty first field of the joined column leaves its blank in front.
    QCOMPARE(format.build(record.constData()), QStringLiteral("Mario Ross  \u20ac  Mario Rossi | fine"));
}

void TestCriteria::lineFormatFromStoredBytes_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("line");

    // Nome in 6 columns, then Citta joined to Nota in 8, then Nota free.
    QTest::newRow("first of a joined column fills it: no blank")
        << handRecord("Rossi", "Verdelli", "Ada") << QStringLiteral("Rossi |VerdelliAda");
    // "Roma", a blank and the first three letters of Nota fill the 8 columns; the free end then
    // shows the whole "Anna Maria".
    QTest::newRow("second of a joined column is cut")
        << handRecord("Rossi", "Roma", "Anna Maria") << QStringLiteral("Rossi |Roma AnnAnna Maria");
    // An empty Nome still takes its 6 columns as blanks; "Bra Li" is padded to 8 and the free end
    // repeats "Li".
    QTest::newRow("first and second of a joined column both short")
        << handRecord("", "Bra", "Li") << QStringLiteral("      |Bra Li  Li");
    // Nome has four characters once decoded, so it gains two blanks to fill its 6 columns.
    QTest::newRow("code page bytes 80 to 9F decoded")
        << handRecord("\x80 \x8c\x9f", "\x81", "\xff")
        << QStringLiteral("\u20ac \u0152\u0178  |\u0081 \u00ff     \u00ff");
    // Tab, blank and 0x01 are trimmed from Nome, and Nota holds only 0x1F, which trims to empty;
    // the joined column is then "Bra" and a blank padded to 8, and the free end adds nothing.
    QTest::newRow("controls and blanks trimmed at both ends")
        << handRecord("\t Ada \x01", " Bra ", "\x1f") << QStringLiteral("Ada   |Bra     ");
    QByteArray damaged = handRecord("Rossi", "", "fine");
    damaged[0] = char(200); // the length byte claims more than the capacity of 30
    // The line still shows Nome as "Rossi", so the over-long length does not pull the bytes after
    // the name into it; Citta is empty and the joined column starts with a blank before "fine".
    QTest::newRow("length byte past the capacity") << damaged << QStringLiteral("Rossi | fine   fine");
}

void TestCriteria::lineFormatFromStoredBytes()
{
    QFETCH(QByteArray, record);
    QFETCH(QString, line);
    constexpr LinePiece pieces[] = {
        columnPiece("Nome", 6), literalPiece("|"), joinedPiece("Citta", "Nota", 8), freePiece("Nota"),
    };
    QCOMPARE(ListLineFormat(prova(), pieces).build(record.constData()), line);
}

void TestCriteria::criteriaSearch_data()
{
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("listed");

    const QString erica = QString::fromLatin1(Erica);
    // k is the number of criteria that count; when none count, every record is listed in file
    // order.
    QTest::newRow("all blank lists every record")
        << QStringList{"", "", ""} << 0 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA", erica};
    QTest::newRow("lower case finds any ASCII case")
        << QStringList{"rossi", "", ""} << 1 << QStringList{"Rossi Mario", "ROSSI LUCA"};
    QTest::newRow("capitals find mixed case")
        << QStringList{"", "MILANO", ""} << 1 << QStringList{"Rossi Mario", erica};
    QTest::newRow("AND of two criteria")
        << QStringList{"rossi", "roma", ""} << 2 << QStringList{"ROSSI LUCA"};
    // A lower-case è does not match the stored capital È: only ASCII letters are folded.
    QTest::newRow("accented letters do not fold")
        << QStringList{QStringLiteral("\u00e8rica"), "", ""} << 1 << QStringList{};
    QTest::newRow("accented letter as stored")
        << QStringList{QStringLiteral("\u00c8RICA"), "", ""} << 1 << QStringList{erica};
    // The third criterion holds only blanks and is not counted, so k is 1; Citta "roma" takes the
    // two Roma records, and "Rossi Mario" is also listed.
    QTest::newRow("two blanks and one filled criterion")
        << QStringList{"", "roma", "  "} << 1 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA"};
    QTest::newRow("blanks only are not counted")
        << QStringList{"   ", "", ""} << 0 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA", erica};
    // The criterion is not trimmed: " mario" matches because a blank stands before "Mario" inside
    // "Rossi Mario", while " rossi" below fails because "Rossi" starts its field.
    QTest::newRow("leading blank must be matched")
        << QStringList{" mario", "", ""} << 1 << QStringList{"Rossi Mario"};
    QTest::newRow("leading blank absent from the field") << QStringList{" rossi", "", ""} << 1 << QStringList{};
    // The leading blank stored in the note is matched by a criterion that keeps it.
    QTest::newRow("leading blank as stored") << QStringList{"", "", " spazio"} << 1 << QStringList{erica};
    QTest::newRow("nothing matches") << QStringList{"zzz", "", ""} << 1 << QStringList{};
}

void TestCriteria::criteriaSearch()
{
    QFETCH(QStringList, criteria);
    QFETCH(int, k);
    QFETCH(QStringList, listed);

    const QString path = writeFile(CriteriaRecords);
    // The field names and the criteria are paired by position.
    const CriteriaQuery query(prova(), CriteriaFields, criteria);
    QCOMPARE(query.filled(), k);
    RecordFile file(path, prova());
    ListLines lines;
    // Every record goes through query.matches; the lines that pass come in file order and hold
    // only the trimmed name.
    collectListLines(file, ListLineFormat(prova(), NameOnly),
                     [&](const char* record) { return query.matches(record); }, lines);
    QCOMPARE(lines, listed);
}

void TestCriteria::collectStopsOnFailure()
{
    const QString path = writeFile(CriteriaRecords);
    RecordFile file(path, prova());
    // The hook returns false for reads only, so opening the file succeeds and the first read
    // fails.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    ListLines lines;
    QVERIFY_THROWS_EXCEPTION(RecordFileError,
                             collectListLines(file, ListLineFormat(prova(), NameOnly), {}, lines));
    // No line is kept when the listing ends on a file error.
    QVERIFY(lines.isEmpty());
}

void TestCriteria::collectSkipsADamagedRecord()
{
    // The test converts the note to a whole number: the second record's cannot be, and only that
    // record is left out; a file failure is something else and still ends the listing.
    RecordFile file(writeFile({handRecord("Uno", "", "1"), handRecord("Due", "", "x"), handRecord("Tre", "", "3"),
                               handRecord("Quattro", "", "40")}),
                    prova());
    // Notes 1 and 3 pass note < 10, "x" cannot be read as a number and is skipped as damaged, and
    // 40 is rejected by the filter.
    QCOMPARE(namesByNote(file, [](int note) { return note < 10; }), (QStringList{"Uno", "Tre"}));
}

// A file large enough to be read by a few threads at once: the lines still come in file order,
// each damaged record is left out wherever it lies, and no record is listed twice or lost at the
// seams between the parts.
void TestCriteria::collectLargeFileInFileOrder()
{
    // Names count down from 70000 to 0, so any line out of file order shows up in the comparison.
    constexpr int Count = 70001;
    QList<QByteArray> records;
    QStringList expected;
    for (int i = 1; i <= Count; ++i) {
        const QByteArray name = QByteArray::number(Count - i);
        // Every 997th record gets the note "x" and is damaged; the others get their position i as
        // note.
        const bool damaged = i % 997 == 0;
        records.append(handRecord(name, {}, damaged ? QByteArray("x") : QByteArray::number(i)));
        // Expected lines are built in the same loop, so they keep file order; a record is kept
        // when it is not damaged and its note is not a multiple of 3, the same test the filter
        // makes.
        if (!damaged && i % 3 != 0) {
            expected.append(QString::fromLatin1(name));
        }
    }
    RecordFile file(writeFile(records), prova());
    QCOMPARE(namesByNote(file, [](int note) { return note % 3 != 0; }), expected);
}

void TestCriteria::sortFoldsOnlyAsciiLetters_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");

    // "Alfa" is a prefix of "alfa1" and comes first; "alfa1" and "ALFA2" tie when folded until 1
    // against 2.
    QTest::newRow("ASCII letters without case")
        << QStringList{"beta", "Alfa", "ALFA2", "alfa1"} << QStringList{"Alfa", "alfa1", "ALFA2", "beta"};
    // "ab" before "a_" matches comparing letters as capitals: 'B' (0x42) is below '_' (0x5F).
    QTest::newRow("underscore after the letters") << QStringList{"a_", "ab"} << QStringList{"ab", "a_"};
    // È (U+00C8) is not folded and sorts after every ASCII letter by its code.
    QTest::newRow("accented letters by their code")
        << QStringList{QStringLiteral("\u00c8rica"), "Zeta", "erica"}
        << QStringList{"erica", "Zeta", QStringLiteral("\u00c8rica")};
    // A padding blank (0x20) sorts below any letter, so the padded "Rossi" line comes first.
    QTest::newRow("padding blanks before letters")
        << QStringList{"Rossia", "Rossi     Tel."} << QStringList{"Rossi     Tel.", "Rossia"};
    // '[' (0x5B) and '`' (0x60) both sort after 'Z' (0x5A), so "az" comes before them.
    QTest::newRow("characters between Z and a after the letters")
        << QStringList{"a`", "a[", "az"} << QStringList{"az", "a[", "a`"};
    // The order follows the Unicode codes U+00FF, U+0152 and U+20AC, whatever byte each one has in
    // the code page.
    QTest::newRow("by the code of the character, not of its byte")
        << QStringList{QStringLiteral("\u20ac"), QStringLiteral("\u0152"), QStringLiteral("\u00ff")}
        << QStringList{QStringLiteral("\u00ff"), QStringLiteral("\u0152"), QStringLiteral("\u20ac")};
    // Lines equal but for case keep their input order, so the sort must be stable.
    QTest::newRow("equal but for case: list order kept")
        << QStringList{"rossi mario", "ROSSI MARIO", "Rossi Mario"}
        << QStringList{"rossi mario", "ROSSI MARIO", "Rossi Mario"};
    // The two lines differ in case throughout and only truly at their last character, 'B' against
    // 'a', which is past the first forty characters.
    QTest::newRow("differing after forty characters")
        << QStringList{"Data: 01/02/2026  Ora: 10:00  Cod. art. B", "data: 01/02/2026  ora: 10:00  cod. art. a"}
        << QStringList{"data: 01/02/2026  ora: 10:00  cod. art. a", "Data: 01/02/2026  Ora: 10:00  Cod. art. B"};
    // A line that is a prefix of another comes before it; the line with a control character after
    // 'q' is longer still and comes last.
    QTest::newRow("a line that starts another comes first")
        << QStringList{"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnop", "abcdefghijklmnopq\u0001"}
        << QStringList{"abcdefghijklmnop", "ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq\u0001"};
    // Ω (U+03A9) sorts after "z", and the two lines that start with it are ordered by what follows
    // it.
    QTest::newRow("a character outside the code page")
        << QStringList{QStringLiteral("\u03a9 b"), "z", QStringLiteral("\u03a9 a")}
        << QStringList{"z", QStringLiteral("\u03a9 a"), QStringLiteral("\u03a9 b")};
    // 48 characters are one step of the sort: the line that ends exactly there comes first, then
    // "a…aB" before "A…AZ" because 'B' sorts before 'Z' once folded.
    QTest::newRow("a line as long as the characters compared so far comes before longer lines tied with it")
        << QStringList{QString(48, u'A'), QString(48, u'A') + u'Z', QString(48, u'a') + u'B'}
        << QStringList{QString(48, u'A'), QString(48, u'a') + u'B', QString(48, u'A') + u'Z'};
    QTest::newRow("a character outside the code page after a line as long as the characters compared so far")
        << QStringList{QString(48, u'A'), QString(48, u'A') + u'\u03a9', QString(48, u'a') + u'B'}
        << QStringList{QString(48, u'A'), QString(48, u'a') + u'B', QString(48, u'A') + u'\u03a9'};
    QTest::newRow("a character outside the code page after forty shared characters")
        << QStringList{QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. z"),
                       QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. \u03a9"),
                       QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. ")}
        << QStringList{QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. "),
                       QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. z"),
                       QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. \u03a9")};
}

void TestCriteria::sortFoldsOnlyAsciiLetters()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    QCOMPARE(sortedLines(lines), sorted);
}

void TestCriteria::sortAgreesWithTheComparison_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("outsider");
    QTest::addColumn<int>("tied");

    // Each row gives the number of generated lines, an outsider line to add twice (none when
    // empty) and the size of each run of tied lines (none when 0).
    QTest::newRow("a few thousand lines") << 3000 << QString() << 0;
    // Long lists are parted by ranges of their first characters and sorted a part at a time.
    QTest::newRow("a list sorted in parts") << 60000 << QString() << 0;
    // Twice, so that the sort has to read it: a character outside the code page early on, one after
    // forty shared characters and one after sixty.
    QTest::newRow("a list sorted in parts, a character outside the code page")
        << 60000 << QStringLiteral("Data: 01/02/2026  Ora: \u03a9") << 0;
    QTest::newRow("a list sorted in parts, a character outside the code page after forty")
        << 60000 << QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. \u03a9") << 0;
    QTest::newRow("a list sorted in parts, a character outside the code page after sixty")
        << 60000 << QStringLiteral("Data: 01/02/2026  Ora: 10:00  Cod. art. ART-123456789012345 \u03a9") << 0;
    // The sort takes 48 characters a step; a run of at most eight lines tied so far is finished by
    // comparing their texts, a longer one by a further step.
    QTest::newRow("runs of five lines tied at a step's end") << 0 << QString() << 5;
    QTest::newRow("runs of twenty lines tied at a step's end") << 0 << QString() << 20;
    QTest::newRow("a list sorted in parts, runs of five lines tied at a step's end") << 60000 << QString() << 5;
    QTest::newRow("a list sorted in parts, runs of twenty lines tied at a step's end") << 60000 << QString() << 20;
}

// Lines of the kind the lists show, long and alike (a shared start, letters of both cases, the
// characters between Z and a, code page characters above 7F, prefixes of one another), sorted and
// compared with a stable sort by the comparison itself. Ahead of them, `tied` lines for each start
// of 47, 48, 49, 95, 96, 97 and 144 characters: they share it, in either case, and one of them ends
// there, first, in the middle or last of its lines, while the others go on by 1 to 60 characters.
void TestCriteria::sortAgreesWithTheComparison()
{
    QFETCH(int, count);
    QFETCH(QString, outsider);
    QFETCH(int, tied);
    // Characters for random tails: both cases, the characters between Z and a, blank, digits,
    // slash, and characters above 7F.
    const QString alphabet = QStringLiteral("aAbBzZ_[`~ 0/9\u00e0\u00c0\u00ff\u20ac\u0152\u0081");
    // A fixed seed, so every run builds the same lines.
    std::mt19937 random(20261212);
    QStringList lines;
    if (!outsider.isEmpty()) {
        lines.append(outsider);
        lines.append(outsider);
    }
    const QString filler = QStringLiteral("Rossi Mario  Via Roma 12  Bari  Tel. 080 ");
    for (const int shared : {47, 48, 49, 95, 96, 97, 144}) {
        // The line that ends at the shared start is put first, in the middle or last of its run;
        // with tied at 0 the inner loop adds nothing.
        for (const int endsThere : {0, tied / 2, tied - 1}) {
            QString start = QStringLiteral("%1 %2 ").arg(shared).arg(endsThere);
            // Each step adds one character, so the start ends exactly at `shared` characters; the
            // filler character is chosen by the current length, so starts of different lengths
            // agree on the text after their labels.
            while (start.size() < shared) {
                start += filler.at(start.size() % filler.size());
            }
            for (int i = 0; i < tied; ++i) {
                // Every third line is in capitals, so the lines of a run tie only when case is
                // folded.
                QString line = i % 3 == 1 ? start.toUpper() : start;
                // The line at endsThere gets no tail and ends at the shared start; the others get
                // 1 to 60 random characters.
                const int length = i == endsThere ? 0 : 1 + int(random() % 60);
                for (int c = 0; c < length; ++c) {
                    line += alphabet.at(int(random() % alphabet.size()));
                }
                lines.append(line);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        // Generated lines share a start that differs only in one digit (0, 1 or 2), followed by up
        // to 39 random characters.
        QString line = QStringLiteral("Data: 0%1/02/2026  Ora: ").arg(i % 3);
        const int length = int(random() % 40);
        for (int c = 0; c < length; ++c) {
            line += alphabet.at(int(random() % alphabet.size()));
        }
        lines.append(line);
        if (i % 7 == 0) {
            lines.append(line.toUpper());
            // Every seventh line also adds its upper-case copy and a random prefix of it, from
            // empty to the whole line, so ties and prefixes are common.
            lines.append(line.left(int(random() % (line.size() + 1))));
        }
    }
    QStringList expected = lines;
    // The reference order is a stable sort by asciiCompareNoCase itself, so ListLines::sort must
    // agree with that comparison and keep tied lines in input order.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const QString& a, const QString& b) { return asciiCompareNoCase(a, b) < 0; });
    QCOMPARE(sortedLines(lines), expected);
}

void TestCriteria::findNext_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastKey");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("keyAfter");

    // A key that differs from lastKey starts at the first line, whatever is selected; "ALFA" hits
    // "Alfa uno" at 0, and lastKey becomes the key in lower case.
    QTest::newRow("new key tests the first line") << 2 << "ALFA" << "" << 0 << "alfa";
    QTest::newRow("new key walks to the first hit") << 0 << "due" << "uno" << 1 << "due";
    // A key equal to lastKey starts after the selection: from 0 the next line with "uno" is 2.
    QTest::newRow("same key moves after the selection") << 0 << "uno" << "uno" << 2 << "uno";
    QTest::newRow("same key wraps to the first line") << 2 << "Uno" << "uno" << 0 << "uno";
    QTest::newRow("only hit is the selection") << 1 << "due" << "due" << 1 << "due";
    QTest::newRow("changed key starts again from the top") << 2 << "uno" << "gamma" << 0 << "uno";
    // When no line holds the key, the selection stays and the key is still stored.
    QTest::newRow("no hit keeps the selection") << 3 << "zzz" << "" << 3 << "zzz";
    // An empty key hits nothing; the selection stays and lastKey becomes empty.
    QTest::newRow("empty key never hits") << 2 << "" << "x" << 2 << "";
    // With no selection (-1) and no hit, the first line is selected.
    QTest::newRow("no selection selects the first line") << -1 << "zzz" << "" << 0 << "zzz";
    // The trailing blank is kept, and no line holds "due" followed by a blank, so the selection
    // stays at 0.
    QTest::newRow("key is not trimmed") << 0 << "due " << "" << 0 << "due ";
    QTest::newRow("leading blank of the key") << 0 << " due" << "" << 1 << " due";
    QTest::newRow("accented letters do not fold") << 0 << QStringLiteral("\u00e8rica") << "" << 0
                                                  << QStringLiteral("\u00e8rica");
}

void TestCriteria::findNext()
{
    QFETCH(int, selected);
    QFETCH(QString, typed);
    QFETCH(QString, lastKey);
    QFETCH(int, expected);
    QFETCH(QString, keyAfter);

    const QStringList lines{"Alfa uno", "beta due", "Gamma uno", "delta", QStringLiteral("\u00c8rica")};
    QCOMPARE(FindNextInList(lines, selected, typed, lastKey), expected);
    QCOMPARE(lastKey, keyAfter);
}

void TestCriteria::findNextOnEmptyListKeepsKey()
{
    QString lastKey = QStringLiteral("alfa");
    // On an empty list the result is -1 and lastKey is left as it was, even for a new key.
    QCOMPARE(FindNextInList({}, 0, u"beta", lastKey), -1);
    QCOMPARE(lastKey, QStringLiteral("alfa"));
}

void TestCriteria::findRecordByListLine_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("number");

    // Records 1 and 4 both give "Rossi     x"; the later one, number 4, is taken.
    QTest::newRow("identical lines pick the later record") << "Rossi     x" << 4;
    // "Abcdefghijklmnop" is cut to its first 10 letters in the line, and the chosen text has the
    // same cut.
    QTest::newRow("name longer than its column") << "Abcdefghijstorico" << 3;
    // The chosen text is trimmed, then compared with "Bianchi" padded to 10 columns and "y".
    QTest::newRow("chosen text trimmed") << "  Bianchi   y  " << 2;
    // No record gives the line: number stays 0 and the record stays empty.
    QTest::newRow("no record gives the line") << "Verdi     z" << 0;
}

void TestCriteria::findRecordByListLine()
{
    QFETCH(QString, chosen);
    QFETCH(int, number);

    const QList<QByteArray> records = {
        handRecord("Rossi", "Roma", "x"),
        handRecord("Bianchi", "", "y"),
        handRecord("Abcdefghijklmnop", "", "storico"),
        handRecord("Rossi", "Milano", "x"),
    };
    RecordFile file(writeFile(records), prova());
    ListLineMatch match;
    FindRecordByListLine(file, ListLineFormat(prova(), NameAndNote), chosen, match);
    QCOMPARE(match.number, number);
    // The match holds the stored bytes of the record, not the line.
    QCOMPARE(match.record, number > 0 ? records[number - 1] : QByteArray());
}

void TestCriteria::findRecordInALargeFile_data()
{
    QTest::addColumn<QList<int>>("giving");   // the records that give the chosen line
    QTest::addColumn<int>("number");

    // The scan reads 20,000 records in four parts of 5,000 at once.
    QTest::newRow("in two parts") << QList<int>{3, 12000} << 12000;
    QTest::newRow("twice in one part") << QList<int>{7000, 9000} << 9000;
    QTest::newRow("three times in the first part") << QList<int>{1, 2500, 4999} << 4999;
    QTest::newRow("in every part, twice in the last") << QList<int>{10, 6000, 11000, 16000, 19999} << 19999;
    // 5000 ends the first part and 5001 starts the second, so a match on each side of the seam
    // must still resolve to the later one.
    QTest::newRow("last of one part and first of the next") << QList<int>{5000, 5001} << 5001;
    QTest::newRow("twice in one part, once in a later one") << QList<int>{6000, 9999, 14000} << 14000;
    QTest::newRow("first and last record of the file") << QList<int>{1, 20000} << 20000;
    QTest::newRow("one record") << QList<int>{12345} << 12345;
}

// Records that give the same line differ in a field the line leaves out, so the record found
// tells which one it was.
void TestCriteria::findRecordInALargeFile()
{
    QFETCH(QList<int>, giving);
    QFETCH(int, number);

    constexpr int Count = 20000;
    QList<QByteArray> records;
    for (int i = 1; i <= Count; ++i) {
        const QByteArray citta = QByteArray::number(i);
        // Citta holds the record number, which the line leaves out; the other records are named
        // "Nome" and a number, which never gives "Rossi     x".
        records.append(giving.contains(i) ? handRecord("Rossi", citta, "x") : handRecord("Nome " + citta, citta, "x"));
    }
    RecordFile file(writeFile(records), prova());
    ListLineMatch match;
    FindRecordByListLine(file, ListLineFormat(prova(), NameAndNote), u"Rossi     x", match);
    QCOMPARE(match.number, number);
    QCOMPARE(match.record, records[number - 1]);
}

void TestCriteria::findRecordFailureKeepsNoMatch()
{
    RecordFile file(writeFile({handRecord("Rossi", "", "x")}), prova());
    // Reads fail from the first one, so the search ends in RecordFileError before any record is
    // compared.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    ListLineMatch match;
    QVERIFY_THROWS_EXCEPTION(RecordFileError,
                             FindRecordByListLine(file, ListLineFormat(prova(), NameAndNote), u"Rossi     x", match));
    // The failed search leaves number at 0, the value for no match.
    QCOMPARE(match.number, 0);
}

QTEST_GUILESS_MAIN(TestCriteria)
#include "tst_criteria.moc"
