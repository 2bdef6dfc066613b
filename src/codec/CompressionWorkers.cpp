/*
 * Runs posted tasks on a fixed set of threads that sleep on one condition variable while the queue
 * is empty. post appends a task under the mutex and wakes one thread. The threads take tasks from
 * the front in posting order and run them outside the lock. Destruction sets the stop flag, wakes
 * every thread and joins them once the queue is drained.
 */
#include "codec/CompressionWorkers.h"

#include <algorithm>

namespace tsl {

CompressionWorkers::CompressionWorkers(std::size_t threadCount)
{
    // hardware_concurrency may return 0, and this still gives the pool one thread.
    threadCount = std::max<std::size_t>(threadCount, 1);
    threads_.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i)
        threads_.emplace_back([this] { serve(); });
}

CompressionWorkers::~CompressionWorkers()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

CompressionWorkers& CompressionWorkers::shared()
{
    static CompressionWorkers workers(std::thread::hardware_concurrency());
    return workers;
}

void CompressionWorkers::post(std::function<void()> task)
{
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void CompressionWorkers::serve()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return; // stopping, and nothing left to finish
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
}

} // namespace tsl
