// The show scene, one row per folder from its table of differences: taking the model over,
// the entry and its adverts, the buttons and the roads out (which give the model up or keep
// it), the corner button, the photo, and the switch and the hand-on a folder may ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/108/scene_spa108.h"
#include "game/111/config_bench111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_show111.h"
#include "game/111/scene_spa111.h"
#include "game/112/config_bench112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
#include "game/112/scene_spa112.h"
#include "game/113/config_bench113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_spa113.h"
#include "game/113/scene_show113.h"
#include "game/114/config_bench114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_bench116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
#include "game/116/scene_spa116.h"
#include "game/shell/HandOver.h"
#include "game/shell/MoreGamesUI.h"
#include "game/shell/Popup.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/shell/scene_home.h"
#include "game/shell/scene_map.h"
#include "game/stages/ShowScene.h"
#include "host/Utils.h"
#include "tests/game/HandModel113.h"
#include "tests/game/MoreGamesFeed.h"
#include "tests/game/StageProbes.h"
#include "tests/support/StandInPack.h"
#include "tests/support/TempDir.h"

using namespace engine;
using game::ButtonLayer;
using game::Layer;
using game::show_scene::Button;
using game::show_scene::Corner;
using namespace test::stage;

namespace {

// A folder's row of the show scene's differences (tall-phone values where they differ).
struct ShowRow {
    // Ends up in the test name, the printed parameter and the layout test's trace.
    const char* name;
    // Builds picture paths and the spa scene's name: 108 gives "108/10.png" and "scene_spa108".
    int folder;
    int characterId;
    // Starts the stage that makes the model. Row 113 uses a test helper here, where the other rows
    // use their makeup scene's own create.
    game::SceneCreate makeup;
    game::SceneCreate show;
    void (*initBench)();
    void (*registerSpa)();  // null: the build has no spa stage for the folder
    const char* showScene;
    const char* makeupScene;
    const char* background;
    const char* enterVoice;  // null: none
    bool stopsEffects;
    // Seconds from the show scene's entry to the interstitial request.
    float interstitial;
    // True where the model has already changed parent by the time the makeup scene's next fills
    // the slot. False where she still hangs under the makeup background at that moment.
    bool takesOverInCreate;
    // Her z order among the background's children, which decides whether she stands below the
    // sparkles (1) or above them (1000).
    int modelZ;
    // Buttons whose road empties the slot and lets the model die with the scene. An empty list
    // means she is kept on every road.
    std::vector<Button> givesUp;
    // Also settles the side Home stands on: left of the middle with MoreGames, right with About.
    Corner corner;
    // Compared for MoreGames rows; the corner test returns before this check on an About row.
    bool moreGamesHidesBanner;
    // Makeup hands the model, with the show's hold, back to the makeup stage.
    bool makeupHandsOn = false;
};

// GoogleTest finds this overload by argument lookup and uses it when it prints a parameter.
// Without it a failure would show the struct as raw bytes.
void PrintTo(const ShowRow& row, std::ostream* os) { *os << "folder " << row.name; }

// Shared by rows 114 and 116. Row 113 lists just Home and Spa, because its makeup road hands the
// model on and does not drop her.
const std::vector<Button> kHomeSpaMakeup{Button::Home, Button::Spa, Button::Makeup};

// Feeds both the parameterised tests and the layout test, so a new folder added here is covered by
// both. The fields are filled by position, so a field added in the middle of ShowRow shifts the
// values after it in every row.
std::vector<ShowRow> rows() {
    return {
        {"108", 108, 2, game::scene_makeup108::create, game::scene_show108::create,
         game::config_bench108::initialize,
         game::scene_spa108::registerModule, game::scene_show108::kName, game::scene_makeup108::kName,
         "backgrounds/bg-2-2.png", "sfx/108/show/24 Thanks for helping, I look fantastic!.mp3", false, 1.5f, false, 1,
         {}, Corner::About, true},
        {"111", 111, 3, game::scene_makeup111::create, game::scene_show111::create,
         game::config_bench111::initialize,
         game::scene_spa111::registerModule, game::scene_show111::kName, game::scene_makeup111::kName,
         "backgrounds/bg-2-2.png", "sfx/111/show/24 Thanks for helping, I look fantastic!.mp3", true, 1.5f, false, 1,
         {}, Corner::MoreGames, false},
        {"112", 112, 2, game::scene_makeup112::create, game::scene_show112::create,
         game::config_bench112::initialize,
         game::scene_spa112::registerModule, game::scene_show112::kName, game::scene_makeup112::kName, "backgrounds/112/bg-3-2.png",
         "sfx/112/show/1 - Thanks for your help, I look fantastic.mp3", true, 1.5f, false, 1, {}, Corner::MoreGames,
         true},
        {"113", 113, 1, test::hand113::makeupFromSpa, game::scene_show113::create, game::config_bench113::initialize,
         game::scene_spa113::registerModule, game::scene_show113::kName, game::scene_makeup113::kName, "backgrounds/bg-2-2.png",
         "sfx/113/show/1 -Thanks for your help, my hand looks great!.mp3", true, 1.5f, true, 1000,
         {Button::Home, Button::Spa}, Corner::MoreGames, true, true},
        {"114", 114, 3, game::scene_makeup114::create, game::scene_show114::create,
         game::config_bench114::initialize,
         game::scene_spa114::registerModule, game::scene_show114::kName, game::scene_makeup114::kName,
         "backgrounds/114/bg-1-2.png", nullptr, true, 0.5f, true, 1000, kHomeSpaMakeup, Corner::MoreGames, true},
        {"116", 116, 1, game::scene_makeup116::create, game::scene_show116::create,
         game::config_bench116::initialize,
         game::scene_spa116::registerModule, game::scene_show116::kName, game::scene_makeup116::kName,
         "backgrounds/bg-2-2.png", "sfx/116/show/1 - I look fantastic now.mp3", true, 1.5f, true, 1000,
         kHomeSpaMakeup, Corner::MoreGames, true},
    };
}

// Most tests here go through makeupThenNext, which plays the real makeup scene first, so the show
// scene receives a model made the way the game makes her. The rest run the show scene alone with
// an empty slot.
class ShowSceneTest : public ::testing::TestWithParam<ShowRow> {
protected:
    // The harness is a member and so exists before this runs. The character is chosen first, then
    // the shared tables are filled, then the folder's own bench.
    void SetUp() override {
        const ShowRow& row = GetParam();
        G::characterId = row.characterId;
        game::config_preload::initialize();
        row.initBench();
        if (row.registerSpa) row.registerSpa();
        // Everything written during a test, the photo and the album included, goes under the
        // temporary folder.
        FileUtils::instance().setWritablePath(dir.path());
        // The lambda captures the fixture and asks for the path when called, so it must not be
        // called once the fixture is gone.
        RenderTexture::setWritableFolder([this] { return dir.path(); });
        host::Utils::setAlbumFolder(dir.path() + "album/");
    }

