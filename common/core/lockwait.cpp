#include "common/core/lockwait.h"

#include "common/core/fileopseam.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

// Older C libraries name the thread of a SIGEV_THREAD_ID timer only through the union's member.
#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace LockWait {

namespace {
struct Settings {
    Observer observer;
    std::chrono::milliseconds limit = defaultLimit;
};

Settings& settings()
{
    static Settings current;
    return current;
}
} // namespace

void setObserver(Observer observer)
{
    settings().observer = std::move(observer);
}

void setLimit(std::chrono::milliseconds limit)
{
    settings().limit = limit;
}

std::chrono::milliseconds limit()
{
    return settings().limit;
}

void notify(bool waiting)
{
    if (settings().observer) {
        settings().observer(waiting);
    }
}

int alarmSignal()
{
    return SIGRTMIN + 8;
}

} // namespace LockWait

namespace {

using Clock = std::chrono::steady_clock;

// An exclusive (F_WRLCK) lock on the whole file, or its release (F_UNLCK).
struct flock wholeFile(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// Takes or releases the lock of the open file `fd` on the whole file without waiting; 0, EAGAIN or
// EACCES (file systems differ) when another holds it, or errno.
int setLock(int fd, short type)
{
    const struct flock lock = wholeFile(type);
    int rc = -1;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES;
}

// The handler of LockWait::alarmSignal(): the signal has no work but to interrupt the wait's fcntl.
void interruptLockWait(int) {}

// Whether the handler of LockWait::alarmSignal() is ours, installing it where the signal still has
// its default disposition. Without SA_RESTART, so that the blocked fcntl returns EINTR. Read at each
// wait, as the program or a library may install its own handler at any time.
bool installAlarmHandler()
{
    const int signal = LockWait::alarmSignal();
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) != 0) {
        return false;
    }
    const bool siginfo = (current.sa_flags & SA_SIGINFO) != 0;
    if (!siginfo && current.sa_handler == interruptLockWait) {
        return true;
    }
    if (siginfo || current.sa_handler != SIG_DFL) {
        return false;
    }
    struct sigaction ours {};
    ours.sa_handler = interruptLockWait;
    sigemptyset(&ours.sa_mask);
    return ::sigaction(signal, &ours, nullptr) == 0;
}

// After the limit, the alarm comes again this often until the wait sees it.
constexpr std::chrono::milliseconds alarmRepeat{5};

timespec timespecOf(std::chrono::nanoseconds duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return {time_t(seconds.count()), long((duration - seconds).count())};
}

// Sends LockWait::alarmSignal() to the calling thread alone, and to no other, once `limit` has
// passed, then again every alarmRepeat until it goes: an alarm that comes just before the thread
// blocks in fcntl is followed by one that finds it there. While it lives, the thread does not block
// the signal. An alarm that comes after the lock was taken only runs the empty handler: the timer is
// deleted before the thread's signal mask is restored, so none is left pending for later. Made only
// once the handler is ours.
class LockAlarm
{
public:
    explicit LockAlarm(std::chrono::nanoseconds limit)
    {
        sigset_t alarmOnly;
        sigemptyset(&alarmOnly);
        sigaddset(&alarmOnly, LockWait::alarmSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &alarmOnly, &m_previousMask);
        struct sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = LockWait::alarmSignal();
        event.sigev_notify_thread_id = ::gettid();
        if (::timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0) {
            return;
        }
        m_created = true;
        // A zero first expiry would leave the timer disarmed.
        struct itimerspec when {};
        when.it_value = timespecOf(std::max<std::chrono::nanoseconds>(limit, std::chrono::nanoseconds(1)));
        when.it_interval = timespecOf(alarmRepeat);
        m_armed = ::timer_settime(m_timer, 0, &when, nullptr) == 0;
    }
    ~LockAlarm()
    {
        if (m_created) {
            ::timer_delete(m_timer);
        }
        ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
    }
    LockAlarm(const LockAlarm&) = delete;
    LockAlarm& operator=(const LockAlarm&) = delete;

    // Whether the alarm will come.
    bool armed() const { return m_armed; }

private:
    sigset_t m_previousMask {};
    timer_t m_timer {};
    bool m_created = false;
    bool m_armed = false;
};

// Waits in the system's queue for the lock, with an alarm armed for `deadline`: 0, EAGAIN once the
// deadline passed, or errno.
int waitInQueue(int fd, Clock::time_point deadline)
{
    const struct flock lock = wholeFile(F_WRLCK);
    while (::fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) {
            return errno;
        }
        // The alarm, or another signal before it: the wait goes on until the deadline.
        if (Clock::now() >= deadline) {
            return EAGAIN;
        }
    }
    return 0;
}

// Without an alarm, the lock is tried again this often.
constexpr std::chrono::milliseconds retryInterval{10};

// Tries the lock again every retryInterval until it is free or `deadline` has passed: 0, EAGAIN or
// EACCES once the deadline passed, or errno. It misses a release shorter than the interval, which a
// wait in the queue would not.
int retryUntil(int fd, Clock::time_point deadline)
{
    for (;;) {
        const int error = setLock(fd, F_WRLCK);
        const Clock::time_point now = Clock::now();
        if (!heldByAnother(error) || now >= deadline) {
            return error;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(retryInterval, deadline - now));
    }
}

// Waits for the lock that another holds, `limit` at most: 0, EAGAIN or EACCES when the time ran out,
// or errno.
int waitForLock(int fd, std::chrono::nanoseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    if (installAlarmHandler()) {
        const LockAlarm alarm(limit);
        if (alarm.armed()) {
            return waitInQueue(fd, deadline);
        }
    }
    return retryUntil(fd, deadline);
}

} // namespace

WriteLock::WriteLock(int fd, std::chrono::nanoseconds limit)
    : m_fd(fd)
{
    if (!FileOpSeam::allow(FileOp::Lock)) {
        m_error = EIO;
        return;
    }
    m_error = setLock(fd, F_WRLCK);
    if (!::heldByAnother(m_error) || limit <= std::chrono::nanoseconds::zero()) {
        return;
    }
    LockWait::notify(true);
    m_error = waitForLock(fd, limit);
    LockWait::notify(false);
}

WriteLock::~WriteLock()
{
    if (m_error == 0) {
        setLock(m_fd, F_UNLCK);
    }
}
