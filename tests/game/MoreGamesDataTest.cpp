// The cross-promotion feed against a real HTTP server on loopback: accepted and refused
// answers, the icon chain (one download at a time, cached files never fetched again), escapes,
// hostile icon names, and answers that arrive after the feed is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "game/shell/MoreGamesData.h"
#include "host/Http.h"
#include "host/Utils.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/FileSettings.h"
#include "tests/support/Harness.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorkingDirectory.h"

namespace {

using game::MoreGamesData;
using Reply = test::LoopbackHttpServer::Reply;

// The type has no default because it decides the outcome: the feed refuses a list that does not
// come as application/json, even if its body is valid.
Reply reply(std::string body, std::string type, int status = 200) {
    Reply r;
    r.status = status;
    r.contentType = std::move(type);
    r.body = std::move(body);
    return r;
}
// The charset after the type is deliberate: the feed has to accept a content type with parameters,
// so its check cannot be a plain comparison of the whole header.
Reply json(std::string body) { return reply(std::move(body), "application/json; charset=utf-8"); }
// The body is no real picture. The feed only has to bring the bytes into a file, and nothing here
// decodes them.
Reply png(std::string body = "\x89PNG-data") { return reply(std::move(body), "image/png"); }

// Made with the JSON library so that odd icon addresses, such as those with backslashes, arrive
// correctly escaped. The click and store addresses are only compared as text and never fetched.
std::string app(const std::string& name, const std::string& icon) {
    nlohmann::json a = {{"bundle_id", "com.example." + name}, {"click_callback", "http://127.0.0.1:1/click/" + name},
                        {"icon", icon}, {"name", name}, {"url", "http://127.0.0.1:1/store/" + name},
                        {"description", "About " + name}};
    return a.dump();
}
// Joins the entries as plain text, so a test can also put in something that is not an app object.
// An empty list gives {"apps":[]}.
std::string feed(const std::vector<std::string>& apps) {
    std::string body = R"({"apps":[)";
    for (std::size_t i = 0; i < apps.size(); ++i) body += (i ? "," : "") + apps[i];
    return body + "]}";
}

class MoreGamesDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends the downloaded icons into this test's own folder, so a file left by one test
        // cannot count as cached in another.
        engine::FileUtils::instance().setWritablePath(dir.path());
        host::HttpOptions o;
        // Two seconds at most for each request, so a server that stays silent becomes a failure
        // and not a hang.
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = 2000;
        host::Utils::setHttpOptions(o);
        // The address already has a query, so the format is joined with "&". The result must equal
        // what G::moreGamesFeedAddress() makes from the same address, since the shared-feed test
        // compares the two.
        listUrl = server.url("/feed?app=7") + "&format=json";
    }
    void TearDown() override {
        host::Utils::setHttpOptions({});
        // Answers still in flight go to feeds that are gone.
        test::pumpUntil([] { return host::HttpClient::instance().pendingCount() == 0; });
    }

    // Steps the engine until the refresh has ended; records the most requests seen at once.
    void settle(const engine::Ptr<MoreGamesData>& f) {
        // The peak is sampled before the end is tested, so the last step counts as well. A failed
        // assertion leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(test::pumpUntil([&] {
            maxPending = std::max(maxPending, host::HttpClient::instance().pendingCount());
            return !f->isRefreshing();
        }));
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // refresh looks for it. Its content does not matter, only that it exists under the icon's
    // name.
    void cache(const std::string& name) { std::ofstream(dir.path() + name) << "cached"; }
    // Counts the list and the icons together over the whole test. A test that refreshes several
    // feeds takes the difference from an earlier count.
    int httpGets() const {
        return static_cast<int>(std::count_if(h.hostCalls().begin(), h.hostCalls().end(),
                                              [](const auto& c) { return c.call == "httpGet"; }));
    }

    test::Harness h;
    test::TempDir dir;
    // Destroyed before `dir`, which is declared above it, so the server has stopped by the time
    // the folder goes.
    test::LoopbackHttpServer server;
    std::string listUrl;
    std::size_t maxPending = 0;
    const test::FileSettings kept;  // made last, so its settings come back first
};

