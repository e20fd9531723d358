// The host's HTTP GET against a real server on loopback: answers, failures, raw downloads
// into the writable folder, and the promise that every request calls back exactly once, on
// the engine thread.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "host/Utils.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using host::Utils;
using Reply = test::LoopbackHttpServer::Reply;

// Runs GET requests against a loopback server owned by the fixture. start() issues a request and
// returns an Answer shared with the callback; fetch() also steps the engine until the callback has
// run and checks that it ran once, later than the call, and on the stepping thread. The helpers
// around Reply shape the server's behaviour: a false length, no length, a delay. An HTTP error
// such as 404 or 500 keeps its status, while a request that fails or is refused answers with
// status 0 and an empty body.
struct Answer {
    int calls = 0;
    // Stays -1 until an answer arrives, which tells "no answer yet" from 0, the status of a failed
    // request.
    int status = -1;
    std::string header, body;
    std::thread::id thread;
};

// Binary mode keeps line-end bytes as they are. A file that cannot be opened reads as an empty
// string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::instance().setWritablePath(dir.path());
        setTimeouts(2000);
    }
    // The options are set for the whole process, so the defaults are put back for later tests.
    void TearDown() override { Utils::setHttpOptions({}); }

    // Builds the options from scratch each time, so a call that leaves out maxBody returns the
    // limit to 64 KB.
    void setTimeouts(long totalMs, std::size_t maxBody = 64 * 1024) {
        host::HttpOptions o;
        o.connectTimeoutMs = 2000;
        o.totalTimeoutMs = totalMs;
        o.maxBodyBytes = maxBody;
        Utils::setHttpOptions(o);
    }

    // Starts a GET; the answer fills in as the engine steps.
    std::shared_ptr<Answer> start(const std::string& url, bool raw = false, const std::string& name = "") {
        // Owned by the caller and the callback together, so a late answer still has somewhere to
        // go.
        auto a = std::make_shared<Answer>();
        Utils::create()->httpGet(
            url,
            [a](int status, const std::string& header, const std::string& body) {
                ++a->calls;
                a->status = status;
                a->header = header;
                a->body = body;
                a->thread = std::this_thread::get_id();
            },
            raw, name);
        return a;
    }

    Answer fetch(const std::string& url, bool raw = false, const std::string& name = "") {
        auto a = start(url, raw, name);
        EXPECT_EQ(a->calls, 0) << "answered inside the call";
        // pumpUntil pauses 5 ms in each of up to 2000 rounds, at least 10 seconds in all, so a
        // request that runs into its 2000 ms limit answers well before the wait gives up.
        EXPECT_TRUE(test::pumpUntil([&] { return a->calls > 0; })) << url;
        for (int i = 0; i < 5; ++i) engine::Director::instance().step(0);  // no second answer
        EXPECT_EQ(a->calls, 1);
        EXPECT_EQ(a->thread, std::this_thread::get_id()) << "not answered on the engine thread";
        return *a;
    }

    test::TempDir dir;
    test::LogCapture logs;
    test::LoopbackHttpServer server;
};

// One row of the table: what the server replies, the time allowed and the answer expected. A
// status of 0 also means that a "failed" line must be logged.
struct AnswerCase {
    const char* name;
    Reply reply;
    long totalTimeoutMs;
    int status;
    const char* headerHas;  // "" for no check
    bool bodyIsSent;        // else empty
};

std::string bytes(std::size_t n) { return std::string(n, 'x'); }

Reply reply(std::string body, std::string type = "text/plain", int status = 200) {
    Reply r;
    r.status = status;
    r.contentType = std::move(type);
    r.body = std::move(body);
    return r;
}
// Announces a length of its own choosing. With 400 announced for the four bytes of "half", the
// transfer ends short and counts as failed.
Reply announcing(Reply r, std::size_t length) {
    r.contentLength = length;
    return r;
}
// Without an announced length the client can notice an oversized body only while receiving it.
Reply unannounced(Reply r) {
    r.announceLength = false;
    return r;
}
Reply stalled(Reply r, int ms) {
    r.stall = std::chrono::milliseconds(ms);
    return r;
}

