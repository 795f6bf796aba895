#include "common/core/parallel.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

// The tasks of a call run once each, whatever else runs at the same time: calls one after another,
// a call made from inside a task, calls from two threads at once, tasks that throw, one or several
// at once, and threads that cannot be started. The threads a call runs on are counted too.
class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    void everyTaskRunsOnce_data();
    void everyTaskRunsOnce();
    void callsFromATaskAndFromTwoThreads();
    void theThreadsAllTakeTasks_data();
    void theThreadsAllTakeTasks();
    void aFailureReachesTheCaller();
    void failuresAtTheSameMoment();
    void aThreadThatCannotStartLeavesItsShare_data();
    void aThreadThatCannotStartLeavesItsShare();
    void cleanup();
};

namespace {

// How long a Meeting waits for its threads: just below the test's CTest time-out of 120 s, so that
// however slowly a loaded machine starts a thread, only a thread that never comes fails a row, when
// the deadline passes or the time-out ends the run first.
constexpr std::chrono::seconds meetingDeadline{100};

// Holds each task that arrives until `threads` distinct threads are inside a task, then lets them
// all go at once. A thread that never comes fails the test when meetingDeadline passes instead of
// hanging it.
class Meeting
{
public:
    explicit Meeting(int threads) : m_threads(threads) {}

    void arrive()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_arrived.insert(std::this_thread::get_id());
            if (int(m_arrived.size()) >= m_threads) {
                m_complete = true;
            }
        }
        // Spun rather than woken one by one through the mutex, so that they leave together.
        while (!m_complete && std::chrono::steady_clock::now() < m_deadline) {
            std::this_thread::yield();
        }
    }

    std::set<std::thread::id> arrived() const
    {
        const std::lock_guard lock(m_mutex);
        return m_arrived;
    }

private:
    const int m_threads;
    const std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::now() + meetingDeadline;
    mutable std::mutex m_mutex;
    std::set<std::thread::id> m_arrived;
    std::atomic<bool> m_complete{false};
};

// A task's exception that counts its live copies, so that a test sees every one freed.
struct TaskFailure : std::runtime_error {
    explicit TaskFailure(int failedTask) : std::runtime_error("task failed"), task(failedTask) { ++alive; }
    TaskFailure(const TaskFailure& other) : std::runtime_error(other), task(other.task) { ++alive; }
    ~TaskFailure() override { --alive; }

    int task;
    static inline std::atomic<int> alive{0};
};

// Runs `count` tasks and says whether each ran exactly once.
bool eachRanOnce(int count)
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    runInParallel(count, [&](int task) { ++runs[std::size_t(task)]; });
    return std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& ran) { return ran == 1; });
}

} // namespace

void TestParallel::everyTaskRunsOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("fewer than the threads") << 3;
    QTest::newRow("many") << 5000;
}

void TestParallel::everyTaskRunsOnce()
{
    QFETCH(int, count);
    // Again and again, as each call starts and joins threads of its own: a task lost or run twice
    // while they start or stop shows only in some interleavings.
    for (int call = 0; call < 200; ++call) {
        QVERIFY(eachRanOnce(count));
    }
}

void TestParallel::callsFromATaskAndFromTwoThreads()
{
    std::atomic<bool> nestedRanOnce{true};
    runInParallel(16, [&](int) {
        if (!eachRanOnce(40)) {
            nestedRanOnce = false;
        }
    });
    QVERIFY(nestedRanOnce);

    std::atomic<bool> bothRanOnce{true};
    const auto caller = [&] {
        for (int call = 0; call < 200; ++call) {
            if (!eachRanOnce(64)) {
                bothRanOnce = false;
            }
        }
    };
    std::thread other(caller);
    caller();
    other.join();
    QVERIFY(bothRanOnce);
}

void TestParallel::theThreadsAllTakeTasks_data()
{
    QTest::addColumn<int>("threadCount"); // 0 for the machine's
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads"); // the calling one included
    QTest::newRow("8 threads, 8 tasks") << 8 << 8 << 8;
    QTest::newRow("8 threads, 3 tasks") << 8 << 3 << 3;
    QTest::newRow("3 threads, 8 tasks") << 3 << 8 << 3;
    QTest::newRow("1 thread") << 1 << 8 << 1;
    QTest::newRow("the machine's count") << 0 << 8 << int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Each thread waits in its first task until all have come, so each takes one: a thread that is
// never started, or one too many, changes the number that arrive.
void TestParallel::theThreadsAllTakeTasks()
{
    QFETCH(int, threadCount);
    QFETCH(int, count);
    QFETCH(int, threads);
    ParallelSeam::setThreadCount(threadCount);
    Meeting meeting(threads);
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
    runInParallel(count, [&](int task) {
        ++runs[std::size_t(task)];
        meeting.arrive();
    });
    const std::set<std::thread::id> arrived = meeting.arrived();
    QCOMPARE(int(arrived.size()), threads);
    QVERIFY(arrived.contains(std::this_thread::get_id()));
    QVERIFY(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& ran) { return ran == 1; }));
}