    // This member hides the free function of the same name, so the call has to be qualified to
    // reach it.
    ButtonLayer* button(Button b) { return test::stage::button(game::show_scene::buttonName(b)); }
    // Null when nothing stands at z -1000 or when the node there is not a Layer, so callers check
    // it before use.
    Layer* background() { return dynamic_cast<Layer*>(atZ(root(), -1000)); }
    // The background's layer that holds the sparkle emitter and nothing else.
    Node* sparkles() {
        if (!background()) return nullptr;
        // The size test rules out a layer that has an emitter among other children. The first
        // match wins.
        for (const auto& c : background()->getChildren())
            if (c->getChildren().size() == 1 && childOf<ParticleSystem>(c.get())) return c.get();
        return nullptr;
    }
    // Counts popups and does not merely look for one, so a second one stacked on the first would
    // show up.
    int popups() {
        int n = 0;
        for (auto& c : root()->getChildren()) n += c->getLocalZOrder() == game::kPopupZ;
        return n;
    }
    // The total since the log began, calls made during the makeup scene included. Tests that care
    // about new calls take a count beforehand and compare.
    int calls(const std::string& call) {
        int n = 0;
        for (auto& c : h.hostCalls()) n += c.call == call;
        return n;
    }
    // Her makeup scene, entered and left by next, until the show scene runs; her model.
    game::SpriteLayer* makeupThenNext() {
        h.run(GetParam().makeup());
        h.advance(2.0f);
        game::SpriteLayer* made = model();
        // Cleared before next is pressed, so the makeup scene's own lines drop out while whatever
        // plays during the change of scene is still logged.
        h.audio().clearEvents();
        hand.pressNext(GetParam().showScene);
        // A plain pointer that does not hold the model. Tests that ask whether she lives on wrap
        // it in a Weak.
        return made;
    }
    // A folder without a spa stage is expected to lead to the map instead.
    std::string spaScene() const {
        return GetParam().registerSpa ? "scene_spa" + std::to_string(GetParam().folder) : game::scene_map::kName;
    }

