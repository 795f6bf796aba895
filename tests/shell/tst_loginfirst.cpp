#include "shell/password.h"
#include "shell/startup.h"
#include "support/testplatform.h"

#include <QApplication>
#include <QTest>

// The program block as main() runs it: the login window is painted before any other long-lived
// form is created, so the start does nothing the login does not need; once the block returns,
// every form of the table exists, hidden, in its order behind the login.
class TestLoginFirst : public QObject
{
    Q_OBJECT

private slots:
    void loginPaintedBeforeTheOtherForms();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QStringList formClasses();

    QStringList m_atFirstPaint;
    bool m_painted = false;
};

QStringList TestLoginFirst::formClasses()
{
    QStringList classes;
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (name.startsWith(QLatin1String("Tfrm"))) {
            classes << name;
        }
    }
    return classes;
}

bool TestLoginFirst::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_painted && event->type() == QEvent::Paint && watched == frmPassword) {
        m_painted = true;
        m_atFirstPaint = formClasses();
    }
    return QObject::eventFilter(watched, event);
}

void TestLoginFirst::loginPaintedBeforeTheOtherForms()
{
    TestPlatform platform;
    qApp->installEventFilter(this);
    startProgram();
    qApp->removeEventFilter(this);

    QVERIFY(m_painted);
    QCOMPARE(m_atFirstPaint, QStringList{QStringLiteral("TfrmPassword")});
    QCOMPARE(formClasses().size(), int(startupForms().size()));
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        QCOMPARE(widget->isVisible(), widget == frmPassword);
    }
}

QTEST_MAIN(TestLoginFirst)
#include "tst_loginfirst.moc"
