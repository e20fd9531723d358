#pragma once
// Opens web and store addresses outside the game with the desktop's opener. Headless runs
// and tests record the addresses instead of opening them.
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class UrlOpenMode {
    Record,  // remember the address only (the default: headless runs and tests)
    Open,    // start the desktop's opener on it
};

class UrlOpener {
public:
    // Only http, https and the store's review scheme ("itms-apps://") are opened.
    static bool isOpenable(std::string_view url);

    static void setMode(UrlOpenMode mode);
    static UrlOpenMode mode();
    // The opener program, found on PATH and started without a shell ("xdg-open").
    static void setCommand(std::string command);

    // Opens (or records) an accepted address; a refused one gets a log line. Engine thread.
    static bool open(const std::string& url);
    // Addresses accepted so far, in order.
    static const std::vector<std::string>& accepted();
    static void clearAccepted();
};

}  // namespace host
