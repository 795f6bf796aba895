/*
 * Drives the product search form: it types criteria, presses Cerca, and checks the listed lines,
 * the two count labels, the Return focus ring, the form that a double-clicked line writes to and
 * the printout. The Search fixture sets the caller tag in lblMemory before showing the form, and
 * that tag decides where a pick goes. Products are appended after the fixture is built but before
 * search(), since the tests expect them to be found as soon as Cerca is pressed. cleanup() clears
 * the FileOpSeam hook after each test.
 */
#include "warehouse/trovamagazzino.h"

#include "common/core/recordfile.h"
#include "support/testplatform.h"
#include "warehouse/productlistfixtures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <map>

namespace {

// The box text expected when reading the archive fails during a search.
const QString AccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i privilegi di "
    "scrittura nella cartella di installazione del programma.");
const QString EmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

QString blanks(int count)
{
    return QString(count, u' ');
}

// The fixture products: the codes sort as ab-100, Lama-AB, TR-200 when letter case is ignored, and
// "Bosch" occurs in the Screwdriver's and the Blade's brands but not the Drill's.
const ProductFields Drill{{"Codice", "TR-200"},     {"Marca", "Makita"},
                          {"Modello", "HP 457"},    {"Costo", "89,90"},
                          {"Giacenza", "3"},        {"Note", "Nuovo arrivo"},
                          {"Collocazione", "Corsia 4"}, {"Descrizione", "Trapano a percussione"}};
const ProductFields Screwdriver{{"Codice", "ab-100"},   {"Marca", "Utensili Bosch"}, {"Modello", "PSB 500"},
                                {"Costo", "12,50"},     {"Giacenza", "7"},           {"Tipologia", "Elettroutensili"}};
const ProductFields Blade{{"Codice", "Lama-AB"}, {"Marca", "Bosch"}, {"Costo", "4,00"},
                          {"Giacenza", "0"},     {"Collocazione", "Corsia 1"}};

// The three products most tests search, in file order.
void appendThreeProducts()
{
    appendProduct(Drill);
    appendProduct(Screwdriver);
    appendProduct(Blade);
}

// The product search as an opener shows it: a fresh form with its tag, shown and active.
struct Search {
    TestPlatform platform;
    TfrmTrovaMagazzino form{nullptr};

    // The default tag "magazzino" makes a pick load the product card.
    explicit Search(const QString& tag = QStringLiteral("magazzino"))
    {
        // The tag is set before show(), so it is in place before any pick is made.
        form.lblMemory->setText(tag);
        form.show();
        QApplication::setActiveWindow(&form);
    }

    QListView* list() const { return form.results()->lstRecords; }
    QLabel* label(const char* name) const { return form.findChild<QLabel*>(QString::fromLatin1(name)); }
    void search() const { QTest::mouseClick(form.btnCerca, Qt::LeftButton); }
    QStringList shown() const { return shownLines(list()); }
    QStringList codes() const
    {
        QStringList codes;
        for (const QString& line : shown()) {
            codes.append(line.left(30).trimmed());
        }
        return codes;
    }
    void find(const QString& text) const
    {
        form.results()->txtTrova->setText(text);
        QTest::mouseClick(form.results()->btnTrova, Qt::LeftButton);
    }
};

using Typed = std::map<QString, QString>;

} // namespace

// Registering the map type lets it be used as a QTest data column in criteria_data.
Q_DECLARE_METATYPE(Typed)

class TestTrovaMagazzino : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void formFollowsTheTables();
    void returnWalksTheCriteriaRing();
    void allBlankListsEveryProductSorted();
    void criteria_data();
    void criteria();
    void emptyArchive();
    void searchFailureShowsAccessError();
    void tags_data();
    void tags();
    void identicalLinesPickTheLaterProduct();
    void findNextAndPrint();
};

void TestTrovaMagazzino::cleanup()
{
    FileOpSeam::clear();
}

