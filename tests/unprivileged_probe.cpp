// A program for the check of unprivileged.sh itself. It makes a file of its own read-only and then
// opens it for writing, as a program that forgot a permission would: root writes it all the same,
// so only a run as an ordinary user tells the two expectations apart.
//   unprivileged_probe expects-write     fails where the write is refused: a fault that root hides
//   unprivileged_probe expects-refusal   passes only where the write is refused
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        return 2;
    }
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder ? folder : "/tmp") + "/probe.XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd < 0 || ::fchmod(fd, 0400) != 0) {
        return 2;
    }
    ::close(fd);
    const int writable = ::open(path.c_str(), O_WRONLY);
    if (writable >= 0) {
        ::close(writable);
    }
    ::unlink(path.c_str());
    const bool expectsWrite = std::string_view(argv[1]) == "expects-write";
    return (writable >= 0) == expectsWrite ? 0 : 1;
}