TEST_F(HttpTest, AnswersAndFailures) {
    const std::string json = R"({"apps":[{"name":"A"}]})";
    // The body limit is inclusive: 65536 bytes pass and 65537 fail, and an oversized body is
    // dropped whole, not cut to size. The content type is not judged, so HTML comes back with
    // status 200 just like JSON.
    const AnswerCase cases[] = {
        {"json", reply(json, "application/json; charset=utf-8"), 2000, 200, "application/json", true},
        {"wrongType", reply("<html></html>", "text/html"), 2000, 200, "text/html", true},
        {"serverError", reply("oops", "text/plain", 500), 2000, 500, "", true},
        {"atLimit", reply(bytes(64 * 1024)), 2000, 200, "", true},
        {"truncated", announcing(reply("half"), 400), 2000, 0, "", false},
        {"stall", stalled(reply("late"), 5000), 300, 0, "", false},
        {"oversizedAnnounced", reply(bytes(64 * 1024 + 1)), 2000, 0, "", false},
        {"oversizedUnannounced", unannounced(reply(bytes(200 * 1024))), 2000, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTimeouts(c.totalTimeoutMs);
        std::string path = std::string("/") + c.name;
        server.on(path, c.reply);
        // Lines left from the previous case would otherwise satisfy or spoil the check for
        // "failed" below.
        logs.lines.clear();
        Answer a = fetch(server.url(path));
        EXPECT_EQ(a.status, c.status);
        if (*c.headerHas) {
            EXPECT_NE(a.header.find(c.headerHas), std::string::npos) << a.header;
        }
        EXPECT_EQ(a.body, c.bodyIsSent ? c.reply.body : "");
        // Checked in both directions. The 500 case must not log a failure, since a complete answer
        // did arrive.
        EXPECT_EQ(logs.contains("failed"), c.status == 0);
    }
}

TEST_F(HttpTest, NotFoundKeepsItsStatusAndBody) {
    Answer a = fetch(server.url("/missing.json"));
    EXPECT_EQ(a.status, 404);
    EXPECT_EQ(a.body, "not found");
    EXPECT_NE(a.header.find("HTTP/1.1 404"), std::string::npos);
}

TEST_F(HttpTest, NetworkErrorsAnswerWithStatusZero) {
    std::string closed;
    {
        // This server is destroyed at the end of the block, which leaves a well-formed URL with
        // nobody listening behind it.
        test::LoopbackHttpServer gone;
        closed = gone.url("/list.json");
    }
    for (const std::string& url : {closed, std::string("file:///etc/hostname"), std::string("not a url")}) {
        SCOPED_TRACE(url);
        logs.lines.clear();
        Answer a = fetch(url);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.body, "");
        EXPECT_TRUE(logs.contains("httpGet " + url + " failed"));
    }
}

TEST_F(HttpTest, RawDownloadWritesTheFileAndAnswersItsPath) {
    // The explicit length 8 takes the signature with its line-end bytes, which a text-mode write
    // could alter.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + bytes(1000);
    server.on("/icons/icon.png", reply(png, "image/png"));
    Answer a = fetch(server.url("/icons/icon.png"), true, "icon.png");
    EXPECT_EQ(a.status, 200);
    // For a raw download the body is the path of the saved file. The name is appended directly, so
    // the folder's path ends in a separator.
    EXPECT_EQ(a.body, dir.path() + "icon.png");
    EXPECT_EQ(readFile(dir.path() + "icon.png"), png);

    // A later download replaces the cached file whole.
    server.on("/icons/icon.png", reply("new", "image/png"));
    // "new" is far shorter than the 1008 bytes already there, so a leftover tail of the old file
    // would show.
    a = fetch(server.url("/icons/icon.png"), true, "icon.png");
    EXPECT_EQ(readFile(dir.path() + "icon.png"), "new");
}

