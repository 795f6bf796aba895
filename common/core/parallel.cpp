#include "common/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

namespace ParallelSeam {

namespace {
Hook& installedHook()
{
    static Hook hook;
    return hook;
}

std::atomic<int> threadCount{0};
} // namespace

void setHook(Hook hook)
{
    installedHook() = std::move(hook);
}

void setThreadCount(int threadsInAll)
{
    threadCount = threadsInAll;
}

void clear()
{
    installedHook() = nullptr;
    threadCount = 0;
}

} // namespace ParallelSeam

void runInParallel(int count, const std::function<void(int task)>& task)
{
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    const auto work = [&] {
        for (int i = next.fetch_add(1); i < count && !failed; i = next.fetch_add(1)) {
            try {
                task(i);
            } catch (...) {
                // Only the first failure is kept, and it is read once every thread has been joined.
                if (!failed.exchange(true)) {
                    failure = std::current_exception();
                }
            }
        }
    };
    const int setCount = ParallelSeam::threadCount;
    const int threadsInAll = setCount > 0 ? setCount : int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    const int helpers = std::max(0, std::min(count, threadsInAll) - 1);
    std::vector<std::thread> threads;
    // Nothing may leave this frame while a started thread runs, as its work refers to the locals
    // above: a thread that cannot be started, for want of memory or of threads, leaves its share to
    // those already running. Reserving first keeps the vector's growth from throwing halfway.
    try {
        threads.reserve(std::size_t(helpers));
        for (int i = 0; i < helpers; ++i) {
            if (const ParallelSeam::Hook& hook = ParallelSeam::installedHook()) {
                hook();
            }
            threads.emplace_back(work);
        }
    } catch (...) {
    }
    work();
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
