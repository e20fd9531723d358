#include "engine/platform/KeyValueStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"
#include "tests/support/FileSettings.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/WorkingDirectory.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kvstore-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / KeyValueStore::kFileName).string();
        engine::log::setConsoleEnabled(false);
        sink = engine::log::addSink([this](const std::string& l) { logs.push_back(l); });
    }
    void TearDown() override {
        engine::log::removeSink(sink);
        engine::log::setConsoleEnabled(true);
        fs::remove_all(dir);
    }
    bool logged(const std::string& part) const {
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string read() const { return test::readFile(file); }

    fs::path dir;
    std::string file;
    std::vector<std::string> logs;
    int sink = 0;
};

}  // namespace

TEST_F(KeyValueStoreTest, ValuesPersistAcrossStores) {
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.getIntegerForKey("STEP"), 0);
        EXPECT_EQ(store.getIntegerForKey("STEP", 3), 3);
        EXPECT_EQ(store.getStringForKey("name", "none"), "none");
        EXPECT_TRUE(logged("no " + file + " yet"));
        store.setIntegerForKey("STEP", 6);
        store.setStringForKey("name", "caf\xc3\xa9 \"quoted\"");
        store.setIntegerForKey("negative", -42);
        EXPECT_EQ(store.getIntegerForKey("STEP"), 6);
    }
    KeyValueStore again(file);
    EXPECT_EQ(again.getIntegerForKey("STEP"), 6);
    EXPECT_EQ(again.getIntegerForKey("negative"), -42);
    EXPECT_EQ(again.getStringForKey("name"), "caf\xc3\xa9 \"quoted\"");
    // Across kinds: an integer reads as its text; a non-number string as the default.
    EXPECT_EQ(again.getStringForKey("STEP"), "6");
    EXPECT_EQ(again.getIntegerForKey("name", 9), 9);
    EXPECT_EQ(fs::directory_iterator(dir)->path().filename(), KeyValueStore::kFileName);  // no temporaries
}

TEST_F(KeyValueStoreTest, UnreadableFilesReadAsDefaults) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", "{\"STEP\": 4"},
        {"not an object", "[4]"},
        {"empty", ""},
        {"binary", std::string("\0\xff\xfe", 3)},
        {"too deep", std::string(100000, '[')},
    };
    for (const auto& [what, content] : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        logs.clear();
        KeyValueStore store(file);
        EXPECT_EQ(store.getIntegerForKey("STEP", 1), 1) << what;
        EXPECT_TRUE(logged(file + " is unreadable")) << what;
        // The next write replaces the broken file with a whole one.
        store.setIntegerForKey("STEP", 2);
        EXPECT_EQ(engine::Json::parse(read()).value_or(nullptr), nlohmann::json({{"STEP", 2}})) << what;
    }
    // Values of unexpected kinds or ranges read as defaults too.
    std::ofstream(file, std::ios::trunc) << R"({"big": 99999999999, "huge": 18446744073709551615,
        "low": -2147483649, "lower": -99999999999, "lowest": -9223372036854775809,
        "low text": "-2147483649", "big text": "2147483648", "least": -2147483648, "most": 2147483647,
        "real": 1.5, "list": [1], "text": "12", "partly": "12abc"})";
    KeyValueStore store(file);
    EXPECT_EQ(store.getIntegerForKey("big", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("huge", -1), -1);
    // Out of range on either side reads as the default, never as a truncated value.
    for (const char* key : {"low", "lower", "lowest", "low text", "big text"})
        EXPECT_EQ(store.getIntegerForKey(key, 7), 7) << key;
    EXPECT_EQ(store.getIntegerForKey("least", 7), INT_MIN);
    EXPECT_EQ(store.getIntegerForKey("most", 7), INT_MAX);
    EXPECT_EQ(store.getIntegerForKey("real", -1), -1);
    EXPECT_EQ(store.getStringForKey("list", "d"), "d");
    EXPECT_EQ(store.getIntegerForKey("text", -1), 12);
    EXPECT_EQ(store.getIntegerForKey("partly", -1), -1);
}

