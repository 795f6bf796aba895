/*
 * Drives the staff search dialog TfrmTrovaIstruttori through its criteria, its sorted result list,
 * its print and its picks. Each test builds a Search, which shows a fresh form tagged as an opener
 * would. It then appends records with appendStaff, clicks btnCerca and reads the lines of the
 * results panel. A double-click on a line hands the chosen person to whatever the tag in lblMemory
 * names: the agent or operator edit of a SchedulerStandIn registered through CallerTags, a
 * StaffCardStandIn, or nothing. The TestPlatform inside Search collects message boxes and opened
 * dialogs, so tests check those instead of real windows.
 */
#include "staff/trovaistruttori.h"

#include "common/core/recordfile.h"
#include "support/searchcriteria.h"
#include "support/testplatform.h"
#include "tests/staff/stafftesting.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Three people most tests search, in file order.
void appendThreePeople()
{
    // Each person fills different fields, so one criterion can single out one of them. The
    // lower-case surname verdi shows where such a name lands in the sorted list.
    appendStaff({{"Cognome", "verdi"}, {"Nome", "Anna"}, {"Codice", "Operatrice"}, {"Categoria", "Call centre"},
                 {"Acquisto", "Tempo determinato"}});
    appendStaff({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"CodFisc", "RSSMRA70A01F205X"}, {"Codice", "Agente"},
                 {"Recapito", "Cellulare"}, {"Prodotti", "Auto aziendale"}, {"Note", "Zona nord"}});
    appendStaff({{"Cognome", "Bianchi"}, {"Nome", "Rossella"}, {"Iva", "01234567890"}, {"Familiari", "Sabato"},
                 {"Codice", "Agente"}});
}

// The scheduler card as a stand-in: it takes the joined name into its agent or its operator edit.
constexpr FieldWrite AgentWrites[] = {{"txtBeneficiario", "Cognome", "Nome"}};
constexpr FieldWrite OperatorWrites[] = {{"txtAnticipi", "Cognome", "Nome"}};

// Both edits start as "prima", so a test can tell an edit that was written from one left alone.
// The constructor registers the form for the StaffPicker under two tags, one per edit.
struct SchedulerStandIn {
    QWidget form;
    QLineEdit* txtBeneficiario = new QLineEdit(QStringLiteral("prima"), &form);
    QLineEdit* txtAnticipi = new QLineEdit(QStringLiteral("prima"), &form);

    SchedulerStandIn()
    {
        // The FieldWrite entries address the edits by object name, so the names set here must
        // match them.
        txtBeneficiario->setObjectName(QStringLiteral("txtBeneficiario"));
        txtAnticipi->setObjectName(QStringLiteral("txtAnticipi"));
        CallerTags::accept(&form, CallerDialog::StaffPicker, "scadenzario", AgentWrites);
        CallerTags::accept(&form, CallerDialog::StaffPicker, "scadenzario_op", OperatorWrites);
    }
};

// The staff search as an opener shows it: a fresh form with its tag, shown and active.
struct Search {
    // Declared before the form, so the platform is built first and outlives the form that uses it.
    TestPlatform platform;
    TfrmTrovaIstruttori form{nullptr};

    // The tag goes into lblMemory before the form is shown. The default "istruttori" is the tag
    // that makes a pick open a staff card.
    explicit Search(const QString& tag = QStringLiteral("istruttori"))
    {
        form.lblMemory->setText(tag);
        form.show();
        QApplication::setActiveWindow(&form);
    }

    QLineEdit* edit(const char* name) const { return form.criterion(name); }
    QListView* list() const { return form.results()->lstRecords; }
    void search() const { QTest::mouseClick(form.btnCerca, Qt::LeftButton); }

    // The name column is the first 28 characters of a result line: "Rossi Mario" is 11 characters
    // followed by 17 blanks, and trimming gives back the plain name. A longer name shows only its
    // first 28 characters here.
    QStringList names() const
    {
        QStringList names;
        for (const QString& line : form.results()->lines()) {
            names.append(line.left(28).trimmed());
        }
        return names;
    }
    void doubleClick(int row) const { doubleClickLine(list(), row); }
};

using Typed = std::map<QString, QString>;

} // namespace

// Registers the map type with Qt's meta-type system so QTest::addColumn and QFETCH can carry it in
// data rows; the macro has to sit at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Typed)

class TestTrovaIstruttori : public QObject
{
    Q_OBJECT

private slots:
    void formFollowsTheTables();
    void returnWalksTheCriteriaRing();
    void allBlankListsEveryPersonSorted();
    void criteria_data();
    void criteria();
    void tags_data();
    void tags();
    void identicalLinesPickTheLaterPerson();
    void printHasTheStaffTitle();
    void openerSetsTheTag();
};

