#pragma once
// How much resident memory a piece of work needed at its peak, read from the kernel's
// high-water mark (reset first), so a test can bound what decoding a picture costs.
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace test {

namespace detail {
// A "Vm...:" line of /proc/self/status, in bytes; -1 when absent.
inline long long statusBytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + field.size()) * 1024;
    return -1;
}
}  // namespace detail

// The rise of the peak resident size above the resident size at the start while `work` ran;
// nullopt where the kernel cannot reset its high-water mark.
inline std::optional<std::size_t> peakGrowth(const std::function<void()>& work) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";  // resets VmHWM to the current resident size
        reset.flush();
        if (!reset) return std::nullopt;
    }
    long long start = detail::statusBytes("VmRSS:");
    work();
    long long peak = detail::statusBytes("VmHWM:");
    if (start < 0 || peak < 0) return std::nullopt;
    return peak > start ? std::size_t(peak - start) : 0;
}

}  // namespace test
