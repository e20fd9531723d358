#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/WorkingDirectory.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

using test::LogCapture;

// A scratch tree of files; the singleton's lookup state is put back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // A tree left by an earlier process with the same id is removed first.
        dir = fs::temp_directory_path() / ("fileutils-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        savedRoot = files.getResourceRoot();
        savedPaths = files.getSearchPaths();
        // Read through the setting, because getWritablePath would create the folder just by being
        // asked.
        savedWritable = files.writablePathSetting();
        savedFallback = files.getFallbackFolder();
    }
    void TearDown() override {
        files.setFallbackFolder(savedFallback);
        files.setWritablePath(savedWritable);
        files.setResourceRoot(savedRoot);
        files.setSearchPaths(savedPaths);
        fs::remove_all(dir);
    }
    // Makes the missing parent folders and returns the full path. The stream is a temporary that
    // closes at the end of its statement, so the content is on disk before the caller looks for
    // it. Binary mode keeps line endings and zero bytes as given.
    std::string put(const std::string& rel, const std::string& content) {
        auto p = dir / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
    std::string at(const std::string& rel) const { return (dir / rel).string(); }

    FileUtils& files = FileUtils::instance();
    fs::path dir;
    std::string savedRoot, savedWritable, savedFallback;
    std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(FileUtilsTest, LooksUpTheFirstSearchPathThatHasTheFile) {
    put("pack/iPhone/home/bg.png", "pack");
    put("assets/iPhone/home/bg.png", "shipped");
    put("assets/iPhone/map/node.png", "node");
    put("assets/sfx/click.mp3", "click");
    put("assets/iPhone/folder.png/inner", "x");  // a folder of that name is not a file

    files.setResourceRoot(at("assets"));
    // One path is full and one is relative. The relative one is taken under the resource root, so
    // "iPhone" means assets/iPhone.
    files.setSearchPaths({at("pack/iPhone"), "iPhone"});
    struct Case {
        const char* asked;
        std::string found;
    };
    const std::vector<Case> cases = {
        {"home/bg.png", at("pack/iPhone/home/bg.png")},      // first path wins
        {"map/node.png", at("assets/iPhone/map/node.png")},  // relative path under the root
        {"sfx/click.mp3", at("assets/sfx/click.mp3")},       // the root itself, last
        {"missing.png", ""},
        {"folder.png", ""},
        {"", ""},
        {"/no/such/file.png", "/no/such/file.png"},  // a full path is taken as is
    };
    for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.asked), c.found) << c.asked;

    EXPECT_TRUE(files.isFileExist("home/bg.png"));
    EXPECT_TRUE(files.isFileExist(at("assets/sfx/click.mp3")));
    EXPECT_FALSE(files.isFileExist("missing.png"));
    // fullPathForFilename hands a full path back without looking at the disk, so a non-empty
    // answer from it does not mean that the file exists. This call does look.
    EXPECT_FALSE(files.isFileExist("/no/such/file.png"));
    EXPECT_FALSE(files.isFileExist("folder.png"));

    // "iPhone" is already in the list as the second path. Put at the front, it now wins over the
    // pack for the same picture. Paths are kept with a slash at their end, as the last check
    // shows.
    files.addSearchPath("iPhone", /*front=*/true);
    EXPECT_EQ(files.fullPathForFilename("home/bg.png"), at("assets/iPhone/home/bg.png"));
    EXPECT_EQ(files.getSearchPaths().front(), "iPhone/");
}

TEST_F(FileUtilsTest, TheFallbackFolderIsAskedOnlyWhenNoOtherFolderHasTheFile) {
    put("assets/iPhone/home/bg.png", "real");
    put("assets/sfx/click.mp3", "real click");
    put("standins/home/bg.png", "stand-in");
    put("standins/sfx/click.mp3", "stand-in click");
    put("standins/map/node.png", "stand-in node");
    files.setResourceRoot(at("assets"));
    files.setSearchPaths({"iPhone"});
    files.setFallbackFolder(at("standins"));

    EXPECT_EQ(files.fullPathForFilename("home/bg.png"), at("assets/iPhone/home/bg.png"));
    EXPECT_EQ(files.fullPathForFilename("sfx/click.mp3"), at("assets/sfx/click.mp3"));
    EXPECT_EQ(files.fullPathForFilename("map/node.png"), at("standins/map/node.png"));
    EXPECT_EQ(files.fullPathForFilename("map/gone.png"), "");
    EXPECT_EQ(files.searchOrder().back(), at("standins") + "/");

    files.setFallbackFolder("");
    EXPECT_EQ(files.fullPathForFilename("map/node.png"), "");
}

