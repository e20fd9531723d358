// The utility service's class and shared-instance operations: files, the cross-promotion
// address, pausing, dimming, the photo album and opening links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "host/PhotoAlbum.h"
#include "host/Utils.h"
#include "tests/host/HostTestSupport.h"
#include "tests/support/WriteFaults.h"

namespace {

using engine::Director;
using host::Utils;

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// code under test reads it complete. A file already there is replaced.
void writeFile(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }
// A file that cannot be opened reads as an empty string, so callers can poll for one that does not
// exist yet.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Director, FileUtils and the settings of Utils and UrlOpener are shared by the whole process, so
// each test sets the ones it depends on before it starts. The members are built before SetUp runs,
// which is why the temporary folder can be used there.
class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        files.setResourceRoot(dir.path());
        files.setSearchPaths({});
        // The writable folder lies below the resource root but is not the root itself, so one file
        // name can exist in both with different contents.
        files.setWritablePath(dir.path() + "writable");
        Utils::setAlbumFolder("");
        // Tests that only read UrlOpener::accepted() stay in this mode; the test that starts a
        // real program switches to Open itself.
        Utils::setOpenURLMode(host::UrlOpenMode::Record);
        host::UrlOpener::clearAccepted();
    }
    void TearDown() override {
        Director::instance().reset();
        // One test points the command at a script in its own temporary folder, so the setting must
        // not outlast that test.
        host::UrlOpener::setCommand("xdg-open");
        files.setResourceRoot("");
    }

    engine::FileUtils& files = engine::FileUtils::instance();
    test::TempDir dir;
    test::LogCapture logs;
    // The recorder is registered when the fixture is built and removed when it is destroyed, so
    // only calls made during this test are counted.
    test::HostCalls calls;
};

// With no search paths set, a relative name is looked up in the resource root, while an absolute
// path is used as it stands.
TEST_F(UtilsTest, FilesAreFoundAndReadWhole) {
    writeFile(dir.path() + "app.csv", "key,a,b,c\nappstore id,1,2,3\n");
    EXPECT_TRUE(Utils::isFileExist("app.csv"));
    EXPECT_TRUE(Utils::isFileExist(dir.path() + "app.csv"));
    EXPECT_FALSE(Utils::isFileExist("assets.pak"));
    EXPECT_EQ(Utils::getFileData("app.csv").getData(), "key,a,b,c\nappstore id,1,2,3\n");

    // A missing file gives an empty data object rather than a failure, and the log names the file.
    auto missing = Utils::getFileData("nothing.csv");
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(missing.getData(), "");
    EXPECT_TRUE(logs.contains("nothing.csv"));
}

TEST_F(UtilsTest, MoreGamesAddressIsASetting) {
    EXPECT_EQ(Utils::moreGamesURL(), "");
    Utils::setMoreGamesURL("http://127.0.0.1:1/list?app=parlour");
    EXPECT_EQ(Utils::moreGamesURL() + "&format=json", "http://127.0.0.1:1/list?app=parlour&format=json");
    // The fixture does not reset this address, so the test clears it for whichever test runs next.
    Utils::setMoreGamesURL("");
}

TEST_F(UtilsTest, SharedInstanceIsOneAndRequestInstancesAreFresh) {
    EXPECT_EQ(Utils::sharedUtils(), Utils::sharedUtils());
    auto a = Utils::create(), b = Utils::create();
    EXPECT_NE(a.get(), b.get());
    EXPECT_NE(a.get(), Utils::sharedUtils());
    // A count of 1 means the returned pointer is the sole owner: nothing else keeps a request
    // instance alive.
    EXPECT_EQ(a->referenceCount(), 1);
}

