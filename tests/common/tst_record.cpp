/*
 * Checks the byte format of the record layer: each text field sits at a fixed offset of a
 * fixed-size record as one length byte followed by up to its capacity of single-byte code-page
 * characters. Writes trim surrounding whitespace, cut at the capacity, store '?' for characters
 * the code page lacks, and overwrite only as many bytes as the new text, so remnants stay behind.
 * Reads honour the length byte, capped at the capacity, so remnants and neighbouring fields never
 * show. Flags are two-character fields that read true or false only for the exact bytes of "Sì" or
 * "No". FieldCodec applies the same rules straight on a raw buffer.
 */
#include "common/core/layouts.h"
#include "common/core/record.h"

#include <QtTest>

namespace {

// Places a length byte and raw bytes at an offset of a hand-built record.
void put(QByteArray& record, int offset, const QByteArray& stored)
{
    // QByteArray::replace with a length equal to the inserted size keeps the record's size, so the
    // hand-built bytes stay comparable whole; the caller must keep offset + 1 + size inside the
    // record.
    record[offset] = char(stored.size());
    record.replace(offset + 1, stored.size(), stored);
}

} // namespace

class TestRecord : public QObject
{
    Q_OBJECT

private slots:
    void customerRecordMatchesHandBuiltBytes();
    void trimmedOnWrite_data();
    void trimmedOnWrite();
    void cutAtCapacity();
    void shorterTextLeavesRemnants();
    void readIgnoresRemnants_data();
    void readIgnoresRemnants();
    void flags_data();
    void flags();
    void setFlag();
    void codecReadsInsideABlock();
};

void TestRecord::customerRecordMatchesHandBuiltBytes()
{
    // A customer record is 3372 bytes; every field left unset stays zero, that is length 0, which
    // is why DataNasc reads back as an empty string.
    QByteArray expected(3372, '\0');
    put(expected, 0, "Rossi Mario");
    put(expected, 300, "Bonifico a 30 gg, modalit\xe0 \x80");
    put(expected, 726, "RSSMRA80A01H501U");
    // The Ricontatta flag by hand: length 2 and the two code-page bytes that setFlag(true) writes.
    expected[1863] = '\x02';
    expected[1864] = '\x53';
    expected[1865] = '\xec';
    put(expected, 3121, "Ultimo campo");

    Record written(Layouts::cliente());
    written.setText("Cliente", u"  Rossi Mario  ");
    // The accented letter and the euro sign each become one code-page byte, so the length byte is
    // the character count, 28 here.
    written.setText("Estremi", u"Bonifico a 30 gg, modalit\u00e0 \u20ac");
    written.setText("CodFisc", u"RSSMRA80A01H501U");
    written.setFlag("Ricontatta", true);
    written.setText("Desc03", u"Ultimo campo");
    QCOMPARE(written.bytes(), expected);

    const Record read(Layouts::cliente(), expected);
    QCOMPARE(read.text("Cliente"), u"Rossi Mario");
    QCOMPARE(read.text("Estremi"), u"Bonifico a 30 gg, modalit\u00e0 \u20ac");
    QCOMPARE(read.text("CodFisc"), u"RSSMRA80A01H501U");
    QCOMPARE(read.flag("Ricontatta"), std::optional<bool>(true));
    QCOMPARE(read.text("Desc03"), u"Ultimo campo");
    QCOMPARE(read.text("DataNasc"), QString());
}

void TestRecord::trimmedOnWrite_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stored");

    QTest::newRow("blanks around a surname") << QStringLiteral("  Rossi  ") << QByteArray("\x05Rossi");
    QTest::newRow("tab, CR, LF") << QStringLiteral("\tRossi\r\n") << QByteArray("\x05Rossi");
    QTest::newRow("inner blanks kept") << QStringLiteral(" De  Luca ") << QByteArray("\x08" "De  Luca");
    // A text that trims to nothing stores only a zero length byte.
    QTest::newRow("only blanks") << QStringLiteral("   ") << QByteArray("\x00", 1);
    QTest::newRow("empty") << QString() << QByteArray("\x00", 1);
    QTest::newRow("accented") << QStringLiteral("Nicol\u00f2 ") << QByteArray("\x06Nicol\xf2");
    // Trimming comes before conversion, so the inner blank survives and the unmapped character
    // becomes '?', giving length 4.
    QTest::newRow("unrepresentable") << QStringLiteral("Li \u4e2d") << QByteArray("\x04Li ?");
}

void TestRecord::trimmedOnWrite()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stored);

    Record record(Layouts::cliente());
    record.setText("Cliente", text);
    // Only the field's own bytes are compared; the rest of the record stays zero.
    QCOMPARE(record.bytes().left(stored.size()), stored);
}

void TestRecord::cutAtCapacity()
{
    // The customer's payment method (250) copied into the schedule's Officina (150, offset 893).
    QString text;
    // 250 characters cycling a to z; Officina holds 150, so characters 151 to 250 are dropped and
    // the length byte is 150.
    for (int i = 0; i < 250; ++i) {
        text.append(QChar(u'a' + i % 26));
    }
    QByteArray expected(1368, '\0');
    expected[893] = char(150);
    expected.replace(894, 150, text.left(150).toLatin1());

    Record record(Layouts::scadenza());
    record.setText("Officina", text);
    QCOMPARE(record.bytes(), expected);
    QCOMPARE(record.text("Officina"), text.left(150));
    QCOMPARE(record.text("Costo"), QString());
}

