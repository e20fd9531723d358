#include "engine/render/ThreadPool.h"

#include <algorithm>
#include <memory>

#include <SDL_thread.h>

namespace engine {

ThreadPool::ThreadPool(int threads) {
    // Starts at 1 because the thread calling run() is the first member.
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void ThreadPool::work() {
    // fetch_add gives each index to one thread. With 3 parts and 2 threads, 0, 1 and 2 are run,
    // then the threads draw 3 and 4 and stop.
    for (int i = next_.fetch_add(1); i < parts_; i = next_.fetch_add(1)) (*job_)(i);
}

void ThreadPool::workerLoop() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // A job takes only the workers it asked for; the others sleep through it.
            wake_.wait(lock, [&] { return quit_ || (generation_ != seen && started_ < wanted_); });
            if (quit_) break;
            seen = generation_;
            ++started_;
            ++busy_;
        }
        work();
        bool last;
        {
            std::lock_guard lock(mutex_);
            last = --busy_ == 0;
        }
        if (last) done_.notify_one();
    }
    // SDL keeps per-thread state (its last error text, set by failed decodes) and frees it
    // by itself only for threads it made.
    SDL_TLSCleanup();
}

void ThreadPool::run(int parts, const std::function<void(int)>& fn, int helpers) {
    if (parts <= 0) return;
    helpers = std::clamp(std::min(helpers, parts - 1), 0, int(workers_.size()));
    if (helpers == 0) {
        for (int i = 0; i < parts; ++i) fn(i);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &fn;
        parts_ = parts;
        next_ = 0;
        wanted_ = helpers;
        started_ = 0;
        ++generation_;
    }
    for (int i = 0; i < helpers; ++i) wake_.notify_one();
    work();
    // Every part is claimed once `next_` passes `parts_`: workers not started by now are
    // not needed, and those running finish their parts.
    std::unique_lock lock(mutex_);
    wanted_ = started_;
    done_.wait(lock, [&] { return busy_ == 0; });
    job_ = nullptr;
}

namespace {
std::mutex sharedMutex;
std::unique_ptr<ThreadPool> sharedPool;
int sharedCount = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}  // namespace

ThreadPool* ThreadPool::shared() {
    std::lock_guard lock(sharedMutex);
    if (sharedCount <= 1) return nullptr;
    if (!sharedPool || sharedPool->size() != sharedCount) {
        // Joins the old workers before new ones start; pointers from earlier calls end here.
        sharedPool.reset();
        sharedPool = std::make_unique<ThreadPool>(sharedCount);
    }
    return sharedPool.get();
}

void ThreadPool::setSharedThreads(int threads) {
    std::lock_guard lock(sharedMutex);
    sharedCount = std::clamp(threads, 1, 64);
}

int ThreadPool::sharedThreads() {
    std::lock_guard lock(sharedMutex);
    return sharedCount;
}

}  // namespace engine
