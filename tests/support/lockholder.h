#pragma once

// Another copy of the program holding the write lock of a record file (header-only, so GUI-free
// tests can use it too).

#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestFiles {

// Another copy of the program, in a child process, holding the exclusive write lock on `path` until
// release() or until `holdMs` have passed: a record lock (F_SETLK) over the whole file, as older
// copies take it, which the record layer's open-file lock must wait for all the same. With `type`
// F_RDLCK, a reader's shared lock, which holds up a writer all the same.
class LockHolder
{
public:
    LockHolder(const QString& path, int holdMs, short type = F_WRLCK)
    {
        const QByteArray name = QFile::encodeName(path);
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const int fd = ::open(name.constData(), O_RDWR);
            struct flock lock {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            const char state = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'L' : 'E';
            (void)!::write(ready[1], &state, 1);
            struct pollfd wait {release[0], POLLIN, 0};
            ::poll(&wait, 1, holdMs);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char state = 0;
        m_locked = ::read(ready[0], &state, 1) == 1 && state == 'L';
        ::close(ready[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return m_locked; }
    void release()
    {
        if (m_release >= 0) {
            ::close(std::exchange(m_release, -1));
        }
        if (m_child > 0) {
            ::waitpid(std::exchange(m_child, -1), nullptr, 0);
        }
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_locked = false;
};

}
