/*
 * Tests the customer search form: its criteria panel, the search that swaps that panel for a
 * sorted results list, find-next, printing, and picking a line. A pick writes the customer's
 * fields into whichever form accepted the tag held in lblMemory, or loads the customer card for
 * the "clienti" tag. Search builds a shown, active form carrying a tag and offers helpers that
 * read the displayed lines and names. TargetForm stands in for the other forms that register
 * accepted writes with CallerTags. As in the call-back list tests, init publishes a fresh card
 * through frmClienti and cleanup clears the file hook before dropping the card.
 */
#include "customers/trovaclienti.h"

#include "common/core/recordfile.h"
#include "common/ui/callertags.h"
#include "customers/clienti.h"
#include "support/customerrecords.h"
#include "support/searchcriteria.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace {

QString blanks(int count)
{
    return QString(count, u' ');
}

// Compared verbatim, line breaks included, against the box shown when a search cannot read the
// archive.
const QString AccessError = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\rAccertarsi di possedere i privilegi di "
    "scrittura nella cartella di installazione del programma.");
// Text of the plain box shown when find runs on a list with no lines.
const QString EmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

// The three customers most tests search, in file order.
void appendThreeCustomers()
{
    // Two names start in lower case, so a case-insensitive sort must order the three lines
    // differently from file order. The place of residence of the third customer contains "rossi",
    // which lets a criterion on that field differ from one on the name.
    appendCustomer({{"Cliente", "verdi Anna"}, {"ComuneRes", QStringLiteral("Forl\u00ec")}, {"Zona", "Nord"},
                    {"Questioni", "nessuna"}});
    appendCustomer({{"Cliente", "Rossi Mario"}, {"Recapito", "Ufficio"}, {"Occupazione", "Impiegato"},
                    {"Prodotti", "Polizza vita"}, {"Zona", "Sud"}, {"Questioni", "rinnovo  polizza"},
                    {"Note", "Chiamare dopo le 18"}});
    appendCustomer({{"Cliente", "bianchi Luca"}, {"ComuneRes", "Rossiglione"}, {"Zona", "Sud"}});
}

// The customer search as an opener shows it: a fresh form with its tag, shown and active.
struct Search {
    // Declared before form, so it outlives the form on destruction.
    TestPlatform platform;
    TfrmTrovaClienti form{nullptr};

    // The tag travels to the form as the text of lblMemory. The default "clienti" sends a pick to
    // the customer card.
    explicit Search(const QString& tag = QStringLiteral("clienti"))
    {
        form.lblMemory->setText(tag);
        form.show();
        QApplication::setActiveWindow(&form);
    }

    // Lookups go by object name and return null when no child has that name.
    QLineEdit* edit(const char* name) const { return form.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QListView* list() const { return form.findChild<QListView*>(QStringLiteral("lstRecords")); }
    QLabel* label(const char* name) const { return form.findChild<QLabel*>(QString::fromLatin1(name)); }
    void click(QPushButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }
    void search() const { click(form.btnCerca); }

    // The lines as the list shows them, top to bottom.
    QStringList shown() const
    {
        QStringList lines;
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            lines.append(list()->model()->index(row, 0).data().toString());
        }
        return lines;
    }
    // The first 26 columns hold the padded name, so trimming them yields the name. Longer names
    // come back cut at 26 characters.
    QStringList names() const
    {
        QStringList names;
        for (const QString& line : shown()) {
            names.append(line.left(26).trimmed());
        }
        return names;
    }
    void doubleClick(int row) const
    {
        // Row -1 aims at a fixed point meant to lie below the few lines, so the double click
        // happens with nothing selected.
        const QPoint at = row >= 0 ? list()->visualRect(list()->model()->index(row, 0)).center() : QPoint(5, 300);
        // A real double click: the first click selects the line under the pointer.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }
    int selected() const { return form.results()->selectedIndex(); }
    // One find-next step: type the text, then press Trova.
    void find(const QString& text) const
    {
        form.results()->txtTrova->setText(text);
        click(form.results()->btnTrova);
    }
};

// Stand-ins for the long-lived forms that the other tags fill, each registering the writes it
// accepts from the customer picker.
const char* const TargetControls[] = {"txtPagatore", "txtCodFisc", "txtNumTessera", "txtCarica", "txtTelCel",
                                      "txtRecapito", "txtCliente", "txtZona", "txtEmail", "txtPagamento"};

// Pairs of control name and record field. Some controls take a field with another name, for
// example txtNumTessera receives Zona and txtCarica receives Questioni.
constexpr FieldWrite SchedulerWrites[] = {
    {"txtPagatore", "Cliente"}, {"txtCodFisc", "CodFisc"}, {"txtNumTessera", "Zona"},
    {"txtCarica", "Questioni"}, {"txtTelCel", "TelCel"},   {"txtRecapito", "Recapito"},
};
constexpr FieldWrite SaleWrites[] = {
    {"txtCliente", "Cliente"}, {"txtCodFisc", "CodFisc"}, {"txtZona", "Zona"},       {"txtEmail", "Email"},
    {"txtTelCel", "TelCel"},   {"txtRecapito", "Recapito"}, {"txtPagamento", "Estremi"},
};
// The statement filter receives only the fiscal code, in its txtCliente control.
constexpr FieldWrite StatementWrites[] = {{"txtCliente", "CodFisc"}};

struct TargetForm {
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();

