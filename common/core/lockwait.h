#pragma once

#include <cerrno>
#include <chrono>
#include <functional>

// How a writer waits for the exclusive lock that another copy of the program, or another RecordFile
// of this one, holds. It waits in the system's queue, which wakes every waiter at each release of the
// lock; none is first in line, and whichever asks first after the release takes it. After a bounded
// time a wait fails as an access error and the writer writes nothing. The observer is told when a wait
// begins (true) and ends (false), so that the interface can show it is busy; the core itself has no
// widgets.
namespace LockWait {
using Observer = std::function<void(bool waiting)>;
inline constexpr std::chrono::milliseconds defaultLimit{5000};
void setObserver(Observer observer);
// Tests shorten the wait.
void setLimit(std::chrono::milliseconds limit);
std::chrono::milliseconds limit();
// Tells the observer, if any.
void notify(bool waiting);
// The signal whose alarm ends a wait in the system's queue at its limit: a real-time signal, which
// the system never sends on its own, clear of SIGRTMIN and the few after it, which libraries take
// first, and of SIGRTMAX. A wait installs its handler only over the default disposition, and checks
// that the system took it: where the signal has another handler or is ignored, or the system refuses
// the handler, that disposition stays, the signal is never sent, and the wait tries the lock again
// every 10 milliseconds.
int alarmSignal();
}

// Holds an exclusive lock on the whole file while a record is written. It is the lock of the open
// file `fd` (an open-file-description lock), not of the process: two RecordFiles of one archive in
// one program exclude each other, and closing one leaves the other's lock. It conflicts all the same
// with the record locks (F_SETLK) that other programs take, older copies of this one among them. A
// free lock costs one fcntl that does not wait. One that another holds is waited for in the system's
// queue, which wakes the wait at each release: a program saving one record after another leaves the
// lock free only for moments that tries made now and then would miss. Where no alarm can end that
// wait (the system refuses the timer, or the signal has another's handler or is ignored), the lock is
// tried again every 10 milliseconds instead. The wait lasts `limit` at most, so the window cannot
// hang on a lock that is never released; a limit of zero (an open's) makes only the one try, with no
// wait told to the observer. Released on every path; an unlock that fails is released by the close
// of the file at the latest.
class WriteLock
{
public:
    explicit WriteLock(int fd, std::chrono::nanoseconds limit = LockWait::limit());
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // 0 when the lock is held; EAGAIN or EACCES when another held it past the limit, or errno.
    int error() const { return m_error; }
    // Whether another held the lock all the time this one could wait.
    bool heldByAnother() const { return m_error == EAGAIN || m_error == EACCES; }

private:
    int m_fd;
    int m_error = 0;
};
