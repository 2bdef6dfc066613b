#pragma once
// A small pool of threads, one per core, that the stream codec hands the
// pieces of large streams to. The pool outlives every save; its threads
// sleep while there is no work.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tsl {

class CompressionWorkers {
public:
    explicit CompressionWorkers(std::size_t threadCount);
    ~CompressionWorkers(); // finishes the queued tasks, then joins
    CompressionWorkers(const CompressionWorkers&) = delete;
    CompressionWorkers& operator=(const CompressionWorkers&) = delete;

    // The pool every save shares: std::thread::hardware_concurrency()
    // threads (at least one), started on first use.
    static CompressionWorkers& shared();

    std::size_t threadCount() const { return threads_.size(); }

    // Queues a task for the next free thread. A task must not throw.
    void post(std::function<void()> task);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tsl