void TestTrovaMagazzino::formFollowsTheTables()
{
    Search s;
    QCOMPARE(s.form.objectName(), QStringLiteral("frmTrovaMagazzino"));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" Trova articoli in magazzino"));
    // Each criterion edit with the caption its title label must show.
    const std::pair<const char*, const char*> criteria[] = {
        {"txtCodice", "Codice articolo:"},
        {"txtTipologia", "Tipologia:"},
        {"txtMarca", "Marca:"},
        {"txtModello", "Modello:"},
        {"txtDescrizione", "Descrizione:"},
        {"txtAccessori", "Accessori:"},
        {"txtFornitore", "Fornitore:"},
        {"txtDocumento", "Estremi documento di acquisto:"},
        {"txtCollocazione", "Collocazione in magazzino:"},
        {"txtNote", "Note:"},
    };
    for (const auto& [edit, caption] : criteria) {
        QLineEdit* criterion = s.form.criterion(edit);
        QVERIFY2(criterion, edit);
        // Dropping the "txt" prefix names the label, so "txtCodice" pairs with "titCodice".
        const QString name = QString::fromLatin1(edit).mid(3);
        QLabel* title = s.label(qPrintable(QStringLiteral("tit") + name));
        // The title must have the edit as its buddy, so the caption's shortcut leads to that edit.
        QVERIFY2(title && title->buddy() == criterion, edit);
        QCOMPARE(title->text(), QString::fromUtf8(caption));
    }
    // Before any search, the start panel is shown and the results and the tag label are hidden.
    QVERIFY(s.form.panAvvio->isVisible());
    QVERIFY(!s.form.results()->isVisible());
    QVERIFY(!s.form.lblMemory->isVisible());
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
}

void TestTrovaMagazzino::returnWalksTheCriteriaRing()
{
    Search s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    // The ten criteria in Return order; the last entry repeats the first to prove the ring wraps
    // from txtNote.
    const char* const ring[] = {"txtCodice",      "txtTipologia", "txtMarca",       "txtModello",
                                "txtDescrizione", "txtAccessori", "txtFornitore",   "txtDocumento",
                                "txtCollocazione", "txtNote",     "txtCodice"};
    QCOMPARE(QApplication::focusWidget(), s.form.criterion("txtCodice"));
    // Starts at 1 because ring[0] already has the focus.
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == s.form.criterion(ring[i]), ring[i]);
    }
    // Walking the whole ring never starts a search: the start panel stays visible.
    QVERIFY(s.form.panAvvio->isVisible());
}

