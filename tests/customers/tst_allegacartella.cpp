/*
 * Widget tests for the attachment dialog TfrmAllegaCartella and the folder dialog TfrmCartella,
 * run against TestPlatform, which queues file choices and records opened paths and message boxes.
 * setCaller gives the attachment dialog a caller tag and three path and description slots. Apply
 * hands the edited slots to the widget registered for that tag through CallerTags and closes,
 * while Cancel writes nothing. Controls are found by object name, so renaming one in a dialog
 * trips the assertion in child.
 */
#include "customers/allegacartella.h"
#include "customers/cartella.h"
#include "customers/clienti.h"

#include "common/ui/callertags.h"
#include "common/ui/picture.h"
#include "support/testplatform.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

// An empty {} argument gives three null strings, so a test can fill only the paths.
AttachmentSlots slotsOf(std::array<QString, 3> files, std::array<QString, 3> descriptions)
{
    return AttachmentSlots{std::move(files), std::move(descriptions)};
}

// Q_ASSERT_X halts debug builds with the missing name; in release builds the lookup can return
// null.
template <typename Control>
Control* child(QWidget& form, const char* name)
{
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    Q_ASSERT_X(control, "child", name);
    return control;
}

QString text(QWidget& form, const char* edit)
{
    return child<QLineEdit>(form, edit)->text();
}

bool openEnabled(QWidget& form, const char* button)
{
    return child<QPushButton>(form, button)->isEnabled();
}

void click(QWidget& form, const char* button)
{
    child<QPushButton>(form, button)->click();
}

// The customer card of the run, which accepts the dialog's "clienti".
class CardFixture
{
public:
    // The body runs after both members are built, so before is ready even though it is declared
    // after card. The card starts with one attached contract, so a test can tell whether Apply
    // overwrote it.
    CardFixture() { card.setAttachments(before); }

    TfrmClienti card;
    const AttachmentSlots before = slotsOf({QStringLiteral("/vecchio/uno.pdf"), QString(), QString()},
                                           {QStringLiteral("Contratto"), QString(), QString()});
};

} // namespace

class TestAllegaCartella : public QObject
{
    Q_OBJECT

private slots:
    void openButtonsFollowThePath();
    void browse_data();
    void browse();
    void openHandsTheWholePathToTheDesktop();
    void apply_data();
    void apply();
    void cancelWritesNothing();
    void folderCreatedWhenMissingAndOpened();
    void folderThatCannotBeCreated();
};

void TestAllegaCartella::openButtonsFollowThePath()
{
    TestPlatform platform;
    TfrmAllegaCartella dialog(nullptr);
    // With no caller set, the first open button starts disabled.
    QVERIFY(!openEnabled(dialog, "btnApri01"));
    // setCaller trims paths and descriptions. Each open button is enabled only while its slot's
    // path is non-empty.
    dialog.setCaller(QStringLiteral("clienti"),
                     slotsOf({QString(), QStringLiteral("  /documenti/preventivo.pdf "), QString()},
                             {QStringLiteral("vuoto"), QStringLiteral(" Preventivo "), QString()}));
    QCOMPARE(text(dialog, "txtFile02"), QStringLiteral("/documenti/preventivo.pdf"));
    QCOMPARE(text(dialog, "txtDesc02"), QStringLiteral("Preventivo"));
    QVERIFY(!openEnabled(dialog, "btnApri01"));
    QVERIFY(openEnabled(dialog, "btnApri02"));
    QVERIFY(!openEnabled(dialog, "btnApri03"));
    // The path edits are read-only, so paths change only through browse or the clear picture.
    QVERIFY(child<QLineEdit>(dialog, "txtFile02")->isReadOnly());

    // The clear picture empties only the path; the description stays and the open button turns
    // off.
    QTest::mouseClick(child<ClickablePicture>(dialog, "imgCancella02"), Qt::LeftButton);
    QCOMPARE(text(dialog, "txtFile02"), QString());
    QCOMPARE(text(dialog, "txtDesc02"), QStringLiteral("Preventivo"));
    QVERIFY(!openEnabled(dialog, "btnApri02"));
}

void TestAllegaCartella::browse_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("after");

    QTest::newRow("a chosen file fills the slot") << "/vecchio/uno.pdf" << "/nuovo/due.pdf" << "/nuovo/due.pdf";
    QTest::newRow("a chosen file fills an empty slot") << "" << "/nuovo/due.pdf" << "/nuovo/due.pdf";
    // An empty chosen path stands for a cancelled or failed choice and must leave the old path in
    // place.
    QTest::newRow("cancelled or failed keeps the path") << "/vecchio/uno.pdf" << "" << "/vecchio/uno.pdf";
    QTest::newRow("cancelled on an empty slot") << "" << "" << "";
}

void TestAllegaCartella::browse()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, after);

    TestPlatform platform;
    TfrmAllegaCartella dialog(nullptr);
    dialog.setCaller(QStringLiteral("clienti"), slotsOf({QString(), QString(), before}, {}));
    // One queued answer for the file chooser. The emptiness check afterwards shows that the browse
    // button consumed exactly that one.
    platform.chosenFiles = {chosen};
    click(dialog, "btnSfoglia03");
    QVERIFY(platform.chosenFiles.empty());
    QCOMPARE(text(dialog, "txtFile03"), after);
    QCOMPARE(openEnabled(dialog, "btnApri03"), !after.isEmpty());
    // Slot 1 stays empty, so browsing writes only into its own slot.
    QCOMPARE(text(dialog, "txtFile01"), QString());
}

