/*
 * Checks the yearly export form, which lists every entry of the open year's file in file order,
 * unsorted and with damaged records kept. Its "N." column is dropped from the .xls sheet. The
 * tests cover the byte-exact sheet with an edited payment flag and an unchanged year file, the
 * designed empty rows of an empty year, and the window and help texts.
 */
#include "scheduler/expscadenzario.h"

#include "common/ui/commandbutton.h"
#include "common/ui/helptexts.h"
#include "support/exportsheet.h"
#include "support/files.h"
#include "schedulerform.h"

using namespace SchedulerForm;

namespace {

using ExportSheet::asText;
using ExportSheet::row;

// The yearly sheet up to the end of its header row.
const QByteArray SheetHead = ExportSheet::head("Scadenzario e Appuntamenti") + entryHeaderCells() + "</tr>";

// Presses the form's export button. The platform answers it reads must be set before this is
// called.
void clickExport(ExportForm& form)
{
    form.findChild<CommandButton*>(QStringLiteral("cmdEsporta"))->click();
}

} // namespace

class TestExpScadenzario : public QObject
{
    Q_OBJECT

private slots:
    void everyEntryInFileOrderByteForByte();
    void emptyYearExportsTheDesignRows();
    void captionAndHelp();
};

// Entries of any date and flags, a damaged one included, all in file order; the payment edits
// reach the sheet, never the year file.
void TestExpScadenzario::everyEntryInFileOrderByteForByte()
{
    // The card is opened on 2025. The entry written to 2026.sca must not reach the sheet.
    OpenScheduler scheduler(QStringLiteral("2025"));
    appendEntry(QStringLiteral("2026"), {{"Dettagli", "Altro anno"}});
    appendEntry(QStringLiteral("2025"),
                {{"Data", "31/12/2025"}, {"Ora", "18:00"}, {"Pagatore", "Rossi & Figli"}, {"CodFisc", "RSSMRA70A01F205X"},
                 {"NumTessera", "Nord"}, {"Carica", "Carica"}, {"TelCel", "333 1"}, {"Recapito", "Casa"},
                 {"Anticipi", "Neri Ada"}, {"Complessivo", "Sede"}, {"Rateazione", "1 ora"},
                 {"Beneficiario", "Verdi Luca"}, {"Dettagli", "Rinnovo <annuale>"}, {"Officina", "Bonifico"},
                 {"Costo", "150,00"}, {"Contatto", "Ric. 7"}, {"DaConfermare", "S\u00ec"}, {"Effettuata", "S\u00ec"},
                 {"Note", " nota "}, {"Giorno", "31"}, {"Avviso", "3"}});
    // A date that does not exist and a notice that is not a number: this record still gets a row.
    appendEntry(QStringLiteral("2025"), {{"Data", "31/04/2025"}, {"Avviso", "x"}, {"Dettagli", "Guasta"}});
    appendEntry(QStringLiteral("2025"), {{"Data", "01/01/2025"}, {"Ora", "08:00"}, {"Dettagli", "Primo"}});
    // A copy of the year file taken before the form opens, compared at the end to show the edits
    // never reach it.
    const QByteArray yearFile = TestFiles::read(scheduler.platform.dataPath(QStringLiteral("2025.sca")));

    TfrmExpScadenzario form(nullptr);
    form.show();
    ExportGridModel& records = form.records();
    // The sheet's 19 columns plus "N.".
    QCOMPARE(records.columnCount(), 20);
    QCOMPARE(records.rowCount(), 3);
    QCOMPARE(records.cell(2, 0), u"3");
    // The payment-made flag, column 18, takes the edit. The sheet shows "No" although the record
    // holds "Sì". The customer, column 3, refuses it.
    QVERIFY(records.setData(records.index(0, 18), QStringLiteral("No")));
    QVERIFY(!records.setData(records.index(0, 3), QStringLiteral("Bianchi")));

    scheduler.platform.answers = {true, true};
    clickExport(form);
    // Rows follow file order: 31/12, 31/04, 01/01. Cells the records leave empty stay empty, and
    // the damaged row has no time cell.
    const QByteArray expected = SheetHead
        + row({asText("31/12/2025"), asText("18:00"), "Rossi &amp; Figli", "RSSMRA70A01F205X", "Nord", "Carica", asText("333 1"),
               "Casa",
               "Neri Ada", "Sede", "1 ora", "Verdi Luca", "Rinnovo &lt;annuale&gt;", "Bonifico", asText("150,00"), "Ric. 7",
               "S\xec", "No", "nota"})
        + row({asText("31/04/2025"), "", "", "", "", "", "", "", "", "", "", "", "Guasta", "", "", "", "", "", ""})
        + row({asText("01/01/2025"), asText("08:00"), "", "", "", "", "", "", "", "", "", "", "Primo", "", "", "", "", "", ""})
        + ExportSheet::tail;
    const QString sheet = scheduler.platform.dataPath(QStringLiteral("Scadenzario_e_Appuntamenti.xls"));
    QCOMPARE(TestFiles::read(sheet), expected);
    QCOMPARE(scheduler.platform.opened, QStringList{sheet});
    QCOMPARE(TestFiles::read(scheduler.platform.dataPath(QStringLiteral("2025.sca"))), yearFile);
}

void TestExpScadenzario::emptyYearExportsTheDesignRows()
{
    OpenScheduler scheduler;
    TfrmExpScadenzario form(nullptr);
    form.show();
    QCOMPARE(form.records().rowCount(), ExportGridModel::DesignRows);
    scheduler.platform.answers = {true, false};
    clickExport(form);
    QByteArray rows;
    for (int i = 0; i < ExportGridModel::DesignRows; ++i) {
        // 19 empty cells per designed row, matching the header row.
        rows += row(QList<QByteArray>(19, QByteArray()));
    }
    QCOMPARE(TestFiles::read(scheduler.platform.dataPath(QStringLiteral("Scadenzario_e_Appuntamenti.xls"))),
             SheetHead + rows + ExportSheet::tail);
}

void TestExpScadenzario::captionAndHelp()
{
    OpenScheduler scheduler;
    TfrmExpScadenzario form(nullptr);
    // The title starts with a space.
    QCOMPARE(form.windowTitle(), QStringLiteral(" Esporta archivio Scadenzario e appuntamenti"));
    const HelpText help = HelpTexts::expScadenzario();
    QCOMPARE(help.title, QStringLiteral("Esportazione Scadenzario e appuntamenti in Microsoft Excel."));
    QCOMPARE(help.paragraphs.size(), 3);
    QVERIFY(help.paragraphs.at(0).startsWith(u"Il pulsante Esporta archivio consente di esportare tutte le schede dello "
                                             u"Scadenzario registrate in un anno solare"));
    QVERIFY(help.paragraphs.at(1).contains(u"un file in formato .XLS"));
}

QTEST_MAIN(TestExpScadenzario)
#include "tst_expscadenzario.moc"
