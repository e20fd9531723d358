// A folder's model is one table for all its stages: every layer that her spa and makeup
// scenes both draw has its bottom-left corner at the same point of the model in both, so one
// face picture lines up in either; and folder 114's dye lies over her undyed hair wherever each
// character's hair is drawn.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_spa108.h"
#include "game/111/config_bench111.h"
#include "game/111/config_makeup111.h"
#include "game/111/config_spa111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_spa111.h"
#include "game/112/config_bench112.h"
#include "game/112/config_makeup112.h"
#include "game/112/config_spa112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_spa112.h"
#include "game/114/config_bench114.h"
#include "game/114/config_makeup114.h"
#include "game/114/config_spa114.h"
#include "game/114/model114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_bench116.h"
#include "game/116/config_makeup116.h"
#include "game/116/config_spa116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_spa116.h"
#include "game/shell/SceneRegistry.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using namespace test::stage;

namespace {

// One folder to compare: how to start its two scenes, which character to use, and which tags name
// the same layer in both. The pairs are needed because the two scenes number and sometimes name
// their layers separately.
struct SharedRow {
    const char* name;
    int characterId;
    game::SceneCreate spa, makeup;
    void (*initBench)();
    std::vector<std::pair<int, int>> parts;  // (tag in the spa model, tag in the makeup model)
};

// googletest finds this overload by its name and uses it to describe the parameter in its
// messages; without it the row would be printed as raw bytes.
void PrintTo(const SharedRow& row, std::ostream* os) { *os << "folder " << row.name; }

// googletest calls this while it registers the tests, before any Harness exists. The rows
// therefore hold only tags and function pointers, and no scene is started here.
std::vector<SharedRow> rows() {
    namespace s108 = game::scene_spa108;
    namespace m108 = game::scene_makeup108;
    namespace s111 = game::config_spa111::tag;
    namespace m111 = game::config_makeup111::tag;
    namespace s112 = game::config_spa112::tag;
    namespace m112 = game::config_makeup112::tag;
    namespace s114 = game::config_spa114::tag;
    namespace m114 = game::config_makeup114::tag;
    namespace s116 = game::config_spa116::tag;
    namespace m116 = game::config_makeup116::tag;
    // The two sides of a pair may bear different names: in folder 108 the spa's face layer stands
    // where the makeup scene has its body layer, and the filled tooth where it has the repaired
    // one.
    return {
        {"108", 2, s108::create, m108::create, game::config_bench108::initialize,
         {{s108::kFaceTag, m108::kBodyTag}, {s108::kEyesTag, m108::kEyesTag},
          {s108::kFilledToothTag, m108::kRepairedToothTag}, {s108::kCleanTeethTag, m108::kToothTag},
          {s108::kHairTag, m108::kHairTag}}},
        {"111", 3, game::scene_spa111::create, game::scene_makeup111::create, game::config_bench111::initialize,
         {{s111::model1, m111::model1}, {s111::closeEye, m111::closeEye}, {s111::hair, m111::hair}}},
        // Her strap marks lie where the makeup stage puts her underwear.
        {"112", 2, game::scene_spa112::create, game::scene_makeup112::create, game::config_bench112::initialize,
         {{s112::model1, m112::model1}, {s112::closeEye, m112::closeEye}, {s112::hair, m112::hair},
          {s112::scratchUnderwear, m112::underwear}}},
        {"114", 3, game::scene_spa114::create, game::scene_makeup114::create, game::config_bench114::initialize,
         {{s114::eyebrow, m114::eyebrow}, {s114::eyelash, m114::eyelash}, {s114::skin, m114::skin},
          {s114::skin2, m114::skin2}, {s114::eyeShadow, m114::eyeShadow}, {s114::eye, m114::eye},
          {s114::eyeBall, m114::eyeBall}, {s114::eyeboard, m114::eyeboard},
          {s114::eyeBallShadow, m114::eyeBallShadow}, {s114::cloth, m114::cloth}}},
        {"116", 1, game::scene_spa116::create, game::scene_makeup116::create, game::config_bench116::initialize,
         {{s116::hair, m116::hair}, {s116::hair2, m116::hair2}, {s116::eyebrow, m116::eyebrow},
          {s116::eyelash, m116::eyelash}, {s116::skin, m116::skin}, {s116::skin2, m116::skin2},
          {s116::eye, m116::eye}, {s116::eyeBall, m116::eyeBall}, {s116::eyeBallShadow, m116::eyeBallShadow},
          {s116::cloth, m116::cloth}}},
    };
}

// Holds no state of its own; the harness is made inside the test, once for each folder.
class SharedModelTest : public ::testing::TestWithParam<SharedRow> {};

TEST_P(SharedModelTest, EveryLayerBothStagesDrawHasOneCorner) {
    const SharedRow& row = GetParam();
    test::Harness h;
    G::characterId = row.characterId;
    // Called after the character is chosen and before either scene is made, so both scenes start
    // from the same setup.
    row.initBench();
    h.run(row.spa());
    std::vector<Vec2> spa;
    for (const auto& [spaTag, makeupTag] : row.parts) {
        Node* n = part(spaTag);
        ASSERT_NE(n, nullptr) << spaTag;
        // The corner is kept as a value because the makeup scene replaces this one before the
        // comparison, and the spa's nodes cannot be relied on after that.
        spa.push_back(cornerOf(n));
    }
    h.run(row.makeup());
    for (std::size_t i = 0; i < row.parts.size(); ++i) {
        SCOPED_TRACE(row.parts[i].second);
        Node* n = part(row.parts[i].second);
        ASSERT_NE(n, nullptr);
        // The index is valid because a missing spa layer has already ended the test, leaving one
        // corner for each pair. The comparison is exact: even a small shift between the stages
        // fails.
        EXPECT_EQ(cornerOf(n), spa[i]);
    }
}

// The suffix gives names such as folder108. Test names may hold only letters, digits and
// underscores, and must differ from each other.
INSTANTIATE_TEST_SUITE_P(Folders, SharedModelTest, ::testing::ValuesIn(rows()),
                         [](const auto& info) { return std::string("folder") + info.param.name; });

TEST(SharedModelTest114, TheDyeAndTheUndyedHairCoverEachCharactersSpaHair) {
    test::Harness h;
    game::config_bench114::initialize();
    std::vector<Vec2> corners;
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        G::characterId = id;
        // The makeup hair pictures are half the spa hair's size; the stages draw them twice as big.
        const std::string hair = "114/makeup/hair/" + std::to_string(id);
        // Twice 274 by 358 is 548 by 716, the size of the spa picture below. With equal sizes on
        // screen, equal bottom-left corners mean that the pictures cover each other completely.
        test::picture(hair + "/0.png", 274, 358);
        test::picture(hair + "/1.png", 274, 358);
        test::picture(game::model114::part(game::model114::Part::hair).spaImage, 548, 716);
        h.run(game::scene_spa114::create());
        const Vec2 spaHair = cornerOf(part(game::config_spa114::tag::hair));
        h.run(game::scene_makeup114::create());
        EXPECT_EQ(cornerOf(part(game::config_makeup114::tag::hair)), spaHair);
        EXPECT_EQ(cornerOf(part(game::config_makeup114::tag::scratchHair)), spaHair);
        const game::ScratchRow& dye = game::config_makeup114::scratchData().front();
        // The dye's table entry is not the corner itself but the corner moved by kMakeupHairShift,
        // so the table and the drawn layer are checked separately. A change to the shift has to
        // keep both true.
        EXPECT_EQ((Vec2{dye.x, dye.y}), spaHair + game::model114::kMakeupHairShift);
        corners.push_back(spaHair);
    }
    // Guards the loop above: if both characters had the same corner, the comparisons would pass
    // even with the character id ignored.
    EXPECT_NE(corners[0], corners[1]) << "each character's hair has its own place";
}

}  // namespace
