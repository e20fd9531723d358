#include "host/HostRecorder.h"

#include <map>

#include "engine/core/Error.h"

namespace host {
namespace {
std::map<int, HostRecorder>& recorders() {
    static std::map<int, HostRecorder> r;
    return r;
}
int nextId = 1;
}  // namespace

int addHostRecorder(HostRecorder recorder) {
    recorders()[nextId] = std::move(recorder);
    return nextId++;
}

void removeHostRecorder(int id) { recorders().erase(id); }

void recordHostCall(const std::string& call, const std::vector<std::string>& args) {
    // Copy so that a recorder may remove itself; a failing recorder never stops the call.
    auto copy = recorders();
    for (auto& entry : copy) engine::guarded([&] { entry.second(call, args); });
}

}  // namespace host