void TestAllegaCartella::openHandsTheWholePathToTheDesktop()
{
    TestPlatform platform;
    TfrmAllegaCartella dialog(nullptr);
    // The path contains shell metacharacters and quotes. The desktop must receive it as one
    // unchanged string.
    const QString path = QStringLiteral("/documenti/Contratto $HOME `date` \"firmato\".pdf");
    dialog.setCaller(QStringLiteral("clienti"), slotsOf({path, QString(), QString()}, {}));
    click(dialog, "btnApri01");
    QCOMPARE(platform.opened, QStringList{path});
}

void TestAllegaCartella::apply_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("written"); // the card that takes the slots; empty: none
    QTest::addColumn<bool>("closed");

    // Tag matching trims blanks but is case-sensitive. A tag with no registered widget, whether
    // known, unknown or empty, writes nothing and leaves the dialog open.
    QTest::newRow("clienti writes into the customer card") << "clienti" << "customer" << true;
    QTest::newRow("the tag is trimmed") << " clienti " << "customer" << true;
    QTest::newRow("case matters") << "Clienti" << "" << false;
    QTest::newRow("magazzino writes into the card that accepts it") << "magazzino" << "product" << true;
    QTest::newRow("a tag no card accepts yet") << "istruttori" << "" << false;
    QTest::newRow("unknown tag") << "registro" << "" << false;
    QTest::newRow("no tag") << "" << "" << false;
}

void TestAllegaCartella::apply()
{
    QFETCH(QString, tag);
    QFETCH(QString, written);
    QFETCH(bool, closed);

    TestPlatform platform;
    CardFixture fixture;
    // A stand-in for the product card, which accepts "magazzino".
    QWidget productCard;
    // productSlots stays empty unless the callback runs, so has_value shows whether the
    // "magazzino" route was taken.
    std::optional<AttachmentSlots> productSlots;
    // The lambda captures productSlots by reference; both it and productCard outlive the dialog
    // within this test.
    CallerTags::acceptAttachments(&productCard, "magazzino",
                                  [&productSlots](const AttachmentSlots& attached) { productSlots = attached; });
    TfrmAllegaCartella dialog(nullptr);
    dialog.setCaller(tag, fixture.before);
    dialog.show();
    // Clear the first path (its description stays), choose a second file and describe it.
    QTest::mouseClick(child<ClickablePicture>(dialog, "imgCancella01"), Qt::LeftButton);
    platform.chosenFiles = {QStringLiteral("/nuovo/due.pdf")};
    click(dialog, "btnSfoglia02");
    child<QLineEdit>(dialog, "txtDesc02")->setText(QStringLiteral("  Fattura  "));
    click(dialog, "btnApplica");

    // The expected slots keep "Contratto" in slot 1 although its path was cleared, and "  Fattura
    // " arrives trimmed.
    const AttachmentSlots edited = slotsOf({QString(), QStringLiteral("/nuovo/due.pdf"), QString()},
                                           {QStringLiteral("Contratto"), QStringLiteral("Fattura"), QString()});
    // A card that was not the target must still hold the fixture's original slots.
    const AttachmentSlots card = written == QLatin1String("customer") ? edited : fixture.before;
    QCOMPARE(fixture.card.attachments().files, card.files);
    QCOMPARE(fixture.card.attachments().descriptions, card.descriptions);
    QCOMPARE(productSlots.has_value(), written == QLatin1String("product"));
    if (productSlots) {
        QCOMPARE(productSlots->files, edited.files);
        QCOMPARE(productSlots->descriptions, edited.descriptions);
    }
    // The dialog closes only when some widget took the slots.
    QCOMPARE(dialog.isVisible(), !closed);
}

void TestAllegaCartella::cancelWritesNothing()
{
    TestPlatform platform;
    CardFixture fixture;
    TfrmAllegaCartella dialog(nullptr);
    dialog.setCaller(QStringLiteral("clienti"), fixture.before);
    dialog.show();
    // Even after a slot was cleared, Cancel must leave the card's files as they were and close.
    QTest::mouseClick(child<ClickablePicture>(dialog, "imgCancella01"), Qt::LeftButton);
    click(dialog, "btnAnnulla");
    QCOMPARE(fixture.card.attachments().files, fixture.before.files);
    QVERIFY(!dialog.isVisible());
}

void TestAllegaCartella::folderCreatedWhenMissingAndOpened()
{
    TestPlatform platform;
    // The folder name is built from the record number, trimmed of blanks, under the platform's
    // data path.
    const QString folder = platform.dataPath(QStringLiteral("Cliente_7"));
    // The first round creates the folder and the second finds it already there. Both rounds open
    // it, close the dialog and show no box.
    for (int round = 1; round <= 2; ++round) {
        TfrmCartella dialog(nullptr);
        dialog.setRecordNumber(QStringLiteral(" 7 "));
        dialog.show();
        click(dialog, "btnApriCartella");
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!dialog.isVisible());
    }
    // The second click opens the same folder again, quietly.
    QCOMPARE(platform.opened, (QStringList{folder, folder}));
    QVERIFY(platform.boxes.isEmpty());
}

void TestAllegaCartella::folderThatCannotBeCreated()
{
    TestPlatform platform;
    // A plain file at the folder's path makes creation fail. The test expects one error box,
    // nothing opened, and the dialog still shown.
    QFile blocker(platform.dataPath(QStringLiteral("Cliente_7")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TfrmCartella dialog(nullptr);
    dialog.setRecordNumber(QStringLiteral("7"));
    dialog.show();
    click(dialog, "btnApriCartella");
    QCOMPARE(platform.boxes.size(), 1);
    QCOMPARE(platform.lastBox().kind, Platform::BoxKind::Error);
    QVERIFY(platform.opened.isEmpty());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(TestAllegaCartella)
#include "tst_allegacartella.moc"