void TestTrovaMagazzino::allBlankListsEveryProductSorted()
{
    Search s;
    appendThreeProducts();
    s.search();

    // With every criterion blank, all three products are listed, sorted by code regardless of
    // letter case.
    QCOMPARE(s.codes(), (QStringList{"ab-100", "Lama-AB", "TR-200"}));
    // Worked line: "TR-200" padded to 30 (6+24), two blanks, "Makita HP 457" padded to 40 (13+27),
    // "  Costo: " with "89,90" padded to 12 (5+7), "  Giacenza: " with "3" padded to 12 (1+11),
    // then the note.
    const QString drill = QStringLiteral("TR-200") + blanks(24) + QStringLiteral("  Makita HP 457") + blanks(27) +
                          QStringLiteral("  Costo: 89,90") + blanks(7) + QStringLiteral("  Giacenza: 3") + blanks(11) +
                          QStringLiteral("  Note: Nuovo arrivo");
    QCOMPARE(s.shown().at(2), drill);
    // The blade has no model: brand, the joining blank, then padding.
    QCOMPARE(s.shown().at(1).mid(32, 40), QStringLiteral("Bosch ") + blanks(34));
    // lblConta counts the criteria that were filled in, so zero when every criterion is blank.
    QCOMPARE(s.form.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente elenco contiene 3 schede."));
    QVERIFY(!s.form.panAvvio->isVisible());
    QVERIFY(s.form.results()->isVisible());
    QVERIFY(s.platform.boxes.isEmpty());
}

void TestTrovaMagazzino::criteria_data()
{
    QTest::addColumn<Typed>("typed");
    // k is the expected lblConta text and codes the expected listed codes.
    QTest::addColumn<QString>("k");
    QTest::addColumn<QStringList>("codes");

    // "AB" matches "ab-100" and "Lama-AB", so criteria ignore letter case.
    QTest::newRow("a code in any letter case") << Typed{{"txtCodice", "AB"}} << "1" << QStringList{"ab-100", "Lama-AB"};
    QTest::newRow("two criteria: a product must hit both")
        << Typed{{"txtCodice", "ab"}, {"txtCollocazione", "CORSIA"}} << "2" << QStringList{"Lama-AB"};
    QTest::newRow("hitting one of two is not enough")
        << Typed{{"txtCodice", "tr"}, {"txtMarca", "bosch"}} << "2" << QStringList{};
    // " bosch" matches "Utensili Bosch" but not the Blade's "Bosch", whose brand starts at the B.
    QTest::newRow("a leading blank counts and must match with its blank")
        << Typed{{"txtMarca", " bosch"}} << "1" << QStringList{"ab-100"};
    // The blank note is neither counted, so k is "1", nor applied as a filter.
    QTest::newRow("a criterion of blanks only is not counted")
        << Typed{{"txtNote", "  "}, {"txtTipologia", "elettro"}} << "1" << QStringList{"ab-100"};
    QTest::newRow("each criterion reads its own field")
        << Typed{{"txtDescrizione", "percussione"}} << "1" << QStringList{"TR-200"};
}

void TestTrovaMagazzino::criteria()
{
    QFETCH(Typed, typed);
    QFETCH(QString, k);
    QFETCH(QStringList, codes);

    Search s;
    appendThreeProducts();
    for (const auto& [edit, text] : typed) {
        // The map key names the criterion edit to fill.
        s.form.criterion(qPrintable(edit))->setText(text);
    }
    s.search();
    QCOMPARE(s.form.lblConta->text(), k);
    QCOMPARE(s.codes(), codes);
    // lblTrovate always reports the number of listed lines.
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente elenco contiene %1 schede.").arg(codes.size()));
}

void TestTrovaMagazzino::emptyArchive()
{
    Search s;
    s.search();
    // A search on a missing archive leaves an archive file behind and lists nothing.
    QVERIFY(QFile::exists(s.platform.dataPath(QStringLiteral("Magazzino.pro"))));
    QVERIFY(s.shown().isEmpty());
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
    s.find(QStringLiteral("bosch"));
    QCOMPARE(s.platform.boxTexts(), QStringList{EmptyList});
    QCOMPARE(s.platform.lastBox().kind, Platform::BoxKind::Plain);
}

void TestTrovaMagazzino::searchFailureShowsAccessError()
{
    Search s;
    appendThreeProducts();
    // Every read fails: one plain AccessError box, and the form stays on its start panel with the
    // results hidden.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    s.search();
    QCOMPARE(s.platform.boxTexts(), QStringList{AccessError});
    QCOMPARE(s.platform.lastBox().kind, Platform::BoxKind::Plain);
    QVERIFY(s.form.panAvvio->isVisible());
    QVERIFY(!s.form.results()->isVisible());
}

void TestTrovaMagazzino::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("cardLoaded");
    QTest::addColumn<QString>("filterCode");

    // The tag is trimmed and compared with case: only "magazzino" loads the card, "riepilogo"
    // writes only the trimmed code into the filter's txtTarga, and any other tag leaves both forms
    // as they were.
    QTest::newRow("product card") << "magazzino" << true << "prima";
    QTest::newRow("product card, tag trimmed") << " magazzino " << true << "prima";
    QTest::newRow("statement filter takes only the code") << "riepilogo" << false << "AB-100";
    QTest::newRow("tags are case-sensitive") << "Magazzino" << false << "prima";
    QTest::newRow("a tag of another picker") << "clienti" << false << "prima";
}

