#pragma once

#include "common/ui/platform.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>

// A scripted platform layer for tests. Boxes are recorded and answered at once (questions from
// a queue, Yes when it is empty), fresh dialogs are handed to a driver instead of blocking,
// desktop opens and sounds are recorded, the clock is frozen and the data folder is a
// temporary folder. Installing it happens in the constructor, which also installs the program's
// help viewer; the destructor puts the desktop backend, the running clock and the executable's
// folder back.
class TestPlatform
{
public:
    struct Box {
        Platform::BoxKind kind;
        QString text;
    };

    explicit TestPlatform(const QDateTime& frozenNow = QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
    ~TestPlatform();

    QString dataFolder() const; // with trailing separator
    QString dataPath(const QString& fileName) const;

    QList<Box> boxes;
    QStringList opened;           // targets handed to the desktop
    QStringList sounds;
    std::deque<bool> answers;     // answers to questions, in order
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
