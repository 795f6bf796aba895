#pragma once

#include <functional>

// Runs task(0) to task(count - 1), each once, on the calling thread and on more threads (up to one
// a processor and eight in all, and no more than there are tasks), started for this call and joined
// before it returns. A thread that cannot be started, whatever the reason (no thread left, no
// memory), leaves its share to those that did start, the calling thread alone at worst. Tasks must
// not depend on one another's order; a task may itself call runInParallel. The first exception a
// task throws reaches the caller once every thread has stopped (the tasks not yet started by then
// are not run).
void runInParallel(int count, const std::function<void(int task)>& task);

namespace ParallelSeam {
// Called on the calling thread before each thread that runInParallel starts; whatever it throws
// acts as a start that failed, so a test can make the Nth start fail.
using Hook = std::function<void()>;
void setHook(Hook hook);
// The threads a call runs on, the calling one included, in place of one a processor up to eight
// (0 goes back to that), so that a test sees the same threads on any machine. A call still runs on
// no more threads than it has tasks.
void setThreadCount(int threadsInAll);
// Back to no hook and the machine's count.
void clear();
}
