#include "common/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The tasks of one call, handed out one at a time to whichever thread asks next.
class Job
{
public:
    Job(int count, const std::function<void(int task)>& task) : m_count(count), m_task(task) {}

    void work()
    {
        for (int i = m_next.fetch_add(1); i < m_count && !m_failed; i = m_next.fetch_add(1)) {
            try {
                m_task(i);
            } catch (...) {
                std::lock_guard lock(m_failureMutex);
                if (!m_failure) {
                    m_failure = std::current_exception();
                }
                m_failed = true;
            }
        }
    }

    void rethrowFailure() const
    {
        if (m_failure) {
            std::rethrow_exception(m_failure);
        }
    }

private:
    const int m_count;
    const std::function<void(int task)>& m_task;
    std::atomic<int> m_next{0};
    std::atomic<bool> m_failed{false};
    std::mutex m_failureMutex;
    std::exception_ptr m_failure;
};

// The most threads a call runs on, the calling one included.
int threadLimit()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Threads started once and kept waiting for work, so that a call costs no thread start: a list of
// a large archive makes several calls, each of which would otherwise start and end seven threads.
// One call at a time uses them; a call made while they are busy (from a task, or from another
// thread) starts threads of its own.
class Workers
{
public:
    static Workers& shared()
    {
        // Never destroyed: its threads wait until the program ends.
        static auto* const workers = new Workers;
        return *workers;
    }

    // Runs `job` on the calling thread and up to `helpers` of the kept threads; false, having run
    // nothing, when another call has them.
    bool run(Job& job, int helpers)
    {
        bool idle = false;
        if (!m_inUse.compare_exchange_strong(idle, true)) {
            return false;
        }
        {
            std::lock_guard lock(m_mutex);
            startThreads(helpers);
            m_job = &job;
            m_wanted = std::min(helpers, int(m_threads.size()));
            ++m_round;
        }
        m_wake.notify_all();
        job.work();
        std::unique_lock lock(m_mutex);
        // No thread joins the job from here on; those in it are waited for.
        m_wanted = 0;
        m_done.wait(lock, [this] { return m_working == 0; });
        m_job = nullptr;
        m_inUse = false;
        return true;
    }

private:
    // Starts threads until there are `count`, or as many as can be had.
    void startThreads(int count)
    {
        while (int(m_threads.size()) < count) {
            try {
                m_threads.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                return;
            }
        }
    }

    void serve()
    {
        unsigned long long seen = 0;
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_round != seen && m_wanted > 0; });
            seen = m_round;
            --m_wanted;
            ++m_working;
            Job* const job = m_job;
            lock.unlock();
            job->work();
            lock.lock();
            if (--m_working == 0) {
                m_done.notify_all();
            }
        }
    }

    std::atomic<bool> m_inUse{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    Job* m_job = nullptr;
    unsigned long long m_round = 0;   // counts the calls, so that a thread joins each one once
    int m_wanted = 0;                 // threads the present call may still take
    int m_working = 0;                // threads in the present call
};

// The same on threads started for this call alone.
void runOnOwnThreads(Job& job, int helpers)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back([&job] { job.work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
    job.work();
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace

void runInParallel(int count, const std::function<void(int task)>& task)
{
    Job job(count, task);
    const int helpers = std::min(count, threadLimit()) - 1;
    if (helpers <= 0) {
        job.work();
    } else if (!Workers::shared().run(job, helpers)) {
        runOnOwnThreads(job, helpers);
    }
    job.rethrowFailure();
}