TEST_F(MoreGamesDataTest, ReadyOnceTheListAndEveryIconAreIn) {
    server.on("/feed?app=7&format=json",
              json(feed({app("Alpha", server.url("/icons/a.png")), app("Beta", server.url("/icons/b.png")),
                         app("Gamma", server.url("/img/c.png"))})));
    for (const char* p : {"/icons/a.png", "/icons/b.png", "/img/c.png"}) server.on(p, png(std::string("icon ") + p));

    auto f = MoreGamesData::create(listUrl);
    EXPECT_FALSE(f->isRefreshing()) << "made idle";
    f->refresh();
    // refresh() only sends the request and returns. Nothing is delivered until the engine is
    // stepped, so the in-between state can be checked here without a race.
    EXPECT_TRUE(f->isRefreshing());
    EXPECT_FALSE(f->isReady());
    EXPECT_EQ(f->getData(), nullptr);
    EXPECT_TRUE(h.logged("HTTP request to " + listUrl + " sent, waiting for response..."));
    settle(f);

    EXPECT_TRUE(f->isReady());
    EXPECT_FALSE(f->hasError());
    // The peak comes from settle(). Three icons and a list would show more than one pending
    // request if the downloads ran side by side.
    EXPECT_EQ(maxPending, 1u) << "icons are fetched one at a time";
    auto data = f->getData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->apps.size(), 3u);
    const char* names[] = {"a.png", "b.png", "c.png"};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(data->apps[i].icon_file);
        // Icons from different paths on the server all land directly in the writable folder, named
        // by the last part of their address.
        EXPECT_EQ(*data->apps[i].icon_file, dir.path() + names[i]);
        EXPECT_TRUE(std::filesystem::exists(*data->apps[i].icon_file));
    }
    const auto& a = data->apps[0];
    EXPECT_EQ(a.name, "Alpha");
    EXPECT_EQ(a.bundle_id, "com.example.Alpha");
    EXPECT_EQ(a.click_callback, "http://127.0.0.1:1/click/Alpha");
    EXPECT_EQ(a.url, "http://127.0.0.1:1/store/Alpha");
    EXPECT_EQ(a.description, "About Alpha");
    EXPECT_TRUE(h.logged("More Games HTTP code: 200"));
    EXPECT_TRUE(h.logged("More Games HTTP response header:\nHTTP/1.1 200"));
    EXPECT_TRUE(h.logged("downloading " + server.url("/icons/a.png") + " as ... a.png"));
    EXPECT_TRUE(h.logged("URL " + server.url("/img/c.png") + " saved to file " + dir.path() + "c.png"));
    EXPECT_TRUE(h.logged("More Games data is ready"));

    // The list first, then each icon raw under its cache name, in list order.
    std::vector<std::vector<std::string>> gets;
    for (const auto& c : h.hostCalls())
        if (c.call == "httpGet") gets.push_back(c.args);
    // One list and three icons make four requests. The list is asked for with its address alone,
    // an icon with "raw" and the file name as well.
    ASSERT_EQ(gets.size(), 4u);
    EXPECT_EQ(gets[0], (std::vector<std::string>{listUrl}));
    EXPECT_EQ(gets[1], (std::vector<std::string>{server.url("/icons/a.png"), "raw", "a.png"}));
    EXPECT_EQ(gets[3], (std::vector<std::string>{server.url("/img/c.png"), "raw", "c.png"}));
}

