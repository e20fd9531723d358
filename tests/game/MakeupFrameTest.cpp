// The makeup scene frame, one row per folder from the frame's table: its layering and the
// bench's touch-through, the enter sequence and touch lockout, the first-click lines, the
// praise cadence, clear and reset by the kind of target, and next handing the model on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_show108.h"
#include "game/111/config_bench111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_show111.h"
#include "game/112/config_bench112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_show112.h"
#include "game/113/config_bench113.h"
#include "game/113/config_makeup113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_show113.h"
#include "game/114/config_bench114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_show114.h"
#include "game/116/config_bench116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_show116.h"
#include "game/shell/HandOver.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/stages/MakeupFrame.h"
#include "tests/game/HandModel113.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using game::Layer;
using game::ScratchLayer;
using namespace test::stage;

namespace {

// Decides what undone means for a category's target: a PaintIn canvas is fully transparent again,
// a Swap node is hidden.
enum class Kind { PaintIn, Swap };

// A folder's row of the makeup frame's table (small-phone values where they differ by device).
struct MakeupRow {
    const char* name;
    game::SceneCreate create;
    // Runs before create, since the scene builds its bench from the tables this fills.
    void (*initBench)();
    int characterId;
    // One picture per device class. The harness runs as a small phone, so the first is the one
    // checked.
    std::array<const char*, 3> background;
    // Its length is also the number of categories the tests loop over, so it must match the bench.
    std::vector<Kind> categories;  // in bench order
    const char* enterVoice;        // null: none
    bool stopsEffects;
    std::vector<const char*> firstClick;  // by category; null: none
    std::vector<std::string> praise;      // empty: no praise
    // The pick that brings the first praise; later ones follow at every fourth pick. It has no
    // effect when praise is empty.
    int praiseTrigger;
    int benchZ, benchPriority;
    bool touchThrough;
    const char* showScene;
    bool setsShowId;
    // Brings the scene to where category `category`'s button opens its pop-up (0: where the
    // bench's own buttons stand); null: it always does.
    void (*reach)(Hand& hand, int category) = nullptr;
};

// GoogleTest finds this by argument lookup. Without it a failing row would be printed as raw
// bytes.
void PrintTo(const MakeupRow& row, std::ostream* os) { *os << "folder " << row.name; }

// Taking the array by reference keeps its length N, which a plain pointer parameter would lose.
// The texts are copied into strings so they can be compared with the played file names.
template <std::size_t N>
std::vector<std::string> lines(const char* const (&pool)[N]) {
    return {std::begin(pool), std::end(pool)};
}

const std::array<const char*, 3> kBg2{"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"};

// Folder 113 opens her polish in a nail's close-up, and everything else in the hand view.
void reach113(Hand& hand, int category) {
    namespace tag = game::config_makeup113::tag;
    Node* nailButton = part<game::SpriteLayer>(game::config_spa113::tag::backView)->getChildByTag(tag::tiptouch(1));
    Node* close = part(tag::boardClose);
    // The nail is tapped only while its button shows, and the close button likewise below, so a
    // repeated call leaves the view as it is. Category 0 is not the polish, so it leads back to
    // the hand view.
    if (category == game::scene_makeup113::kPolishButton) {
        if (nailButton->isVisible()) hand.tap(nailButton);
    } else if (close->isVisible()) {
        hand.tap(close);
    }
}

std::vector<MakeupRow> rows() {
    // The values are matched to the fields by position, so a new field must go in at the same
    // place in each row. The last one, reach, has a default and may be left out, as all but folder
    // 113 do.
    return {
        {"108", game::scene_makeup108::create, game::config_bench108::initialize, 2, kBg2,
         {Kind::PaintIn, Kind::PaintIn}, "sfx/108/makeup/18-Let's do some Lips makeup!.mp3", false, {}, {}, 1, 2, 10,
         false, game::scene_show108::kName, true},
        {"111", game::scene_makeup111::create, game::config_bench111::initialize, 3, kBg2,
         {Kind::PaintIn, Kind::Swap}, "sfx/111/makeup/1 - Next Step make-up for my nose.mp3", true,
         {"sfx/111/makeup/2 - Which one fits me.mp3", "sfx/111/makeup/3 - I like colorful nose decoration.mp3"},
         lines(game::scene_makeup111::kPraiseVoices), 1, 2, 10, false, game::scene_show111::kName, true},
        {"112", game::scene_makeup112::create, game::config_bench112::initialize, 2,
         {"backgrounds/112/bg-2-1.png", "backgrounds/112/bg-2-2.png", "backgrounds/112/bg-2-3.png"},
         {Kind::Swap, Kind::Swap, Kind::Swap}, "sfx/112/makeup/1 - Can you find me a perfect outfit.mp3", true,
         {"sfx/112/makeup/4 - Which one fits me.mp3", "sfx/112/makeup/2 - Let's pick out an outfit.mp3",
          "sfx/112/makeup/3 - Wow, beautiful high-heels.mp3"},
         lines(game::scene_makeup112::kPraiseVoices), 1, 2, 10, false, game::scene_show112::kName, true},
        {"113", test::hand113::makeupFromSpa, game::config_bench113::initialize, 1, kBg2,
         {Kind::PaintIn, Kind::PaintIn}, "sfx/113/makeup/1 - Wow, find me cute decorations.mp3", true,
         {"sfx/113/makeup/3 - I like hand tattoos.mp3", "sfx/113/makeup/2 - Colorful nail polishes.mp3"},
         lines(game::scene_makeup113::kPraiseVoices), 3, 1000, 100, true, game::scene_show113::kName, true,
         reach113},
        {"114", game::scene_makeup114::create, game::config_bench114::initialize, 3,
         {"backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png", "backgrounds/114/bg-1-3.png"},
         {Kind::PaintIn, Kind::Swap}, "sfx/114/makeup/1 - Wow, find me cute decorations.mp3", true,
         {"sfx/114/makeup/2 - Wow, dye my hair now!.mp3", "sfx/114/makeup/3 - Cute accessories.mp3"},
         lines(game::scene_makeup114::kPraiseVoices), 1, 2, 10, true, game::scene_show114::kName, false},
        {"116", game::scene_makeup116::create, game::config_bench116::initialize, 1, kBg2,
         {Kind::PaintIn, Kind::PaintIn, Kind::PaintIn, Kind::PaintIn}, nullptr, true, {},
         lines(game::scene_makeup116::kPraiseVoices), 1, 2, 10, true, game::scene_show116::kName, false},
    };
}

class MakeupFrameTest : public ::testing::TestWithParam<MakeupRow> {
protected:
    // The character and the tables are in place before the scene is created. The audio log is
    // cleared just before the scene runs, so the greeting on entering is counted and earlier
    // sounds are not.
    void SetUp() override {
        const MakeupRow& row = GetParam();
        G::characterId = row.characterId;
        game::config_preload::initialize();
        row.initBench();
        h.audio().clearEvents();
        h.run(row.create());
    }
    // Touches are still refused 1 s after entering and accepted at 2 s, as the enter test checks.
    void pastLockout() { h.advance(2.0f); }
    void reach(int category) {
        if (GetParam().reach) GetParam().reach(hand, category);
    }
    void open(int category) {
        reach(category);
        hand.openCategory(category);
    }
    void pick(int category, int item) {
        open(category);
        // Cell 1 is the clear cell, so item 1 sits in cell 2.
        hand.chooseCell(item + 1);
    }
    void pressReset() {
        // The bench's own buttons may be out of reach in a close-up, so the view is brought back
        // first.
        reach(0);
        hand.pressReset();
    }
    // Praise lines after `picks` picks since entering.
    int praisesAfter(int picks) const {
        const MakeupRow& row = GetParam();
        if (row.praise.empty() || picks < row.praiseTrigger) return 0;
        // Whole division does the counting. With trigger 3, picks 3 to 6 give 1 and pick 7 gives
        // 2; with trigger 1, pick 5 gives 2 and pick 9 gives 3.
        return 1 + (picks - row.praiseTrigger) / 4;
    }