    test::TempDir dir;
    test::Harness h;
    Hand hand{h};
};

// Follows the hand-over in two stages: the moment the slot is filled, and the moment the show
// scene runs. Rows differ in which of the two moves the model.
TEST_P(ShowSceneTest, TakesTheModelOverWhenAndWhereItsRowSays) {
    const ShowRow& row = GetParam();
    h.run(row.makeup());
    h.advance(2.0f);
    Weak<game::SpriteLayer> made(model());
    Node* makeupBackground = made.get()->getParent();
    // Next is tapped directly here, because pressNext goes on until the show scene runs and would
    // skip the moment the slot is filled.
    h.tap(centreOf(dressBench()->getChildByTag(game::DressBench::kNextTag)));
    // Steps one frame at a time for at most a second and stops on the frame that fills the slot,
    // before later frames can move the model.
    for (int i = 0; i < 60 && !G::makeup2showLayer; ++i) h.step(1.0f / 60);
    ASSERT_EQ(G::makeup2showLayer.get(), made.get());
    EXPECT_EQ(made.get()->getParent() != makeupBackground, row.takesOverInCreate) << "taken inside next, or not yet";
    reaches(h, row.showScene, 1);
    h.step(0);
    ASSERT_TRUE(made.get());
    EXPECT_EQ(made.get()->getParent(), background());
    EXPECT_EQ(made.get()->getLocalZOrder(), row.modelZ);
    ASSERT_NE(sparkles(), nullptr);
    EXPECT_EQ(made.get()->getLocalZOrder() > sparkles()->getLocalZOrder(), row.takesOverInCreate)
        << "above the sparkles, or below";
    // Taking her over must not empty the slot, since the roads out later decide whether to clear
    // it, pass it on or leave it.
    EXPECT_EQ(G::makeup2showLayer.get(), made.get()) << "the slot keeps its hold";
}

TEST_P(ShowSceneTest, EnterEndsTheMakeupLinesAndGreetsAsItsRowSays) {
    const ShowRow& row = GetParam();
    makeupThenNext();
    EXPECT_EQ(effectsStopped(h), row.stopsEffects);
    std::vector<std::string> voices;
    // Keeps just the voice lines of the show folders. Comparing whole vectors then also catches a
    // line played twice, or one played by folder 114, which has none.
    for (const std::string& e : h.effectsPlayed())
        if (e.find("/show/") != std::string::npos) voices.push_back(e);
    EXPECT_EQ(voices, row.enterVoice ? std::vector<std::string>{row.enterVoice} : std::vector<std::string>{});
}

TEST_P(ShowSceneTest, AsksForTheBannerAtHalfASecondAndTheInterstitialAtItsTime) {
    const ShowRow& row = GetParam();
    makeupThenNext();
    // The makeup scene may have asked for a banner already, so only a rise above this count
    // belongs to the show scene.
    const int banners = calls("showBannerAd");
    // The first moment, in steps of 0.05 s, at which each call has come.
    float banner = -1, interstitial = -1;
    // 40 steps make two seconds, past the latest interstitial time in the table, 1.5 s, so a
    // repeated request within that span would be counted too.
    for (int i = 1; i <= 40; ++i) {
        h.advance(0.05f);
        if (banner < 0 && calls("showBannerAd") > banners) banner = 0.05f * static_cast<float>(i);
        if (interstitial < 0 && calls("showInterstitial") > 0) interstitial = 0.05f * static_cast<float>(i);
    }
    // The moment is known only to the step it fell in. A call due at 0.5 s is noticed at 0.50 or
    // 0.55, and the 0.06 tolerance covers one step.
    EXPECT_NEAR(banner, 0.5f, 0.06f);
    EXPECT_NEAR(interstitial, row.interstitial, 0.06f);
    EXPECT_EQ(calls("showInterstitial"), 1);
}

TEST_P(ShowSceneTest, WithAnEmptySlotTheSceneStillWorks) {
    const ShowRow& row = GetParam();
    h.run(row.show());
    h.advance(1.0f);
    ASSERT_NE(background(), nullptr);
    // With no model handed over, nothing may stand in her place in the background.
    EXPECT_EQ(atZ(background(), row.modelZ), nullptr);
    // A popup opening shows that the buttons still answer without a model.
    hand.tap(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
}

TEST_P(ShowSceneTest, EachRoadClicksLeadsOnAndGivesTheModelUpWhereItsRowSays) {
    const ShowRow& row = GetParam();
    struct Road {
        Button button;
        std::string scene;
    };
    for (const Road& road : {Road{Button::Home, game::scene_home::kName}, Road{Button::Map, game::scene_map::kName},
                             Road{Button::Spa, spaScene()}, Road{Button::Makeup, row.makeupScene}}) {
        SCOPED_TRACE(game::show_scene::buttonName(road.button));
        // A model kept by the previous road would still be in the slot, so each round starts with
        // it empty.
        G::makeup2showLayer.reset();
        Weak<game::SpriteLayer> made(makeupThenNext());
        h.advance(2.0f);
        const std::size_t before = h.effectsPlayed().size();
        // No time passes after the tap, so the slots are examined before the next scene can touch
        // them.
        hand.tap(button(road.button), 0);
        ASSERT_GT(h.effectsPlayed().size(), before);
        // The first sound after the tap must be the click; what follows it is left open.
        EXPECT_EQ(h.effectsPlayed()[before], game::show_scene::kClickSound);
        const bool givesUp = std::find(row.givesUp.begin(), row.givesUp.end(), road.button) != row.givesUp.end();
        const bool handsOn = road.button == Button::Makeup && row.makeupHandsOn;
        // For folder 113, Makeup is not in givesUp but handsOn is true, so this slot must be empty
        // and spa2makeupLayer must hold her. For 111 neither is true, and she stays here.
        EXPECT_EQ(G::makeup2showLayer == nullptr, givesUp || handsOn) << "given up or handed on, emptied in one step";
        EXPECT_EQ(G::spa2makeupLayer.get(), handsOn ? made.get() : nullptr) << "handed on with its hold";
        EXPECT_TRUE(reaches(h, road.scene)) << sceneName();
        // Checked after the new scene is reached, because the old scene holds her until it ends.
        // Folder 116 by Home loses her; folder 111 by Home still has her through the slot.
        EXPECT_EQ(!made.get(), givesUp) << "given up, the model ends with its scene";
    }
}

TEST_P(ShowSceneTest, ButtonsHaveTheirPicturesIntervalsAndPlaces) {
    const ShowRow& row = GetParam();
    h.run(row.show());
    struct Case {
        Button button;
        std::string picture;
        float interval;
    };
    const std::string folder = std::to_string(row.folder);
    // The interval is the shortest time between two clicks: one second on Spa, Makeup and Map,
    // none on Home, Rate and Save.
    for (const Case& c : {Case{Button::Home, "menu/home.png", 0}, Case{Button::Rate, "menu/rateus.png", 0},
                          Case{Button::Save, "menu/save.png", 0}, Case{Button::Spa, folder + "/10.png", 1},
                          Case{Button::Makeup, folder + "/11.png", 1}, Case{Button::Map, "menu/2.png", 1}}) {
        SCOPED_TRACE(game::show_scene::buttonName(c.button));
        ButtonLayer* b = button(c.button);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(texturePath(b->normalSprite()), c.picture);
        EXPECT_FLOAT_EQ(b->minClickInterval, c.interval);
        EXPECT_EQ(b->getLocalZOrder(), 1);
        EXPECT_EQ(b->getTouchPriority(), 1);
    }
    // The y axis points up, so the greater y is the higher button.
    EXPECT_GT(centreOf(button(Button::Spa)).y, centreOf(button(Button::Makeup)).y);
    EXPECT_GT(centreOf(button(Button::Rate)).y, centreOf(button(Button::Save)).y);
    const float mid = G::canvasOrigin->x + G::canvasSize->width / 2;
    EXPECT_LT(centreOf(button(Button::Save)).x, mid) << "save in the bottom-left corner";
    EXPECT_EQ(centreOf(button(Button::Home)).x < mid, row.corner == Corner::MoreGames);
    auto* picture = background()->getChildByTag<game::SpriteLayer>(game::show_scene::kBackgroundPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(texturePath(picture->getSprite()), row.background);
}

TEST_P(ShowSceneTest, ATouchEndingOffTheButtonStillFiresIt) {
    makeupThenNext();
    h.advance(2.0f);
    ButtonLayer* map = button(Button::Map);
    h.down(centreOf(map));
    h.advance(0.05f);
    // The finger lifts 300 units away on both axes, and the map must still open: the press alone
    // picks the button, not the place of release.
    h.up({centreOf(map).x - 300, centreOf(map).y - 300});
    EXPECT_TRUE(reaches(h, game::scene_map::kName));
}

TEST_P(ShowSceneTest, APopupTakesEveryTouchSoSaveCannotStackASecond) {
    makeupThenNext();
    h.advance(2.0f);
    hand.tap(button(Button::Rate));
    EXPECT_EQ(popups(), 1);
    // The save button is still in its place, but the open popup gets the touch, so the count stays
    // at one.
    hand.tap(button(Button::Save));
    EXPECT_EQ(popups(), 1);
}

TEST_P(ShowSceneTest, SaveHandsACanvasSizedPhotoToTheSavePopup) {
    makeupThenNext();
    h.advance(2.0f);
    hand.tap(button(Button::Save));
    ASSERT_EQ(popups(), 1);
    Node* popup = atZ(root(), game::kPopupZ);
    std::vector<RenderTexture*> photos;
    // Searches the popup's whole tree, so the photo is found however deep it hangs. The
    // std::function lets the lambda call itself by name.
    std::function<void(Node*)> walk = [&](Node* n) {
        if (auto* rt = dynamic_cast<RenderTexture*>(n)) photos.push_back(rt);
        for (auto& c : n->getChildren()) walk(c.get());
    };
    walk(popup);
    ASSERT_EQ(photos.size(), 1u);
    // The cast drops any fraction of the canvas size before comparing, as the photo's size is in
    // whole pixels.
    EXPECT_EQ(photos[0]->width(), static_cast<int>(G::canvasSize->width));
    EXPECT_EQ(photos[0]->height(), static_cast<int>(G::canvasSize->height));
    ButtonLayer* store = nullptr;
    // The store button is known by its z order of 2 inside the popup; if several children shared
    // it, the last would count.
    for (auto& c : popup->getChildren())
        if (c->getLocalZOrder() == 2) store = dynamic_cast<ButtonLayer*>(c.get());
    ASSERT_NE(store, nullptr);
    hand.tap(store, 0.5f);
    EXPECT_TRUE(h.hostCalled("saveToPhotosAlbum"));
}

TEST_P(ShowSceneTest, TheCornerButtonIsMoreGamesOrTheAboutPage) {
    const ShowRow& row = GetParam();
    test::MoreGamesFeed feed;
    feed.serve({{.name = "One", .icon = "one.png"}, {.name = "Two", .icon = "two.png"}});
    ASSERT_TRUE(feed.fetch());
    // The feed is in place before any scene is built, so the corner button finds two games to
    // offer.
    G::moreGamesData = feed.feed;
    makeupThenNext();
    h.advance(2.0f);
    Node* corner = root()->getChildByTag(game::show_scene::kCornerTag);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->getLocalZOrder(), game::show_scene::kCornerZ);
    EXPECT_GT(centreOf(corner).x, G::canvasOrigin->x + G::canvasSize->width / 2) << "in the bottom-right corner";
    // The corner button stands under Home on an About row and under Rate on the others.
    const Button above = row.corner == Corner::About ? Button::Home : Button::Rate;
    EXPECT_LT(centreOf(corner).y, centreOf(button(above)).y);
    // Earlier scenes may have hidden the banner, so the check below looks for a rise.
    const int hides = calls("hideBannerAd");
    hand.tap(corner);
    if (row.corner == Corner::About) {
        EXPECT_EQ(corner->getName(), "about");
        EXPECT_TRUE(h.hostCalled("showAboutUsPage"));
        EXPECT_EQ(h.effectsPlayed().back(), game::show_scene::kClickSound);
        EXPECT_EQ(sceneName(), row.showScene);
        return;
    }
    ASSERT_NE(dynamic_cast<game::MoreGamesButton*>(corner), nullptr);
    EXPECT_EQ(popups(), 1);
    EXPECT_EQ(calls("hideBannerAd") > hides, row.moreGamesHidesBanner);
}

// On the stand-ins' real sizes, every show button (the corner button included) stands whole on
// the canvas and clear of the others, on every device class: a button under another cannot be
// pressed.
TEST(ShowSceneLayout, NoButtonCoversAnotherOnAnyDevice) {
    // The loop keeps the returned vector alive to its end, so the row references stay valid
    // throughout.
    for (const ShowRow& row : rows())
        for (G::DeviceClass device : {G::DeviceClass::SmallPhone, G::DeviceClass::TallPhone, G::DeviceClass::Tablet}) {
            SCOPED_TRACE(std::string("folder ") + row.name + " on device " + std::to_string(static_cast<int>(device)));
            // A fresh harness for each row and device, so no scene or device setting carries over
            // between combinations.
            test::Harness h({device});
            test::StandInPack pack;
            G::characterId = row.characterId;
            game::config_preload::initialize();
            row.initBench();
            h.run(row.show());
            std::vector<std::pair<std::string, Rect>> boxes;
            for (const auto& c : root()->getChildren())
                if (dynamic_cast<ButtonLayer*>(c.get()) &&
                    (c->getTag() == game::show_scene::kButtonTag || c->getTag() == game::show_scene::kCornerTag))
                    boxes.emplace_back(c->getName(), c->getBoundingBox());
            // Home, Rate, Save, Spa, Makeup, Map and the corner button make seven; a folder with a
            // switch has more. The check also stops an empty list from passing the loops below.
            ASSERT_GE(boxes.size(), 7u);
            const Rect canvas{*G::canvasOrigin, *G::canvasSize};
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const Rect& a = boxes[i].second;
                EXPECT_TRUE(a.minX() >= canvas.minX() && a.maxX() <= canvas.maxX() && a.minY() >= canvas.minY() &&
                            a.maxY() <= canvas.maxY())
                    << boxes[i].first << " leaves the canvas";
                // Starting after i compares each pair once and never a button with itself.
                for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                    const Rect& b = boxes[j].second;
                    // Strict comparisons let edges touch: a box ending at x 100 and one starting
                    // at 100 do not overlap.
                    const bool overlap =
                        a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
                    EXPECT_FALSE(overlap) << boxes[i].first << " covers " << boxes[j].first;
                }
            }
        }
}