TEST_F(FileUtilsTest, WritableFolderIsCreatedAndEndsWithASlash) {
    // None of the three levels exists yet, so setting the path has to create the parents too.
    auto nested = at("save/deep/er");
    files.setWritablePath(nested);
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(fs::is_directory(nested));
    // Removed behind our back: the next use makes it again.
    fs::remove_all(at("save"));
    EXPECT_EQ(files.getWritablePath(), nested + "/");
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files.writablePathSetting(), nested + "/");
}

TEST_F(FileUtilsTest, GetFileDataReadsWholeFilesAndLogsFailures) {
    // The length is given because the text holds a zero byte: read as a plain C string it would
    // end after the "a". The six bytes also include a line ending and 0xff, which a reader working
    // in text mode could alter.
    std::string binary("a\0b\r\n\xff", 6);
    binary += std::string(200000, 'z');  // past one read buffer
    put("data/blob.bin", binary);
    put("data/empty.txt", "");
    files.setResourceRoot(dir.string());
    files.setSearchPaths({});

    auto data = files.getFileData("data/blob.bin");
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, binary);
    auto empty = files.getFileData(at("data/empty.txt"));
    // An empty file is a success with empty content, distinct from the empty optional that a
    // failure returns.
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, "");

    LogCapture log;
    EXPECT_FALSE(files.getFileData("data/missing.txt"));
    EXPECT_TRUE(log.contains("file not found: data/missing.txt"));
    EXPECT_FALSE(files.getFileData(at("data")));  // a folder, by full path
    EXPECT_TRUE(log.contains("not a regular file"));
}

// Each reader gives the limit for its kind; a file over it is refused from its size, before
// anything is read, and the caller may take the reason to say it in its own line.
TEST_F(FileUtilsTest, FilesOverTheirLimitAreRefusedFromTheirSize) {
    put("data/100.bin", std::string(100, 'x'));
    put("data/101.bin", std::string(101, 'x'));
    ASSERT_TRUE(FileUtils::readFile(at("data/100.bin"), 100));
    {
        LogCapture log;
        EXPECT_FALSE(FileUtils::readFile(at("data/101.bin"), 100));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.contains(at("data/101.bin") + " is 101 bytes, over the limit of 100")) << log.lines[0];
    }
    {
        LogCapture log;
        FileUtils::ReadFailure failure;
        EXPECT_FALSE(FileUtils::readFile(at("data/101.bin"), 100, &failure));
        EXPECT_TRUE(failure.tooLarge);
        EXPECT_NE(failure.why.find("101 bytes"), std::string::npos) << failure.why;
        EXPECT_FALSE(FileUtils::readFile(at("data/missing.bin"), 100, &failure));
        EXPECT_FALSE(failure.tooLarge);
        EXPECT_NE(failure.why.find("data/missing.bin"), std::string::npos) << failure.why;
        EXPECT_TRUE(log.lines.empty()) << "the caller says it";
    }
    files.setResourceRoot(dir.string());
    files.setSearchPaths({});
    EXPECT_TRUE(files.getFileData("data/101.bin", 101));
    EXPECT_FALSE(files.getFileData("data/101.bin", 100));

    // A sparse file far past the default limit that starts as a picture would: nothing of it
    // is read.
    const std::string huge = put("data/huge.png", "\x89PNG\r\n\x1a\n");
    fs::resize_file(huge, std::uintmax_t(256) << 20);
    LogCapture log;
    std::optional<std::string> data;
    auto growth = test::peakGrowth([&] { data = FileUtils::readFile(huge); });
    EXPECT_FALSE(data);
    EXPECT_TRUE(log.contains("268435456 bytes, over the limit of " + std::to_string(FileUtils::kDefaultMaxBytes)));
    ASSERT_TRUE(growth) << "the kernel gives no resettable peak";
    EXPECT_LT(*growth, std::size_t(16) << 20);
}