TEST_F(MoreGamesDataTest, CachedIconsAreNeverDownloadedAgain) {
    server.on("/feed?app=7&format=json",
              json(feed({app("A", server.url("/i/a.png")), app("B", server.url("/i/b.png")),
                         app("C", server.url("/i/c.png")), app("C2", server.url("/other/c.png"))})));
    for (const char* p : {"/i/a.png", "/i/b.png", "/i/c.png", "/other/c.png"}) server.on(p, png());
    // Only b.png is there beforehand, so after the first refresh it alone has no request, while
    // a.png and c.png have one each.
    cache("b.png");

    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    settle(f);
    ASSERT_TRUE(f->isReady());
    EXPECT_EQ(server.hits("/i/a.png"), 1);
    EXPECT_EQ(server.hits("/i/b.png"), 0);
    EXPECT_EQ(server.hits("/i/c.png"), 1);
    EXPECT_EQ(server.hits("/other/c.png"), 0) << "a second address ending in the same name shares the file";
    EXPECT_TRUE(h.logged("file cache for URL " + server.url("/i/b.png") + " is found, no download required"));
    // The fourth app points to the file fetched for the third. Cache names come from the last part
    // of the address only, so two addresses ending in c.png are one icon to the feed.
    EXPECT_EQ(*f->getData()->apps[3].icon_file, dir.path() + "c.png");

    // A new refresh fetches the list again and finds every icon cached.
    h.clearLogs();
    f->refresh();
    settle(f);
    EXPECT_TRUE(f->isReady());
    EXPECT_EQ(server.hits("/feed?app=7&format=json"), 2);
    EXPECT_EQ(server.hits("/i/a.png"), 1);
    EXPECT_EQ(server.hits("/i/c.png"), 1);
    EXPECT_FALSE(h.logged("downloading "));
}

// The player's default writable folder is relative: icons still land in it, are shown from
// there, and are found again by the next run.
TEST_F(MoreGamesDataTest, IconsAreCachedInARelativeWritableFolder) {
    server.on("/feed?app=7&format=json", json(feed({app("A", server.url("/i/a.png"))})));
    server.on("/i/a.png", png());
    // The working folder moves into the temporary one, so the relative "writable" below means a
    // folder inside it.
    test::WorkingDirectory cd(dir.path());
    engine::FileUtils::instance().setResourceRoot("assets");
    engine::FileUtils::instance().setWritablePath("writable");
    // The expected path is absolute although the writable folder was given as a relative one: the
    // feed has to report where the file really lies.
    const std::string icon = dir.path() + "writable/a.png";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // A new feed on each pass stands for a new run of the game, with nothing remembered but
        // the files on disk. The request count must stay at 1 on the second pass.
        auto f = MoreGamesData::create(listUrl);
        f->refresh();
        settle(f);
        ASSERT_TRUE(f->isReady());
        EXPECT_EQ(f->getData()->apps.at(0).icon_file, icon);
        EXPECT_TRUE(std::filesystem::exists(icon));
        EXPECT_EQ(server.hits("/i/a.png"), 1) << "the cached icon is downloaded again";
    }
}

// The desktop has no cross-promotion address unless one is given: then nothing is fetched,
// one line says so, and the feed stays idle (neither ready nor failed, so no button asks it
// again).
TEST_F(MoreGamesDataTest, WithoutAnAddressNothingIsFetchedAndOneLineSaysSo) {
    // The address is a setting of the whole process, so it is saved here and put back at the end.
    const std::string savedUrl = host::Utils::moreGamesURL();
    host::Utils::setMoreGamesURL("");
    G::initMoreGamesData();
    ASSERT_TRUE(G::moreGamesData);
    G::moreGamesData->refresh();
    EXPECT_EQ(G::moreGamesData->url(), "");
    EXPECT_FALSE(G::moreGamesData->isRefreshing());
    EXPECT_FALSE(G::moreGamesData->isReady());
    EXPECT_FALSE(G::moreGamesData->hasError());
    EXPECT_EQ(httpGets(), 0);
    EXPECT_EQ(host::HttpClient::instance().pendingCount(), 0u);
    // Compares the complete log, so a second line of any kind fails as well.
    EXPECT_EQ(h.logs(), (std::vector<std::string>{"More Games: no feed address is set; nothing is fetched."}));
    G::moreGamesData.reset();
    host::Utils::setMoreGamesURL(savedUrl);
}

