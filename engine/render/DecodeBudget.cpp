/*
 * Counts bytes held by running decodes under one mutex, blocking acquire() until release() makes
 * room.
 */
#include "engine/render/DecodeBudget.h"

#include <algorithm>

namespace engine {

std::size_t DecodeBudget::acquire(std::size_t bytes) {
    bytes = std::min(bytes, capacity_);
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return inUse_ + bytes <= capacity_; });
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    return bytes;
}

void DecodeBudget::release(std::size_t bytes) {
    {
        std::lock_guard lock(mutex_);
        // The cap keeps the unsigned count from wrapping below zero.
        inUse_ -= std::min(bytes, inUse_);
    }
    // Waiters want different amounts, so all must recheck whether theirs now fits.
    freed_.notify_all();
}

std::size_t DecodeBudget::inUse() const {
    std::lock_guard lock(mutex_);
    return inUse_;
}

std::size_t DecodeBudget::peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

}  // namespace engine
