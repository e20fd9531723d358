#include "host/Analytics.h"

#include "engine/core/Log.h"
#include "host/HostRecorder.h"

namespace host {
namespace {
bool started = false;
}

void Analytics::startSession(const std::string& key) {
    // Recorded without its argument: the key is a secret of the app.
    recordHostCall("startSession");
    started = true;
    engine::log::write(key.empty() ? "analytics session started (no key configured)" : "analytics session started");
}

bool Analytics::sessionStarted() { return started; }

}  // namespace host
