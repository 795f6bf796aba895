#include "common/ui/busycursor.h"
#include "common/ui/platform.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Platform::install(Platform::makeDesktopBackend());
    installLockWaitCursor();
    startProgram();
    return app.exec();
}