TEST(MoreGamesFeedAddress, FormatJsonJoinsTheHostAddress) {
    // An empty address must stay empty. With the format joined on, it would look like a real
    // address and the feed would try to fetch it.
    EXPECT_EQ(G::moreGamesFeedAddress(""), "");
    // "&" joins the format when the address already has a query, "?" when it has none, as in the
    // line after this one.
    EXPECT_EQ(G::moreGamesFeedAddress("http://127.0.0.1:8000/list?app=7"),
              "http://127.0.0.1:8000/list?app=7&format=json");
    EXPECT_EQ(G::moreGamesFeedAddress("http://127.0.0.1:8000/list"), "http://127.0.0.1:8000/list?format=json");
}

TEST_F(MoreGamesDataTest, AllIconsCachedIsReadyWithTheListsAnswer) {
    // The icon addresses are not served by the test server, so the feed can only become ready by
    // using the two cached files.
    server.on("/feed?app=7&format=json", json(feed({app("A", "http://127.0.0.1:1/a.png"), app("B", "http://127.0.0.1:1/b.png")})));
    cache("a.png");
    cache("b.png");
    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    // The step that delivers the list's answer also ends the refresh.
    ASSERT_TRUE(test::pumpUntil([&] { return h.logged("More Games HTTP code:"); }));
    EXPECT_FALSE(f->isRefreshing());
    EXPECT_TRUE(f->isReady());
    EXPECT_EQ(httpGets(), 1);
    for (const auto& a : f->getData()->apps) EXPECT_TRUE(a.icon_file);
}

TEST_F(MoreGamesDataTest, EmptyAppsListIsReadyAtOnce) {
    server.on("/feed?app=7&format=json", json(R"({"apps":[]})"));
    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    settle(f);
    EXPECT_TRUE(f->isReady());
    // An empty list is still data: getData() gives a record with no apps, whereas a refused answer
    // leaves it null.
    ASSERT_NE(f->getData(), nullptr);
    EXPECT_TRUE(f->getData()->apps.empty());
    EXPECT_EQ(httpGets(), 1);
}