    TargetForm(const char* tag, std::span<const FieldWrite> writes)
    {
        for (const char* control : TargetControls) {
            auto* edit = new QLineEdit(QStringLiteral("prima"), form.get());
            edit->setObjectName(QString::fromLatin1(control));
        }
        // Registers this widget to receive customer-picker writes under tag, limited to the listed
        // control and field pairs.
        CallerTags::accept(form.get(), CallerDialog::CustomerPicker, tag, writes);
    }

    // Reports only controls whose text is no longer "prima". A write of that same text would
    // therefore go unseen.
    std::map<QString, QString> changed() const
    {
        std::map<QString, QString> texts;
        for (const char* control : TargetControls) {
            const QString text = form->findChild<QLineEdit*>(QString::fromLatin1(control))->text();
            if (text != QLatin1String("prima")) {
                texts[QString::fromLatin1(control)] = text;
            }
        }
        return texts;
    }
};

using Writes = std::map<QString, QString>;

} // namespace

// Lets QTest::addColumn and QFETCH carry the map as test data.
Q_DECLARE_METATYPE(Writes)

class TestTrovaClienti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formFollowsTheTables();
    void returnWalksTheCriteriaRing();
    void resultsTakeThePlaceOfTheCriteria();
    void allBlankListsEveryCustomerSorted();
    void criteria_data();
    void criteria();
    void emptyArchive();
    void searchFailureShowsAccessError();
    void busyNoteShowsWhileSearching();
    void findNextWalksTheSortedList();
    void identicalLinesPickTheLaterCustomer();
    void longNameIsStillPicked();
    void tags_data();
    void tags();
    void pickWithoutSelectionWritesNothing();
    void pickFailureClosesSilently();
    void printSendsTheSortedLines();
    void closingEmptiesTheList();

private:
    // Owned by the test and reached by the form through the global frmClienti.
    std::unique_ptr<TfrmClienti> m_card;
};

void TestTrovaClienti::init()
{
    m_card = std::make_unique<TfrmClienti>();
    frmClienti = m_card.get();
}

void TestTrovaClienti::cleanup()
{
    FileOpSeam::clear();
    frmClienti = nullptr;
    m_card.reset();
}

// Captions and the initial state: criteria panel shown, results and busy note hidden. Before any
// search the count label reads "elenco"; after a search it reads "riepilogo".
void TestTrovaClienti::formFollowsTheTables()
{
    Search s;
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" Trova clienti in archivio"));
    const CriterionCaption criteria[] = {
        {"txtCliente", "Cognome e nome cliente:"},
        {"txtComuneRes", "Comune di residenza:"},
        {"txtPartitaIva", "Partita IVA:"},
        {"txtCodFisc", "Codice fiscale:"},
        {"txtDocumento", "Estremi documento:"},
        {"txtOccupazione", "Occupazione:"},
        {"txtProdotti", "Prodotti e servizi di interesse:"},
        {"txtZona", "Zona di appartenenza:"},
        {"txtQuestioni", "Questioni in sospeso:"},
        {"txtNote", "Note:"},
    };
    verifyCriteria(s.form, criteria);
    QVERIFY(s.form.panAvvio->isVisible());
    QVERIFY(!s.form.results()->isVisible());
    QVERIFY(!s.form.lblAttendere->isVisible());
    QCOMPARE(s.form.lblAttendere->text(), QStringLiteral("Ricerca schede in corso. Attendere..."));
    QCOMPARE(s.form.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente elenco contiene 0 schede."));
    QCOMPARE(s.form.btnCerca->text(), QStringLiteral("Cerca"));
    QCOMPARE(s.form.btnAnnulla->text(), QStringLiteral("Chiudi"));
    QVERIFY(s.shown().isEmpty());
}