// A FIFO (or a device) where a file is expected would keep the reader waiting for a writer
// for good: it is refused without being waited on. The read runs beside the test, so a reader
// that does wait fails the test instead of hanging it.
TEST_F(FileUtilsTest, AFifoIsRefusedWithoutWaitingForAWriter) {
    const std::string fifo = at("UserDefault.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    auto read = std::async(std::launch::async, [&] { return FileUtils::readFile(fifo); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read waited on the FIFO";
        // Releases the blocked open: a writer comes and goes at once.
        int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    EXPECT_FALSE(read.get());
    EXPECT_TRUE(log.contains("not a regular file: " + fifo));
    files.setResourceRoot(dir.string());
    files.setSearchPaths({});
    EXPECT_FALSE(files.getFileData("UserDefault.json"));
}

TEST_F(FileUtilsTest, WriteFileAtomicReplacesAndLeavesNoTemporaryFiles) {
    files.setWritablePath(at("w"));
    ASSERT_TRUE(files.writeFileAtomic("state.json", "old"));
    // Writes the same file as the line above, this time by full path, and replaces its content.
    // The five bytes include a zero byte, so the length has to be passed along.
    ASSERT_TRUE(files.writeFileAtomic(at("w/state.json"), std::string("new\0!", 5)));
    EXPECT_EQ(*files.getFileData(at("w/state.json")), std::string("new\0!", 5));
    // The finished file must be readable by everyone and writable by its owner only, which is mode
    // 0644.
    EXPECT_EQ(fs::status(at("w/state.json")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    LogCapture log;
    EXPECT_FALSE(files.writeFileAtomic(at("w/no/such/folder/x"), "x"));
    fs::create_directories(at("w/taken"));
    EXPECT_FALSE(files.writeFileAtomic(at("w/taken"), "x"));  // a folder stands there
    EXPECT_FALSE(files.writeFileAtomic("", "x"));
    // One line for each failed write: a missing parent folder, a folder standing at the target,
    // and an empty name.
    EXPECT_EQ(log.lines.size(), 3u);

    // A temporary file left by a successful or a failed write would show up as an extra name. The
    // names are sorted because a directory is listed in no fixed order.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(at("w"))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"state.json", "taken"}));
}

// A relative writable folder (the player's default "writable") is the one under the working
// directory of the moment it is set, and stays that folder: a write is never put in a
// "writable/writable/" of its own, and a later change of directory moves nothing.
TEST_F(FileUtilsTest, ARelativeWritableFolderIsFixedWhereItWasSet) {
    fs::create_directories(at("run"));
    fs::create_directories(at("elsewhere"));
    std::string folder = at("run/writable/");
    {
        test::WorkingDirectory cd(at("run"));
        files.setResourceRoot("assets");
        files.setWritablePath("writable");
        EXPECT_EQ(files.getWritablePath(), folder);
        EXPECT_EQ(files.writablePathSetting(), folder);
        ASSERT_TRUE(files.writeFileAtomic("state.json", "1"));
        // The path given here is already full, so it must be used as it is and not put under the
        // writable folder a second time.
        ASSERT_TRUE(files.writeFileAtomic(files.getWritablePath() + "other.json", "2"));
        test::WorkingDirectory away(at("elsewhere"));
        // The working directory is now "elsewhere", yet the file must land in run/writable, where
        // the read at the end looks for it.
        ASSERT_TRUE(files.writeFileAtomic("later.json", "3"));
        EXPECT_EQ(files.getWritablePath(), folder);
        // Setting a relative path again resolves it against the present working directory. The
        // "w/.." part cancels out, leaving elsewhere/writable/.
        files.setWritablePath("./w/../writable/");
        EXPECT_EQ(files.getWritablePath(), at("elsewhere/writable/")) << "normalised, still a folder";
    }
    EXPECT_EQ(*FileUtils::readFile(folder + "state.json"), "1");
    EXPECT_EQ(*FileUtils::readFile(folder + "other.json"), "2");
    EXPECT_EQ(*FileUtils::readFile(folder + "later.json"), "3");
    EXPECT_FALSE(fs::exists(at("run/writable/writable")));
}

TEST_F(FileUtilsTest, ReadFileNeverLooksOnTheSearchPaths) {
    put("assets/w/store.json", "a resource");
    put("w/store.json", "the game's own");
    // From this directory the relative name "w/store.json" leads to the game's file, while the
    // resource root leads to another file with the same name. The two contents tell which way a
    // read went.
    test::WorkingDirectory cd(dir.string());
    files.setResourceRoot(at("assets"));
    files.setSearchPaths({});
    EXPECT_EQ(files.getFileData("w/store.json").value_or(""), "a resource");
    EXPECT_EQ(FileUtils::readFile("w/store.json").value_or(""), "the game's own");
    LogCapture log;
    EXPECT_FALSE(FileUtils::readFile("missing.json"));
    EXPECT_TRUE(log.contains("missing.json"));
}