TEST_F(MoreGamesDataTest, RefusedAnswersFailTheFeedWithNoData) {
    struct Case {
        const char* name;
        Reply reply;
        const char* log;
    };
    // The 500 and both content-type rows carry a valid body, so only the status or the type can be
    // the reason for refusing them. "caseDiffers" pins that the type is compared with its case.
    // The remaining rows have a good status and type and fail on their content: either it is no
    // JSON object, or "apps" is missing or not a list.
    const Case cases[] = {
        {"notFound", reply("{}", "application/json", 404), "non-200 HTTP code error."},
        {"serverError", reply(R"({"apps":[]})", "application/json", 500), "non-200 HTTP code error."},
        {"html", reply(R"({"apps":[]})", "text/html"), "not application/json Content-Type error."},
        {"caseDiffers", reply(R"({"apps":[]})", "Application/JSON"), "not application/json Content-Type error."},
        {"malformed", json(R"({"apps":[{"name":)"), "JSON data parse error."},
        {"notAnObject", json("[1, 2, 3]"), "JSON data parse error."},
        {"noAppsList", json(R"({"games":[]})"), "the answer has no apps list"},
        {"appsNotAList", json(R"({"apps":{"name":"A"}})"), "the answer has no apps list"},
        {"empty", json(""), "JSON data parse error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the answer at the same address and uses a new feed, so no state
        // carries over from the case before.
        server.on("/feed?app=7&format=json", c.reply);
        h.clearLogs();
        const int before = httpGets();
        auto f = MoreGamesData::create(listUrl);
        f->refresh();
        settle(f);
        EXPECT_FALSE(f->isReady());
        EXPECT_TRUE(f->hasError());
        EXPECT_EQ(f->getData(), nullptr);
        EXPECT_TRUE(h.logged(c.log));
        // Exactly one request, the list itself: a refused list must not start the icon chain.
        EXPECT_EQ(httpGets() - before, 1) << "an icon was asked for";
    }
}

TEST_F(MoreGamesDataTest, NetworkFailureFailsTheFeed) {
    std::string closed;
    {
        // This server lives only inside the block. Its address is copied out before it is
        // destroyed, so the request below goes to a port where nothing listens any more.
        test::LoopbackHttpServer gone;
        closed = gone.url("/feed?x=1") + "&format=json";
    }
    auto f = MoreGamesData::create(closed);
    f->refresh();
    settle(f);
    EXPECT_TRUE(f->hasError());
    // A failed connection is reported as code 0 and takes the same path as any other code that is
    // not 200.
    EXPECT_TRUE(h.logged("More Games HTTP code: 0"));
    EXPECT_TRUE(h.logged("non-200 HTTP code error."));
}

TEST_F(MoreGamesDataTest, FailedIconKeepsTheChainGoingAndIsFetchedAgainLater) {
    server.on("/feed?app=7&format=json",
              json(feed({app("A", server.url("/i/1.png")), app("B", server.url("/i/2.png")), app("C", server.url("/i/3.png"))})));
    server.on("/i/1.png", png());
    server.on("/i/3.png", png());  // /i/2.png answers 404

    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    settle(f);
    EXPECT_FALSE(f->isReady());
    // One failed icon is enough to mark the feed as failed, although the list and the other icons
    // stay usable. A refused list differs from this by leaving no data at all.
    EXPECT_TRUE(f->hasError());
    auto data = f->getData();
    ASSERT_NE(data, nullptr) << "the decoded list stays";
    EXPECT_TRUE(data->apps[0].icon_file);
    EXPECT_FALSE(data->apps[1].icon_file);
    EXPECT_TRUE(data->apps[2].icon_file) << "the chain went on past the failed icon";
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "2.png"));
    EXPECT_TRUE(h.logged("download failed for URL " + server.url("/i/2.png")));
    EXPECT_TRUE(h.logged("More Games data done with error, may initiate a refresh call to resolve the problem."));

    // From here the missing icon is served. The second refresh fetches the list again but asks
    // only for 2.png, whose count of 2 includes the earlier 404; 1.png and 3.png come from the
    // cache.
    server.on("/i/2.png", png());
    f->refresh();
    settle(f);
    EXPECT_TRUE(f->isReady());
    EXPECT_EQ(server.hits("/feed?app=7&format=json"), 2);
    EXPECT_EQ(server.hits("/i/1.png"), 1);
    EXPECT_EQ(server.hits("/i/2.png"), 2);
    EXPECT_EQ(server.hits("/i/3.png"), 1);
    EXPECT_TRUE(f->getData()->apps[1].icon_file);
}

TEST_F(MoreGamesDataTest, OneRefreshAtATime) {
    Reply slow = json(R"({"apps":[]})");
    // The delay keeps the first request open while refresh() is called twice more.
    slow.stall = std::chrono::milliseconds(50);
    server.on("/feed?app=7&format=json", slow);
    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    // Drops the line logged by the first refresh, so a "HTTP request to" found later could only
    // come from one of the two extra calls.
    h.clearLogs();
    f->refresh();
    f->refresh();
    // One line for each refused call. They are dropped and not queued: the server still sees a
    // single request at the end.
    EXPECT_EQ(std::count_if(h.logs().begin(), h.logs().end(),
                            [](const std::string& l) { return l == "More Games is already fetching data."; }),
              2);
    EXPECT_FALSE(h.logged("HTTP request to"));
    settle(f);
    EXPECT_TRUE(f->isReady());
    EXPECT_EQ(server.hits("/feed?app=7&format=json"), 1);
}