// Return moves focus through the ten criteria and wraps back to the first. The widget named "eff"
// plus the edit's name without its "txt" prefix, such as effZona for txtZona, must be visible for
// each focused edit.
void TestTrovaClienti::returnWalksTheCriteriaRing()
{
    Search s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    const char* const ring[] = {"txtCliente", "txtComuneRes", "txtPartitaIva", "txtCodFisc", "txtDocumento",
                                "txtOccupazione", "txtProdotti", "txtZona", "txtQuestioni", "txtNote", "txtCliente"};
    QCOMPARE(QApplication::focusWidget(), s.edit("txtCliente"));
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == s.edit(ring[i]), ring[i]);
        QVERIFY2(s.form.findChild<QWidget*>(QStringLiteral("eff") + QString::fromLatin1(ring[i]).mid(3))->isVisible(),
                 ring[i]);
    }
    // Return never starts the search.
    QVERIFY(s.form.panAvvio->isVisible());
    QVERIFY(!s.form.results()->isVisible());
}

// The two panels share one place and one size, so the window does not jump when the results come.
void TestTrovaClienti::resultsTakeThePlaceOfTheCriteria()
{
    Search s;
    appendThreeCustomers();
    QVERIFY(QTest::qWaitForWindowExposed(&s.form));
    const QSize before = s.form.size();
    const QRect criteria = s.form.panAvvio->geometry();
    s.search();
    // Lets the layout settle after the panels swap before sizes and geometry are compared.
    QApplication::processEvents();
    QCOMPARE(s.form.size(), before);
    QCOMPARE(s.form.results()->geometry(), criteria);
}

// With every criterion blank, all records are listed, sorted regardless of case.
void TestTrovaClienti::allBlankListsEveryCustomerSorted()
{
    Search s;
    appendThreeCustomers();
    s.search();

    QCOMPARE(s.names(), (QStringList{"bianchi Luca", "Rossi Mario", "verdi Anna"}));
    const QString rossi = QStringLiteral("Rossi Mario") + blanks(15) + QStringLiteral("  Tel. ") +
                          QStringLiteral("Ufficio") + blanks(8) + QStringLiteral("  ") + QStringLiteral("Impiegato") +
                          blanks(16) + QStringLiteral("  Prod. ") + QStringLiteral("Polizza vita") + blanks(18) +
                          QStringLiteral("  ") + QStringLiteral("Chiamare dopo le 18");
    QCOMPARE(s.shown().at(1), rossi);
    // A line with empty contact, occupation, product and note fields is 26 + 7 + 15 + 2 + 25 + 8 +
    // 30 + 2 = 115 characters. The note column comes last and is unpadded.
    QCOMPARE(s.shown().at(0).size(), 115);
    // lines() on the results panel returns the same strings the model displays.
    QCOMPARE(s.form.results()->lines(), s.shown());
    // With no criterion typed, lblConta stays at "0".
    QCOMPARE(s.form.lblConta->text(), QStringLiteral("0"));
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente riepilogo contiene 3 schede."));
    QVERIFY(!s.form.panAvvio->isVisible());
    QVERIFY(s.form.results()->isVisible());
    const QFont itemFont = s.list()->model()->index(0, 0).data(Qt::FontRole).value<QFont>();
    QCOMPARE(itemFont.family(), QStringLiteral("Courier New"));
    QCOMPARE(itemFont.pointSize(), 12);
    QCOMPARE(s.list()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width(), 1600);
    QVERIFY(s.platform.boxes.isEmpty());
}

