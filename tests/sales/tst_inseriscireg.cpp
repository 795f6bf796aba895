#include "common/ui/entrydialogs.h"
#include "sales/inseriscireg.h"
#include "support/cardharness.h"
#include "support/files.h"
#include "support/testplatform.h"
#include "saletesting.h"

#include <QTest>

using namespace SaleTesting;

namespace {

const char* const appendedText = "La vendita corrente è stata salvata nel Registro vendite.";

// The dialog as the customer card opens it (current year 2026 on the test clock, 12/12/2026
// 10:30), shown without a modal loop so that the test can press its buttons.
struct Dialog {
    TestPlatform platform;
    TfrmInserisciReg dialog{nullptr};
    InserisciRegCard* card = dialog.card;

    explicit Dialog(const Controls& opener = {{"lblAnno", "2026"}, {"txtCliente", "Rossi Anna"},
                                              {"txtCodFisc", "RSSNNA80A41H501X"}, {"txtPagamento", "Bonifico"}})
    {
        setTexts(card, opener);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }

    QString path(const char* year) const { return platform.dataPath(QString::fromLatin1(year) + ".ven"); }
};

// The checks in their order, from a dialog with nothing in it.
const CheckStep steps[] = {
    {{{"lblAnno", "201"}, {"txtGiorno", ""}, {"txtMese", ""}, {"txtOreApp", ""}, {"txtMinutiApp", ""},
      {"txtCodice", ""}, {"txtTipologia", ""}, {"txtCliente", ""}, {"txtCodFisc", ""}, {"txtImporto", ""}},
     "Attenzione: per salvare la scheda è necessario indicare l'anno solare utilizzando quattro cifre.",
     Platform::BoxKind::Warning, "lblAnno"},
    {{{"lblAnno", "2016"}}, "Attenzione: per salvare la scheda è necessario indicare il giorno della vendita.",
     Platform::BoxKind::Warning, "txtGiorno"},
    {{{"txtGiorno", "7"}},
     "Attenzione: per salvare la scheda è necessario indicare il giorno della vendita usando due cifre.",
     Platform::BoxKind::Warning, "txtGiorno"},
    {{{"txtGiorno", "31"}}, "Attenzione: per salvare la scheda è necessario indicare il mese della vendita.",
     Platform::BoxKind::Warning, "txtMese"},
    {{{"txtMese", "Marz"}}, "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita.",
     Platform::BoxKind::Warning, "txtOreApp"},
    {{{"txtOreApp", "9"}},
     "Attenzione: per salvare la scheda è necessario indicare i minuti primi dell'ora della vendita.",
     Platform::BoxKind::Warning, "txtMinutiApp"},
    {{{"txtMinutiApp", "5"}},
     "Attenzione: per salvare la scheda è necessario indicare l'ora della vendita usando due cifre.",
     Platform::BoxKind::Warning, "txtOreApp"},
    {{{"txtOreApp", "09"}},
     "Attenzione: per salvare la scheda è necessario indicare i minuti prima dell'ora della vendita usando due "
     "cifre.",
     Platform::BoxKind::Warning, "txtMinutiApp"},
    {{{"txtMinutiApp", "05"}},
     codeWarning,
     Platform::BoxKind::Warning, "txtCodice"},
    {{{"txtCodice", "A12"}},
     typeWarning,
     Platform::BoxKind::Warning, "txtTipologia"},
    {{{"txtTipologia", "Divano"}},
     customerWarning,
     Platform::BoxKind::Warning, "txtCliente"},
    {{{"txtCliente", "Rossi Anna"}},
     fiscalCodeWarning,
     Platform::BoxKind::Warning, "txtCodFisc"},
    {{{"txtCodFisc", "RSSNNA80A41H501X"}},
     monthWarning,
     Platform::BoxKind::Warning, "txtMese"},
    {{{"txtMese", "Aprile"}}, noSuchDate,
     Platform::BoxKind::Plain, "txtGiorno"},
    // 15 typed digits as the exit rule writes them: 18 characters for a field of 15.
    {{{"txtGiorno", "30"}, {"txtImporto", "123456789012345,00"}}, CardTexts::amountRefused,
     Platform::BoxKind::Warning, "txtImporto"},
    {{{"txtImporto", "123456789012,34"}}, appendedText, Platform::BoxKind::Information, nullptr},
};

} // namespace

class TestInserisciReg : public QObject
{
    Q_OBJECT

private slots:
    void checksInOrder_data();
    void checksInOrder();
    void yearFieldTakesFourDigitsOnly_data();
    void yearFieldTakesFourDigitsOnly();
    void appendsIntoTheTypedYear();
    void staysOpenAfterAnAccessFailureAndAppendsOnRetry();
    void cancelWritesNothing();
    void showSetsTodayAndNow();
    void listFieldsTakeNoKeys();
    void tablesAndRing();
    void openedByTheCustomerCardsButton();
};

