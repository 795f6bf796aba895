/*
 * Tests the archive search form that the scheduler card opens. It checks the form's captions, how
 * typed criteria filter the open year's entries, the creation of a missing year file, and which
 * tag lets a picked line load onto the card. The Search helper opens the scheduler and a shown,
 * active form. A test then appends entries, fills criterion edits through edit, clicks the search
 * button through search and reads the listed causes. Entries appended after the form opens are
 * still found by the next search.
 */
#include "scheduler/trovascadenzario.h"

#include "support/searchcriteria.h"
#include "schedulerform.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>

#include <map>

using namespace SchedulerForm;

namespace {

// Three entries most tests search, in file order; the year card has 2026 open.
void appendThreeEntries()
{
    appendEntry(QStringLiteral("2026"),
                {{"Dettagli", "bollo auto"}, {"Data", "03/02/2026"}, {"Ora", "09:00"}, {"Pagatore", "Rossi Mario"},
                 {"CodFisc", "RSSMRA70A01F205X"}, {"Anticipi", "Neri Ada"}, {"Note", "Chiamare prima"}});
    appendEntry(QStringLiteral("2026"),
                {{"Dettagli", "Assicurazione"}, {"Data", "30/11/2026"}, {"Ora", "16:45"}, {"Pagatore", "Bianchi Anna"},
                 {"NumTessera", "Nord"}, {"Carica", "Documenti mancanti"}, {"Beneficiario", "Verdi Luca"}});
    appendEntry(QStringLiteral("2026"),
                {{"Dettagli", "Canone"}, {"Data", "13/01/2026"}, {"Ora", "11:15"}, {"Pagatore", "rossi mario"},
                 {"Beneficiario", "Verdi Luca"}, {"Note", "  "}});
}

// The search as the card opens it: a fresh form with its tag, shown and active, over the year the
// scheduler has open.
struct Search {
    // Declared before form, so the scheduler is built before the form and destroyed after it.
    OpenScheduler scheduler;
    TfrmTrovaScadenzario form{nullptr};

    explicit Search(const QString& tag = QStringLiteral("Scadenzario"))
    {
        // The tag in lblMemory decides whether a picked line loads onto the card, as tags checks.
        form.lblMemory->setText(tag);
        form.show();
        QApplication::setActiveWindow(&form);
    }

    // Returns the line edit for a criterion name such as "txtPagatore".
    QLineEdit* edit(const char* name) const { return form.criterion(name); }
    // Runs the search the way a user does, with a left click on btnCerca.
    void search() const { QTest::mouseClick(form.btnCerca, Qt::LeftButton); }
    // The causes of the listed lines, top to bottom.
    QStringList causes() const
    {
        QStringList causes;
        for (const QString& line : form.results()->lines()) {
            causes.append(line.left(35).trimmed());
        }
        return causes;
    }
};

using Typed = std::map<QString, QString>;

} // namespace

// Registered so that a map from edit name to typed text can fill a data column in criteria_data.
Q_DECLARE_METATYPE(Typed)

class TestTrovaScadenzario : public QObject
{
    Q_OBJECT

private slots:
    void formFollowsTheTables();
    void allBlankListsTheOpenYearByText();
    void missingYearFileIsCreatedEmpty();
    void criteria_data();
    void criteria();
    void tags_data();
    void tags();
    void openerSetsTheCapitalTag();
};

void TestTrovaScadenzario::formFollowsTheTables()
{
    Search s;
    QCOMPARE(s.form.objectName(), QStringLiteral("frmTrovaScadenzario"));
    QCOMPARE(s.form.windowTitle(), QStringLiteral(" Trova scadenze e appuntamenti in archivio"));
    // Lists the ten criteria, each an edit name paired with its expected caption.
    const CriterionCaption criteria[] = {
        {"txtData", "Data scadenza (gg/mm/aaaa):"},
        {"txtOra", "Ora appuntamento (HH:MM):"},
        {"txtPagatore", "Cognome e nome cliente:"},
        {"txtCodFisc", "Codice fiscale:"},
        {"txtNumTessera", "Zona di appartenenza:"},
        {"txtCarica", "Questioni in sospeso:"},
        {"txtAnticipi", "Operatore telefonico:"},
        {"txtBeneficiario", "Agente incaricato:"},
        {"txtDettagli", "Causale scadenza:"},
        {"txtNote", "Note:"},
    };
    verifyCriteria(s.form, criteria);
}