// A store file far past what the game writes (100 MB) is refused from its size, unread; a
// FIFO at its place is refused without waiting for a writer. Both read as defaults. The reads
// run beside the test, so a store that waits fails the test instead of hanging it.
TEST_F(KeyValueStoreTest, OversizedFilesAndFifosReadAsDefaultsWithoutBeingRead) {
    std::ofstream(file, std::ios::binary) << R"({"STEP": 4, "pad": ")";
    fs::resize_file(file, std::uintmax_t(100) << 20);
    auto readStep = [&] {
        auto step = std::async(std::launch::async, [&] { return KeyValueStore(file).getIntegerForKey("STEP", 1); });
        if (step.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the store waited on its file";
            int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);  // a writer comes and goes: the open returns
            if (fd >= 0) ::close(fd);
        }
        return step.get();
    };
    int step = 0;
    auto growth = test::peakGrowth([&] { step = readStep(); });
    EXPECT_EQ(step, 1);
    EXPECT_TRUE(logged(file + " is unreadable (" + file + " is 104857600 bytes, over the limit of " +
                       std::to_string(KeyValueStore::kMaxFileBytes)));
    ASSERT_TRUE(growth) << "the kernel gives no resettable peak";
    EXPECT_LT(*growth, std::size_t(16) << 20);

    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    logs.clear();
    EXPECT_EQ(readStep(), 1);
    EXPECT_TRUE(logged("not a regular file: " + file));
}

TEST_F(KeyValueStoreTest, FollowsTheWritableFolderAndReportsWrites) {
    auto& files = engine::FileUtils::instance();
    const test::FileSettings kept;
    files.setWritablePath((dir / "a").string());
    KeyValueStore store;  // like instance(): the file of the current writable folder
    std::vector<std::string> seen;
    store.setWriteObserver([&](const std::string& k, const std::string& v, bool written) {
        seen.push_back(k + "=" + v + (written ? "" : " (failed)"));
    });
    store.setIntegerForKey("STEP", 1);
    store.setStringForKey("who", "me");
    EXPECT_EQ(store.filePath(), (dir / "a" / KeyValueStore::kFileName).string());

    files.setWritablePath((dir / "b").string());
    EXPECT_EQ(store.getIntegerForKey("STEP"), 0);  // a fresh folder: defaults
    store.setIntegerForKey("STEP", 5);
    files.setWritablePath((dir / "a").string());
    EXPECT_EQ(store.getIntegerForKey("STEP"), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"STEP=1", "who=me", "STEP=5"}));

    // Leftovers of a write killed half-way are cleared when the file is next read.
    std::ofstream(dir / "a" / ".UserDefault.json.tmp-abc123") << "{\"STEP\": ";
    store.reload();
    EXPECT_EQ(store.getIntegerForKey("STEP"), 1);
    EXPECT_FALSE(fs::exists(dir / "a" / ".UserDefault.json.tmp-abc123"));
}

// The player's default: a writable folder given relative to where it was started. The store
// lives in that folder, is read there (not among the resources) and is kept across runs.
TEST_F(KeyValueStoreTest, ARelativeWritableFolderKeepsTheStoreAcrossRuns) {
    auto& files = engine::FileUtils::instance();
    const test::FileSettings kept;
    fs::create_directories(dir / "writable");
    std::ofstream(dir / "writable" / KeyValueStore::kFileName) << R"({"STEP": 2})";
    {
        test::WorkingDirectory cd(dir.string());
        files.setResourceRoot("assets");
        files.setWritablePath("writable");
        {
            KeyValueStore lastRun;
            EXPECT_EQ(lastRun.getIntegerForKey("STEP"), 2);
            EXPECT_TRUE(lastRun.setIntegerForKey("STEP", 3));
        }
        KeyValueStore nextRun;
        EXPECT_EQ(nextRun.getIntegerForKey("STEP"), 3);
    }
    EXPECT_FALSE(logged("unreadable"));
    EXPECT_FALSE(logged("cannot"));
    EXPECT_EQ(engine::Json::parse(test::readFile(dir / "writable" / KeyValueStore::kFileName)).value_or(nullptr),
              nlohmann::json({{"STEP", 3}}));
    EXPECT_FALSE(fs::exists(dir / "writable" / "writable"));
}