void TestRecord::shorterTextLeavesRemnants()
{
    Record record(Layouts::cliente());
    record.setText("Sesso", u"M");
    record.setText("Cliente", u"Bianchi");
    // The second write overwrites only the length byte and two characters, leaving "anchi" from
    // "Bianchi" behind, and leaves Sesso untouched.
    record.setText("Cliente", u"Bo");
    QCOMPARE(record.bytes().left(8), QByteArray("\x02" "Boanchi"));
    QCOMPARE(record.text("Cliente"), u"Bo");
    QCOMPARE(record.text("Sesso"), u"M");
}

void TestRecord::readIgnoresRemnants_data()
{
    QTest::addColumn<QByteArray>("field"); // ProvNasc, capacity 2, at offset 133
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty with remnants") << QByteArray("\x00" "RM", 3) << QString();
    QTest::newRow("one letter, one remnant") << QByteArray("\x01" "RM") << QStringLiteral("R");
    QTest::newRow("full") << QByteArray("\x02" "RM") << QStringLiteral("RM");
    // A length above the capacity is read as the capacity, 2, so Sesso's bytes at 136 never join
    // the text.
    QTest::newRow("length 0xFF reads the capacity only") << QByteArray("\xff" "RM") << QStringLiteral("RM");
    QTest::newRow("length 3 reads the capacity only") << QByteArray("\x03" "RM") << QStringLiteral("RM");
    // Reads trim too: a leading blank written by another program is dropped.
    QTest::newRow("blanks stored by another writer") << QByteArray("\x02 R") << QStringLiteral("R");
    QTest::newRow("a byte of the code page above 7F") << QByteArray("\x02\x80R") << QStringLiteral("\u20acR");
}

void TestRecord::readIgnoresRemnants()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, expected);

    QByteArray bytes(3372, '\0');
    bytes.replace(133, 3, field);
    // Sesso follows at 136; a read past ProvNasc would show its bytes.
    bytes[136] = '\x01';
    bytes[137] = 'F';
    const Record record(Layouts::cliente(), bytes);
    QCOMPARE(record.text("ProvNasc"), expected);
    // The read into a room reads the same text, and a second read into it replaces the first.
    FieldCodec::FieldRoom room;
    const int sesso = Layouts::cliente().require("Sesso");
    QCOMPARE(FieldCodec::read(bytes.constData(), Layouts::cliente(), sesso, room), u"F");
    QCOMPARE(FieldCodec::read(bytes.constData(), Layouts::cliente(), Layouts::cliente().require("ProvNasc"), room),
             expected);
}

void TestRecord::flags_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<std::optional<bool>>("expected");

    QTest::newRow("S\u00ec") << QByteArray("\x02\x53\xec") << std::optional<bool>(true);
    QTest::newRow("No") << QByteArray("\x02\x4e\x6f") << std::optional<bool>(false);
    // Only the exact case and the exact two bytes count; any other text, including a length of 1
    // before the same bytes, reads as no value.
    QTest::newRow("SI") << QByteArray("\x02SI") << std::optional<bool>();
    QTest::newRow("lower-case s\u00ec") << QByteArray("\x02s\xec") << std::optional<bool>();
    QTest::newRow("NO") << QByteArray("\x02NO") << std::optional<bool>();
    QTest::newRow("empty") << QByteArray("\x00Si", 3) << std::optional<bool>();
    QTest::newRow("S alone") << QByteArray("\x01\x53\xec") << std::optional<bool>();
}

void TestRecord::flags()
{
    QFETCH(QByteArray, field);
    QFETCH(std::optional<bool>, expected);

    QByteArray bytes(1368, '\0');
    // Effettuata takes the last 3 bytes of the 1368-byte schedule record.
    bytes.replace(1365, 3, field); // Effettuata
    const Record record(Layouts::scadenza(), bytes);
    QCOMPARE(record.flag("Effettuata"), expected);
}

void TestRecord::setFlag()
{
    Record record(Layouts::scadenza());
    record.setFlag("DaConfermare", true);
    record.setFlag("Effettuata", false);
    // DaConfermare at 1362 and Effettuata at 1365 are the record's last six bytes, true then
    // false.
    QCOMPARE(record.bytes().mid(1362), QByteArray("\x02\x53\xec\x02\x4e\x6f"));
}

void TestRecord::codecReadsInsideABlock()
{
    const RecordLayout& layout = Layouts::vendita();
    // Two sale records of 1517 bytes back to back, each with CodFisc at offset 944.
    QByteArray block(2 * 1517, '\0');
    put(block, 0 + 944, "AAAAAA00A00A000A");
    put(block, 1517 + 944, "BBBBBB00B00B000B");
    const int codFisc = layout.require("CodFisc");

    QCOMPARE(FieldCodec::read(block.constData() + 1517, layout, codFisc), u"BBBBBB00B00B000B");
    // Writing through a pointer to the second record changes only its length byte and first
    // character, leaving the remnant "B" and the first record as they were.
    FieldCodec::write(block.data() + 1517, layout, codFisc, u"x");
    QCOMPARE(block.mid(1517 + 944, 3), QByteArray("\x01xB"));
    QCOMPARE(FieldCodec::read(block.constData(), layout, codFisc), u"AAAAAA00A00A000A");
}

QTEST_GUILESS_MAIN(TestRecord)
#include "tst_record.moc"