TEST_F(MoreGamesDataTest, IconsThatCannotBeCachedSafelyAreSkipped) {
    const std::string good = server.url("/i/good.png");
    server.on("/i/good.png", png());
    // Each address fails on the name it would give: a parent folder, a leading dot, nothing after
    // the last slash, no slash at all, backslashes, or two dots inside the name, as in x..y.
    // UserDefault.json and screenshot.png look harmless but are refused as names.
    const std::string hostile[] = {
        "http://127.0.0.1:1/a/..",          "http://127.0.0.1:1/.hidden",         "http://127.0.0.1:1/UserDefault.json",
        "http://127.0.0.1:1/dir/",          "no-slash-at-all.png",                "http://127.0.0.1:1/a\\..\\b.png",
        "http://127.0.0.1:1/screenshot.png", "http://127.0.0.1:1/bad%0aname/x..y",
    };
    std::vector<std::string> apps;
    for (std::size_t i = 0; i < std::size(hostile); ++i) apps.push_back(app('H' + std::to_string(i), hostile[i]));
    // The good app comes after the eight refused ones, so it is reached only if a refusal does not
    // stop the chain.
    apps.push_back(app("Good", good));
    apps.push_back(R"({"name":"NoIcon"})");
    apps.push_back(R"({"name":"NumberIcon","icon":42})");
    apps.push_back(R"("not an app")");
    server.on("/feed?app=7&format=json", json(feed(apps)));

    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    settle(f);
    EXPECT_TRUE(f->isReady()) << "a skipped icon is no download error";
    auto data = f->getData();
    // Twelve entries go in and one comes out: apps without a usable icon are removed from the
    // list, not kept with an empty icon_file.
    ASSERT_EQ(data->apps.size(), 1u) << "every app left in a ready feed has its icon";
    EXPECT_EQ(data->apps[0].name, "Good");
    EXPECT_EQ(*data->apps[0].icon_file, dir.path() + "good.png");
    EXPECT_EQ(httpGets(), 2) << "only the list and the good icon went to the network";
    for (const auto& address : hostile) EXPECT_TRUE(h.logged("More Games icon " + address + " gives no usable file name")) << address;
    EXPECT_TRUE(h.logged("More Games app \"NoIcon\" has no icon address; left out."));
    // The log counts entries from 1, so the last of the twelve is number 12.
    EXPECT_TRUE(h.logged("More Games app 12 is not an object; left out."));
    // Looks at the whole folder, so a file written under an unexpected name would be noticed too.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"good.png"}));
}

TEST_F(MoreGamesDataTest, AnswersAfterTheFeedIsGoneDoNothing) {
    server.on("/feed?app=7&format=json", json(feed({app("A", server.url("/i/a.png"))})));
    server.on("/i/a.png", png());
    {
        auto f = MoreGamesData::create(listUrl);
        // The only owner goes out of scope at the end of this block, with the list still on its
        // way. The request itself runs to its end, but its answer must find no feed: nothing is
        // logged and no icon is asked for.
        f->refresh();
    }
    ASSERT_TRUE(test::pumpUntil([] { return host::HttpClient::instance().pendingCount() == 0; }));
    EXPECT_FALSE(h.logged("More Games HTTP code"));
    EXPECT_EQ(server.hits("/i/a.png"), 0);

    // Gone while its icon downloads.
    auto f = MoreGamesData::create(listUrl);
    f->refresh();
    // Waits until the icon request has been sent, so the feed is dropped in the second stage of
    // its work and not during the list again.
    ASSERT_TRUE(test::pumpUntil([&] { return h.logged("downloading "); }));
    f.reset();
    ASSERT_TRUE(test::pumpUntil([] { return host::HttpClient::instance().pendingCount() == 0; }));
    EXPECT_FALSE(h.logged("saved to file"));
}

