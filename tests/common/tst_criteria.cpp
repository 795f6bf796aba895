#include "common/core/criteria.h"
#include "common/core/recordfile.h"
#include "common/core/recordscan.h"
#include "support/syntheticrecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const RecordLayout& prova()
{
    return Synthetic::layout();
}

QByteArray handRecord(const QByteArray& nome, const QByteArray& citta = {}, const QByteArray& nota = {})
{
    return Synthetic::record(nome, citta, nota);
}

// "Èrica" in Windows-1252.
const QByteArray Erica = QByteArray("\xC8rica Verdi");

const QList<QByteArray> CriteriaRecords = {
    handRecord("Rossi Mario", "Milano", "cliente  storico"),
    handRecord("Bianchi Anna", "Roma", "nuovo"),
    handRecord("ROSSI LUCA", "Roma"),
    handRecord(Erica, "Milano", " spazio"),
};

constexpr LinePiece NameOnly[] = {freePiece("Nome")};
constexpr LinePiece NameAndNote[] = {columnPiece("Nome", 10), freePiece("Nota")};

const char* const CriteriaFields[] = {"Nome", "Citta", "Nota"};

} // namespace

class TestCriteria : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fixedWidthStr_data();
    void fixedWidthStr();
    void lineFormatBuildsColumnsLiteralsAndFreeEnd();

    void criteriaSearch_data();
    void criteriaSearch();
    void collectStopsOnFailure();
    void collectSkipsADamagedRecord();

    void sortFoldsOnlyAsciiLetters_data();
    void sortFoldsOnlyAsciiLetters();

    void findNext_data();
    void findNext();
    void findNextOnEmptyListKeepsKey();

    void findRecordByListLine_data();
    void findRecordByListLine();
    void findRecordFailureKeepsNoMatch();

private:
    QString writeFile(const QList<QByteArray>& records);

    QTemporaryDir m_dir;
};

void TestCriteria::init()
{
    QVERIFY(m_dir.isValid());
}

void TestCriteria::cleanup()
{
    FileOpSeam::clearHook();
}

QString TestCriteria::writeFile(const QList<QByteArray>& records)
{
    const QString path = m_dir.filePath(QStringLiteral("Prova.pro"));
    return Synthetic::writeFile(path, records) ? path : QString();
}

void TestCriteria::fixedWidthStr_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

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
    constexpr LinePiece pieces[] = {
        columnPiece("Nome", 10), literalPiece("  \u20ac "), joinedPiece("Citta", "Nome", 12),
        literalPiece(" | "), freePiece("Nota"),
    };
    const ListLineFormat format(prova(), pieces);
    const QByteArray record = handRecord("Mario Rossi Bianchi", "", "  fine  ");
    // The empty first field of the joined column leaves its blank in front.
    QCOMPARE(format.build(record.constData()), QStringLiteral("Mario Ross  \u20ac  Mario Rossi | fine"));
}

void TestCriteria::criteriaSearch_data()
{
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("listed");

    const QString erica = QString::fromLatin1(Erica);
    QTest::newRow("all blank lists every record")
        << QStringList{"", "", ""} << 0 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA", erica};
    QTest::newRow("lower case finds any ASCII case")
        << QStringList{"rossi", "", ""} << 1 << QStringList{"Rossi Mario", "ROSSI LUCA"};
    QTest::newRow("capitals find mixed case")
        << QStringList{"", "MILANO", ""} << 1 << QStringList{"Rossi Mario", erica};
    QTest::newRow("AND of two criteria")
        << QStringList{"rossi", "roma", ""} << 2 << QStringList{"ROSSI LUCA"};
    QTest::newRow("accented letters do not fold")
        << QStringList{QStringLiteral("\u00e8rica"), "", ""} << 1 << QStringList{};
    QTest::newRow("accented letter as stored")
        << QStringList{QStringLiteral("\u00c8RICA"), "", ""} << 1 << QStringList{erica};
    QTest::newRow("two blanks and one filled criterion")
        << QStringList{"", "roma", "  "} << 1 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA"};
    QTest::newRow("blanks only are not counted")
        << QStringList{"   ", "", ""} << 0 << QStringList{"Rossi Mario", "Bianchi Anna", "ROSSI LUCA", erica};
    QTest::newRow("leading blank must be matched")
        << QStringList{" mario", "", ""} << 1 << QStringList{"Rossi Mario"};
    QTest::newRow("leading blank absent from the field") << QStringList{" rossi", "", ""} << 1 << QStringList{};
    QTest::newRow("leading blank as stored") << QStringList{"", "", " spazio"} << 1 << QStringList{erica};
    QTest::newRow("nothing matches") << QStringList{"zzz", "", ""} << 1 << QStringList{};
}

