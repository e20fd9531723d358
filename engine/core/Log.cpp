#include "engine/core/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine::log {
namespace {
std::map<int, Sink>& sinks() {
    static std::map<int, Sink> s;
    return s;
}
int nextId = 1;
bool console = true;
// Worker threads log too; a sink may log again from inside its call.
std::recursive_mutex& lock() {
    static std::recursive_mutex m;
    return m;
}
}  // namespace

void write(const std::string& line) {
    std::lock_guard guard(lock());
    if (console) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // Copy so a sink may remove itself while being called.
    auto copy = sinks();
    for (auto& [id, sink] : copy) sink(line);
}

int addSink(Sink sink) {
    std::lock_guard guard(lock());
    sinks()[nextId] = std::move(sink);
    return nextId++;
}
void removeSink(int id) {
    std::lock_guard guard(lock());
    sinks().erase(id);
}
void setConsoleEnabled(bool on) { console = on; }

}  // namespace engine::log
