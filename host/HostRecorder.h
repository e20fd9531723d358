#pragma once
// Every host operation reports itself here, so that the player's trace and the tests see
// what the host was asked (adverts, links, messages, photo album, HTTP requests).
#include <string>
#include <vector>
#include <functional>

namespace host {

using HostRecorder = std::function<void(const std::string& call, const std::vector<std::string>& args)>;

// Returns an id for removeHostRecorder. Recorders run on the engine thread, in the order added.
int addHostRecorder(HostRecorder recorder);
void removeHostRecorder(int id);

// Called by each host operation with its name ("openURL", "httpGet", "showBannerAd", ...).
void recordHostCall(const std::string& call, const std::vector<std::string>& args = {});

}  // namespace host