TEST_F(UtilsTest, PauseStopsTheClockUntilResume) {
    auto& d = Director::instance();
    d.step(1);
    Utils::pauseGame();
    d.step(1);
    EXPECT_TRUE(d.isPaused());
    // The clock reads 1 after the first step, still 1 after the paused step, and 2 after the
    // resumed one. Paused time is dropped, not caught up later.
    EXPECT_DOUBLE_EQ(d.getTotalTime(), 1);
    Utils::resumeGame();
    d.step(1);
    EXPECT_DOUBLE_EQ(d.getTotalTime(), 2);
    EXPECT_EQ(calls.names(), (std::vector<std::string>{"pauseGame", "resumeGame"}));
}

TEST_F(UtilsTest, DimDarkensNodeAndPictureAndGivesTheirColoursBack) {
    auto& u = *Utils::sharedUtils();
    auto button = engine::Node::create();
    auto picture = engine::Node::create();
    button->setColor({200, 100, 50});
    picture->setColor({255, 255, 255});
    // The picture is a child found by its tag, so dimming the button must reach it as well as the
    // button's own colour.
    button->addChild(picture, 0, Utils::kPictureTag);
    auto plain = engine::Node::create();

    u.setColorDim(button.get(), true);
    u.setColorDim(plain.get(), true);
    // The dimmed colours are kept to compare with after the second press. The checks ask only that
    // they are darker, so the exact amount of dimming can change.
    engine::Color3B dimButton = button->getColor(), dimPicture = picture->getColor();
    EXPECT_LT(dimButton.r, 200);
    EXPECT_LT(dimPicture.r, 255);
    EXPECT_LT(plain->getColor().g, 255);

    u.setColorDim(button.get(), true);  // pressed twice: no darker
    EXPECT_EQ(button->getColor(), dimButton);
    EXPECT_EQ(picture->getColor(), dimPicture);

    u.setColorDim(button.get(), false);
    EXPECT_EQ(button->getColor(), (engine::Color3B{200, 100, 50}));
    EXPECT_EQ(picture->getColor(), (engine::Color3B{255, 255, 255}));
    EXPECT_LT(plain->getColor().g, 255) << "undimming one node changed another";

    u.setColorDim(button.get(), false);  // released twice: unchanged
    EXPECT_EQ(button->getColor(), (engine::Color3B{200, 100, 50}));
    u.setColorDim(plain.get(), false);
    EXPECT_EQ(plain->getColor(), (engine::Color3B{255, 255, 255}));
    u.setColorDim(nullptr, true);  // harmless

    // A node that dies dimmed leaves nothing behind for the next one.
    auto gone = engine::Node::create();
    u.setColorDim(gone.get(), true);
    gone.reset();
    // The new node may be given the memory address the dead one had. If the remembered colour were
    // still filed under that address, undimming would paint this node with it instead of leaving
    // 10, 20, 30.
    auto fresh = engine::Node::create();
    fresh->setColor({10, 20, 30});
    u.setColorDim(fresh.get(), false);
    EXPECT_EQ(fresh->getColor(), (engine::Color3B{10, 20, 30}));
}