void TestTrovaClienti::criteria_data()
{
    // typed maps edit names to the text entered. k is the expected lblConta text. names are the
    // expected listed names, in display order.
    QTest::addColumn<Writes>("typed");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("capitals find a mixed-case name")
        << Writes{{"txtCliente", "ROSSI"}} << "1" << QStringList{"Rossi Mario"};
    QTest::newRow("each criterion reads its own field")
        << Writes{{"txtComuneRes", "rossi"}} << "1" << QStringList{"bianchi Luca"};
    QTest::newRow("AND of two criteria")
        << Writes{{"txtZona", "sud"}, {"txtCliente", "luca"}} << "2" << QStringList{"bianchi Luca"};
    QTest::newRow("a record hitting one of two is left out")
        << Writes{{"txtZona", "nord"}, {"txtCliente", "mario"}} << "2" << QStringList{};
    QTest::newRow("two blanks and one filled criterion")
        << Writes{{"txtQuestioni", "  "}, {"txtZona", "nord"}} << "1" << QStringList{"Rossi Mario", "verdi Anna"};
    // Typing a capital accented letter does not match the stored lower-case one. Case folding only
    // reaches the ASCII letters, as the next row shows.
    QTest::newRow("accented letters do not fold")
        << Writes{{"txtComuneRes", QStringLiteral("FORL\u00cc")}} << "1" << QStringList{};
    QTest::newRow("accented letter as stored, ASCII folded")
        << Writes{{"txtComuneRes", QStringLiteral("FORL\u00ec")}} << "1" << QStringList{"verdi Anna"};
}

void TestTrovaClienti::criteria()
{
    QFETCH(Writes, typed);
    QFETCH(QString, k);
    QFETCH(QStringList, names);

    Search s;
    appendThreeCustomers();
    // std::map visits the edits in key order. The order in which criteria are typed does not
    // matter.
    for (const auto& [edit, text] : typed) {
        s.edit(qPrintable(edit))->setText(text);
    }
    s.search();
    QCOMPARE(s.form.lblConta->text(), k);
    QCOMPARE(s.names(), names);
    // The count label follows the number of listed names, for example "3" for three names.
    QCOMPARE(s.label("lblTrovate")->text(),
             QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(names.size()));
}

// A search with no archive file creates Clienti.pro in the data path and lists nothing.
void TestTrovaClienti::emptyArchive()
{
    Search s;
    s.search();
    QVERIFY(QFile::exists(s.platform.dataPath(QStringLiteral("Clienti.pro"))));
    QVERIFY(s.shown().isEmpty());
    QCOMPARE(s.label("lblTrovate")->text(), QStringLiteral("Il presente riepilogo contiene 0 schede."));
    s.find(QStringLiteral("rossi"));
    QCOMPARE(s.platform.boxes.size(), 1);
    QCOMPARE(s.platform.lastBox().kind, Platform::BoxKind::Plain);
    QCOMPARE(s.platform.lastBox().text, EmptyList);
}

void TestTrovaClienti::searchFailureShowsAccessError()
{
    Search s;
    appendThreeCustomers();
    // Every read fails. The search reports AccessError in a single plain box and falls back to the
    // criteria panel.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    s.search();
    QCOMPARE(s.platform.boxes.size(), 1);
    QCOMPARE(s.platform.lastBox().kind, Platform::BoxKind::Plain);
    QCOMPARE(s.platform.lastBox().text, AccessError);
    QVERIFY(s.form.panAvvio->isVisible());
    QVERIFY(!s.form.results()->isVisible());
    QVERIFY(!s.form.lblAttendere->isVisible());

    // The form stays usable: once the archive can be read, the next search lists it.
    FileOpSeam::clear();
    s.search();
    QCOMPARE(s.shown().size(), 3);
}

void TestTrovaClienti::busyNoteShowsWhileSearching()
{
    Search s;
    appendThreeCustomers();
    bool shownWhileReading = false;
    // The hook runs at each read and records whether the busy note is visible at that moment. It
    // returns true, so reads still succeed.
    FileOpSeam::setHook([&](FileOp op) {
        if (op == FileOp::Read) {
            shownWhileReading = s.form.lblAttendere->isVisible();
        }
        return true;
    });
    s.search();
    QVERIFY(shownWhileReading);
    QVERIFY(!s.form.lblAttendere->isVisible());
}

void TestTrovaClienti::findNextWalksTheSortedList()
{
    Search s;
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    appendThreeCustomers();
    s.search();
    QCOMPARE(QApplication::focusWidget(), s.form.results()->txtTrova);

    // "bianchi Luca", "Rossi Mario", "verdi Anna": "an" is in the first and the last line.
    s.find(QStringLiteral("AN"));
    QCOMPARE(s.selected(), 0);
    s.find(QStringLiteral("AN"));
    QCOMPARE(s.selected(), 2);
    s.find(QStringLiteral("AN"));
    QCOMPARE(s.selected(), 0);
    s.find(QStringLiteral("mario"));
    QCOMPARE(s.selected(), 1);
    s.find(QStringLiteral("zzz"));
    QCOMPARE(s.selected(), 1);

    // Return in the find box only moves the focus to Trova.
    s.form.results()->txtTrova->setText(QStringLiteral("verdi"));
    s.form.results()->txtTrova->setFocus();
    QTest::keyClick(s.form.results()->txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s.form.results()->btnTrova);
    QCOMPARE(s.selected(), 1);
    // Return on the focused Trova searches.
    QTest::keyClick(s.form.results()->btnTrova, Qt::Key_Return);
    // The search continues from row 1 and finds "verdi" on row 2.
    QCOMPARE(s.selected(), 2);
    QVERIFY(s.platform.boxes.isEmpty());
}

