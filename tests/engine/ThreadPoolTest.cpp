// A job runs each of its parts once, on the caller and at most the workers it asks for:
// the others stay asleep through it, however many jobs follow one another.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/ThreadPool.h"

using namespace engine;

namespace {

TEST(ThreadPool, AJobTakesOnlyTheWorkersItAsksFor) {
    ThreadPool pool(8);
    for (int helpers : {0, 1, 3, 7}) {
        std::mutex m;
        std::set<std::thread::id> threads;
        std::vector<int> runs(32, 0);
        pool.run(int(runs.size()), [&](int i) {
            // Long enough parts that every woken worker gets some.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::lock_guard lock(m);
            threads.insert(std::this_thread::get_id());
            ++runs[std::size_t(i)];
        }, helpers);
        for (int r : runs) EXPECT_EQ(r, 1);
        EXPECT_LE(int(threads.size()), helpers + 1) << helpers << " helpers";
        EXPECT_TRUE(threads.count(std::this_thread::get_id())) << "the caller works too";
        if (helpers == 7) {
            EXPECT_GT(threads.size(), 1u) << "workers asked for take parts";
        }
    }
}

TEST(ThreadPool, ManyShortJobsInARowEachRunEveryPartOnce) {
    ThreadPool pool(4);
    for (int job = 0; job < 2000; ++job) {
        int parts = 1 + job % 9;
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
        pool.run(parts, [&](int i) { runs[std::size_t(i)].fetch_add(1); }, job % 4);
        for (auto& r : runs) ASSERT_EQ(r.load(), 1) << "job " << job;
    }
}

}  // namespace
