#pragma once
// A fixed set of worker threads for splitting one job into parts (frame bands, image
// decodes). The calling thread works too and waits until every part is done.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class ThreadPool {
public:
    // `threads` counts the caller: 4 means the caller and three workers.
    explicit ThreadPool(int threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    int size() const { return int(workers_.size()) + 1; }
    // Runs fn(0) .. fn(parts - 1), each once, across the caller and at most `helpers`
    // workers (never more than parts - 1); returns when all are done. Only the workers
    // used are woken. Not reentrant: call it from one thread at a time.
    void run(int parts, const std::function<void(int)>& fn, int helpers);
    void run(int parts, const std::function<void(int)>& fn) { run(parts, fn, int(workers_.size())); }

    // The shared pool of the engine (null in one-thread mode). Sized by setSharedThreads.
    static ThreadPool* shared();
    static void setSharedThreads(int threads);
    static int sharedThreads();

private:
    void workerLoop();
    void work();

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t generation_ = 0;
    bool quit_ = false;
    const std::function<void(int)>* job_ = nullptr;
    int parts_ = 0;
    std::atomic<int> next_{0};
    int wanted_ = 0;   // workers this job may take
    int started_ = 0;  // workers that took it
    int busy_ = 0;
};

}  // namespace engine