void TestTrovaClienti::identicalLinesPickTheLaterCustomer()
{
    Search s;
    // The first and third records give identical displayed lines: the fiscal code, the flag and
    // the attached file path never appear in a line.
    appendCustomer({{"Cliente", "Neri Carlo"}, {"CodFisc", "NRECRL80A01H501A"}, {"Ricontatta", "No"}});
    appendCustomer({{"Cliente", "Bruni Ada"}, {"CodFisc", "BRNDAA70A41H501B"}});
    appendCustomer({{"Cliente", "Neri Carlo"}, {"CodFisc", "NRECRL80A01H501Z"},
                    {"Ricontatta", QStringLiteral("S\u00ec")},
                    {"File01", "/documenti/contratto.pdf"}});
    s.search();
    QCOMPARE(s.names(), (QStringList{"Bruni Ada", "Neri Carlo", "Neri Carlo"}));

    // Row 1 is the first of the equal lines, yet the third record is loaded: its code, flag, file
    // path and position "3".
    s.doubleClick(1);
    QVERIFY(!s.form.isVisible());
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtCodFisc")), QStringLiteral("NRECRL80A01H501Z"));
    QCOMPARE(frmClienti->controlText(QStringLiteral("chkRicontatta")), QStringLiteral("S\u00ec"));
    QCOMPARE(frmClienti->controlText(QStringLiteral("lblFile01")), QStringLiteral("/documenti/contratto.pdf"));
    QCOMPARE(frmClienti->position(), QStringLiteral("3"));
    QVERIFY(s.form.results()->lines().isEmpty());
}

void TestTrovaClienti::longNameIsStillPicked()
{
    Search s;
    // 35 characters long, more than the 26-column name field.
    const QString longName = QStringLiteral("Sant'Ambrogio di Valpolicella Maria");
    appendCustomer({{"Cliente", "Abate Rita"}});
    appendCustomer({{"Cliente", longName}, {"Note", "nome lungo"}});
    s.search();
    QCOMPARE(s.shown().at(1).left(26), longName.left(26));
    // The name is cut at 26 columns, and the contact column starts at column 26.
    QCOMPARE(s.shown().at(1).mid(26, 7), QStringLiteral("  Tel. "));

    s.doubleClick(1);
    // The card still gets the whole name and the right position, although the line showed only the
    // first 26 characters.
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtCliente")), longName);
    QCOMPARE(frmClienti->position(), QStringLiteral("2"));
}

void TestTrovaClienti::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("target");
    QTest::addColumn<Writes>("writes");
    QTest::addColumn<QString>("cardCode");

    const Writes scheduler{{"txtPagatore", "Rossi Mario"}, {"txtCodFisc", "RSSMRA70A01F205X"},
                           {"txtNumTessera", "Sud"},       {"txtCarica", "rinnovo"},
                           {"txtTelCel", "333 1234567"},   {"txtRecapito", "Ufficio"}};
    const Writes sale{{"txtCliente", "Rossi Mario"}, {"txtCodFisc", "RSSMRA70A01F205X"}, {"txtZona", "Sud"},
                      {"txtEmail", "rossi@esempio.it"}, {"txtTelCel", "333 1234567"}, {"txtRecapito", "Ufficio"},
                      {"txtPagamento", "Bonifico"}};
    QTest::newRow("scheduler card") << "scadenzario" << "frmScadenzario" << scheduler << "";
    QTest::newRow("sale card") << "registro" << "frmRegistro" << sale << "";
    QTest::newRow("statement filter takes only the fiscal code")
        << "riepilogo" << "frmMenuRiepCosti" << Writes{{"txtCliente", "RSSMRA70A01F205X"}} << "";
    // Surrounding blanks in the tag are trimmed, so " clienti " still loads the customer card.
    QTest::newRow("customer card, tag trimmed") << " clienti " << "" << Writes{} << "RSSMRA70A01F205X";
    // Tags match case-sensitively. A capitalised tag writes into no form, even though the matching
    // form stands by.
    QTest::newRow("tags are case-sensitive") << "Scadenzario" << "frmScadenzario" << Writes{} << "";
    QTest::newRow("unknown tag") << "lblMemory" << "frmScadenzario" << Writes{} << "";
    QTest::newRow("no form accepts the tag") << "registro" << "" << Writes{} << "";
}

