#include "common/core/parallel.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <new>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

// The tasks of a call run once each, whatever else runs at the same time: calls one after another,
// a call made from inside a task, calls from two threads at once, a task that throws, and threads
// that cannot be started.
class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    void everyTaskRunsOnce_data();
    void everyTaskRunsOnce();
    void callsFromATaskAndFromTwoThreads();
    void aFailureReachesTheCaller();
    void aThreadThatCannotStartLeavesItsShare_data();
    void aThreadThatCannotStartLeavesItsShare();
    void cleanup();
};

namespace {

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
    QTest::newRow("every start, no thread") << 0 << false << false;
    QTest::newRow("2nd start, no memory, and a task throws") << 2 << true << true;
}

void TestParallel::aThreadThatCannotStartLeavesItsShare()
{
    QFETCH(int, failingStart);
    QFETCH(bool, outOfMemory);
    QFETCH(bool, taskThrows);
    // Up to eight threads in all, the calling one included.
    if (std::min(std::thread::hardware_concurrency(), 8u) <= unsigned(failingStart)) {
        QSKIP("Too few processors for that many threads");
    }
    constexpr int count = 2000;
    constexpr int throwingTask = 10;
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
        std::vector<std::atomic<int>> runs(count);
        std::vector<std::thread::id> ranOn(count);
        QByteArray thrown;
        try {
            runInParallel(count, [&](int task) {
                ++runs[std::size_t(task)];
                ranOn[std::size_t(task)] = std::this_thread::get_id();
                if (taskThrows && task == throwingTask) {
                    throw std::runtime_error("task 10");
                }
            });
        } catch (const std::exception& error) {
            thrown = error.what();
        }
        const auto [fewest, most] = std::minmax_element(runs.begin(), runs.end());
        QCOMPARE(most->load(), 1);
        if (taskThrows) {
            QCOMPARE(thrown, QByteArray("task 10"));
            QCOMPARE(runs[throwingTask].load(), 1);
            continue;
        }
        QCOMPARE(thrown, QByteArray());
        QCOMPARE(fewest->load(), 1);
        // Only the helpers started before the failing one, and the calling thread, ran tasks.
        const std::set<std::thread::id> threads(ranOn.begin(), ranOn.end());
        QVERIFY(int(threads.size()) <= std::max(failingStart, 1));
        if (failingStart <= 1) {
            QVERIFY(threads.count(std::this_thread::get_id()) == 1);
        }
    }
}

void TestParallel::cleanup()
{
    ParallelSeam::clearHook();
}

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
