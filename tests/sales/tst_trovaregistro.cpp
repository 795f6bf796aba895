/*
 * Checks the register search. `SaleListLine` must turn a stored sale record into a fixed-width
 * list line. Each criterion edit must carry its captioned label. A search must list only the
 * card's year file, sorted and filtered. Picking a line must load the chosen sale into the card.
 * `Search` opens the form on an `OpenRegister` card and gives it the tag "registro", and sales are
 * appended to the year file as raw records built by `sale`. `codes` cuts the code column out of
 * each listed line. `cleanup` clears any file-operation hook so that a failing read cannot reach
 * the next test.
 */
#include "sales/salelistline.h"
#include "sales/trovaregistro.h"

#include "common/core/fileopseam.h"
#include "salelists.h"
#include "saletesting.h"
#include "support/files.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>

using namespace SaleLists;
using SaleTesting::sale;
using SaleTesting::u8;

namespace {

using Typed = std::map<QString, QString>;

// The only fully filled sale; the other two set a few fields and leave the rest unset.
const RecordBuilder::FieldTexts March7{
    {"GiornoRit", "07"},          {"MeseRit", "Marzo"},        {"AnnoRit", "2016"},
    {"DataRit", "07/03/2016"},    {"OreRit", "09"},            {"MinutiRit", "30"},
    {"OraRit", "09:30"},          {"Codice", "A12"},           {"Tipologia", "Divano"},
    {"Descrizione", "Tre posti"}, {"Importo", "450,00"},       {"Consegna", "A domicilio"},
    {"Pagamento", "Contanti"},    {"Cliente", "ROSSI MARIO"},  {"CodFisc", "RSSMRA80A01H501U"},
    {"Zona", "Nord"},             {"Recapito", "333 1234567"}, {"TelCel", "333 1234567"},
    {"Email", "rossi@example.it"}, {"Note", "Consegna al mattino"}, {"Operatore", "Bianchi"},
};
// Its stored date "02/04/2016" sorts before both March dates, because the sort follows the text
// day first.
const RecordBuilder::FieldTexts April2{{"MeseRit", "Aprile"},  {"AnnoRit", "2016"},      {"DataRit", "02/04/2016"},
                                       {"OraRit", "16:00"},    {"Codice", "B7"},         {"Cliente", "VERDI ANNA"},
                                       {"Operatore", "Neri"},  {"Descrizione", "Sedia"}, {"Note", "Pagato"}};
// The month in lower case and a code that extends "A12" test case-insensitive matching and tell
// the two ROSSI MARIO sales apart.
const RecordBuilder::FieldTexts March20{{"MeseRit", "marzo"}, {"AnnoRit", "2016"},  {"DataRit", "20/03/2016"},
                                        {"OraRit", "11:15"},  {"Codice", "A12-B"}, {"Cliente", "ROSSI MARIO"},
                                        {"Descrizione", "Poltrona"}};

// The whole file is read and rewritten with one more record at its end, so sales keep the order
// they were added in.
void appendSale(const QString& path, const RecordBuilder::FieldTexts& fields)
{
    TestFiles::write(path, TestFiles::read(path) + sale(fields));
}

// The search as the sale card's Trova opens it, over the card's year file.
struct Search {
    OpenRegister reg;
    // Built after `reg`, on the register's card, which is where a picked sale is loaded.
    TfrmTrovaRegistro form{&reg.card};

    Search()
    {
        // A pick loads a sale only under this exact tag; `anotherTagLoadsNothing` changes only its
        // capital letter.
        form.lblMemory->setText(QStringLiteral("registro"));
        form.show();
    }
    void add(const RecordBuilder::FieldTexts& fields) const { appendSale(reg.yearFile(), fields); }
    void search() const { QTest::mouseClick(form.btnCerca, Qt::LeftButton); }
    QStringList shown() const { return shownLines(form.results()->lstRecords); }
    QStringList codes() const
    {
        QStringList codes;
        for (const QString& line : shown()) {
            // The code column starts at 40: "Data: " plus 10, then "  Ora: " plus 5, then "  Cod.
            // art. ", which gives 6+10+7+5+12 = 40. It is 22 characters wide.
            codes.append(line.mid(40, 22).trimmed());
        }
        return codes;
    }
};

} // namespace

// The metatypes let QTest carry these types as data columns.
Q_DECLARE_METATYPE(Typed)
Q_DECLARE_METATYPE(RecordBuilder::FieldTexts)

class TestTrovaRegistro : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FileOpSeam::clear(); }

    void saleListLine_data();
    void saleListLine();
    void formFollowsTheTables();
    void blankCriteriaListTheCardsYearSorted();
    void criteria_data();
    void criteria();
    void pickLoadsTheWholeLaterSale();
    void anotherTagLoadsNothing();
    void searchFailureShowsAccessError();
};

