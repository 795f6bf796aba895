#pragma once

#include <functional>

// Runs task(0) to task(count - 1), each once, on the calling thread and on more threads (up to one
// a processor and eight in all), and returns when all have ended. Tasks must not depend on one
// another's order; a task may itself call runInParallel. With no thread to be had, the calling
// thread runs them all; the first exception a task throws reaches the caller once every thread has
// stopped (the tasks not yet started by then are not run).
void runInParallel(int count, const std::function<void(int task)>& task);
