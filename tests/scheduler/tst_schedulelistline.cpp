/*
 * Checks the one-line summary that ScheduleListLine builds from a raw scadenza record.
 * RecordBuilder encodes the field texts into record bytes, build reads those bytes, and each data
 * row gives the exact line expected. The line is a 35-character cause, then the date, the time, a
 * 24-character customer, a 24-character agent and the amount after a euro sign, so in every row
 * the sign lands at index 137.
 */
#include "scheduler/schedulelistline.h"

#include "support/recordbuilder.h"

#include <QTest>

namespace {

using Fields = RecordBuilder::FieldTexts;

// Builds the padding in expected lines: 15 letters of cause plus blanks(20) fill the 35-character
// cause column.
QString blanks(int count)
{
    return QString(count, u' ');
}

} // namespace

Q_DECLARE_METATYPE(Fields)

class TestScheduleListLine : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
};

void TestScheduleListLine::line_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("expected");

    // Note and Anno are set but must not appear, since only cause, date, time, customer, agent and
    // amount make up the line.
    QTest::newRow("every piece")
        << Fields{{"Dettagli", "Rinnovo polizza"}, {"Data", "07/03/2026"}, {"Ora", "09:30"},
                  {"Pagatore", "Rossi Mario"}, {"Beneficiario", "Verdi Luca"}, {"Costo", "150,00"},
                  {"Note", "not in the line"}, {"Anno", "2026"}}
        << QStringLiteral("Rinnovo polizza") + blanks(20) + "  Data: 07/03/2026  Ora: 09:30  Cliente: Rossi Mario" +
               blanks(13) + "  Agente:  Verdi Luca" + blanks(14) + "  \u20ac 150,00";
    // An empty date, time or agent still takes its full width in blanks, while the amount is only
    // trimmed.
    QTest::newRow("blanks trimmed, amount neither padded nor cut")
        << Fields{{"Dettagli", "  Visita  "}, {"Pagatore", " Bianchi "}, {"Costo", "  1.234.567,89  "}}
        << QStringLiteral("Visita") + blanks(29) + "  Data: " + blanks(10) + "  Ora: " + blanks(5) + "  Cliente: " +
               "Bianchi" + blanks(17) + "  Agente:  " + blanks(24) + "  \u20ac 1.234.567,89";
    // Cuts fall at character counts, and each accented letter counts once: the cause stops at 35
    // characters mid-word, and customer and agent stop at 24.
    QTest::newRow("long cause, customer and agent cut, accented letters kept")
        << Fields{{"Dettagli", "Pagamento della seconda rata dell'anno"},
                  {"Pagatore", "Nicol\u00f2 Sant'Ambrogio di Valpolicella"},
                  {"Beneficiario", "Agenzia Generale Citt\u00e0 di Castello"}}
        << QStringLiteral("Pagamento della seconda rata dell'a") + "  Data: " + blanks(10) + "  Ora: " + blanks(5) +
               "  Cliente: Nicol\u00f2 Sant'Ambrogio di " + "  Agente:  Agenzia Generale Citt\u00e0 d" + "  \u20ac ";
}

void TestScheduleListLine::line()
{
    QFETCH(Fields, fields);
    QFETCH(QString, expected);

    const QByteArray record = RecordBuilder::bytes(RecordBuilder::scadenza, fields);
    const QString line = ScheduleListLine().build(record.constData());
    QCOMPARE(line, expected);
    // The fixed widths and labels add up as 35 + 8 + 10 + 7 + 5 + 11 + 24 + 11 + 24 + 2 = 137,
    // whatever the field texts are.
    QCOMPARE(line.indexOf(u'\u20ac'), 137);
}

QTEST_MAIN(TestScheduleListLine)
#include "tst_schedulelistline.moc"
