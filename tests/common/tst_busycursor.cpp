#include "common/core/recordfile.h"
#include "common/ui/busycursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

// While the record layer waits for another program's lock, the whole program shows the busy
// cursor; afterwards the cursor is what it was before.
class TestBusyCursor : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { LockWait::setObserver(nullptr); }
    void waitShowsTheBusyCursor();
    void waitKeepsAnEarlierOverride();
};

void TestBusyCursor::waitShowsTheBusyCursor()
{
    installLockWaitCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    LockWait::notify(true);
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    LockWait::notify(false);
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void TestBusyCursor::waitKeepsAnEarlierOverride()
{
    installLockWaitCursor();
    QGuiApplication::setOverrideCursor(QCursor(Qt::PointingHandCursor));
    LockWait::notify(true);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    LockWait::notify(false);
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QGuiApplication::restoreOverrideCursor();
}

QTEST_MAIN(TestBusyCursor)
#include "tst_busycursor.moc"