TEST_F(MoreGamesDataTest, TheSharedFeedIsMadeForTheHostAddressAndFetchesAtOnce) {
    const std::string savedUrl = host::Utils::moreGamesURL();
    host::Utils::setMoreGamesURL(server.url("/feed?app=7"));
    server.on("/feed?app=7&format=json", json(R"({"apps":[]})"));
    G::initMoreGamesData();
    ASSERT_TRUE(G::moreGamesData);
    // The address handed to the host has no format; the feed is made with it joined on, and that
    // must match the one the server answers to.
    EXPECT_EQ(G::moreGamesData->url(), listUrl);
    EXPECT_TRUE(G::moreGamesData->isRefreshing());
    settle(G::moreGamesData);
    EXPECT_TRUE(G::moreGamesData->isReady());
    EXPECT_EQ(server.hits("/feed?app=7&format=json"), 1);
    // The shared feed is global, so it is released here and does not outlive the server it was
    // made for.
    G::moreGamesData.reset();
    host::Utils::setMoreGamesURL(savedUrl);
}

// --- the decoder alone ---------------------------------------------------------------------

TEST(MoreGamesFeed, EscapesBecomeUtf8InsideStringsOnly) {
    struct Case {
        const char* name;
        const char* json;  // the text of the "name" member, as sent
        std::string decoded;
    };
    // Expected values are UTF-8 bytes. The pair d83d de00 joins to code point 1F600, which takes
    // the four bytes F0 9F 98 80, while 20ac alone takes three. The quote and backslash rows give
    // characters that would end or bend the string if escapes were replaced before the JSON is
    // parsed. In "literalBackslashU" the backslash itself is escaped, so u0041 stays plain text.
    const Case cases[] = {
        {"latin", R"(Caf\u00e9)", "Caf\xC3\xA9"},
        {"euro", R"(\u20ac 1)", "\xE2\x82\xAC 1"},
        {"ascii", R"(\u0041BC)", "ABC"},
        {"surrogatePair", R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
        {"escapedQuote", R"(say \u0022hi\u0022)", "say \"hi\""},
        {"escapedBackslash", R"(a\u005cb)", "a\\b"},
        {"literalBackslashU", R"(\\u0041)", "\\u0041"},
        {"rawUtf8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is put in as raw text and not through the JSON library, so its escapes reach
        // the decoder exactly as written. The icon follows it in the record, which is why a name
        // that broke out of its string would also damage the icon.
        auto r = game::parseMoreGamesFeed(std::string(R"({"apps":[{"name":")") + c.json + R"(","icon":"http://h/i.png"}]})");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->apps.size(), 1u);
        EXPECT_EQ(r->apps[0].name, c.decoded);
        EXPECT_EQ(r->apps[0].icon, "http://h/i.png") << "an escape changed the record's structure";
    }
    std::string why;
    // Half a surrogate pair is no character, so the whole feed is refused, not just this app, and
    // `why` receives a reason.
    EXPECT_FALSE(game::parseMoreGamesFeed(R"({"apps":[{"name":"\ud83d"}]})", &why)) << "a lone surrogate half";
    EXPECT_FALSE(why.empty());
}

TEST(MoreGamesFeed, IconCacheNames) {
    struct Case {
        const char* address;
        const char* name;  // "" = refused
    };
    // The letter case and the query are kept, so i.png?v=2 is cached apart from i.png. The refusal
    // of userdefault.JSON shows that reserved names are matched whatever their case.
    const Case cases[] = {
        {"http://h/icons/a.png", "a.png"},
        {"http://h/a/b/c/Icon-2_b.PNG", "Icon-2_b.PNG"},
        {"http://h/i.png?v=2", "i.png?v=2"},
        {"http://h/../../etc/passwd", "passwd"},  // only the last segment names the file
        {"http://h/dir/", ""},
        {"http://h/..", ""},
        {"http://h/.profile", ""},
        {"http://h/a\\..\\b", ""},
        {"http://h/userdefault.JSON", ""},
        {"plain.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        std::string why;
        auto name = game::iconCacheName(c.address, &why);
        // An empty expected name has the end mark as its first character, which reads as false and
        // selects the refused branch. There the result must be empty and a reason given.
        if (*c.name) {
            EXPECT_EQ(name, c.name);
        } else {
            EXPECT_FALSE(name);
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
