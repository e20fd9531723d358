#pragma once
// A memory budget for pictures being decoded: each decode holds the bytes it needs (texels
// and working memory) while it runs, and waits while the budget is spent, so a pool of
// workers never decodes more at once than the budget allows. Any thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace engine {

class DecodeBudget {
public:
    explicit DecodeBudget(std::size_t capacity) : capacity_(capacity) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Holds `bytes` of the budget from construction to destruction.
    class Hold {
    public:
        Hold(DecodeBudget& budget, std::size_t bytes) : budget_(budget), bytes_(budget.acquire(bytes)) {}
        ~Hold() { budget_.release(bytes_); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        DecodeBudget& budget_;
        std::size_t bytes_;
    };

    // Waits until `bytes` fit beside what others hold, then holds them. A request beyond the
    // whole budget waits until nothing else is held and then holds all of it. Answers what it
    // holds, to be given back with release().
    std::size_t acquire(std::size_t bytes);
    void release(std::size_t bytes);

    std::size_t capacity() const { return capacity_; }
    std::size_t inUse() const;
    // The most ever held at once.
    std::size_t peak() const;

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    std::size_t inUse_ = 0;
    std::size_t peak_ = 0;
};

}  // namespace engine
