#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine::log {
namespace {
std::map<int, Sink>& sinks() {
    static std::map<int, Sink> s;
    return s;
}
int nextId = 1;
bool console = true;
}  // namespace

void write(const std::string& line) {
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
    sinks()[nextId] = std::move(sink);
    return nextId++;
}
void removeSink(int id) { sinks().erase(id); }
void setConsoleEnabled(bool on) { console = on; }

}  // namespace engine::log