void TestTrovaMagazzino::tags()
{
    QFETCH(QString, tag);
    QFETCH(bool, cardLoaded);
    QFETCH(QString, filterCode);

    // Both target forms stand by, so a write into the wrong one shows.
    ProductCardStandIn card;
    StatementFilterStandIn filter;
    Search s(tag);
    // The code carries blanks around it, which the filter row expects to be trimmed away as
    // "AB-100".
    const ProductFields product{{"Codice", "  AB-100 "}, {"Marca", "Bosch"}, {"Costo", "12,50"},
                                {"Giacenza", "7"}, {"File01", "/documenti/scheda.pdf"}, {"CartellaDesc", "Foto"}};
    appendProduct(Blade);
    appendProduct(product);
    s.search();
    doubleClickLine(s.list(), 0);

    // Every tag hides the search after a pick.
    QVERIFY(!s.form.isVisible());
    QCOMPARE(filter.txtTarga->text(), filterCode);
    QCOMPARE(card.loads.size(), std::size_t(cardLoaded ? 1 : 0));
    if (cardLoaded) {
        QCOMPARE(card.loads.front().record, productBytes(product));
        QCOMPARE(card.loads.front().number, 2);
    }
}

void TestTrovaMagazzino::identicalLinesPickTheLaterProduct()
{
    ProductCardStandIn card;
    Search s;
    // Same code, brand, model, cost, stock and note: one line for two records.
    const ProductFields first{{"Codice", "DUP-1"}, {"Marca", "Acme"}, {"Costo", "1,00"}, {"Giacenza", "2"},
                              {"Descrizione", "prima scheda"}};
    // Same line fields as first; only the description and the minimum differ, and neither appears
    // on the line.
    const ProductFields later{{"Codice", "DUP-1"}, {"Marca", "Acme"}, {"Costo", "1,00"}, {"Giacenza", "2"},
                              {"Descrizione", "seconda scheda"}, {"Sottoscorta", "5"}};
    appendProduct(first);
    appendProduct(Drill);
    appendProduct(later);
    s.search();
    // The two equal lines sort before TR-200, although Drill sits between them in the file.
    QCOMPARE(s.codes(), (QStringList{"DUP-1", "DUP-1", "TR-200"}));

    doubleClickLine(s.list(), 0);
    QCOMPARE(card.loads.size(), std::size_t(1));
    QCOMPARE(card.loads.front().record, productBytes(later));
    // The pick on the first of the two equal lines loads record 3, the later one.
    QCOMPARE(card.loads.front().number, 3);
    QVERIFY(s.form.results()->lines().isEmpty());
}

void TestTrovaMagazzino::findNextAndPrint()
{
    Search s;
    appendThreeProducts();
    s.search();
    // "ab-100", "Lama-AB", "TR-200": "bosch" is in the first two lines.
    s.find(QStringLiteral("BOSCH"));
    QCOMPARE(s.form.results()->selectedIndex(), 0);
    s.find(QStringLiteral("BOSCH"));
    QCOMPARE(s.form.results()->selectedIndex(), 1);
    s.find(QStringLiteral("BOSCH"));
    QCOMPARE(s.form.results()->selectedIndex(), 0);

    // The print shows no box and writes printed-1.pdf even when its text cannot be read back.
    QTest::mouseClick(s.form.results()->btnStampa, Qt::LeftButton);
    QVERIFY(s.platform.boxes.isEmpty());
    const QString pdf = s.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    const QString text = pdfText(pdf);
    if (text.isEmpty()) {
        QSKIP("poppler-utils is not installed");
    }
    QVERIFY(text.contains(QStringLiteral("Riepilogo articoli in magazzino")));
    const qsizetype ab = text.indexOf(QStringLiteral("ab-100"));
    const qsizetype blade = text.indexOf(QStringLiteral("Lama-AB"));
    const qsizetype drill = text.indexOf(QStringLiteral("TR-200"));
    // The PDF keeps the listed order of the three codes.
    QVERIFY(ab >= 0 && ab < blade && blade < drill);
}

QTEST_MAIN(TestTrovaMagazzino)
#include "tst_trovamagazzino.moc"
