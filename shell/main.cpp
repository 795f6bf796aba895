#include "common/core/fileopseam.h"
#include "common/ui/busycursor.h"
#include "common/ui/platform.h"
#include "shell/startup.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char* argv[])
{
    FileCalls::openNullOnClosedStandardDescriptors();
    FileCalls::failWritesPastSizeLimit();
    // The login window's first text waits for the system's font configuration, whose reading is a
    // third of the start's work; it is read while the application connects to the display.
    std::thread fonts([] { FcInit(); });
    QApplication app(argc, argv);
    fonts.join();
    Platform::install(Platform::makeDesktopBackend());
    installLockWaitCursor();
    startProgram();
    return app.exec();
}