TEST_F(UtilsTest, PhotoIsCopiedIntoTheAlbumAndAnsweredLater) {
    // Both strings begin with the signature bytes of their format, which is what the type is told
    // by. A hex escape takes in every hex digit that follows, so the character after each one must
    // not be a digit or a letter from a to f.
    const std::string jpeg = "\xff\xd8\xff jpeg data", png = "\x89PNG\r\n\x1a\n png data";
    std::string shot = files.getWritablePath() + "screenshot.png";
    writeFile(shot, jpeg);
    std::vector<std::string> events;
    // The callback holds a reference to the events list and runs in a later step, so the list must
    // outlive that step.
    auto save = [&](const std::string& path) {
        Utils::sharedUtils()->saveToPhotosAlbum(path, [&](const std::string& e) { events.push_back(e); });
    };
    save(shot);
    EXPECT_TRUE(events.empty()) << "answered inside the call";
    // The answer arrives with the next Director step; a step of zero time is enough.
    Director::instance().step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumSuccess"}));
    std::string album = files.getWritablePath() + "album/";
    // The copy is named after what it holds; the game's own file keeps the game's name.
    EXPECT_EQ(readFile(album + "screenshot.jpg"), jpeg);
    EXPECT_EQ(readFile(shot), jpeg);

    writeFile(shot, jpeg + " second");
    save(shot);
    save(dir.path() + "no-such.png");
    save(dir.path());  // a folder is no picture
    // One step answers all three saves, in the order they were asked for: one success and two
    // failures join the first success, making four events.
    Director::instance().step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumSuccess", "saveToPhotosAlbumSuccess",
                                                "saveToPhotosAlbumFailed", "saveToPhotosAlbumFailed"}));
    EXPECT_EQ(readFile(album + "screenshot.jpg"), jpeg) << "an earlier photo was overwritten";
    // The name screenshot.jpg is taken, so the second photo gets a number before its extension.
    EXPECT_EQ(readFile(album + "screenshot-2.jpg"), jpeg + " second");
    EXPECT_TRUE(logs.contains("no-such.png"));
    EXPECT_EQ(calls.calls.front().name, "saveToPhotosAlbum");
    EXPECT_EQ(calls.calls.front().args, (std::vector<std::string>{shot}));

    // Names are compared only within the current album folder, so in this new one the photo is
    // plain screenshot.jpg again.
    Utils::setAlbumFolder(dir.path() + "Pictures");
    writeFile(files.getWritablePath() + "photo.jpg", png);
    save(shot);
    save("photo.jpg");
    Director::instance().step(0);
    EXPECT_EQ(readFile(dir.path() + "Pictures/screenshot.jpg"), jpeg + " second");
    // The correction works both ways: PNG bytes under a .jpg name are stored as .png, just as the
    // JPEG bytes above went from .png to .jpg.
    EXPECT_EQ(readFile(dir.path() + "Pictures/photo.png"), png);
}

// What a save that failed on a full disk leaves (an empty file, a torn one) is no photo: the
// album says so rather than keeping a copy of it.
TEST_F(UtilsTest, AFileThatHoldsNoPictureIsRefused) {
    // The last case holds three bytes of the eight-byte PNG signature, so a match on part of it
    // must not count.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not a picture", "second"},
        {"cut inside the signature", "\x89PN"},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        writeFile(files.getWritablePath() + "screenshot.png", content);
        std::vector<std::string> events;
        Utils::sharedUtils()->saveToPhotosAlbum("screenshot.png", [&](const std::string& e) { events.push_back(e); });
        Director::instance().step(0);
        EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumFailed"}));
        EXPECT_TRUE(logs.contains("holds no PNG or JPEG picture"));
        // A copy would take its extension from the content, so both possible names are checked.
        EXPECT_FALSE(std::filesystem::exists(files.getWritablePath() + "album/screenshot.png"));
        EXPECT_FALSE(std::filesystem::exists(files.getWritablePath() + "album/screenshot.jpg"));
    }
}

// A copy that cannot be written whole (a full disk) is a failure, and leaves no file behind.
TEST_F(UtilsTest, AnAlbumCopyThatCannotBeWrittenIsAFailure) {
    const std::string jpeg = "\xff\xd8\xff jpeg data";
    writeFile(files.getWritablePath() + "screenshot.png", jpeg);
    // Data can be lost at each of these steps, so success may be reported only after the close has
    // worked.
    for (auto step : {test::WriteFaults::Step::Write, test::WriteFaults::Step::Sync, test::WriteFaults::Step::Close}) {
        SCOPED_TRACE(static_cast<int>(step));
        // The fault applies to paths containing "/album/" and ends with each round, so the next
        // round starts without it.
        test::WriteFaults full("/album/", step);
        std::vector<std::string> events;
        Utils::sharedUtils()->saveToPhotosAlbum("screenshot.png", [&](const std::string& e) { events.push_back(e); });
        Director::instance().step(0);
        EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumFailed"}));
        EXPECT_EQ(full.failed(), 1);
        // is_empty throws if the folder does not exist, so the folder itself is expected to
        // remain, with neither a torn copy nor a temporary file in it.
        EXPECT_TRUE(std::filesystem::is_empty(files.getWritablePath() + "album/"));
        EXPECT_FALSE(logs.contains("saveToPhotosAlbum: saved"));
    }
}

