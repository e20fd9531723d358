#pragma once
// The analytics session. The desktop has no analytics service: starting a session only says
// so in the log. The key is never written anywhere.
#include <string>

namespace host {

class Analytics {
public:
    static void startSession(const std::string& key);
    static bool sessionStarted();
};

}  // namespace host