void TestInserisciReg::checksInOrder_data()
{
    addStepRows(steps);
}

// Each check in turn, with its box and focus; the dialog stays open and writes nothing until the
// last passes, then appends one sale and closes.
void TestInserisciReg::checksInOrder()
{
    QFETCH(int, step);
    Dialog sale;
    pressAfterSteps(sale.card, sale.platform, steps, step, "btnChiudi");
    if (steps[step].focus) {
        QVERIFY(sale.dialog.isVisible());
        QVERIFY(!QFile::exists(sale.path("2016")));
        QVERIFY(!QFile::exists(sale.path("201")));
        return;
    }
    QVERIFY(!sale.dialog.isVisible());
    QCOMPARE(sale.dialog.result(), int(QDialog::Accepted));
    QCOMPARE(TestFiles::read(sale.path("2016")).size(), SaleSize);
}

void TestInserisciReg::yearFieldTakesFourDigitsOnly_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("four digits") << "2015" << true;
    QTest::newRow("three digits") << "201" << false;
    QTest::newRow("blank in front") << " 201" << false;
    QTest::newRow("a path") << "../1" << false;
    QTest::newRow("other digits") << u8("٢٠١٥") << false;
}

// The strict year check: four ASCII digits as they stand, typed or pasted, or nothing is written
// anywhere.
void TestInserisciReg::yearFieldTakesFourDigitsOnly()
{
    QFETCH(QString, year);
    QFETCH(bool, accepted);
    Dialog sale;
    setTexts(sale.card, {{"lblAnno", year}, {"txtCodice", "A12"}, {"txtTipologia", "Divano"}});
    click(sale.card, "btnChiudi");
    const QStringList files = QDir(sale.platform.dataFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (accepted) {
        QCOMPARE(files, QStringList{year + ".ven"});
        return;
    }
    QCOMPARE(sale.platform.boxTexts(),
             QStringList{u8("Attenzione: per salvare la scheda è necessario indicare l'anno solare utilizzando "
                            "quattro cifre.")});
    QVERIFY(hasFocus(sale.card, "lblAnno"));
    QVERIFY(files.isEmpty());
    QVERIFY(sale.dialog.isVisible());
}

// The sale goes into the file of the year in the dialog, whatever the current year; an emptied
// amount is stored as "0,00"; the record is checked byte for byte against one built by hand.
void TestInserisciReg::appendsIntoTheTypedYear()
{
    Dialog sale;
    TestFiles::write(sale.path("2015"), SaleTesting::sale({{"Codice", "prima"}}));
    setTexts(sale.card, {{"lblAnno", "2015"}, {"txtGiorno", "03"}, {"txtMese", "Marzo"}, {"txtOreApp", "09"},
                         {"txtMinutiApp", "05"}, {"txtCodice", "A12"}, {"txtTipologia", "Divano"},
                         {"txtImporto", " "}, {"txtDescrizione", "Divano a tre posti"}, {"txtNote", "n"},
                         {"txtOperatore", "Bianchi"}, {"txtEmail", "anna@posta.it"}});
    click(sale.card, "btnChiudi");
    QCOMPARE(sale.platform.boxTexts(), QStringList{u8(appendedText)});
    QCOMPARE(sale.platform.lastBox().kind, Platform::BoxKind::Information);
    QCOMPARE(text(sale.card, "lblPosizione"), QStringLiteral("2"));
    const QByteArray expected = SaleTesting::sale({{"GiornoRit", "03"}, {"MeseRit", "Marzo"}, {"AnnoRit", "2015"},
                                                   {"DataRit", "03/03/2015"}, {"OreRit", "09"}, {"MinutiRit", "05"},
                                                   {"OraRit", "09:05"}, {"Codice", "A12"}, {"Tipologia", "Divano"},
                                                   {"Descrizione", "Divano a tre posti"}, {"Importo", "0,00"},
                                                   {"Pagamento", "Bonifico"}, {"Cliente", "Rossi Anna"},
                                                   {"CodFisc", "RSSNNA80A41H501X"}, {"Email", "anna@posta.it"},
                                                   {"Note", "n"}, {"Operatore", "Bianchi"}});
    QCOMPARE(TestFiles::read(sale.path("2015")), SaleTesting::sale({{"Codice", "prima"}}) + expected);
    QVERIFY(!QFile::exists(sale.path("2026")));
}

// A file failure: the error box, the dialog open with everything typed, the file as it was; the
// next "Applica e chiudi" appends the sale once and closes.
void TestInserisciReg::staysOpenAfterAnAccessFailureAndAppendsOnRetry()
{
    Dialog sale;
    setTexts(sale.card, {{"txtCodice", "A12"}, {"txtTipologia", "Divano"}});
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Write; });
    click(sale.card, "btnChiudi");
    FileOpSeam::clear();
    QCOMPARE(sale.platform.boxTexts(), QStringList{u8(accessText)});
    QCOMPARE(sale.platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(sale.dialog.isVisible());
    QCOMPARE(text(sale.card, "txtCodice"), QStringLiteral("A12"));
    QCOMPARE(TestFiles::read(sale.path("2026")).size(), 0);

    sale.platform.boxes.clear();
    click(sale.card, "btnChiudi");
    QCOMPARE(sale.platform.boxTexts(), QStringList{u8(appendedText)});
    QVERIFY(!sale.dialog.isVisible());
    const QByteArray stored = TestFiles::read(sale.path("2026"));
    QCOMPARE(stored.size(), SaleSize);
    QCOMPARE(stored.mid(RecordBuilder::slot(RecordBuilder::vendita, "DataRit").offset, 11), "\x0a" "12/12/2026");
}

