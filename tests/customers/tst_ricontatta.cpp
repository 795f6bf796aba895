/*
 * Tests the call-back list form. Each test writes customer records into the archive, opens the
 * form through CallBackList, and checks the lines shown, the find box, picking a line into the
 * customer card, read failures and printing. Before each test, init creates a customer card and
 * publishes it through the global frmClienti. Afterwards, cleanup removes any file-operation hook,
 * then clears that global before destroying the card, so neither a hook nor a dangling card
 * carries into the next test. TestPlatform records message boxes and printed files, so tests
 * assert on those rather than on real dialogs.
 */
#include "customers/ricontatta.h"

#include "common/core/recordfile.h"
#include "customers/clienti.h"
#include "support/customerrecords.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The flag value that puts a customer on the list. The match is exact: in the first test a record
// flagged "si", without the accent, is left out.
const QString Yes = QStringLiteral("S\u00ec");

// The list as the customer card opens it: a fresh form, shown and active.
struct CallBackList {
    // Declared before form, so it is built first and destroyed last, after the form is gone.
    TestPlatform platform;
    std::unique_ptr<TfrmRicontatta> form;

    // The form fills its list here from the archive as it stands. Records must be appended before
    // open. Later changes to the file do not alter the lines already shown.
    void open()
    {
        form = std::make_unique<TfrmRicontatta>(nullptr);
        form->show();
        QApplication::setActiveWindow(form.get());
    }

    ResultList* results() const { return form->results(); }
    QListView* list() const { return results()->lstRecords; }
    // Reads column 0 of each model row, giving the text lines top to bottom as the list displays
    // them.
    QStringList shown() const
    {
        QStringList lines;
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            lines.append(list()->model()->index(row, 0).data().toString());
        }
        return lines;
    }
    // The first click selects the line under the pointer, so the double click that follows picks
    // that line.
    void doubleClick(int row) const
    {
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

class TestRicontatta : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsOnlyFlaggedCustomersWithTheirIssues();
    void noFlaggedCustomer();
    void pickLoadsTheLaterEqualLineEvenWhenUnflagged();
    void readFailureShowsWhatWasRead();
    void findBoxAndPrint();

private:
    // Owned by the test. The global frmClienti points at it so a pick has a card to load into.
    std::unique_ptr<TfrmClienti> m_card;
};

void TestRicontatta::init()
{
    m_card = std::make_unique<TfrmClienti>();
    frmClienti = m_card.get();
}

void TestRicontatta::cleanup()
{
    // The hook goes first so later file operations run unhindered. The global is nulled before the
    // card is destroyed, so it never points at a freed card.
    FileOpSeam::clear();
    frmClienti = nullptr;
    m_card.reset();
}

void TestRicontatta::listsOnlyFlaggedCustomersWithTheirIssues()
{
    CallBackList l;
    appendCustomer({{"Cliente", "Verdi Anna"}, {"Ricontatta", Yes}, {"Questioni", "sollecito"}, {"Note", "nota V"}});
    appendCustomer({{"Cliente", "Neri Carlo"}, {"Ricontatta", "No"}});
    appendCustomer({{"Cliente", "Gialli Elena"}});
    appendCustomer({{"Cliente", "Bruni Ada"}, {"Ricontatta", "si"}});
    appendCustomer({{"Cliente", "Rossi Mario"}, {"Recapito", "Cellulare"}, {"Occupazione", "Avvocato"},
                    {"Prodotti", "Mutuo"}, {"Ricontatta", Yes}, {"Questioni", "preventivo da inviare"},
                    {"Note", "nota R"}});
    // Of the five records only the first and the last carry exactly the flag Yes. "No", a missing
    // flag and "si" are all excluded.
    l.open();
    QVERIFY(QTest::qWaitForWindowActive(l.form.get()));

    QCOMPARE(l.form->windowTitle(), QStringLiteral(" Riepilogo clienti da ricontattare"));
    // Column widths traced from the padding: the 11-character name plus 15 blanks fills 26; the
    // 9-character contact plus 6 fills 15; the 8-character occupation plus 17 fills 25; the
    // 5-character product plus 25 fills 30. The issues text ends the line unpadded.
    const QString rossi = QStringLiteral("Rossi Mario") + QString(15, u' ') + QStringLiteral("  Tel. ") +
                          QStringLiteral("Cellulare") + QString(6, u' ') + QStringLiteral("  ") +
                          QStringLiteral("Avvocato") + QString(17, u' ') + QStringLiteral("  Prod. ") +
                          QStringLiteral("Mutuo") + QString(25, u' ') + QStringLiteral("  ") +
                          QStringLiteral("preventivo da inviare");
    // The record appended first appears second, so the list is sorted by line text and not kept in
    // file order.
    QCOMPARE(l.shown().size(), 2);
    QCOMPARE(l.shown().at(0), rossi);
    QVERIFY(l.shown().at(1).startsWith(QStringLiteral("Verdi Anna")));
    QVERIFY(l.shown().at(1).endsWith(QStringLiteral("  sollecito")));
    // Unlike the customer search, this list has no lblTrovate count label.
    QVERIFY(!l.form->findChild<QLabel*>(QStringLiteral("lblTrovate")));
    QCOMPARE(QApplication::focusWidget(), l.results()->txtTrova);
    QVERIFY(l.platform.boxes.isEmpty());
}