    // The effects were all stopped just before `line` started.
    bool stoppedBefore(const std::string& line) const {
        const auto& events = h.audio().events();
        // Starts at 1 so that there is an event before it to look at. The first match decides, so
        // later plays of the same line are not examined.
        for (std::size_t i = 1; i < events.size(); ++i)
            if (events[i].op == AudioEvent::Op::Play && events[i].file == line)
                return events[i - 1].op == AudioEvent::Op::StopAll;
        return false;
    }
    int praises() const { return playedFrom(h, GetParam().praise); }
    Node* target(int category) {
        game::PopItemsLayer* p = pop();
        open(category);
        Node* t = p->target();
        hand.closePop();
        return t;
    }
    bool undone(int category, Node* t) {
        // Categories count from 1 and the vector from 0.
        if (GetParam().categories[static_cast<std::size_t>(category - 1)] == Kind::Swap) return !t->isVisible();
        // Compared with exactly 1, so a canvas with some paint left on it does not count as
        // undone.
        return dynamic_cast<ScratchLayer*>(t)->getPercentageTransparent() == 1.0f;
    }

    // Must stay above hand, which takes a reference to it when it is constructed.
    test::Harness h{{.device = G::DeviceClass::SmallPhone}};
    Hand hand{h};
};

TEST_P(MakeupFrameTest, BuildsTheBackgroundTheModelAndTheBenchInTheirPlaces) {
    const MakeupRow& row = GetParam();
    Node* background = atZ(root(), game::makeup_frame::kBackgroundZ);
    ASSERT_NE(background, nullptr);
    auto* picture = background->getChildByTag<game::SpriteLayer>(game::makeup_frame::kBackgroundPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(texturePath(picture->getSprite()), row.background[0]);
    ASSERT_NE(model(), nullptr);
    // The model hangs under the background and not under the root, so its z ranks it among the
    // background's children.
    EXPECT_EQ(model()->getParent(), background);
    EXPECT_EQ(model()->getLocalZOrder(), game::makeup_frame::kModelZ);

    game::DressBench* bench = dressBench();
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->getLocalZOrder(), row.benchZ);
    EXPECT_EQ(bench->getTouchPriority(), row.benchPriority);
    EXPECT_EQ(bench->touchThroughTransparent, row.touchThrough);
    EXPECT_FALSE(pop()->isVisible());
    // A category may have no tool, and getTool then gives null, which is skipped.
    for (int c = 1; c <= static_cast<int>(row.categories.size()); ++c)
        if (Node* tool = bench->getTool(1, c)) {
            EXPECT_FALSE(tool->isVisible()) << c;
        }
}

TEST_P(MakeupFrameTest, ABareTouchReachesTheRootOnlyWhereTheBenchIsTouchThrough) {
    const MakeupRow& row = GetParam();
    pastLockout();
    // On her, where no button or tool of the bench stands.
    const Vec2 bare = centreOf(model());
    // The touch must be taken by something in either case; what differs between the folders is who
    // takes it.
    ASSERT_TRUE(h.down(bare));
    // A bench that takes the touch is raised to the top priority while the finger is down, so this
    // must be read before the release. A touch-through bench keeps its own priority.
    EXPECT_EQ(dressBench()->getTouchPriority() == Layer::MAX_TOUCH_PRIORITY, !row.touchThrough);
    h.up(bare);
}

TEST_P(MakeupFrameTest, EnterGreetsShowsTheBannerAndLocksTouchesForAMoment) {
    const MakeupRow& row = GetParam();
    EXPECT_TRUE(h.hostCalled("showBannerAd"));
    // An equality and not a plain expectation: a folder that does not stop the effects fails if it
    // starts to.
    EXPECT_EQ(effectsStopped(h), row.stopsEffects);
    if (row.enterVoice) {
        EXPECT_EQ(played(h, row.enterVoice), 1);
    }
    h.advance(1.0f);
    // Taps the button directly, as the lockout is still on and no pop-up is expected to open.
    hand.tap(dressBench()->getPageLayer(1)->getChildByTag(1001));
    EXPECT_FALSE(pop()->isVisible()) << "still locked";
    h.advance(1.0f);
    open(1);
    EXPECT_TRUE(pop()->isVisible());
    EXPECT_TRUE(h.hostCalled("hideBannerAd"));
}

TEST_P(MakeupFrameTest, EachCategoryGreetsItsFirstPressOnlyEvenWithoutAPick) {
    const MakeupRow& row = GetParam();
    pastLockout();
    for (int c = 1; c <= static_cast<int>(row.categories.size()); ++c) {
        SCOPED_TRACE(c);
        // A category past the end of the list has no line, so a folder with an empty list gets
        // null throughout.
        const char* line = c <= static_cast<int>(row.firstClick.size()) ? row.firstClick[c - 1] : nullptr;
        open(c);
        hand.closePop();
        // Opened a second time with nothing picked in between: the press alone uses up the line.
        open(c);
        hand.closePop();
        if (line) {
            EXPECT_EQ(played(h, line), 1);
            EXPECT_TRUE(stoppedBefore(line)) << "the line plays alone";
        }
    }
    if (!row.firstClick.empty()) {
        // The audio log is not cleared here, so the count goes from 1 to 2 when the new scene
        // greets its first press again.
        h.run(GetParam().create());
        pastLockout();
        open(1);
        EXPECT_EQ(played(h, row.firstClick[0]), 2) << "a new visit has the lines again";
    }
    if (row.firstClick.empty()) {
        // The greeting on entering also lies under a makeup folder, so it is excused. A folder
        // without one has a null there, which is tested before the comparison.
        for (const std::string& e : h.effectsPlayed())
            if (!row.enterVoice || e != row.enterVoice) {
                EXPECT_EQ(e.find("/makeup/"), std::string::npos) << "no first-click lines: " << e;
            }
    }
}

TEST_P(MakeupFrameTest, PraiseComesAtTheTriggerPickAndEveryFourthAfter) {
    const MakeupRow& row = GetParam();
    pastLockout();
    for (int pick = 1; pick <= 5; ++pick) {
        SCOPED_TRACE(pick);
        // The loop variable hides the method of the same name, hence this->.
        this->pick(1, pick);
        if (row.praise.empty()) {
            EXPECT_EQ(praises(), 0);
            continue;
        }
        // Checked after each pick and not just at the end, so a praise that comes too early or too
        // late is caught.
        EXPECT_EQ(praises(), praisesAfter(pick));
    }
    open(1);
    hand.chooseCell(1);
    EXPECT_EQ(praises(), praisesAfter(5)) << "the clear cell does not count";
    pressReset();
    // Picks 6 to 8 choose items 2 to 4. With trigger 1 the total stays at 2 here; a count
    // restarted by the reset would have praised pick 6 and given 3.
    for (int pick = 6; pick <= 8; ++pick) this->pick(1, pick - 4);
    EXPECT_EQ(praises(), praisesAfter(8)) << "reset does not start the cycle again";
    this->pick(1, 2);
    // The ninth pick separates the triggers: trigger 1 reaches its third praise, while trigger 3
    // stays at 2 until pick 11.
    EXPECT_EQ(praises(), praisesAfter(9));
}

TEST_P(MakeupFrameTest, ClearAndResetUndoEachKindOfTarget) {
    const MakeupRow& row = GetParam();
    pastLockout();
    const int count = static_cast<int>(row.categories.size());
    std::vector<Node*> targets;
    for (int c = 1; c <= count; ++c) {
        pick(c, 2);
        // Read right after the pick, while the pop-up still points at this category's target.
        Node* t = pop()->target();
        ASSERT_NE(t, nullptr);
        targets.push_back(t);
        // Choosing a picture does not paint it. The canvas is filled as if by hand, so that the
        // clear below has something to undo.
        if (row.categories[static_cast<std::size_t>(c - 1)] == Kind::PaintIn) fillCanvas(dynamic_cast<ScratchLayer*>(t));
        else EXPECT_TRUE(t->isVisible());
    }
    open(count);
    hand.chooseCell(1);
    EXPECT_TRUE(undone(count, targets.back())) << "the clear cell undoes its category";
    // The comparison needs two separate targets; with a shared one, clearing the last category
    // would clear the first as well.
    if (count > 1 && targets.front() != targets.back()) {
        EXPECT_FALSE(undone(1, targets.front())) << "and no other";
    }
    // Chosen and painted again, since the clear cell emptied the last category and reset is to be
    // tried with all of them filled. The nodes gathered in the first round are used again, so each
    // category must keep its target.
    for (int c = 1; c <= count; ++c) pick(c, 3);
    for (int c = 1; c <= count; ++c)
        if (row.categories[static_cast<std::size_t>(c - 1)] == Kind::PaintIn)
            fillCanvas(dynamic_cast<ScratchLayer*>(targets[static_cast<std::size_t>(c - 1)]));
    pressReset();
    for (int c = 1; c <= count; ++c) EXPECT_TRUE(undone(c, targets[static_cast<std::size_t>(c - 1)])) << c;
    for (int c = 1; c <= count; ++c)
        if (Node* tool = dressBench()->getTool(1, c)) {
            EXPECT_FALSE(tool->isVisible()) << "reset hides the tools";
        }
}

TEST_P(MakeupFrameTest, NextHandsTheModelToTheFoldersShowScene) {
    const MakeupRow& row = GetParam();
    pastLockout();
    // A weak reference does not keep the model alive, so its surviving the scene change shows that
    // something else took it over.
    Weak<game::SpriteLayer> made(model());
    hand.pressNext(row.showScene);
    EXPECT_EQ(G::makeup2showLayer.get(), made.get());
    // The folders that do not set the id must leave it at 0.
    EXPECT_EQ(G::showId, row.setsShowId ? 2 : 0);
    h.advance(0.3f);
    EXPECT_EQ(sceneName(), row.showScene);
    ASSERT_TRUE(made.get());
    // Climbs to the topmost parent. Ending at the running scene proves the model is really placed
    // in it and not just held by a global pointer.
    Node* top = made.get();
    while (top->getParent()) top = top->getParent();
    EXPECT_EQ(top, engine::Director::instance().getRunningScene()) << "the show scene holds it now";
}

// The suffix gives names such as folder108; they must be unique and made of letters, digits or
// underscores. rows() runs when the tests are registered, before any SetUp, so it must not rely on
// what SetUp prepares.
INSTANTIATE_TEST_SUITE_P(Folders, MakeupFrameTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string("folder") + info.param.name; });

}  // namespace