void TestTrovaRegistro::saleListLine_data()
{
    QTest::addColumn<RecordBuilder::FieldTexts>("fields");
    QTest::addColumn<QString>("line");

    // A12 is padded with 19 blanks to 22 characters and ROSSI MARIO (11) with 19 to 30; the text
    // after "Tel." is not padded.
    QTest::newRow("every column padded, the contact free")
        << March7
        << QStringLiteral("Data: 07/03/2016  Ora: 09:30  Cod. art. A12") + blanks(19) +
               QStringLiteral("  Cliente: ROSSI MARIO") + blanks(19) +
               QStringLiteral("  CF: RSSMRA80A01H501U  Tel. 333 1234567");
    // The 26-letter code is cut to 22 (A to V) and the 39-character name to 30. The short date is
    // padded to 10, the missing hour to 5 blanks, and the fiscal code to 16; the contact comes
    // from Recapito, trimmed.
    QTest::newRow("a long code and a long name are cut")
        << RecordBuilder::FieldTexts{{"DataRit", "1/2/2016"},
                                     {"Codice", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                                     {"Cliente", "DELLA ROVERE BONACCORSI FRANCESCA MARIA"},
                                     {"CodFisc", "DLLFNC"},
                                     {"Recapito", "  ufficio  "}}
        << QStringLiteral("Data: 1/2/2016    Ora: ") + blanks(5) + QStringLiteral("  Cod. art. ABCDEFGHIJKLMNOPQRSTUV") +
               QStringLiteral("  Cliente: DELLA ROVERE BONACCORSI FRANCE  CF: DLLFNC") + blanks(10) +
               QStringLiteral("  Tel. ufficio");
    // With every field empty the widths add up: "  Tel. " starts at 125 and is 7 long, which makes
    // 132.
    QTest::newRow("an empty sale is 132 characters up to the contact")
        << RecordBuilder::FieldTexts{}
        << QStringLiteral("Data: ") + blanks(10) + QStringLiteral("  Ora: ") + blanks(5) + QStringLiteral("  Cod. art. ") +
               blanks(22) + QStringLiteral("  Cliente: ") + blanks(30) + QStringLiteral("  CF: ") + blanks(16) +
               QStringLiteral("  Tel. ");
}

void TestTrovaRegistro::saleListLine()
{
    QFETCH(RecordBuilder::FieldTexts, fields);
    QFETCH(QString, line);
    const QByteArray record = sale(fields);
    const QString built = SaleListLine().build(record.constData());
    QCOMPARE(built, line);
    // Every line puts the contact at the same column, whatever the fields hold.
    QCOMPARE(built.indexOf(QStringLiteral("  Tel. ")), 125);
}

void TestTrovaRegistro::formFollowsTheTables()
{
    Search s;
    QCOMPARE(s.form.objectName(), QStringLiteral("frmTrovaRegistro"));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" Trova scheda in Registro vendite"));
    const std::pair<const char*, const char*> criteria[] = {
        {"txtDataRit", "Data vendita (gg/mm/aaaa):"}, {"txtMeseRit", "Mese vendita (in lettere):"},
        {"txtCodice", "Codice articolo:"},            {"txtTipologia", "Tipologia:"},
        {"txtDescrizione", "Descrizione:"},           {"txtOperatore", "Operatore / Agente:"},
        {"txtCliente", "Cognome e nome cliente:"},    {"txtCodFisc", "Codice fiscale:"},
        {"txtZona", "Zona di appartenenza:"},         {"txtNote", "Note:"},
    };
    for (const auto& [edit, caption] : criteria) {
        QLineEdit* criterion = s.form.criterion(edit);
        QVERIFY2(criterion, edit);
        // Each criterion's label is named "tit" plus the edit's name without "txt", and its buddy
        // must be that edit.
        auto* title = s.form.findChild<QLabel*>(QStringLiteral("tit") + QString::fromLatin1(edit).mid(3));
        QVERIFY2(title && title->buddy() == criterion, edit);
        QCOMPARE(title->text(), u8(caption));
    }
}

void TestTrovaRegistro::blankCriteriaListTheCardsYearSorted()
{
    Search s;
    s.add(April2);
    s.add(March20);
    s.add(March7);
    // Another year's file is not the card's.
    appendSale(s.reg.platform.dataPath(QStringLiteral("2017.ven")), March7);
    s.search();
    // By the date as stored, day first: 02/04 comes before 07/03.
    QCOMPARE(s.codes(), (QStringList{"B7", "A12", "A12-B"}));
    // The count label reports the three listed sales.
    QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente riepilogo contiene 3 schede."));
}