// The suffix replaces GoogleTest's running index, giving names such as folder108. Names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Folders, ShowSceneTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string("folder") + info.param.name; });

}  // namespace


namespace {

// What the hand folder's show asks of the scene: a switch that turns the hand over, and a
// makeup road that hands the model back instead of giving it up.
engine::Ptr<engine::Scene> stubMakeup() {
    auto scene = Scene::create();
    scene->setName("stub makeup");
    return scene;
}
// Returns a reference into the bench tables, so initialize must run first. The row stores the
// function and not its result, since kRow is built before SetUp fills the tables.
const game::BenchButtonSpec& next113() { return game::config_bench113::tables().makeupBenchConfig.nextBtn; }

// Runs the shared show scene from a row written here, with a two-sided hand made of plain layers,
// so the switch and the hand-on are tested without the real makeup stage.
class ShowSceneOptions : public ::testing::Test {
protected:
    void SetUp() override {
        G::characterId = 1;
        game::config_preload::initialize();
        game::config_bench113::initialize();
        auto hand = game::SpriteLayer::create();
        auto palm = game::SpriteLayer::create(100, 100);
        // The hand starts with its back showing, and both sides share z 40, so visibility alone
        // decides which is seen.
        palm->setVisible(false);
        hand->addChild(palm, 40, kPalm);
        hand->addChild(game::SpriteLayer::create(100, 100), 40, kBack);
        // The slot must be filled before the scene is created below, or there would be no hand to
        // take.
        G::makeup2showLayer = hand;
        // The local hand hides the fixture's member of that name and lets go of the layer when
        // SetUp returns, so made then tracks a model held by others.
        made = hand.get();
        h.run(game::show_scene::create(kRow));
    }
    ButtonLayer* button(Button b) { return test::stage::button(game::show_scene::buttonName(b)); }

