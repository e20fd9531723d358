// The crash-safe write when the disk fails under it, and the clearing of the temporaries that
// writes leave, with several writers on one folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/OutputFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFaults.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using Step = test::WriteFaults::Step;

namespace {

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A process id that no process holds: a child's, once it has ended and been reaped.
pid_t goneProcess() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

// A write that fails part-way over an existing file (the disk fills during the write, the
// flush or the close) leaves the old file whole and no temporary beside it, and says why.
TEST(AtomicWriteTest, AFailedWriteOverAnExistingFileKeepsTheOldFile) {
    struct Case {
        const char* what;
        Step step;
    };
    const Case cases[] = {{"write", Step::Write}, {"flush to disk", Step::Sync}, {"close", Step::Close}};
    test::TempDir dir;
    const std::string file = dir.path() + "state.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(FileUtils::instance().writeFileAtomic(file, "old content"));
        test::LogCapture logs;
        std::string why;
        {
            test::WriteFaults full("state.json", c.step);
            EXPECT_FALSE(FileUtils::instance().writeFileAtomic(file, std::string(100000, 'n'), &why));
            EXPECT_EQ(full.failed(), 1);
        }
        EXPECT_NE(why.find("No space left on device"), std::string::npos) << why;
        EXPECT_TRUE(logs.contains("FileUtils: cannot write " + file)) << c.what;
        EXPECT_EQ(test::readFile(file), "old content");
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"state.json"}) << "a temporary was left";
    }
}

// The writer checks each step itself: a failed step is kept as the reason and stops the rest.
TEST(AtomicWriteTest, TheWriterReportsTheFirstFailedStep) {
    test::TempDir dir;
    const std::string file = dir.path() + "trace.jsonl";
    {
        test::WriteFaults full("trace.jsonl", Step::Write, 2);
        engine::OutputFile out(file);
        EXPECT_TRUE(out.write("one\n"));
        EXPECT_TRUE(out.write("two\n"));
        EXPECT_FALSE(out.write("three\n"));
        EXPECT_EQ(out.error(), "write: No space left on device");
        EXPECT_FALSE(out.write("four\n")) << "nothing is written after a failure";
        EXPECT_FALSE(out.close());
        EXPECT_EQ(out.error(), "write: No space left on device") << "the first reason is kept";
    }
    EXPECT_EQ(test::readFile(file), "one\ntwo\n");
    {
        test::WriteFaults full("trace.jsonl", Step::Close);
        engine::OutputFile out(file);
        EXPECT_TRUE(out.write("whole\n"));
        EXPECT_TRUE(out.sync());
        EXPECT_FALSE(out.close());
        EXPECT_EQ(out.error(), "close: No space left on device");
    }
    engine::OutputFile nowhere(dir.path() + "no/such/folder/file");
    EXPECT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.error(), "open: No such file or directory");
    EXPECT_FALSE(nowhere.write("x"));
    // A device is never replaced by a plain file of the same name.
    EXPECT_FALSE(FileUtils::instance().writeFileAtomic("/dev/null", "x"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Only temporaries that no one is writing any more are removed: those of a process that is
// gone, those too old to be a write in progress, and those whose name says no writer.
TEST(AtomicWriteTest, OnlyStaleTemporariesAreRemoved) {
    struct Case {
        const char* what;
        std::string name;
        std::chrono::minutes age;
        bool removed;
    };
    const std::string live = std::to_string(::getppid()), self = std::to_string(::getpid());
    const std::string gone = std::to_string(goneProcess());
    const Case cases[] = {
        {"another live writer's, fresh", ".UserDefault.json.tmp-" + live + "-a1b2c3", std::chrono::minutes(0), false},
        {"this process's own, fresh", ".UserDefault.json.tmp-" + self + "-d4e5f6", std::chrono::minutes(0), false},
        {"a live writer's, long abandoned", ".UserDefault.json.tmp-" + live + "-g7h8i9", std::chrono::minutes(11),
         true},
        {"a gone writer's, fresh", ".UserDefault.json.tmp-" + gone + "-j1k2l3", std::chrono::minutes(0), true},
        {"no writer named", ".UserDefault.json.tmp-abc123", std::chrono::minutes(0), true},
        {"another file's", ".other.json.tmp-" + gone + "-m4n5o6", std::chrono::minutes(60), false},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        std::ofstream(dir.path() + c.name) << "{\"STEP\": ";
        fs::last_write_time(dir.path() + c.name, fs::file_time_type::clock::now() - c.age);
    }
    FileUtils::removeStaleTemporaries(dir.path() + engine::KeyValueStore::kFileName);
    for (const auto& c : cases) EXPECT_EQ(!fs::exists(dir.path() + c.name), c.removed) << c.what;
}

// Two players on one writable folder: each reads the store again and again (clearing what is
// stale) while the other writes. No write of either may be lost to the other's clearing.
TEST(AtomicWriteTest, TwoWritersOnOneStoreKeepEachOthersWrites) {
    test::TempDir dir;
    const std::string file = dir.path() + engine::KeyValueStore::kFileName;
    constexpr int kWrites = 120;
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::log::setConsoleEnabled(false);
            engine::KeyValueStore store(file);
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                failures += store.setIntegerForKey("writer" + std::to_string(who), i) ? 0 : 1;
                // Reading the file again clears stale temporaries; often, as a map scene does.
                for (int r = 0; r < 20; ++r) {
                    store.reload();
                    store.getIntegerForKey("writer0");
                }
            }
            ::_exit(failures > 250 ? 250 : failures);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes lost to the other writer's clearing";
    }
}