void TestRicontatta::noFlaggedCustomer()
{
    CallBackList l;
    appendCustomer({{"Cliente", "Neri Carlo"}, {"Ricontatta", "No"}});
    l.open();
    QVERIFY(l.shown().isEmpty());
    l.results()->txtTrova->setText(QStringLiteral("neri"));
    QTest::mouseClick(l.results()->btnTrova, Qt::LeftButton);
    QCOMPARE(l.platform.boxes.size(), 1);
    QCOMPARE(l.platform.lastBox().kind, Platform::BoxKind::Plain);
    QCOMPARE(l.platform.lastBox().text,
             QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce."));
}

void TestRicontatta::pickLoadsTheLaterEqualLineEvenWhenUnflagged()
{
    CallBackList l;
    appendCustomer({{"Cliente", "Neri Carlo"}, {"CodFisc", "NRECRL80A01H501A"}, {"Ricontatta", Yes},
                    {"Questioni", "rate"}});
    appendCustomer({{"Cliente", "Bruni Ada"}, {"Ricontatta", Yes}});
    appendCustomer({{"Cliente", "Neri Carlo"}, {"CodFisc", "NRECRL80A01H501Z"}, {"Ricontatta", Yes},
                    {"Questioni", "rate"}});
    l.open();
    QCOMPARE(l.shown().size(), 3);

    // The flag of the later customer is cleared after the list was filled; its line is the same.
    {
        QFile file(archivePath(QStringLiteral("Clienti.pro")));
        // Record size is fixed, so seeking to 2 * Size reaches the third record. It is rewritten
        // with the flag set to "No" while its displayed line stays the same.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(2 * CustomerRecords::Size));
        file.write(CustomerRecords::bytes({{"Cliente", "Neri Carlo"}, {"CodFisc", "NRECRL80A01H501Z"},
                                           {"Ricontatta", "No"}, {"Questioni", "rate"}}));
    }
    // Row 1 is the first of the two equal lines, yet the pick loads the third record: flag "No"
    // and position "3", counted from one. The pick therefore rereads the archive by line text and
    // ignores the flag.
    l.doubleClick(1);
    QVERIFY(!l.form->isVisible());
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtCodFisc")), QStringLiteral("NRECRL80A01H501Z"));
    QCOMPARE(frmClienti->controlText(QStringLiteral("chkRicontatta")), QStringLiteral("No"));
    QCOMPARE(frmClienti->controlText(QStringLiteral("txtQuestioni")), QStringLiteral("rate"));
    QCOMPARE(frmClienti->position(), QStringLiteral("3"));
    // After a pick the form hides and drops its lines.
    QVERIFY(l.results()->lines().isEmpty());
}

void TestRicontatta::readFailureShowsWhatWasRead()
{
    CallBackList l;
    appendCustomer({{"Cliente", "Neri Carlo"}, {"Ricontatta", Yes}});
    // Returning false only for reads makes every archive read fail while other operations still
    // succeed.
    FileOpSeam::setHook([](FileOp op) { return op != FileOp::Read; });
    l.open();
    // No line is read and no box appears; the form simply opens empty and visible.
    QVERIFY(l.shown().isEmpty());
    QVERIFY(l.platform.boxes.isEmpty());
    QVERIFY(l.form->isVisible());
}

void TestRicontatta::findBoxAndPrint()
{
    CallBackList l;
    appendCustomer({{"Cliente", "Verdi Anna"}, {"Ricontatta", Yes}});
    appendCustomer({{"Cliente", "Bruni Ada"}, {"Ricontatta", Yes}, {"Questioni", "verdi"}});
    l.open();
    QVERIFY(QTest::qWaitForWindowActive(l.form.get()));

    // Find ignores case. Row 0 matches through its issues text and row 1 through its name.
    l.results()->txtTrova->setText(QStringLiteral("VERDI"));
    // Return in the find box only moves focus to Trova. The selection stays at -1 until Trova
    // itself receives Return.
    QTest::keyClick(l.results()->txtTrova, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), l.results()->btnTrova);
    QCOMPARE(l.results()->selectedIndex(), -1);
    QTest::keyClick(l.results()->btnTrova, Qt::Key_Return);
    QCOMPARE(l.results()->selectedIndex(), 0);
    QTest::keyClick(l.results()->btnTrova, Qt::Key_Return);
    QCOMPARE(l.results()->selectedIndex(), 1);

    QTest::mouseClick(l.results()->btnStampa, Qt::LeftButton);
    // The print lands as a PDF file under the platform's data path. The file's existence is
    // checked before the skip below, so it is verified even without pdftotext.
    const QString pdf = l.platform.dataPath(QStringLiteral("printed-1.pdf"));
    QVERIFY(QFile::exists(pdf));
    if (!QFile::exists(QStringLiteral("/usr/bin/pdftotext"))) {
        QSKIP("poppler-utils is not installed");
    }
    QProcess poppler;
    poppler.start(QStringLiteral("/usr/bin/pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY(poppler.waitForFinished());
    const QString text = QString::fromUtf8(poppler.readAllStandardOutput());
    QVERIFY(text.contains(QStringLiteral("Riepilogo clienti da ricontattare")));
}

QTEST_MAIN(TestRicontatta)
#include "tst_ricontatta.moc"