namespace {

TEST(MakeupFrameReading, ButtonTagsNameTheirPageAndIndex) {
    struct Case {
        int tag, page, index, position;
    };
    // Tag 2003 splits into page 2 and index 3. The position is page plus index less 1, which gives
    // 4 there. Tag 1000 has no index, so both parts are 0 and the position falls to -1.
    for (const Case& c : {Case{1001, 1, 1, 1}, Case{1002, 1, 2, 2}, Case{2003, 2, 3, 4}, Case{1000, 0, 0, -1}}) {
        const auto got = game::makeup_frame::categoryOfButtonTag(c.tag);
        EXPECT_EQ(got.page, c.page) << c.tag;
        EXPECT_EQ(got.index, c.index) << c.tag;
        EXPECT_EQ(got.position(), c.position) << c.tag;
    }
}

TEST(MakeupFrameReading, PraiseSeedIsTheLastSixDigitsOfTheSecondsBackwards) {
    // The last six digits are 567890; backwards they read 098765, and the leading zero drops out.
    EXPECT_EQ(game::makeup_frame::praiseSeed(1234567890), 98765u);
    // 300000 backwards is 000003, so round times give very small seeds.
    EXPECT_EQ(game::makeup_frame::praiseSeed(1735300000), 3u);
    // With fewer than six digits, the ones there are get reversed without padding: padded to
    // 000042 it would give 240000.
    EXPECT_EQ(game::makeup_frame::praiseSeed(42), 24u);
    EXPECT_EQ(game::makeup_frame::praiseSeed(1234567890), game::makeup_frame::praiseSeed(1234567890));
}

}  // namespace