// Ordered by the line's text, the cause first: a capital A stands before a small b, whatever the
// dates. Another year's entries are never listed.
void TestTrovaScadenzario::allBlankListsTheOpenYearByText()
{
    Search s;
    // Appended to 2025 while 2026 is open, so it must stay off the list.
    appendEntry(QStringLiteral("2025"), {{"Dettagli", "Altro anno"}});
    appendThreeEntries();
    s.search();
    QCOMPARE(s.causes(), (QStringList{"Assicurazione", "bollo auto", "Canone"}));
    // The columns are padded as in a single summary line. The 13 letters of cause plus 22 blanks
    // make 35, and a 12-letter customer plus 12 blanks make 24. With no Costo, the line ends in
    // the euro sign and one space.
    QCOMPARE(s.form.results()->lines().at(0),
             QStringLiteral("Assicurazione") + QString(22, u' ') + "  Data: 30/11/2026  Ora: 16:45  Cliente: Bianchi Anna" +
                 QString(12, u' ') + "  Agente:  Verdi Luca" + QString(14, u' ') + "  \u20ac ");
    // The count label reports how many entries matched.
    QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente elenco contiene 3 schede."));
    // A search with all criteria blank raises no message box.
    QVERIFY(s.scheduler.platform.boxes.isEmpty());
}

void TestTrovaScadenzario::missingYearFileIsCreatedEmpty()
{
    Search s;
    // With the open year's file gone, the search creates that file empty and lists no entries.
    QFile::remove(s.scheduler.platform.dataPath(QStringLiteral("2026.sca")));
    s.search();
    QVERIFY(QFile::exists(s.scheduler.platform.dataPath(QStringLiteral("2026.sca"))));
    QCOMPARE(s.form.findChild<QLabel*>(QStringLiteral("lblTrovate"))->text(),
             QStringLiteral("Il presente elenco contiene 0 schede."));
}

void TestTrovaScadenzario::criteria_data()
{
    QTest::addColumn<Typed>("typed");
    QTest::addColumn<QStringList>("causes");

    // Matching is by substring and ignores case, so ROSSI finds both Rossi Mario and rossi mario.
    QTest::newRow("customer in capitals finds both spellings")
        << Typed{{"txtPagatore", "ROSSI"}} << QStringList{"bollo auto", "Canone"};
    // The date is matched as text, and 13/0 appears only within 13/01/2026.
    QTest::newRow("a day, a slash and a zero: text, not a date")
        << Typed{{"txtData", "13/0"}} << QStringList{"Canone"};
    QTest::newRow("time") << Typed{{"txtOra", "16:4"}} << QStringList{"Assicurazione"};
    // Every filled criterion must match: Verdi Luca is the agent on two entries, but only
    // Assicurazione is in zone Nord.
    QTest::newRow("AND of agent and zone")
        << Typed{{"txtBeneficiario", "verdi"}, {"txtNumTessera", "nord"}} << QStringList{"Assicurazione"};
    QTest::newRow("fiscal code, operator and notes")
        << Typed{{"txtCodFisc", "f205"}, {"txtAnticipi", "ada"}, {"txtNote", "PRIMA"}} << QStringList{"bollo auto"};
    QTest::newRow("pending questions and cause")
        << Typed{{"txtCarica", "mancanti"}, {"txtDettagli", "assic"}} << QStringList{"Assicurazione"};
    // Not counted in k, so every entry is listed.
    QTest::newRow("blanks only list everything")
        << Typed{{"txtNote", "  "}} << QStringList{"Assicurazione", "bollo auto", "Canone"};
    // An empty result gives an empty list.
    QTest::newRow("no entry holds it") << Typed{{"txtDettagli", "affitto"}} << QStringList{};
}

