#pragma once

#include "common/ui/platform.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>

// A scripted platform layer for tests. Boxes are recorded and answered at once (questions from
// a queue, Yes when it is empty), input boxes likewise (their preset when the queue is empty),
// fresh dialogs are handed to a driver instead of blocking, desktop opens, sounds and their
// stops are recorded, the clock is frozen and the data folder is a temporary folder. Installing
// it happens in the constructor, which also installs the program's help viewer; the destructor
// puts the desktop backend, the running clock and the executable's folder back.
class TestPlatform
{
public:
    struct Box {
        Platform::BoxKind kind;
        QString text;
    };
    struct Input {
        QString caption;
        QString prompt;
        QString preset;
    };

    explicit TestPlatform(const QDateTime& frozenNow = QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    ~TestPlatform();

    QString dataFolder() const; // with trailing separator
    QString dataPath(const QString& fileName) const;

    QList<Box> boxes;
    QStringList opened;           // targets handed to the desktop
    QStringList sounds;
    int soundStops = 0;
    std::deque<bool> answers;     // answers to questions, in order
    QList<Input> inputs;          // input boxes shown, in order
    std::deque<std::optional<QString>> inputAnswers; // std::nullopt = cancelled
    // As on a desktop, each box is a window that takes the activation from the window beneath
    // (whose focused edit gets a focus-out for the window change); the window beneath gets it
    // back later, from the event loop, as a window manager gives it back.
    bool boxesTakeActivation = false;
    std::deque<QString> chosenFiles; // answers to file dialogs ("" = cancelled)
    bool printerAccepted = true;
    int previewsShown = 0;
    // Called with every fresh dialog instead of a modal loop; it may fill controls, click
    // buttons and close the dialog. Dialogs opened inside it nest the same way.
    std::function<void(QDialog*)> dialogDriver;
    QStringList dialogClasses;    // class names of the fresh dialogs shown, in order

    Box lastBox() const { return boxes.isEmpty() ? Box{Platform::BoxKind::Plain, QString()} : boxes.last(); }
    QStringList boxTexts() const;

private:
    QTemporaryDir m_folder;
};