void TestInserisciReg::cancelWritesNothing()
{
    Dialog sale;
    setTexts(sale.card, {{"txtCodice", "A12"}, {"txtTipologia", "Divano"}});
    click(sale.card, "btnAnnulla");
    QVERIFY(!sale.dialog.isVisible());
    QCOMPARE(sale.dialog.result(), int(QDialog::Rejected));
    QVERIFY(QDir(sale.platform.dataFolder()).isEmpty());
}

// Each opening dates the sale now; the year and the customer stay as the opener set them.
void TestInserisciReg::showSetsTodayAndNow()
{
    Dialog sale({{"lblAnno", "2015"}, {"txtCliente", "Rossi Anna"}});
    const Controls expected = {{"txtGiorno", "12"},  {"txtMese", "Dicembre"},      {"txtOreApp", "10"},
                               {"txtMinutiApp", "30"}, {"lblAnno", "2015"},         {"txtCliente", "Rossi Anna"},
                               {"txtImporto", "0,00"}, {"txtCodice", ""}};
    for (const auto& [name, value] : expected) {
        QCOMPARE(text(sale.card, name), value);
    }
    QVERIFY(hasFocus(sale.card, "txtCodice"));
    QCOMPARE(sale.dialog.windowTitle(), QStringLiteral(" Registrazione nuova vendita"));
}

// The list fields take their value only from their lists: no key changes them, Backspace and
// Delete included; the year takes digits only.
void TestInserisciReg::listFieldsTakeNoKeys()
{
    Dialog sale;
    QVERIFY(QTest::qWaitForWindowActive(&sale.dialog));
    for (const char* field : {"txtGiorno", "txtMese", "txtOreApp", "txtMinutiApp"}) {
        const QString before = text(sale.card, field);
        QWidget* list = control(sale.card, field);
        list->setFocus();
        QTest::keyClicks(list, QStringLiteral("1a"));
        QTest::keyClick(list, Qt::Key_Backspace);
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY2(text(sale.card, field) == before, field);
    }
    setText(sale.card, "lblAnno", QString());
    QTest::keyClicks(control(sale.card, "lblAnno"), QStringLiteral("2a0-1x57"));
    QCOMPARE(text(sale.card, "lblAnno"), QStringLiteral("2015"));
}

// The dialog's tables against the dialog: every control, every field through an appended record,
// and Return along the ring.
void TestInserisciReg::tablesAndRing()
{
    Dialog sale;
    CardHarness::controlsMatchTheTable(*sale.card);
    QVERIFY(!QTest::currentTestFailed());
    CardHarness::everyFieldRoundTrips(*sale.card, [&sale] {
        setTexts(sale.card, {{"lblAnno", "2016"}, {"txtGiorno", "07"}, {"txtMese", "Luglio"}, {"txtOreApp", "09"},
                             {"txtMinutiApp", "30"}, {"lblData", "07/07/2016"}, {"lblOra", "09:30"}});
    });
    QVERIFY(!QTest::currentTestFailed());
    CardHarness::focusFollowsTheRing(*sale.card);
}

// The program installs the dialog for the customer card's "Nuova vendita": the opener's values
// reach the dialog's controls.
void TestInserisciReg::openedByTheCustomerCardsButton()
{
    TestPlatform platform;
    EntryDialogs::install(EntryDialog::NewSale, [](QWidget* owner) -> QDialog* { return new TfrmInserisciReg(owner); });
    QWidget owner;
    QStringList seen;
    platform.dialogDriver = [&](QDialog* dialog) {
        seen << dialog->metaObject()->className() << text(dialog, "lblAnno") << text(dialog, "txtPagamento");
    };
    const EntryDialogs::Fill fills[] = {{"lblAnno", QStringLiteral("2026")}, {"txtPagamento", QStringLiteral("Bonifico")}};
    EntryDialogs::open(&owner, EntryDialog::NewSale, fills);
    EntryDialogs::install(EntryDialog::NewSale, nullptr);
    QCOMPARE(seen, (QStringList{"TfrmInserisciReg", "2026", "Bonifico"}));
}

QTEST_MAIN(TestInserisciReg)
#include "tst_inseriscireg.moc"