void TestTrovaIstruttori::formFollowsTheTables()
{
    Search s;
    QCOMPARE(s.form.objectName(), QStringLiteral("frmTrovaIstruttori"));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" Trova operatori e agenti in archivio"));
    const CriterionCaption criteria[] = {
        {"txtCognome", "Cognome:"},
        {"txtNome", "Nome:"},
        {"txtCodice", "Mansione:"},
        {"txtCategoria", "Categoria:"},
        {"txtCodFisc", "Codice fiscale:"},
        {"txtIva", "Partita IVA:"},
        {"txtFamiliari", "Giorni e orari disponibilit\u00e0:"},
        {"txtProdotti", "Equipaggiamento assegnato:"},
        {"txtAcquisto", "Tipo contratto:"},
        {"txtNote", "Note:"},
    };
    verifyCriteria(s.form, criteria);
    // Before any search the count label says "elenco" with 0; after a search it says "riepilogo"
    // with the count.
    QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente elenco contiene 0 schede."));
}

void TestTrovaIstruttori::returnWalksTheCriteriaRing()
{
    Search s;
    // Focus checks need the window to be really active, not only asked to be.
    QVERIFY(QTest::qWaitForWindowActive(&s.form));
    const char* const ring[] = {"txtCognome", "txtNome", "txtCodice", "txtCategoria", "txtCodFisc", "txtIva",
                                "txtFamiliari", "txtProdotti", "txtAcquisto", "txtNote", "txtCognome"};
    QCOMPARE(QApplication::focusWidget(), s.edit("txtCognome"));
    // The ring ends where it began: Return in txtNote wraps back to txtCognome. Each step names
    // the expected edit, so a failure says which one was missed.
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == s.edit(ring[i]), ring[i]);
    }
    // panAvvio is still visible after the whole walk.
    QVERIFY(s.form.panAvvio->isVisible());
}

void TestTrovaIstruttori::allBlankListsEveryPersonSorted()
{
    Search s;
    appendThreePeople();
    // With every criterion blank the search lists all three people, sorted by line rather than in
    // file order.
    s.search();
    QCOMPARE(s.names(), (QStringList{"Bianchi Rossella", "Rossi Mario", "verdi Anna"}));
    // Each column is padded to a fixed width and preceded by two blanks. Prodotti, though filled
    // for Rossi, is not part of the line.
    QCOMPARE(s.form.results()->lines().at(1),
             QStringLiteral("Rossi Mario") + QString(17, u' ') + "  C.F. RSSMRA70A01F205X  Mans. Agente" +
                 QString(18, u' ') + "  Tel. Cellulare" + QString(5, u' ') + "  Note: Zona nord");
    QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente riepilogo contiene 3 schede."));
    // A successful search shows no message box.
    QVERIFY(s.platform.boxes.isEmpty());
}

void TestTrovaIstruttori::criteria_data()
{
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QStringList>("names");

    // Matching is case-insensitive and by substring, and each edit searches only its own field:
    // "ross" in txtCognome finds Rossi but not Rossella, whose match is in Nome.
    QTest::newRow("lower-case piece of a surname") << Typed{{"txtCognome", "ross"}} << QStringList{"Rossi Mario"};
    QTest::newRow("the same text searches the given names")
        << Typed{{"txtNome", "ross"}} << QStringList{"Bianchi Rossella"};
    // Filled edits must all match: AGENTE fits both agents, and "sab" leaves only the one with
    // Sabato.
    QTest::newRow("AND of job and availability")
        << Typed{{"txtCodice", "AGENTE"}, {"txtFamiliari", "sab"}} << QStringList{"Bianchi Rossella"};
    QTest::newRow("contract type") << Typed{{"txtAcquisto", "determinato"}} << QStringList{"verdi Anna"};
    QTest::newRow("fiscal code, equipment and notes together")
        << Typed{{"txtCodFisc", "f205"}, {"txtProdotti", "auto"}, {"txtNote", "NORD"}}
        << QStringList{"Rossi Mario"};
    // "4567" is found inside the stored 01234567890.
    QTest::newRow("VAT number") << Typed{{"txtIva", "4567"}} << QStringList{"Bianchi Rossella"};
    QTest::newRow("category") << Typed{{"txtCategoria", "call"}} << QStringList{"verdi Anna"};
}

void TestTrovaIstruttori::criteria()
{
    QFETCH(Typed, typed);
    QFETCH(QStringList, names);

    Search s;
    appendThreePeople();
    // std::map yields keys in order, so the edits are filled alphabetically by object name;
    // nothing is searched until the click.
    for (const auto& [edit, text] : typed) {
        s.edit(qPrintable(edit))->setText(text);
    }
    s.search();
    QCOMPARE(s.names(), names);
}

void TestTrovaIstruttori::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("agent");
    QTest::addColumn<QString>("operatorName");
    // cardNumber 0 means no staff card was opened, and 2 is the second appended record. "prima" is
    // the untouched starting text of both scheduler edits.
    QTest::addColumn<int>("cardNumber");

    // The name is rebuilt from the record at full length, not taken from the line cut at 28.
    const QString fullName = QStringLiteral("Sant'Ambrogio di Valpolicella Maria Luisa");
    QTest::newRow("scheduler agent") << "scadenzario" << fullName << "prima" << 0;
    QTest::newRow("scheduler operator, agent kept") << "scadenzario_op" << "prima" << fullName << 0;
    // Blanks around the tag are ignored, but letter case is not, as the next row shows.
    QTest::newRow("staff card, tag trimmed") << " istruttori " << "prima" << "prima" << 2;
    QTest::newRow("tags are case-sensitive") << "Scadenzario" << "prima" << "prima" << 0;
    QTest::newRow("a tag of another picker") << "clienti" << "prima" << "prima" << 0;
}