void TestCriteria::criteriaSearch()
{
    QFETCH(QStringList, criteria);
    QFETCH(int, k);
    QFETCH(QStringList, listed);

    const QString path = writeFile(CriteriaRecords);
    const CriteriaQuery query(prova(), CriteriaFields, criteria);
    QCOMPARE(query.filled(), k);
    RecordFile file(path, prova());
    QStringList lines;
    collectListLines(file, ListLineFormat(prova(), NameOnly),
                     [&](const char* record) { return query.matches(record); }, lines);
    QCOMPARE(lines, listed);
}

void TestCriteria::collectStopsOnFailure()
{
    const QString path = writeFile(CriteriaRecords);
    RecordFile file(path, prova());
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    QStringList lines;
    QVERIFY_THROWS_EXCEPTION(RecordFileError,
                             collectListLines(file, ListLineFormat(prova(), NameOnly), {}, lines));
    QVERIFY(lines.isEmpty());
}

void TestCriteria::collectSkipsADamagedRecord()
{
    // The test converts the note to a whole number: the second record's cannot be, and only that
    // record is left out; a file failure is something else and still ends the listing.
    RecordFile file(writeFile({handRecord("Uno", "", "1"), handRecord("Due", "", "x"), handRecord("Tre", "", "3"),
                               handRecord("Quattro", "", "40")}),
                    prova());
    const int nota = prova().require("Nota");
    QStringList lines;
    collectListLines(file, ListLineFormat(prova(), NameOnly), [&](const char* record) {
        bool ok = false;
        const int value = FieldCodec::read(record, prova(), nota).toInt(&ok);
        if (!ok) {
            throw FieldConversionError("not a whole number");
        }
        return value < 10;
    }, lines);
    QCOMPARE(lines, (QStringList{"Uno", "Tre"}));
}

void TestCriteria::sortFoldsOnlyAsciiLetters_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("ASCII letters without case")
        << QStringList{"beta", "Alfa", "ALFA2", "alfa1"} << QStringList{"Alfa", "alfa1", "ALFA2", "beta"};
    QTest::newRow("underscore after the letters") << QStringList{"a_", "ab"} << QStringList{"ab", "a_"};
    QTest::newRow("accented letters by their code")
        << QStringList{QStringLiteral("\u00c8rica"), "Zeta", "erica"}
        << QStringList{"erica", "Zeta", QStringLiteral("\u00c8rica")};
    QTest::newRow("padding blanks before letters")
        << QStringList{"Rossia", "Rossi     Tel."} << QStringList{"Rossi     Tel.", "Rossia"};
}

void TestCriteria::sortFoldsOnlyAsciiLetters()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, sorted);
    sortListLines(lines);
    QCOMPARE(lines, sorted);
}

void TestCriteria::findNext_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lastKey");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("keyAfter");

    QTest::newRow("new key tests the first line") << 2 << "ALFA" << "" << 0 << "alfa";
    QTest::newRow("new key walks to the first hit") << 0 << "due" << "uno" << 1 << "due";
    QTest::newRow("same key moves after the selection") << 0 << "uno" << "uno" << 2 << "uno";
    QTest::newRow("same key wraps to the first line") << 2 << "Uno" << "uno" << 0 << "uno";
    QTest::newRow("only hit is the selection") << 1 << "due" << "due" << 1 << "due";
    QTest::newRow("changed key starts again from the top") << 2 << "uno" << "gamma" << 0 << "uno";
    QTest::newRow("no hit keeps the selection") << 3 << "zzz" << "" << 3 << "zzz";
    QTest::newRow("empty key never hits") << 2 << "" << "x" << 2 << "";
    QTest::newRow("no selection selects the first line") << -1 << "zzz" << "" << 0 << "zzz";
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
    QCOMPARE(FindNextInList({}, 0, u"beta", lastKey), -1);
    QCOMPARE(lastKey, QStringLiteral("alfa"));
}

void TestCriteria::findRecordByListLine_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("number");

    QTest::newRow("identical lines pick the later record") << "Rossi     x" << 4;
    QTest::newRow("name longer than its column") << "Abcdefghijstorico" << 3;
    QTest::newRow("chosen text trimmed") << "  Bianchi   y  " << 2;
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
    QCOMPARE(match.record, number > 0 ? records[number - 1] : QByteArray());
}

void TestCriteria::findRecordFailureKeepsNoMatch()
{
    RecordFile file(writeFile({handRecord("Rossi", "", "x")}), prova());
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    ListLineMatch match;
    QVERIFY_THROWS_EXCEPTION(RecordFileError,
                             FindRecordByListLine(file, ListLineFormat(prova(), NameAndNote), u"Rossi     x", match));
    QCOMPARE(match.number, 0);
}

QTEST_GUILESS_MAIN(TestCriteria)
#include "tst_criteria.moc"
