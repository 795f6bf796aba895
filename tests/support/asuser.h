// Child processes that become other users, and what the system lets them do with a file.
#pragma once

// Header-only, so that GUI-free tests can use it too. Only root can become another user.

#include <QByteArray>
#include <QList>

#include <functional>
#include <utility>

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestFiles {

// A user as a process runs it: its id, its own group and the other groups its session gave it, which
// the user database need not list; a name for the failure messages.
struct Account {
    uid_t uid;
    gid_t group;
    QList<gid_t> others;
    const char* name = "";
};

// Makes the calling process, started as root, `account`.
inline bool become(const Account& account)
{
    return ::setgroups(std::size_t(account.others.size()), account.others.data()) == 0
           && ::setresgid(account.group, account.group, account.group) == 0
           && ::setresuid(account.uid, account.uid, account.uid) == 0;
}

// Runs `work` in a child process; its exit status, or -1 where it did not exit.
inline int inChild(const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(work());
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What a user may open a file for, as the system answers the opens.
enum Opens { Reading = 1, Writing = 2 };

// The Opens that the system grants `account` on the file at `path`, asked in a child process that
// runs as that user; -1 where the child could not become the user.
inline int opensAs(const Account& account, const QByteArray& path)
{
    const int opens = inChild([&] {
        if (!become(account)) {
            return 255;
        }
        int granted = 0;
        for (const auto& [flags, open] : {std::pair{O_RDONLY, Reading}, std::pair{O_WRONLY, Writing}}) {
            const int fd = ::open(path.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                granted |= open;
                ::close(fd);
            }
        }
        return granted;
    });
    return opens == 255 ? -1 : opens;
}

// "nothing", "read", "write" or "read and write", for the failure messages.
inline QByteArray opensText(int opens)
{
    const QByteArrayList names = {"nothing", "read", "write", "read and write"};
    return opens >= 0 && opens < names.size() ? names[opens] : "?";
}

}