    static constexpr int kPalm = 99998, kBack = 99999;
    // Declared before the harness and therefore destroyed after it, so the row outlives the scene
    // built from it.
    const game::show_scene::ShowFolder kRow{
        .sceneName = "scene_show113",
        .folder = 113,
        .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
        .makeupScene = stubMakeup,
        .nextButton = next113,
        .givesModelUp = {Button::Home, Button::Spa},
        .makeupHandsModelOn = true,
        .switchButton = game::show_scene::ShowFolder::Switch{.palmTag = kPalm, .backTag = kBack},
    };
    test::Harness h;
    Hand hand{h};
    Weak<game::SpriteLayer> made;
};

TEST_F(ShowSceneOptions, TheSwitchTurnsTheHandToThePalmAndBackWithoutAClick) {
    ButtonLayer* sw = button(Button::Switch);
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(texturePath(sw->normalSprite()), "113/14a.png");
    EXPECT_FLOAT_EQ(sw->minClickInterval, 0.5f);
    // The spacing between Spa and Makeup is measured from the scene, so the test holds for any
    // layout with even steps.
    const float step = centreOf(button(Button::Spa)).y - centreOf(button(Button::Makeup)).y;
    EXPECT_FLOAT_EQ(centreOf(button(Button::Makeup)).y - centreOf(sw).y, step) << "below makeup, one step down";
    h.advance(2.0f);
    const std::size_t sounds = h.effectsPlayed().size();
    // Waiting 0.6 s gets past the 0.5 s click interval; a shorter wait would have the second tap
    // ignored.
    hand.tap(sw, 0.6f);
    EXPECT_TRUE(made.get()->getChildByTag(kPalm)->isVisible());
    EXPECT_FALSE(made.get()->getChildByTag(kBack)->isVisible());
    EXPECT_EQ(texturePath(sw->normalSprite()), "113/14b.png");
    hand.tap(sw, 0.6f);
    EXPECT_FALSE(made.get()->getChildByTag(kPalm)->isVisible());
    EXPECT_TRUE(made.get()->getChildByTag(kBack)->isVisible());
    EXPECT_EQ(texturePath(sw->normalSprite()), "113/14a.png");
    EXPECT_EQ(h.effectsPlayed().size(), sounds) << "the switch plays no click";
}

TEST_F(ShowSceneOptions, MakeupHandsTheModelAndItsHoldBackToTheMakeupStage) {
    h.advance(2.0f);
    // Looked at with no time passed, so the move from one slot to the other must happen within the
    // tap itself.
    hand.tap(button(Button::Makeup), 0);
    EXPECT_EQ(G::makeup2showLayer, nullptr);
    EXPECT_EQ(G::spa2makeupLayer.get(), made.get());
    reaches(h, "stub makeup");
    EXPECT_EQ(sceneName(), "stub makeup");
    // The stub scene takes no model, so after the show scene has gone spa2makeupLayer is what
    // keeps her alive.
    EXPECT_TRUE(made.get()) << "the slot holds it for the makeup scene";
}

}  // namespace
