#include "support/files.h"
#include "support/installtree.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The installation into a folder that already holds a password store: a store holding a password
// is kept byte for byte, so a changed password survives a reinstall; a missing store, or one that
// holds none (as a failed write could once leave it), is replaced by the default store.
namespace {

// The default password verdolinapesca as the installation stores it, enciphered by hand.
const QByteArray DefaultStore("[Accesso]\r\nValore=2AA0ACA9001440BA73DCB57A008B\r\n");

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void storeAfterReinstall_data();
    void storeAfterReinstall();
};

void TestInstall::storeAfterReinstall_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("kept");

    QTest::newRow("no store: the default is installed") << false << QByteArray() << false;
    QTest::newRow("empty store (a failed write): replaced") << true << QByteArray() << false;
    QTest::newRow("value not hexadecimal: replaced") << true << QByteArray("[Accesso]\r\nValore=2AA0ZZ\r\n") << false;
    QTest::newRow("no password in it: replaced") << true << QByteArray("[Accesso]\r\nValore=\r\n") << false;
    QTest::newRow("changed password: kept")
        << true << QByteArray("[Accesso]\r\nValore=2F6755EE8B6C8D\r\n") << true;
    QTest::newRow("default password among other sections: kept")
        << true << QByteArray("[Generale]\nLingua=IT\n[Accesso]\nValore=2AA0ACA9001440BA73DCB57A008B\n") << true;
}

void TestInstall::storeAfterReinstall()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, before);
    QFETCH(bool, kept);
    if (InstallTree::cmakeCommand().isEmpty()) {
        QSKIP("not run from its build tree");
    }
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString store = prefix.filePath(QStringLiteral("unins000.dll"));
    if (present) {
        TestFiles::write(store, before);
    }

    const QString failure = InstallTree::installInto(prefix.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QCOMPARE(TestFiles::read(store), kept ? before : DefaultStore);
    QVERIFY(QFile::exists(prefix.filePath(QStringLiteral("morvane"))));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
