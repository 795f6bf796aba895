/*
 * Registers a lock-wait observer that pushes the wait cursor when waiting starts and pops it when
 * waiting ends.
 */
#include "common/ui/busycursor.h"

#include "common/core/recordfile.h"

#include <QCursor>
#include <QGuiApplication>

void installLockWaitCursor()
{
    LockWait::setObserver([](bool waiting) {
        if (waiting) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    });
}
