/*
 * Installs the program into a temporary prefix and checks that a QMediaPlayer given the installed
 * Avviso.mp3 reaches the loaded state with no error. The test skips when InstallTree has no cmake
 * command to install with.
 */
#include "support/installtree.h"

#include <QFileInfo>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The alert sound as the installation leaves it beside the executable: a real media player loads
// it without an error.
class TestAvviso : public QObject
{
    Q_OBJECT

private slots:
    void installedSoundLoads();
};

void TestAvviso::installedSoundLoads()
{
    if (InstallTree::cmakeCommand().isEmpty()) {
        QSKIP("not run from its build tree");
    }
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QString failure = InstallTree::installInto(prefix.path());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString sound = prefix.filePath(QStringLiteral("Avviso.mp3"));
    QVERIFY(QFileInfo(sound).size() > 0);

    QMediaPlayer player;
    player.setSource(QUrl::fromLocalFile(sound));
    // The wait ends on whichever comes first of loaded media, a player error or invalid media. A
    // failure is then reported by the two checks below, not by the ten-second timeout. The status
    // number is printed only if none of the three arrives.
    QVERIFY2(QTest::qWaitFor([&player] {
                 return player.mediaStatus() == QMediaPlayer::LoadedMedia || player.error() != QMediaPlayer::NoError
                     || player.mediaStatus() == QMediaPlayer::InvalidMedia;
             }, 10000),
             qPrintable(QStringLiteral("status %1").arg(int(player.mediaStatus()))));
    QVERIFY2(player.error() == QMediaPlayer::NoError, qPrintable(player.errorString()));
    QCOMPARE(player.mediaStatus(), QMediaPlayer::LoadedMedia);
}

QTEST_MAIN(TestAvviso)
#include "tst_avviso.moc"