void TestTrovaClienti::tags()
{
    QFETCH(QString, tag);
    QFETCH(QString, target);
    QFETCH(Writes, writes);
    QFETCH(QString, cardCode);

    // Left empty when target is empty, so those rows check only the customer card.
    std::map<QString, std::unique_ptr<TargetForm>> byName;
    if (!target.isEmpty()) {
        // Every target form stands by, so a write into the wrong one shows.
        byName[QStringLiteral("frmScadenzario")] = std::make_unique<TargetForm>("scadenzario", SchedulerWrites);
        byName[QStringLiteral("frmRegistro")] = std::make_unique<TargetForm>("registro", SaleWrites);
        byName[QStringLiteral("frmMenuRiepCosti")] = std::make_unique<TargetForm>("riepilogo", StatementWrites);
    }
    Search s(tag);
    // The zone is stored with surrounding blanks, and every target above expects "Sud". Field
    // values are trimmed before being written.
    appendCustomer({{"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA70A01F205X"}, {"Zona", "  Sud "},
                    {"Questioni", "rinnovo"}, {"TelCel", "333 1234567"}, {"Recapito", "Ufficio"},
                    {"Email", "rossi@esempio.it"}, {"Estremi", "Bonifico"}});
    s.search();
    s.doubleClick(0);

    QVERIFY(!s.form.isVisible());
    for (const auto& [name, form] : byName) {
        QCOMPARE(form->changed(), name == target ? writes : Writes{});
    }
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtCodFisc")), cardCode);
    // Position "1" appears only when the card was loaded, which happens only for the clienti tag.
    QCOMPARE(frmClienti->position(), cardCode.isEmpty() ? QString() : QStringLiteral("1"));
}

void TestTrovaClienti::pickWithoutSelectionWritesNothing()
{
    Search s;
    appendThreeCustomers();
    s.search();
    // After a search no line is selected yet, so selectedIndex is -1.
    QCOMPARE(s.selected(), -1);
    // Double-clicking with no line selected still closes the form, but the card stays empty.
    s.doubleClick(-1);
    QVERIFY(!s.form.isVisible());
    QCOMPARE(frmClienti->position(), QString());
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtCliente")), QString());
}

void TestTrovaClienti::pickFailureClosesSilently()
{
    Search s;
    appendThreeCustomers();
    s.search();
    // Reads fail only after the list is built. The pick then closes the form without a box and
    // leaves the card unloaded.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    s.doubleClick(1);
    QVERIFY(!s.form.isVisible());
    QVERIFY(s.platform.boxes.isEmpty());
    QCOMPARE(frmClienti->position(), QString());
}

void TestTrovaClienti::printSendsTheSortedLines()
{
    Search s;
    appendThreeCustomers();
    s.search();
    s.click(s.form.results()->btnStampa);
    QVERIFY(s.platform.boxes.isEmpty());
    const QString pdf = s.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    QProcess poppler;
    // With -layout, pdftotext keeps each printed line in reading order. The positions of the three
    // names in the text therefore show the printed order.
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(poppler.waitForFinished());
    const QString text = QString::fromUtf8(poppler.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("Riepilogo clienti")));
    const qsizetype bianchi = text.indexOf(QStringLiteral("bianchi Luca"));
    const qsizetype rossi = text.indexOf(QStringLiteral("Rossi Mario"));
    const qsizetype verdi = text.indexOf(QStringLiteral("verdi Anna"));
    QVERIFY(bianchi >= 0 && bianchi < rossi && rossi < verdi);
}

void TestTrovaClienti::closingEmptiesTheList()
{
    Search s;
    appendThreeCustomers();
    s.search();
    QCOMPARE(s.shown().size(), 3);
    // Chiudi hides the form and empties both the displayed model and lines().
    s.click(s.form.results()->btnChiudi);
    QVERIFY(!s.form.isVisible());
    QVERIFY(s.shown().isEmpty());
    QVERIFY(s.form.results()->lines().isEmpty());
}

QTEST_MAIN(TestTrovaClienti)
#include "tst_trovaclienti.moc"
