#include "common/ui/busycursor.h"
#include "common/ui/platform.h"
#include "shell/startup.h"
#include "shell/startupsteps.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cstring>
#include <thread>

int main(int argc, char* argv[])
{
    StartupSteps::openNullOnClosedStandardDescriptors();
    if (!StartupSteps::failWritesPastSizeLimit()) {
        qWarning("A write past the limit on the size of files will end the program: %s", std::strerror(errno));
    }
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
