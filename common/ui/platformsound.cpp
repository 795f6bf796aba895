// The desktop platform's sound player, a module of its own beside the executable: the platform
// layer loads it the first time a sound plays, so only a run that plays something loads the
// multimedia libraries.
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

namespace {
QPointer<QMediaPlayer> player;
}

// Plays the file once from its start.
extern "C" Q_DECL_EXPORT void morvanePlaySound(const QString& path)
{
    if (!player) {
        // Owned by the application, so it is gone before the multimedia back end is.
        player = new QMediaPlayer(QCoreApplication::instance());
        player->setAudioOutput(new QAudioOutput(player));
    }
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
}

extern "C" Q_DECL_EXPORT void morvaneStopSound()
{
    if (player) {
        player->stop();
    }
}
