#include "shell/startupsteps.h"

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The handler of SIGXFSZ: the write that raised the signal fails with EFBIG, which is all it is for.
void writePastSizeLimit(int) {}
} // namespace

namespace StartupSteps {

void openNullOnClosedStandardDescriptors()
{
    // An open takes the lowest free descriptor: while that is a standard one, it was closed. Left
    // open across exec, as the standard descriptors are.
    int fd = -1;
    do {
        fd = ::open("/dev/null", O_RDWR);
    } while (fd >= 0 && fd <= STDERR_FILENO);
    if (fd >= 0) {
        ::close(fd);
    }
}

bool failWritesPastSizeLimit()
{
    struct sigaction handled {};
    handled.sa_handler = writePastSizeLimit;
    // A SIGXFSZ that another process sends interrupts no call of the program.
    handled.sa_flags = SA_RESTART;
    sigemptyset(&handled.sa_mask);
    return ::sigaction(SIGXFSZ, &handled, nullptr) == 0;
}

} // namespace StartupSteps