void TestTrovaRegistro::criteria_data()
{
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("a month in lower case finds the stored capital")
        << Typed{{"txtMeseRit", "MARZO"}} << QStringList{"A12", "A12-B"};
    // Month and year alone hit 07/03/2016 and 20/03/2016 but not 02/04/2016.
    QTest::newRow("month and year find every day of the month")
        << Typed{{"txtDataRit", "03/2016"}} << QStringList{"A12", "A12-B"};
    // "rossi" hits both March sales and "poltrona" only March20, so only A12-B remains.
    QTest::newRow("two criteria: both must hit")
        << Typed{{"txtCliente", "rossi"}, {"txtDescrizione", "poltrona"}} << QStringList{"A12-B"};
    // "neri" appears only in April2's operator field, so a criterion does not search the other
    // fields.
    QTest::newRow("each criterion reads its own field")
        << Typed{{"txtOperatore", "neri"}} << QStringList{"B7"};
    QTest::newRow("notes, zone and fiscal code")
        << Typed{{"txtNote", "mattino"}, {"txtZona", "nord"}, {"txtCodFisc", "rssmra"}} << QStringList{"A12"};
    QTest::newRow("nothing hits") << Typed{{"txtTipologia", "tavolo"}} << QStringList{};
}

void TestTrovaRegistro::criteria()
{
    QFETCH(Typed, typed);
    QFETCH(QStringList, codes);
    Search s;
    s.add(March7);
    s.add(April2);
    s.add(March20);
    // `Typed` is a std::map, so the criteria are typed in key order.
    for (const auto& [edit, text] : typed) {
        s.form.criterion(qPrintable(edit))->setText(text);
    }
    s.search();
    QCOMPARE(s.codes(), codes);
}

// Two sales give the same line; the later one of the file is loaded whole, with its position.
void TestTrovaRegistro::pickLoadsTheWholeLaterSale()
{
    Search s;
    // The appended pairs override March7's, as the loaded card's description and amount show
    // below.
    RecordBuilder::FieldTexts later = March7;
    later.push_back({"Descrizione", "Due posti"});
    later.push_back({"Importo", "380,50"});
    s.add(April2);
    s.add(March7);
    s.add(later);
    s.search();
    // Description and amount are not in the list line, so the two A12 sales give equal lines,
    // sorted after B7.
    QCOMPARE(s.codes(), (QStringList{"B7", "A12", "A12"}));
    doubleClickLine(s.form.results()->lstRecords, 1);

    QVERIFY(!s.form.isVisible());
    const TfrmRegistro& card = s.reg.card;
    // "3" is the loaded sale's position in the file: April2, March7, then the later copy.
    const std::pair<const char*, const char*> shown[] = {
        {"txtGiornoRit", "07"},          {"txtMeseRit", "Marzo"},           {"txtOreRit", "09"},
        {"txtMinutiRit", "30"},          {"lblAnnoRit", "2016"},            {"lblDataRit", "07/03/2016"},
        {"lblOraRit", "09:30"},          {"txtCodice", "A12"},              {"txtTipologia", "Divano"},
        {"txtDescrizione", "Due posti"}, {"txtImporto", "380,50"},          {"txtConsegna", "A domicilio"},
        {"txtPagamento", "Contanti"},    {"txtCliente", "ROSSI MARIO"},     {"txtCodFisc", "RSSMRA80A01H501U"},
        {"txtZona", "Nord"},             {"txtRecapito", "333 1234567"},    {"txtTelCel", "333 1234567"},
        {"txtEmail", "rossi@example.it"}, {"txtNote", "Consegna al mattino"}, {"txtOperatore", "Bianchi"},
        {"lblPosizione", "3"},
    };
    for (const auto& [control, text] : shown) {
        QCOMPARE(SaleTesting::text(&card, control), u8(text));
    }
}

void TestTrovaRegistro::anotherTagLoadsNothing()
{
    Search s;
    // Only the tag's capital letter differs, yet the pick closes the form without filling the
    // card.
    s.form.lblMemory->setText(QStringLiteral("Registro"));
    s.add(March7);
    s.search();
    doubleClickLine(s.form.results()->lstRecords, 0);
    QVERIFY(!s.form.isVisible());
    QCOMPARE(SaleTesting::text(&s.reg.card, "txtCodice"), QString());
}

void TestTrovaRegistro::searchFailureShowsAccessError()
{
    Search s;
    s.add(March7);
    // The hook answers false for reads only, so the search's read of the year file fails while
    // other operations pass.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    s.search();
    // A single plain box with the access text, not an error box.
    QCOMPARE(s.reg.platform.boxTexts(), QStringList{u8(SaleTesting::accessText)});
    QCOMPARE(s.reg.platform.lastBox().kind, Platform::BoxKind::Plain);
    // The form stays on its start panel after the failed search.
    QVERIFY(s.form.panAvvio->isVisible());
}

QTEST_MAIN(TestTrovaRegistro)
#include "tst_trovaregistro.moc"