TEST_F(HttpTest, FailedRawDownloadLeavesNoFile) {
    server.on("/cut.png", announcing(reply("part"), 5000));
    server.on("/big.png", reply(bytes(100 * 1024)));
    struct Case {
        const char* path;
        int status;
    };
    // A cut transfer, an oversized body and a 404 must all leave the folder empty, partial files
    // included. The 404 keeps its status, but its text is neither saved nor returned.
    for (auto c : {Case{"/cut.png", 0}, Case{"/big.png", 0}, Case{"/absent.png", 404}}) {
        SCOPED_TRACE(c.path);
        Answer a = fetch(server.url(c.path), true, "icon.png");
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, "");
        EXPECT_TRUE(dir.entries().empty()) << "left " << dir.entries().front();
    }
}

TEST_F(HttpTest, RawNameMustBePlainAndNotTheGamesOwn) {
    server.on("/icon.png", reply("data"));
    // Besides path forms, leading dots and control characters, the list holds plain names reserved
    // for the game, and a change of case does not get round that.
    const std::string refused[] = {
        "", "../icon.png", "sub/icon.png", "/tmp/icon.png", "..", ".hidden", "a..b.png", "back\\slash.png",
        "bad\nname.png", "UserDefault.json", "userdefault.JSON", "screenshot.png", "album",
    };
    for (const auto& name : refused) {
        SCOPED_TRACE(name);
        logs.lines.clear();
        Answer a = fetch(server.url("/icon.png"), true, name);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.body, "");
        EXPECT_TRUE(logs.contains("refused the file name"));
    }
    EXPECT_EQ(server.hits("/icon.png"), 0) << "a refused request reached the network";
    EXPECT_TRUE(dir.entries().empty());

    for (const char* name : {"icon.png", "Icon-2_b.PNG", "a.b.c", "no-extension"}) EXPECT_TRUE(host::isPlainFileName(name)) << name;
}

TEST_F(HttpTest, ManyRequestsEachAnswerExactlyOnce) {
    server.on("/a", reply("A"));
    server.on("/slow", stalled(reply("S"), 100));
    std::vector<std::shared_ptr<Answer>> answers;
    // Four requests of each kind: i % 3 picks /slow for 0, /a for 1 and the unregistered /none for
    // 2, so quick answers can overtake slow ones.
    for (int i = 0; i < 12; ++i) answers.push_back(start(server.url(i % 3 == 0 ? "/slow" : i % 3 == 1 ? "/a" : "/none")));
    // A refused name owes its one callback too, so it waits in the same list.
    answers.push_back(start(server.url("/a"), true, "../bad"));
    auto allIn = [&] {
        for (auto& a : answers)
            if (a->calls == 0) return false;
        return true;
    };
    ASSERT_TRUE(test::pumpUntil(allIn));
    for (int i = 0; i < 5; ++i) engine::Director::instance().step(0);
    for (auto& a : answers) {
        EXPECT_EQ(a->calls, 1);
        EXPECT_EQ(a->thread, std::this_thread::get_id());
    }
    EXPECT_EQ(host::HttpClient::instance().pendingCount(), 0u);
}

TEST_F(HttpTest, AnswerArrivesAfterTheRequestObjectIsGone) {
    server.on("/a", reply("A"));
    auto a = start(server.url("/a"));  // start() drops its request object at once
    ASSERT_TRUE(test::pumpUntil([&] { return a->calls > 0; }));
    EXPECT_EQ(a->body, "A");
}

TEST_F(HttpTest, RequestIsRecordedForTheTrace) {
    test::HostCalls calls;
    server.on("/a", reply("A"));
    fetch(server.url("/a"));
    fetch(server.url("/a"), true, "a.txt");
    ASSERT_EQ(calls.calls.size(), 2u);
    EXPECT_EQ(calls.calls[0].name, "httpGet");
    // A plain GET is traced with its URL alone; a raw one adds "raw" and the file name.
    EXPECT_EQ(calls.calls[0].args, (std::vector<std::string>{server.url("/a")}));
    EXPECT_EQ(calls.calls[1].args, (std::vector<std::string>{server.url("/a"), "raw", "a.txt"}));
}

}  // namespace
