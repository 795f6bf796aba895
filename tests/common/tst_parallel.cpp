#include "common/core/parallel.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

// The tasks of a call run once each, whatever else runs at the same time: calls one after another,
// a call made from inside a task, calls from two threads at once, and a task that throws.
class TestParallel : public QObject
{
    Q_OBJECT

private slots:
    void everyTaskRunsOnce_data();
    void everyTaskRunsOnce();
    void callsFromATaskAndFromTwoThreads();
    void aFailureReachesTheCaller();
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
    // Again and again, so that threads kept from one call serve the next.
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
    // The threads serve the next call as before.
    QVERIFY(eachRanOnce(500));
}

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
