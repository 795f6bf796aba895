/*
 * Tests ArticleListLine::build on product records written by the hand-made record builder. Data
 * rows pair field texts with the expected line. Every row, and the hand-edited record, must also
 * place "  Note: " at index 117. The line is laid out as the code padded to 30 and two blanks,
 * then brand, a space and model padded to 40. After that come "  Costo: " with the cost padded to
 * 12, "  Giacenza: " with the stock padded to 12, and "  Note: " with the note uncut.
 */
#include "warehouse/articlelistline.h"

#include "warehouse/productlistfixtures.h"

#include <QTest>

namespace {

// A run of `count` spaces, used to spell the padding out.
QString blanks(int count)
{
    return QString(count, u' ');
}

// The line of the tool most rows use, written out piece by piece.
const QString DrillLine = QStringLiteral("AB-100") + blanks(24) + QStringLiteral("  ") + QStringLiteral("Bosch PSB 500") +
                          blanks(27) + QStringLiteral("  Costo: ") + QStringLiteral("12,50") + blanks(7) +
                          QStringLiteral("  Giacenza: ") + QStringLiteral("7") + blanks(11) + QStringLiteral("  Note: ") +
                          QStringLiteral("Scaffale alto");

} // namespace

// Lets ProductFields serve as a data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(ProductFields)

class TestArticleListLine : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void storedLengthBoundsTheText();
};

void TestArticleListLine::line_data()
{
    QTest::addColumn<ProductFields>("fields");
    QTest::addColumn<QString>("expected");

    // Descrizione, Prezzo and Sottoscorta are filled but never appear in the line. "Bosch PSB 500"
    // is 13 characters, padded by 27 to 40.
    QTest::newRow("every column")
        << ProductFields{{"Codice", "AB-100"}, {"Marca", "Bosch"}, {"Modello", "PSB 500"}, {"Costo", "12,50"},
                         {"Giacenza", "7"}, {"Note", "Scaffale alto"}, {"Descrizione", "Trapano"},
                         {"Prezzo", "20,00"}, {"Sottoscorta", "2"}}
        << DrillLine;
    QTest::newRow("blanks around each field are trimmed")
        << ProductFields{{"Codice", "  AB-100 "}, {"Marca", " Bosch  "}, {"Modello", "  PSB 500 "},
                         {"Costo", " 12,50 "}, {"Giacenza", " 7  "}, {"Note", "  Scaffale alto  "}}
        << DrillLine;
    // The empty brand still leaves its joining space, so the model part is " Lama 20", 8
    // characters, plus 32 blanks.
    QTest::newRow("an empty brand leaves a leading blank")
        << ProductFields{{"Codice", "X1"}, {"Modello", "Lama 20"}, {"Costo", "0,00"}, {"Giacenza", "0"}}
        << QStringLiteral("X1") + blanks(28) + QStringLiteral("   Lama 20") + blanks(32) + QStringLiteral("  Costo: 0,00") +
               blanks(8) + QStringLiteral("  Giacenza: 0") + blanks(11) + QStringLiteral("  Note: ");
    QTest::newRow("an empty record keeps the fixed part")
        << ProductFields{}
        << blanks(30) + QStringLiteral("  ") + blanks(40) + QStringLiteral("  Costo: ") + blanks(12) +
               QStringLiteral("  Giacenza: ") + blanks(12) + QStringLiteral("  Note: ");
    // Brand and model give 45 characters, cut to the 40 of "Costruzioni Meccaniche Riunite Serie
    // Oro". The cost is cut to 12 characters, "123456789012", and the stock also to 12,
    // "-12345678901". The note stays whole.
    QTest::newRow("long texts are cut at each column's width")
        << ProductFields{{"Codice", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
                         {"Marca", "Costruzioni Meccaniche Riunite"},
                         {"Modello", "Serie Oro 2000"},
                         {"Costo", "123456789012,50"},
                         {"Giacenza", "-1234567890123"},
                         {"Note", "una nota lunga, non tagliata"}}
        << QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123  Costruzioni Meccaniche Riunite Serie Oro") +
               QStringLiteral("  Costo: 123456789012  Giacenza: -12345678901  Note: una nota lunga, non tagliata");
    // Widths count decoded characters: "Città €" is 7 characters and gets 33 blanks to reach 40.
    QTest::newRow("accented letters stored in Windows-1252")
        << ProductFields{{"Codice", QStringLiteral("Q\u00c0-1")}, {"Marca", QStringLiteral("Citt\u00e0")},
                         {"Modello", QStringLiteral("\u20ac")}, {"Costo", "1,00"}, {"Giacenza", "1"},
                         {"Note", QStringLiteral("qualit\u00e0")}}
        << QStringLiteral("Q\u00c0-1") + blanks(26) + QStringLiteral("  Citt\u00e0 \u20ac") + blanks(33) +
               QStringLiteral("  Costo: 1,00") + blanks(8) + QStringLiteral("  Giacenza: 1") + blanks(11) +
               QStringLiteral("  Note: qualit\u00e0");
}

void TestArticleListLine::line()
{
    QFETCH(ProductFields, fields);
    QFETCH(QString, expected);

    const QByteArray record = productBytes(fields);
    const QString built = ArticleListLine().build(record.constData());
    QCOMPARE(built, expected);
    // Holds for every row: 30 + 2 + 40 + 9 + 12 + 12 + 12 = 117, so each cut or padded column
    // keeps its width.
    QCOMPARE(built.indexOf(QStringLiteral("  Note: ")), 117);
}

// A field holds its first L bytes only; what lies after them is a remnant of a longer earlier text.
void TestArticleListLine::storedLengthBoundsTheText()
{
    QByteArray record = productBytes({{"Codice", "AB-100"}, {"Marca", "Bosch"}, {"Modello", "PSB 500"},
                                      {"Costo", "12,50"}, {"Giacenza", "75"}, {"Note", "Scaffale alto, poi basso"}});
    // Setting the stored length to 1 leaves the "5" in place as a remnant the line must not show.
    record[2459] = 1;  // Giacenza: "7" of "75"
    record[2615] = 13; // Note: "Scaffale alto"
    QCOMPARE(ArticleListLine().build(record.constData()), DrillLine);
}

// No QApplication is created, so build is exercised without any GUI.
QTEST_APPLESS_MAIN(TestArticleListLine)
#include "tst_articlelistline.moc"
