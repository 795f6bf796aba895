/*
 * Checks that EntryDialogs opens the dialog installed for a kind under the given owner, fills each
 * named child control before showing it, and leaves no dialog under the owner afterwards. A small
 * dialog with an edit, an editable combo and a label is installed as the kind's factory. The test
 * platform's dialog driver reads those controls while the dialog is shown. A fill that names no
 * control must throw before anything is shown, and a kind never installed must end the process.
 */
#include "common/ui/entrydialogs.h"
#include "support/deathtest.h"
#include "support/testplatform.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <stdexcept>

namespace {

// A stand-in of another archive's dialog: an edit, a combo edit and a label.
class StandIn : public QDialog
{
public:
    explicit StandIn(QWidget* owner) : QDialog(owner)
    {
        setObjectName(QStringLiteral("frmStandIn"));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("txtCliente"));
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        combo->setObjectName(QStringLiteral("txtZona"));
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblAnno"));
    }
};

QDialog* makeStandIn(QWidget* owner)
{
    return new StandIn(owner);
}

}

class TestEntryDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Installing nullptr after each test leaves the kind uninstalled, so no test sees a factory
    // installed by an earlier one.
    void cleanup() { EntryDialogs::install(EntryDialog::NewSale, nullptr); }

    // Start-up installs every dialog: one that is missing is a programming error and ends the
    // program loudly.
    void notInstalledEndsTheProgram()
    {
        // Outside the child, the test only checks the fatal output that was collected. The open
        // below runs in the child alone.
        if (!DeathTest::inChild()) {
            const std::optional<QString> output = DeathTest::fatalOutput();
            QVERIFY2(output, "the program went on");
            QVERIFY2(output->contains(QLatin1String("The door EntryDialogs::open was never installed")), qPrintable(*output));
            return;
        }
        TestPlatform platform;
        QWidget owner;
        EntryDialogs::open(&owner, EntryDialog::NewSale, {});
        // Reached only if open returned, which the test counts as the program going on.
        QFAIL("the missing dialog let the program go on");
    }

    void fillsEveryKindOfControlBeforeShowing()
    {
        TestPlatform platform;
        QWidget owner;
        EntryDialogs::install(EntryDialog::NewSale, makeStandIn);
        QStringList seen;
        QObject* shownOwner = nullptr;
        // The driver runs while the dialog is shown, so the texts it reads are the ones the fills
        // put in before showing.
        platform.dialogDriver = [&](QDialog* shown) {
            shownOwner = shown->parent();
            seen << shown->findChild<QLineEdit*>(QStringLiteral("txtCliente"))->text()
                 << shown->findChild<QComboBox*>(QStringLiteral("txtZona"))->currentText()
                 << shown->findChild<QLabel*>(QStringLiteral("lblAnno"))->text();
        };
        const EntryDialogs::Fill fills[] = {
            {"txtCliente", QStringLiteral("Rossi Anna")},
            {"txtZona", QStringLiteral("Nord")},
            {"lblAnno", QStringLiteral("2026")},
        };

        EntryDialogs::open(&owner, EntryDialog::NewSale, fills);

        QCOMPARE(seen, (QStringList{QStringLiteral("Rossi Anna"), QStringLiteral("Nord"), QStringLiteral("2026")}));
        QCOMPARE(shownOwner, &owner);
        QVERIFY(platform.boxes.isEmpty());
        // Once open has returned, no dialog is left among the owner's children.
        QVERIFY(owner.findChildren<QDialog*>().isEmpty());
    }

    void aMissingControlIsCaughtBeforeShowing()
    {
        TestPlatform platform;
        QWidget owner;
        EntryDialogs::install(EntryDialog::NewSale, makeStandIn);
        const EntryDialogs::Fill fills[] = {{"txtPagatore", QStringLiteral("Rossi Anna")}};

        QVERIFY_THROWS_EXCEPTION(std::logic_error, EntryDialogs::open(&owner, EntryDialog::NewSale, fills));

        // The throw comes before any dialog is shown, and nothing built for it stays under the
        // owner.
        QVERIFY(platform.dialogClasses.isEmpty());
        QVERIFY(owner.findChildren<QDialog*>().isEmpty());
    }
};

QTEST_MAIN(TestEntryDialogs)
#include "tst_entrydialogs.moc"
