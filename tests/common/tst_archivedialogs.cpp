#include "common/ui/archivedialogs.h"

#include "common/ui/launcher.h"
#include "support/testplatform.h"

#include <QTest>
#include <QWidget>

// The door through which other archives' cards reach the customer archive's checks and
// attached-files dialog: closed, it says the function is not available; open, it hands every
// request to the installed openers as it came.
class TestArchiveDialogs : public QObject
{
    Q_OBJECT

private slots:
    void closedDoorShowsTheNotice();
    void openDoorHandsOverTheRequest();
};

void TestArchiveDialogs::closedDoorShowsTheNotice()
{
    TestPlatform platform;
    QWidget card;
    showNotAvailable(&card);
    const TestPlatform::Box notice = platform.lastBox();
    platform.boxes.clear();

    ArchiveDialogs::install({});
    ArchiveDialogs::openCheck(&card, ArchiveDialogs::Check::Iban, QStringLiteral("IT60"));
    ArchiveDialogs::openAttachments(&card, QStringLiteral("istruttori"), AttachmentSlots{});
    QCOMPARE(platform.boxTexts(), (QStringList{notice.text, notice.text}));
    QVERIFY(platform.dialogClasses.isEmpty());
}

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
    ArchiveDialogs::install({});

    QCOMPARE(requests, (QStringList{QStringLiteral("check 0 [ rss ]"), QStringLiteral("check 2 []"),
                                    QStringLiteral("attachments istruttori [/a.pdf]")}));
    QVERIFY(platform.boxes.isEmpty());
}

QTEST_MAIN(TestArchiveDialogs)
#include "tst_archivedialogs.moc"