void TestParallel::aFailureReachesTheCaller()
{
    for (int call = 0; call < 50; ++call) {
        bool thrown = false;
        try {
            runInParallel(1000, [&](int task) {
                if (task == 10) {
                    throw std::runtime_error("task 10");
                }
            });
        } catch (const std::runtime_error& error) {
            thrown = QByteArray(error.what()) == "task 10";
        }
        QVERIFY(thrown);
    }
    // A call after failed ones runs every task again: a failure leaves nothing behind for it.
    QVERIFY(eachRanOnce(500));
}

// Eight tasks on eight threads meet and then all throw at once, racing to be the failure kept:
// one of them reaches the caller and every one is freed.
void TestParallel::failuresAtTheSameMoment()
{
    constexpr int threads = 8;
    ParallelSeam::setThreadCount(threads);
    // Again and again, as two failures kept at once show only when they meet in the same instant.
    for (int call = 0; call < 500; ++call) {
        Meeting meeting(threads);
        std::vector<std::atomic<int>> runs(threads);
        int thrownBy = -1;
        try {
            runInParallel(threads, [&](int task) {
                ++runs[std::size_t(task)];
                meeting.arrive();
                throw TaskFailure(task);
            });
        } catch (const TaskFailure& failure) {
            thrownBy = failure.task;
        }
        QCOMPARE(int(meeting.arrived().size()), threads);
        QVERIFY(thrownBy >= 0 && thrownBy < threads);
        QVERIFY(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& ran) { return ran == 1; }));
        QCOMPARE(TaskFailure::alive.load(), 0);
    }
}

void TestParallel::aThreadThatCannotStartLeavesItsShare_data()
{
    QTest::addColumn<int>("failingStart"); // 1 for the first start; 0 for every start
    QTest::addColumn<bool>("outOfMemory"); // std::bad_alloc, else std::system_error
    QTest::addColumn<bool>("taskThrows");
    QTest::newRow("1st start, no memory") << 1 << true << false;
    QTest::newRow("2nd start, no memory") << 2 << true << false;
    QTest::newRow("4th start, no memory") << 4 << true << false;
    QTest::newRow("every start, no memory") << 0 << true << false;
    QTest::newRow("1st start, no thread") << 1 << false << false;
    QTest::newRow("2nd start, no thread") << 2 << false << false;
    QTest::newRow("4th start, no thread") << 4 << false << false;
    QTest::newRow("7th and last start, no thread") << 7 << false << false;
    QTest::newRow("every start, no thread") << 0 << false << false;
    QTest::newRow("2nd start, no memory, and a task throws") << 2 << true << true;
}

void TestParallel::aThreadThatCannotStartLeavesItsShare()
{
    QFETCH(int, failingStart);
    QFETCH(bool, outOfMemory);
    QFETCH(bool, taskThrows);
    // Eight threads in all, the calling one included: seven starts, the failing one among them.
    ParallelSeam::setThreadCount(8);
    constexpr int count = 2000;
    constexpr int throwingTask = 10;
    // The helpers started before the failing one, and the calling thread.
    const int threads = std::max(failingStart, 1);
    int starts = 0;
    ParallelSeam::setHook([&] {
        ++starts;
        if (failingStart == 0 || starts == failingStart) {
            if (outOfMemory) {
                throw std::bad_alloc();
            }
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    });
    // Again and again, so that the failed start meets the helpers already started at every stage.
    for (int call = 0; call < 50; ++call) {
        starts = 0;
        // Each thread waits in its first task until all have come, so each takes one.
        Meeting meeting(threads);
        std::vector<std::atomic<int>> runs(count);
        QByteArray thrown;
        try {
            runInParallel(count, [&](int task) {
                ++runs[std::size_t(task)];
                meeting.arrive();
                if (taskThrows && task == throwingTask) {
                    throw std::runtime_error("task 10");
                }
            });
        } catch (const std::exception& error) {
            thrown = error.what();
        }
        const std::set<std::thread::id> arrived = meeting.arrived();
        QCOMPARE(int(arrived.size()), threads);
        QVERIFY(arrived.contains(std::this_thread::get_id()));
        const auto [fewest, most] = std::minmax_element(runs.begin(), runs.end());
        QCOMPARE(most->load(), 1);
        if (taskThrows) {
            QCOMPARE(thrown, QByteArray("task 10"));
            QCOMPARE(runs[throwingTask].load(), 1);
            continue;
        }
        QCOMPARE(thrown, QByteArray());
        QCOMPARE(fewest->load(), 1);
    }
}

void TestParallel::cleanup()
{
    ParallelSeam::clear();
}

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