void TestTrovaScadenzario::criteria()
{
    QFETCH(Typed, typed);
    QFETCH(QStringList, causes);

    Search s;
    appendThreeEntries();
    // Only the named edits are filled, and the rest stay blank and do not filter.
    for (const auto& [edit, text] : typed) {
        s.edit(qPrintable(edit))->setText(text);
    }
    s.search();
    QCOMPARE(s.causes(), causes);
}

void TestTrovaScadenzario::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("loaded");

    QTest::newRow("capital S, trimmed") << " Scadenzario " << true;
    // The lower-case tag loads nothing onto the card, though the form still closes.
    QTest::newRow("the pickers' small s loads nothing") << "scadenzario" << false;
}

// Two entries give the same line: the later one of the file is loaded, whole, with its position.
void TestTrovaScadenzario::tags()
{
    QFETCH(QString, tag);
    QFETCH(bool, loaded);

    Search s(tag);
    // The line shows only cause, date, time, customer, agent and amount, so the extra fields given
    // to later leave its line equal to that of same.
    const Fields same{{"Dettagli", "Canone"}, {"Data", "13/01/2026"}, {"Ora", "11:15"}, {"Pagatore", "Rossi Mario"}};
    appendEntry(QStringLiteral("2026"), same);
    Fields later = same;
    later.insert(later.end(), {{"Giorno", "13"}, {"Mese", "Gennaio"}, {"Anno", "2026"}, {"OreApp", "11"},
                               {"MinutiApp", "15"}, {"Avviso", "4"}, {"Officina", "Bonifico"},
                               {"DaConfermare", "S\u00ec"}, {"Effettuata", "No"}});
    appendEntry(QStringLiteral("2026"), later);
    // Another line: it is never taken for the chosen one.
    appendEntry(QStringLiteral("2026"), {{"Dettagli", "Canone"}, {"Pagatore", "Rossi Maria"}});
    s.search();
    // The Rossi Maria entry has no date, so its blank date column sorts ahead of 13/01/2026 and
    // that entry comes first.
    QCOMPARE(s.causes(), (QStringList{"Canone", "Canone", "Canone"}));
    // Captured before the pick, so the lower-case case can show that the position did not change.
    const QString before = s.scheduler.card("lblPosizione");
    // The two equal lines sort after the other one.
    QVERIFY(s.form.results()->lines().at(1).contains(u"Rossi Mario"));
    // Selects one of the two equal lines and emits picked, as a choice made in the list would.
    s.form.results()->setSelectedIndex(1);
    emit s.form.results()->picked();

    QVERIFY(!s.form.isVisible());
    QCOMPARE(s.scheduler.card("txtOfficina"), loaded ? QStringLiteral("Bonifico") : QString());
    // Position 2 is the later of the two equal entries in file order, and it is the one holding
    // Bonifico.
    QCOMPARE(s.scheduler.card("lblPosizione"), loaded ? QStringLiteral("2") : before);
    if (loaded) {
        QCOMPARE(s.scheduler.card("txtMese"), QStringLiteral("Gennaio"));
        QCOMPARE(s.scheduler.card("lblData"), QStringLiteral("13/01/2026"));
        QCOMPARE(s.scheduler.card("txtAvviso"), QStringLiteral("4"));
        QVERIFY(s.scheduler.form->findChild<QCheckBox*>(QStringLiteral("chkDaConfermare"))->isChecked());
    }
}

void TestTrovaScadenzario::openerSetsTheCapitalTag()
{
    OpenScheduler scheduler;
    QString tag;
    // Runs when the scheduler opens a dialog and reads the tag that the opener has set on it.
    scheduler.platform.dialogDriver = [&tag](QDialog* dialog) {
        tag = static_cast<TfrmTrovaScadenzario*>(dialog)->lblMemory->text();
    };
    scheduler.form->findChild<QAbstractButton*>(QStringLiteral("cmdTrova"))->click();
    // Exactly one dialog opens, and its class is the search form, so the cast in the driver is to
    // the right type.
    QCOMPARE(scheduler.platform.dialogClasses, QStringList{"TfrmTrovaScadenzario"});
    QCOMPARE(tag, QStringLiteral("Scadenzario"));
}

QTEST_MAIN(TestTrovaScadenzario)
#include "tst_trovascadenzario.moc"
