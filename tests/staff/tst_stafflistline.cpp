/*
 * Checks the fixed-width text lines that StaffListLine builds for one staff record in its search
 * and renewal layouts. Each case turns field texts into a raw dipendente record with
 * RecordBuilder, passes the record's bytes to build(), and compares the whole line with one
 * assembled from labels, values and blanks(n) padding. The expected strings show each column
 * trimmed, then cut or blank-padded to a fixed width, behind a label that starts with two blanks.
 */
#include "staff/stafflistline.h"

#include "support/recordbuilder.h"

#include <QTest>

namespace {

using Fields = RecordBuilder::FieldTexts;

QString blanks(int count)
{
    return QString(count, u' ');
}

// Builds a new record for each call, and fields absent from the list appear as all-blank columns
// in the expected lines.
QString searchLine(const Fields& fields)
{
    return StaffListLine::search().build(RecordBuilder::bytes(RecordBuilder::dipendente, fields).constData());
}

QString renewalLine(const Fields& fields)
{
    return StaffListLine::renewal().build(RecordBuilder::bytes(RecordBuilder::dipendente, fields).constData());
}

} // namespace

// Registers Fields as a metatype so that it can serve as a QTest data column type.
Q_DECLARE_METATYPE(Fields)

class TestStaffListLine : public QObject
{
    Q_OBJECT

private slots:
    void searchLine_data();
    void searchLine();
    void renewalLine_data();
    void renewalLine();
};

void TestStaffListLine::searchLine_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("expected");

    // The search widths are name 28, C.F. 16, Mans. 24 and Tel. 14: "Rossi Mario" is 11 characters
    // plus 17 blanks, which makes 28. Categoria is given but never appears in the line.
    QTest::newRow("every piece")
        << Fields{{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA70A01F205X"}, {"Codice", "Agente"},
                  {"Recapito", "Cellulare"}, {"Note", "Patente B"}, {"Categoria", "non in riga"}}
        << QStringLiteral("Rossi Mario") + blanks(17) + "  C.F. " + "RSSMRA70A01F205X" + "  Mans. " + "Agente" +
               blanks(18) + "  Tel. " + "Cellulare" + blanks(5) + "  Note: " + "Patente B";
    // The name is one column built from two trimmed fields, not two columns.
    QTest::newRow("blanks around surname and name")
        << Fields{{"Cognome", "  De Luca "}, {"Nome", " Anna  "}, {"Note", "  nota  "}}
        << QStringLiteral("De Luca Anna") + blanks(16) + "  C.F. " + blanks(16) + "  Mans. " + blanks(24) +
               "  Tel. " + blanks(14) + "  Note: " + "nota";
    // "Sant'Ambrogio di Valpolicella Maria" is 35 characters and is cut to its first 28.
    QTest::newRow("joined name cut at 28")
        << Fields{{"Cognome", "Sant'Ambrogio di Valpolicella"}, {"Nome", "Maria"}}
        << QStringLiteral("Sant'Ambrogio di Valpolicell") + "  C.F. " + blanks(16) + "  Mans. " + blanks(24) +
               "  Tel. " + blanks(14) + "  Note: ";
    // Not FixedWidthStr of the whole: the leading blank of an empty surname stays.
    QTest::newRow("empty surname keeps the leading blank")
        << Fields{{"Nome", "Mario"}}
        << QStringLiteral(" Mario") + blanks(22) + "  C.F. " + blanks(16) + "  Mans. " + blanks(24) + "  Tel. " +
               blanks(14) + "  Note: ";
    // "Nicolò Luca" counts ò as a single QChar, so 11 characters plus 17 blanks make 28. The Mans.
    // value is cut to 24 and the Tel. value to 14.
    QTest::newRow("long columns cut, accented letters kept")
        << Fields{{"Cognome", "Nicol\u00f2"}, {"Nome", "Luca"}, {"CodFisc", "NCLLCU80A01H501Z"},
                  {"Codice", "Responsabile commerciale di zona"}, {"Recapito", "Telefono ufficio"}}
        << QStringLiteral("Nicol\u00f2 Luca") + blanks(17) + "  C.F. " + "NCLLCU80A01H501Z" + "  Mans. " +
               "Responsabile commerciale" + "  Tel. " + "Telefono uffic" + "  Note: ";
}

void TestStaffListLine::searchLine()
{
    QFETCH(Fields, fields);
    QFETCH(QString, expected);

    const QString line = ::searchLine(fields);
    QCOMPARE(line, expected);
    // The fixed part is 28 + 7 + 16 + 8 + 24 + 7 + 14 + 8 = 112 characters up to "  Note: ", and
    // the note is appended after it without padding.
    QCOMPARE(line.left(112).size(), 112);
}

void TestStaffListLine::renewalLine_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("expected");

    // The renewal widths are name 30, Tel. 12, Scad. 10, Tot. 12 and Rata 12. The euro sign is a
    // single QChar, so "  Tot. € " is 9 characters long.
    QTest::newRow("every piece, euro sign one character")
        << Fields{{"Cognome", "Verdi"}, {"Nome", "Anna"}, {"Recapito", "Casa"}, {"Scadenza", "20/03/2017"},
                  {"Preavviso", "10"}, {"Totale", "12000,00"}, {"Rata", "1000,00"}, {"Acquisto", " Tempo determinato "},
                  {"Decorrenza", "01/01/2016"}}
        << QStringLiteral("Verdi Anna") + blanks(20) + "  Tel. " + "Casa" + blanks(8) + "  Scad. " + "20/03/2017" +
               QStringLiteral("  Tot. \u20ac ") + "12000,00" + blanks(4) + QStringLiteral("  Rata: \u20ac ") +
               "1000,00" + blanks(5) + "  Tipo: " + "Tempo determinato";
    // The 35-character joined name is cut to 30, which keeps its trailing blank. "1234567890,1234"
    // is cut to 12, giving "1234567890,1".
    QTest::newRow("name cut at 30, long columns cut")
        << Fields{{"Cognome", "Sant'Ambrogio di Valpolicella"}, {"Nome", "Maria"}, {"Recapito", "Telefono casa"},
                  {"Scadenza", "20/03/17"}, {"Totale", "1234567890,1234"}, {"Rata", "15"}}
        << QStringLiteral("Sant'Ambrogio di Valpolicella ") + "  Tel. " + "Telefono cas" + "  Scad. " + "20/03/17  " +
               QStringLiteral("  Tot. \u20ac ") + "1234567890,1" + QStringLiteral("  Rata: \u20ac ") + "15" +
               blanks(10) + "  Tipo: ";
}

void TestStaffListLine::renewalLine()
{
    QFETCH(Fields, fields);
    QFETCH(QString, expected);

    const QString line = ::renewalLine(fields);
    QCOMPARE(line, expected);
    // "  Tipo: " always starts at 30 + 7 + 12 + 8 + 10 + 9 + 12 + 10 + 12 = 110, whatever the
    // values are.
    QCOMPARE(line.indexOf(QStringLiteral("  Tipo: ")), 110);
}

QTEST_MAIN(TestStaffListLine)
#include "tst_stafflistline.moc"
