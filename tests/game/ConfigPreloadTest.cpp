// The preload lists: built explicitly once the device class is fixed, every key present,
// device-chosen pictures per device class, and lists the loading scene can take as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <stdexcept>
#include <string_view>

#include "game/shell/config_preload.h"
#include "tests/support/Harness.h"

namespace {

using G::DeviceClass;
using game::PreloadEntry;
namespace preload = game::config_preload;

// Every key the game preloads: the shell's two and each patient folder's spa and makeup.
constexpr std::array<std::string_view, 14> kKeys{
    "global",    "home",      "spa108",    "spa111",    "spa112",    "spa113",    "spa114",
    "spa116",    "makeup108", "makeup111", "makeup112", "makeup113", "makeup114", "makeup116"};

// The three device classes whose pictures differ; the parameterized cases below map them to the
// suffixes 1, 2 and 3.
const test::DeviceSetup kSmall{DeviceClass::SmallPhone}, kTall{DeviceClass::TallPhone}, kTablet{DeviceClass::Tablet};
// An Android device classed as a tall phone although its screen has tablet dimensions. It shows
// that the lists follow the device class and not the screen size: its case expects the same
// pictures as kTall.
const test::DeviceSetup kAndroid{DeviceClass::TallPhone, false, G::Target::Android, {1536, 2048}, {768, 1024}};

bool has(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

class ConfigPreload : public ::testing::Test {
protected:
    // The lists are shared state that outlives a test, so each test ends by dropping them.
    // Otherwise the next test could read lists built for another device class.
    void TearDown() override { preload::resetForTests(); }
    // The harness fixes the device class; the lists are built after it, as at start-up.
    std::unique_ptr<test::Harness> start(const test::DeviceSetup& setup) {
        // The order matters: initialize() picks pictures by the device class, which the harness
        // sets. The caller keeps the returned harness in a local so that it lives as long as the
        // test, even where the test doesn't use it again.
        auto h = std::make_unique<test::Harness>(setup);
        preload::initialize();
        return h;
    }
};

// Before initialize() the two lookups differ: find() answers nullptr, while entry() throws. Code
// that may run early has to use find().
TEST_F(ConfigPreload, NothingBeforeInitialisation) {
    preload::resetForTests();
    EXPECT_FALSE(preload::isInitialized());
    EXPECT_EQ(preload::find("global"), nullptr);
    EXPECT_THROW(preload::entry("global"), std::logic_error);
}

TEST_F(ConfigPreload, EveryKeyHasThreeListsWithoutRepeats) {
    auto h = start(kTall);
    // Once the lists are built, an unknown key makes entry() throw out_of_range, which is itself a
    // logic_error, so a handler for logic_error catches both failures. find() still answers
    // nullptr, as for "spa115", a folder number that is not among the keys.
    EXPECT_THROW(preload::entry("map"), std::out_of_range);
    EXPECT_EQ(preload::find("spa115"), nullptr);
    for (auto key : kKeys) {
        SCOPED_TRACE(std::string(key));
        const PreloadEntry* e = preload::find(key);
        ASSERT_NE(e, nullptr);
        // The loop goes over pointers to the entry's own three lists, so nothing is copied. A set
        // drops duplicates, so equal sizes mean that no path occurs twice.
        for (const auto* list : {&e->images, &e->sounds, &e->musics}) {
            std::set<std::string> unique(list->begin(), list->end());
            EXPECT_EQ(unique.size(), list->size()) << "a path repeats";
            for (const auto& path : *list) {
                // The lists must hold finished file paths: a placeholder such as %d that was not
                // filled in while a path was built would show up here.
                EXPECT_EQ(path.find('%'), std::string::npos) << path;
                EXPECT_EQ(path.find('<'), std::string::npos) << path;
                EXPECT_FALSE(path.empty());
            }
        }
        // "global" and "home" belong to no patient folder, so the stage rules below pass them by.
        const bool stage = key.starts_with("spa") || key.starts_with("makeup");
        if (stage) {
            EXPECT_TRUE(e->musics.empty()) << "a stage loads its music when it plays it";
            // This has to be an ASSERT: calling back() on an empty list in the next check would be
            // undefined behaviour.
            ASSERT_FALSE(e->images.empty());
            EXPECT_TRUE(e->images.back().starts_with("backgrounds/")) << "the background comes last";
            // The folder number is what follows the stage word: "spa113" loses 3 characters and
            // "makeup113" loses 6, both leaving "113". The sounds of spa113 must then start with
            // "sfx/113/spa/".
            const std::string folder = std::string(key.substr(key.starts_with("spa") ? 3 : 6));
            const std::string stageName = key.starts_with("spa") ? "spa" : "makeup";
            for (const auto& s : e->sounds) EXPECT_TRUE(s.starts_with("sfx/" + folder + "/" + stageName + "/")) << s;
        }
    }
}

// These lists are compared whole, so a change of order fails as much as a missing or an added
// path. Update them together with the lists that initialize() builds.
TEST_F(ConfigPreload, GlobalAndHomeInFull) {
    auto h = start(kTall);
    const auto& g = preload::entry("global");
    EXPECT_TRUE(g.images.empty());
    EXPECT_TRUE(g.musics.empty());
    EXPECT_EQ(g.sounds, (std::vector<std::string>{
                            "sfx/common/arrow.mp3", "sfx/common/bottom icon click.mp3", "sfx/common/camera.mp3",
                            "sfx/common/menu toggle.mp3", "sfx/common/menu-item-click.mp3",
                            "sfx/common/right side icon click.mp3", "sfx/common/share close.mp3",
                            "sfx/common/swipe left.mp3", "sfx/common/swipe right.mp3"}));
    const auto& home = preload::entry("home");
    EXPECT_EQ(home.images, (std::vector<std::string>{"home/1.png", "home/2.png", "home/5a.png", "home/5b.png",
                                                     "home/model-i5.png", "home/i5.png"}));
    EXPECT_EQ(home.sounds, (std::vector<std::string>{"sfx/home/enter.mp3"}));
    EXPECT_EQ(home.musics, (std::vector<std::string>{"sfx/bgs/Home+Map - BG Music.mp3"}));
}

struct DeviceCase {
    const char* name;
    test::DeviceSetup setup;
    const char* suffix;      // background and home picture class: 1/2/3
    const char* homeModel;   // home model picture
    const char* bench113;    // bench picture of spa113
};

// Takes the clean-up and start() from ConfigPreload and adds only the parameter;
// WithParamInterface is used because the base already derives from ::testing::Test.
class ConfigPreloadDevices : public ConfigPreload, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(ConfigPreloadDevices, DeviceChosenPictures) {
    const auto& d = GetParam();
    auto h = start(d.setup);
    EXPECT_TRUE(has(preload::entry("home").images, d.homeModel));
    const auto& spa113 = preload::entry("spa113").images;
    EXPECT_TRUE(has(spa113, d.bench113));
    // The background is the last image in the list, so back() finds it without a search.
    EXPECT_EQ(spa113.back(), std::string("backgrounds/bg-2-") + d.suffix + ".png");

    struct Background {
        const char* key;
        const char* set;
    };
    // Folders 112 and 114 have background sets of their own, and 112 uses a different set for each
    // stage; the others share bg-2. For spa112 on a tall phone the expected path is
    // "backgrounds/112/" + "bg-1-" + "2" + ".png".
    for (auto b : {Background{"spa108", "backgrounds/bg-2-"}, Background{"spa111", "backgrounds/bg-2-"},
                   Background{"spa112", "backgrounds/112/bg-1-"}, Background{"spa114", "backgrounds/114/bg-1-"},
                   Background{"spa116", "backgrounds/bg-2-"}, Background{"makeup108", "backgrounds/bg-2-"},
                   Background{"makeup111", "backgrounds/bg-2-"}, Background{"makeup112", "backgrounds/112/bg-2-"},
                   Background{"makeup113", "backgrounds/bg-2-"}, Background{"makeup114", "backgrounds/114/bg-1-"},
                   Background{"makeup116", "backgrounds/bg-2-"}}) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(preload::entry(b.key).images.back(), std::string(b.set) + d.suffix + ".png");
    }
    const bool tablet = std::string(d.suffix) == "3";
    // Exactly one of the two pictures may be listed, the ipad one on a tablet and the plain one
    // elsewhere, so that no device loads both. Folder 111 is left out because its spa lists
    // neither.
    for (int folder : {108, 112, 113, 114, 116}) {
        SCOPED_TRACE(folder);
        const auto& images = preload::entry("spa" + std::to_string(folder)).images;
        const std::string phone = std::to_string(folder) + "/spa/tools/0.png";
        const std::string pad = std::to_string(folder) + "/spa/tools/0ipad.png";
        EXPECT_EQ(has(images, phone), !tablet);
        EXPECT_EQ(has(images, pad), tablet);
    }
    // The prefix stops before the extension, so it rules out "0.png" and "0ipad.png" alike.
    for (const auto& path : preload::entry("spa111").images) EXPECT_FALSE(path.starts_with("111/spa/tools/0")) << path;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ConfigPreloadDevices,
    ::testing::Values(DeviceCase{"SmallPhone", kSmall, "1", "home/model-i4.png", "113/spa/tools/0.png"},
                      DeviceCase{"TallPhone", kTall, "2", "home/model-i5.png", "113/spa/tools/0.png"},
                      DeviceCase{"Tablet", kTablet, "3", "home/model-ipad.png", "113/spa/tools/0ipad.png"},
                      DeviceCase{"AndroidTabletScreen", kAndroid, "2", "home/model-i5.png", "113/spa/tools/0.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigPreload, ListsAreFixedWhenBuiltAndRebuiltOnRequest) {
    {
        // The first harness is gone at the end of this block, before the second one sets the small
        // phone. The lists survive it, because they belong to the preload module and not to the
        // harness.
        test::Harness h(kTablet);
        preload::initialize();
    }
    // Built for the tablet: a later change of device class does not reach them...
    test::Harness phone(kSmall);
    // Suffix 3 is the tablet's, although the device class is now the small phone's. Suffix 1
    // appears only after the second initialize().
    EXPECT_EQ(preload::entry("spa113").images.back(), "backgrounds/bg-2-3.png");
    // ...until they are built again.
    preload::initialize();
    EXPECT_EQ(preload::entry("spa113").images.back(), "backgrounds/bg-2-1.png");
}

TEST_F(ConfigPreload, NoEntryDependsOnTheCharacter) {
    auto h = start(kTall);
    // Copies are taken because the second initialize() rebuilds the entries; references into the
    // module would end up comparing the new lists with themselves.
    std::vector<PreloadEntry> first;
    for (auto key : kKeys) first.push_back(preload::entry(key));
    // The character changes between two builds on the same device, so a difference in the images
    // could only come from the character.
    G::characterId = 5;
    preload::initialize();
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        EXPECT_EQ(preload::entry(kKeys[i]).images, first[i].images) << kKeys[i];
    }
}

TEST_F(ConfigPreload, StageSeriesAndCounts) {
    auto h = start(kTall);
    // The spa tips match the benches' tip pictures, numbered from 1.
    struct Tips {
        int folder, count;
    };
    // The count together with both ends pins each series. For 111 there must be nine paths under
    // "111/spa/tip/", with 1.png and 9.png among them; a series numbered from 0 would miss its
    // last picture.
    for (auto t : {Tips{111, 9}, Tips{112, 11}, Tips{113, 13}, Tips{114, 10}, Tips{116, 12}}) {
        SCOPED_TRACE(t.folder);
        const auto& images = preload::entry("spa" + std::to_string(t.folder)).images;
        const std::string prefix = std::to_string(t.folder) + "/spa/tip/";
        auto n = std::count_if(images.begin(), images.end(), [&](const std::string& p) { return p.starts_with(prefix); });
        EXPECT_EQ(n, t.count);
        EXPECT_TRUE(has(images, prefix + "1.png"));
        EXPECT_TRUE(has(images, prefix + std::to_string(t.count) + ".png"));
    }
    EXPECT_TRUE(has(preload::entry("spa113").images, "113/spa/hurt3/2/4.png"));
    EXPECT_TRUE(has(preload::entry("spa116").images, "116/spa/faceHair/root/8.png"));
    EXPECT_TRUE(has(preload::entry("makeup116").images, "116/makeup/icons/eyeliner/23.png"));
    EXPECT_TRUE(has(preload::entry("spa108").images, "108/spa/closeeye/2-3.png")) << "drawn for map character 2";
    EXPECT_TRUE(has(preload::entry("spa114").images, "114/spa/lice/3/ointment3.png")) << "drawn for map character 3";

    struct Count {
        const char* key;
        int images;  // -1: not checked
        int sounds;
    };
    // Totals for a tall phone. They catch a path lost from or added to a list that the spot checks
    // above don't name, so a deliberate change to a list has to change its number here too.
    for (auto c : {Count{"global", 0, 9}, Count{"home", 6, 1}, Count{"spa108", -1, 9}, Count{"spa114", 57, -1},
                   Count{"makeup108", 97, 6}, Count{"makeup111", 48, 10}, Count{"makeup112", 49, 10},
                   Count{"makeup113", 51, -1}, Count{"makeup114", 40, 10}, Count{"makeup116", 119, 8}}) {
        SCOPED_TRACE(c.key);
        const auto& e = preload::entry(c.key);
        if (c.images >= 0) {
            EXPECT_EQ(static_cast<int>(e.images.size()), c.images);
        }
        if (c.sounds >= 0) {
            EXPECT_EQ(static_cast<int>(e.sounds.size()), c.sounds);
        }
    }
}

TEST_F(ConfigPreload, GlobalEntryLoadsNineSounds) {
    auto h = start(kTall);
    const auto& g = preload::entry("global");
    // The entry's lists go to the loader by address, just as they were built. The numbers in the
    // log line are the list sizes: no images, nine sounds and no music.
    G::loadResources(&g.images, &g.sounds, &g.musics);
    EXPECT_TRUE(h->logged("loaded 0 images, 9 sounds and 0 musics in "));
}

}  // namespace