// A write that cannot reach the file says so, to the caller and to the observer (the player's
// trace), leaves whatever was there, and keeps the value for the rest of the run.
TEST_F(KeyValueStoreTest, AFailedWriteIsReportedAndLeavesTheOldFile) {
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the store's file path
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"the folder is a plain file",
         [&] {
             std::ofstream(dir / "plain") << "not a folder";
             return (dir / "plain" / KeyValueStore::kFileName).string();
         }},
        {"a folder stands where the file goes",
         [&] {
             fs::create_directories(dir / "taken" / KeyValueStore::kFileName);
             return (dir / "taken" / KeyValueStore::kFileName).string();
         }},
        {"a read-only folder",
         [&] {
             fs::create_directories(dir / "readonly");
             std::ofstream(dir / "readonly" / KeyValueStore::kFileName) << R"({"STEP": 1})";
             fs::permissions(dir / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
             return (dir / "readonly" / KeyValueStore::kFileName).string();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Permissions do not hold the superuser back.
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        const std::string path = c.make();
        const std::string before = fs::is_regular_file(path) ? test::readFile(path) : "";
        logs.clear();
        KeyValueStore store(path);
        std::vector<bool> told;
        store.setWriteObserver(
            [&](const std::string&, const std::string&, bool written) { told.push_back(written); });
        EXPECT_FALSE(store.setIntegerForKey("STEP", 5));
        EXPECT_EQ(told, std::vector<bool>{false});
        EXPECT_TRUE(logged("for this run only"));
        EXPECT_EQ(store.getIntegerForKey("STEP"), 5) << "kept for the rest of the run";
        if (!before.empty()) {
            EXPECT_EQ(test::readFile(path), before);
        }
    }
    std::error_code ec;  // so that the folder can be removed
    fs::permissions(dir / "readonly", fs::perms::owner_all, fs::perm_options::replace, ec);
}

// A writer killed at random moments, round after round: the file it leaves must always be
// whole and hold values it wrote, never a torn mixture.
TEST_F(KeyValueStoreTest, SurvivesAWriterKilledAtAnyMoment) {
    std::mt19937 rng(12345);
    const int rounds = 40;
    int lastCounter = -1;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a failed test
            KeyValueStore store(file);
            int start = store.getIntegerForKey("counter", 0);
            for (int i = start + 1;; ++i) {
                // Two keys per value, and a long one, so a torn write would show.
                store.setIntegerForKey("counter", i);
                store.setStringForKey("text", std::string(2000 + i % 997, 'a' + i % 26) + std::to_string(i));
                if (i == start + 1) {
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                }
            }
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        // The timing is the point of the test: a kill anywhere inside a write.
        ::usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        auto parsed = engine::Json::parse(read());
        ASSERT_TRUE(parsed) << "round " << round << ": the file does not parse";
        ASSERT_TRUE(parsed->is_object());
        int counter = parsed->at("counter").get<int>();
        EXPECT_GT(counter, lastCounter) << "round " << round;  // each round wrote at least once
        lastCounter = counter;
        // "text" is written just after "counter", so it holds this value or the one before.
        if (parsed->contains("text")) {
            auto text = parsed->at("text").get<std::string>();
            bool matches = false;
            for (int v : {counter, counter - 1})
                matches = matches || text == std::string(2000 + v % 997, 'a' + v % 26) + std::to_string(v);
            EXPECT_TRUE(matches) << "round " << round << ": text of another value";
        }
        KeyValueStore reader(file);
        EXPECT_EQ(reader.getIntegerForKey("counter", -1), counter);
    }
}
