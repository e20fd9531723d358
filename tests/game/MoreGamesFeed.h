#pragma once
// A More Games feed served from a loopback server, for the tests of the button and the list.
// Icons are put in the cache folder beforehand (a file, and a test picture of a chosen size
// under its full path), so a ready feed needs the list's answer only.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "game/shell/MoreGamesData.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/Pictures.h"
#include "tests/support/TempDir.h"

namespace test {

struct FeedApp {
    std::string name;
    std::string icon;  // file name of the cached icon
    int iconWidth = 80, iconHeight = 80;
    std::string url = "https://store.example.com/app";
    std::string clickCallback = "http://127.0.0.1:1/ping";
    bool withUrl = true, withClickCallback = true;
};

class MoreGamesFeed {
public:
    // The host's address with the feed's own query part appended, as the server sees it.
    static constexpr const char* kListPath = "/list?x=1&format=json";

    MoreGamesFeed() {
        oldWritable_ = engine::FileUtils::instance().writablePathSetting();
        engine::FileUtils::instance().setWritablePath(dir_.path());
    }
    ~MoreGamesFeed() {
        server_.stop();
        // Lets a request cut short by the stop come back, so it reaches no later test.
        if (feed) pump([this] { return !feed->isRefreshing(); });
        engine::FileUtils::instance().setWritablePath(oldWritable_);
    }

    // The list answer for `apps` (served at kListPath), with the icons already cached.
    void serve(const std::vector<FeedApp>& apps) {
        std::string body = "{\"apps\": [";
        for (std::size_t i = 0; i < apps.size(); ++i) {
            const FeedApp& a = apps[i];
            std::ofstream(dir_.path() + a.icon) << "cached";
            test::picture(dir_.path() + a.icon, a.iconWidth, a.iconHeight, 0xff000000u | (0x203040u * (i + 1)));
            if (i) body += ",";
            body += "{\"bundle_id\": \"b" + std::to_string(i) + "\", \"name\": \"" + a.name + "\", \"icon\": \"" +
                    server_.url("/icons/" + a.icon) + "\"";
            if (a.withUrl) body += ", \"url\": \"" + a.url + "\"";
            if (a.withClickCallback) body += ", \"click_callback\": \"" + a.clickCallback + "\"";
            body += "}";
        }
        body += "]}";
        server_.on(kListPath, {.status = 200, .contentType = "application/json", .body = body});
    }
    // A list answer that makes the feed fail.
    void serveNotFound() { server_.on(kListPath, {.status = 404, .contentType = "text/html", .body = "gone"}); }
    // A list answer that does not come while the test runs.
    void serveStalled() {
        server_.on(kListPath, {.status = 200, .contentType = "application/json", .body = "{\"apps\": []}",
                             .stall = std::chrono::milliseconds(60'000)});
    }

    // A feed for the list address, not fetched yet.
    game::MoreGamesData& make() {
        feed = game::MoreGamesData::create(server_.url(kListPath));
        return *feed;
    }
    // Fetches and waits (zero-time steps) until the feed is ready or failed.
    bool fetch() {
        if (!feed) make();
        feed->refresh();
        return pump([this] { return !feed->isRefreshing(); });
    }
    std::string iconPath(const std::string& icon) const { return dir_.path() + icon; }
    int listHits() const { return server_.hits(kListPath); }

    // Zero-time steps with short real pauses that only let the loopback answer arrive.
    static bool pump(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            engine::Director::instance().step(0);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    engine::Ptr<game::MoreGamesData> feed;

private:
    TempDir dir_;
    LoopbackHttpServer server_;
    std::string oldWritable_;
};

}  // namespace test