void TestTrovaIstruttori::tags()
{
    QFETCH(QString, tag);
    QFETCH(QString, agent);
    QFETCH(QString, operatorName);
    QFETCH(int, cardNumber);

    // All three receivers exist at once, so each row checks that only the one its tag names is
    // written.
    StaffCardStandIn card;
    SchedulerStandIn scheduler;
    Search s(tag);
    appendStaff({{"Cognome", "Abate"}, {"Nome", "Rita"}});
    // Blanks around the surname and the given name are trimmed when the name is joined, so the
    // expected full name has single spaces. Sorted after Abate, this person is row 1.
    appendStaff({{"Cognome", " Sant'Ambrogio di Valpolicella "}, {"Nome", "Maria Luisa "},
                 {"CodFisc", "SNTMRL80A41H501Q"}});
    s.search();
    // The list line cuts the joined name at 28 characters, dropping its final "a"; the written
    // name must still be whole.
    QCOMPARE(s.names().at(1), QStringLiteral("Sant'Ambrogio di Valpolicell"));
    s.doubleClick(1);

    // Whatever the tag, the double-click hides the search form.
    QVERIFY(!s.form.isVisible());
    QCOMPARE(scheduler.txtBeneficiario->text(), agent);
    QCOMPARE(scheduler.txtAnticipi->text(), operatorName);
    QCOMPARE(card.number, cardNumber);
    // A staff card opened by the pick loads the person's fiscal code; with no card the code stays
    // empty.
    QCOMPARE(card.codFisc, cardNumber ? QStringLiteral("SNTMRL80A41H501Q") : QString());
}

void TestTrovaIstruttori::identicalLinesPickTheLaterPerson()
{
    StaffCardStandIn card;
    Search s;
    appendStaff({{"Cognome", "Neri"}, {"Nome", "Carlo"}, {"CodFisc", "NRECRL80A01H501A"}, {"Iva", "1"}});
    appendStaff({{"Cognome", "Bruni"}, {"Nome", "Ada"}});
    // The two Neri records differ only in Iva, which the line does not show, so their lines are
    // identical. The pick on row 1 opens record 3, the later one, and not record 1.
    appendStaff({{"Cognome", "Neri"}, {"Nome", "Carlo"}, {"CodFisc", "NRECRL80A01H501A"}, {"Iva", "2"}});
    s.search();
    QCOMPARE(s.names(), (QStringList{"Bruni Ada", "Neri Carlo", "Neri Carlo"}));
    s.doubleClick(1);
    QCOMPARE(card.number, 3);
}

void TestTrovaIstruttori::printHasTheStaffTitle()
{
    Search s;
    appendThreePeople();
    s.search();
    // The platform's print lands as printed-1.pdf in its data folder, which is checked before any
    // text is read.
    QTest::mouseClick(s.form.results()->btnStampa, Qt::LeftButton);
    QVERIFY(s.platform.boxes.isEmpty());
    const QString pdf = s.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    const std::optional<QString> printed = printedText(pdf);
    // printedText needs poppler-utils to extract the PDF text; without it the test is skipped
    // rather than failed.
    if (!printed) {
        QSKIP("poppler-utils is not installed");
    }
    const QString& text = *printed;
    // The print keeps the sorted order of the list.
    QVERIFY(text.contains(QStringLiteral("Riepilogo operatori e agenti in archivio")));
    QVERIFY(text.indexOf(QStringLiteral("Bianchi Rossella")) < text.indexOf(QStringLiteral("verdi Anna")));
}

void TestTrovaIstruttori::openerSetsTheTag()
{
    TestPlatform platform;
    SchedulerStandIn scheduler;
    appendThreePeople();
    // The driver runs while openStaffSearch shows the dialog. It checks that the tag was set
    // before showing, then searches, selects row 1 (Rossi Mario, after Bianchi) and emits picked.
    platform.dialogDriver = [](QDialog* dialog) {
        auto* search = qobject_cast<TfrmTrovaIstruttori*>(dialog);
        QVERIFY(search);
        QCOMPARE(search->lblMemory->text(), QStringLiteral("scadenzario_op"));
        search->btnCerca->click();
        search->results()->setSelectedIndex(1);
        emit search->results()->picked();
    };
    QWidget owner;
    openStaffSearch(&owner, QStringLiteral("scadenzario_op"));
    QCOMPARE(platform.dialogClasses, QStringList{QStringLiteral("TfrmTrovaIstruttori")});
    // The scadenzario_op tag writes only the operator edit; the agent edit keeps "prima".
    QCOMPARE(scheduler.txtAnticipi->text(), QStringLiteral("Rossi Mario"));
    QCOMPARE(scheduler.txtBeneficiario->text(), QStringLiteral("prima"));
}

QTEST_MAIN(TestTrovaIstruttori)
#include "tst_trovaistruttori.moc"