// The pictures handed over are the game's own: a relative name is one in the writable folder,
// never a resource of the same name.
TEST_F(UtilsTest, ARelativePhotoIsTakenFromTheWritableFolder) {
    // This folder is the resource root, so a lookup through the resources would find this file;
    // the differing text shows which one was copied.
    writeFile(dir.path() + "screenshot.jpg", "\xff\xd8\xff a resource");
    writeFile(files.getWritablePath() + "screenshot.jpg", "\xff\xd8\xff the photo");
    std::vector<std::string> events;
    Utils::sharedUtils()->saveToPhotosAlbum("screenshot.jpg", [&](const std::string& e) { events.push_back(e); });
    Director::instance().step(0);
    EXPECT_EQ(events, (std::vector<std::string>{"saveToPhotosAlbumSuccess"}));
    EXPECT_EQ(readFile(files.getWritablePath() + "album/screenshot.jpg"), "\xff\xd8\xff the photo");
}

TEST_F(UtilsTest, OnlyWebAndStoreAddressesAreOpened) {
    auto& u = *Utils::sharedUtils();
    // The scheme is matched without regard to case, as the second address shows.
    const std::string accepted[] = {"http://example.com/", "HTTPS://example.com/a?b=c",
                                    "itms-apps://itunes.apple.com/app/id123?action=write-review"};
    // Besides other schemes, this covers an address with no host, ones with a space or line break
    // inside, and one with a leading dash, which a program could read as an option.
    const std::string refused[] = {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.com/",
                                   "mailto:a@example.com", "http://", "http://a b", "https://a\nb",
                                   "-http://example.com", "itms://example.com"};
    for (const auto& url : accepted) u.openURL(url);
    for (const auto& url : refused) {
        // Cleared each time, so every refused address has to produce its own log line.
        logs.lines.clear();
        u.openURL(url);
        EXPECT_TRUE(logs.contains("openURL refused")) << url;
    }
    // Accepted addresses are kept in order and exactly as given; the capital HTTPS is not
    // rewritten.
    EXPECT_EQ(host::UrlOpener::accepted(), std::vector<std::string>(std::begin(accepted), std::end(accepted)));
    EXPECT_EQ(calls.calls.size(), std::size(accepted) + std::size(refused)) << "every call is recorded";
    for (const auto& line : logs.lines) EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(UtilsTest, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in opener that writes what it was given beside itself.
    std::string opener = dir.path() + "opener.sh";
    // The script writes its argument count and first argument to a file named after its own path
    // with .out added.
    writeFile(opener, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$0.out\"\n");
    ::chmod(opener.c_str(), 0755);
    host::UrlOpener::setCommand(opener);
    Utils::setOpenURLMode(host::UrlOpenMode::Open);

    // Through a shell this would run a command of its own.
    const std::string url = "https://example.com/a;touch${IFS}" + dir.path() + "pwned&c='d'`id`";
    Utils::sharedUtils()->openURL(url);
    // The opener runs as a separate process, so its output has to be waited for. The shell creates
    // the file before printf fills it, hence the wait for content and not mere existence.
    ASSERT_TRUE(test::pumpUntil([&] { return readFile(opener + ".out").size() > 0; }));
    // The leading 1 is the argument count: the whole address arrived as one argument, with its
    // special characters unchanged.
    EXPECT_EQ(readFile(opener + ".out"), "1|" + url);
    struct stat st {};
    // stat returns zero only for a file that exists, so any other result shows the embedded touch
    // never ran.
    EXPECT_NE(::stat((dir.path() + "pwned").c_str(), &st), 0);

    logs.lines.clear();
    host::UrlOpener::setCommand(dir.path() + "no-such-opener");
    Utils::sharedUtils()->openURL("https://example.com/");
    // There is no pumping here: a program that cannot be started must be logged before openURL
    // returns.
    EXPECT_TRUE(logs.contains("cannot start"));
}

}  // namespace
