// Holds the write lock of a record file as another copy of the program holds it while it writes
// (one exclusive fcntl record lock over the whole file, as older copies take it; the program's
// open-file lock conflicts with it), until it is ended; it creates its ready file once the lock is
// held. Usage: e2e_holdlock <record file> <ready file>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        return 2;
    }
    const int fd = ::open(argv[1], O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) {
        return 1;
    }
    const int ready = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (ready < 0) {
        return 1;
    }
    ::close(ready);
    for (;;) {
        ::pause();
    }
}
