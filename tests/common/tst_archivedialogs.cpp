/*
 * Checks the customer archive's doors in both states. With no openers installed, each of the three
 * doors must end the process with a message naming it; this is checked in a child process through
 * DeathTest. With openers installed, each request must reach its opener with the same owner, kind
 * and text, and no message box may appear.
 */
#include "common/ui/archivedialogs.h"

#include "support/deathtest.h"
#include "support/testplatform.h"

#include <QTest>
#include <QWidget>

// The door through which other archives' cards reach the customer archive's checks and
// attached-files dialog: closed, it ends the program loudly, as start-up installs every door;
// open, it hands every request to the installed openers as it came.
namespace {

// The name serves as the data row's title and as the text the fatal message must contain; open
// knocks on the door with sample arguments.
struct ClosedDoor {
    const char* name;
    void (*open)(QWidget* card);
};

const ClosedDoor ClosedDoors[] = {
    {"ArchiveDialogs::openCheck",
     [](QWidget* card) { ArchiveDialogs::openCheck(card, ArchiveDialogs::Check::Iban, QStringLiteral("IT60")); }},
    {"ArchiveDialogs::openAttachments",
     [](QWidget* card) { ArchiveDialogs::openAttachments(card, QStringLiteral("istruttori"), AttachmentSlots{}); }},
    {"ArchiveDialogs::openPicker",
     [](QWidget* card) { ArchiveDialogs::openPicker(card, ArchiveDialogs::Picker::Customers, QStringLiteral("registro")); }},
};

} // namespace

class TestArchiveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void closedDoorEndsTheProgram_data();
    void closedDoorEndsTheProgram();
    void openDoorHandsOverTheRequest();
};

void TestArchiveDialogs::closedDoorEndsTheProgram_data()
{
    QTest::addColumn<int>("door");
    // One row per door, so adding an entry to ClosedDoors adds a case.
    for (int door = 0; door < int(std::size(ClosedDoors)); ++door) {
        QTest::newRow(ClosedDoors[door].name) << door;
    }
}

void TestArchiveDialogs::closedDoorEndsTheProgram()
{
    QFETCH(int, door);
    // Outside the child only the child's run is judged: it must have ended fatally, and its output
    // must name the door.
    if (!DeathTest::inChild()) {
        const std::optional<QString> output = DeathTest::fatalOutput();
        QVERIFY2(output, "the program went on");
        QVERIFY2(output->contains(QStringLiteral("The door %1 was never installed").arg(QLatin1String(ClosedDoors[door].name))),
                 qPrintable(*output));
        return;
    }
    TestPlatform platform;
    QWidget card;
    // Installing nothing closes every door, whatever an earlier test installed.
    ArchiveDialogs::install({});
    ClosedDoors[door].open(&card);
    // Reached only if the door returned instead of ending the program.
    QFAIL("the closed door let the program go on");
}

// Arguments must pass unchanged: " rss " keeps its blanks and an empty text stays empty. The check
// kind arrives as its enum value (FiscalCode 0, CardNumber 2 in the expected list). No picker
// opener is given.
void TestArchiveDialogs::openDoorHandsOverTheRequest()
{
    TestPlatform platform;
    QWidget card;
    QStringList requests;
    ArchiveDialogs::install({
        [&](QWidget* owner, ArchiveDialogs::Check check, const QString& text) {
            QCOMPARE(owner, &card);
            requests << QStringLiteral("check %1 [%2]").arg(int(check)).arg(text);
        },
        [&](QWidget* owner, const QString& tag, const AttachmentSlots& attached) {
            QCOMPARE(owner, &card);
            requests << QStringLiteral("attachments %1 [%2]").arg(tag, attached.files[1]);
        },
    });
    ArchiveDialogs::openCheck(&card, ArchiveDialogs::Check::FiscalCode, QStringLiteral(" rss "));
    ArchiveDialogs::openCheck(&card, ArchiveDialogs::Check::CardNumber, QString());
    AttachmentSlots attached;
    attached.files[1] = QStringLiteral("/a.pdf");
    ArchiveDialogs::openAttachments(&card, QStringLiteral("istruttori"), attached);
    // The doors are closed again before the comparisons. A failing QCOMPARE returns at once and
    // would otherwise leave these openers, which capture locals, installed.
    ArchiveDialogs::install({});

    QCOMPARE(requests, (QStringList{QStringLiteral("check 0 [ rss ]"), QStringLiteral("check 2 []"),
                                    QStringLiteral("attachments istruttori [/a.pdf]")}));
    // The test platform records every message box, so an empty list means no warning went through
    // it.
    QVERIFY(platform.boxes.isEmpty());
}

QTEST_MAIN(TestArchiveDialogs)
#include "tst_archivedialogs.moc"
