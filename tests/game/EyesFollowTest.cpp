// Her irises lean toward a finger near her face, whichever way it lies, on every stage whose
// eyes follow and on every device class: the finger comes in screen points, her eyes rest in
// the model's own space, which each stage places and scales on the screen its own way.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Director.h"
#include "game/113/config_bench113.h"
#include "game/113/config_spa113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_spa113.h"
#include "game/114/config_bench114.h"
#include "game/114/config_makeup114.h"
#include "game/114/config_spa114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_bench116.h"
#include "game/116/config_makeup116.h"
#include "game/116/config_spa116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_spa116.h"
#include "game/shell/config_preload.h"
#include "game/tools/config_common.h"
#include "tests/game/HandModel113.h"
#include "tests/game/StageProbes.h"

using namespace engine;
using namespace test::stage;

namespace {

// One stage under test: how to prepare its bench, how to create its scene, which tag finds the
// irises, and how far they move from rest, in the model's units.
struct EyesStage {
    const char* name;
    int characterId;
    void (*initBench)();
    Ptr<Scene> (*create)();
    int eyeTag;
    float radius;
};

// makeup113 differs from the other makeup rows: it enters through makeupFromSpa, which first
// stores the spa model for the scene to take over, and so its eyes carry the spa stage's tag.
const EyesStage kStages[] = {
    {"spa113", 1, game::config_bench113::initialize, game::scene_spa113::create, game::config_spa113::tag::eye, 10},
    {"makeup113", 1, game::config_bench113::initialize, test::hand113::makeupFromSpa, game::config_spa113::tag::eye,
     10},
    {"spa114", 3, game::config_bench114::initialize, game::scene_spa114::create, game::config_spa114::tag::eye, 10},
    {"makeup114", 3, game::config_bench114::initialize, game::scene_makeup114::create,
     game::config_makeup114::tag::eye, 10},
    {"spa116", 1, game::config_bench116::initialize, game::scene_spa116::create, game::config_spa116::tag::eye, 5},
    {"makeup116", 1, game::config_bench116::initialize, game::scene_makeup116::create,
     game::config_makeup116::tag::eye, 5},
};

struct Device {
    const char* name;
    G::DeviceClass device;
};

const Device kDevices[] = {{"smallPhone", G::DeviceClass::SmallPhone},
                           {"tallPhone", G::DeviceClass::TallPhone},
                           {"tablet", G::DeviceClass::Tablet}};

// GoogleTest finds these overloads through the namespace of the argument, so they must stay beside
// the two structs. Without them a failure would print the parameter as raw bytes.
void PrintTo(const EyesStage& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Device& d, std::ostream* os) { *os << d.name; }

// Each stage is paired with each device, so six stages on three devices give 18 tests.
class EyesFollowTest : public ::testing::TestWithParam<std::tuple<EyesStage, Device>> {};

TEST_P(EyesFollowTest, TheIrisesLeanTowardAFingerSixtyPointsAwayInEachDirection) {
    const auto& [stage, device] = GetParam();
    // The set-up order counts: the harness fixes the device class, which the preload lists depend
    // on, and the character is chosen before the bench and the scene are built.
    test::Harness h{{.device = device.device}};
    G::characterId = stage.characterId;
    game::config_preload::initialize();
    stage.initBench();
    h.run(stage.create());
    h.advance(8.0f);  // past the story card and the touch lockout
    // The scene installs this callback while it starts. The test stops here if it is unset, since
    // the loop below calls it.
    ASSERT_TRUE(game::updateEyesPosition) << "the eyes follow on this stage";
    Node* eye = part(stage.eyeTag);
    ASSERT_NE(eye, nullptr);
    const Node* face = eye->getParent();
    // The resting point is read once, before the first update. The eye is not put back between
    // directions, so each round has to measure from this point and not from where the last round
    // left it.
    const Vec2 rest = eye->getPosition();
    // A node's position is in its parent's space, so the face does the conversion, not the eye.
    const Vec2 restOnScreen = face->convertToWorldSpace(rest);
    struct Direction {
        const char* name;
        Vec2 unit;
    };
    for (const Direction& d : {Direction{"right", {1, 0}}, Direction{"above", {0, 1}}, Direction{"left", {-1, 0}},
                               Direction{"below", {0, -1}}}) {
        SCOPED_TRACE(d.name);
        game::updateEyesPosition(restOnScreen + d.unit * 60);
        const Vec2 moved = eye->getPosition() - rest;
        // The shift has the same length in each direction, 10 or 5 units depending on the stage,
        // however large the stage draws the model.
        EXPECT_NEAR(std::hypot(moved.x, moved.y), stage.radius, 1e-3) << "in the model's own units";
        const Vec2 lean = face->convertToWorldSpace(eye->getPosition()) - restOnScreen;
        const float length = std::hypot(lean.x, lean.y);
        ASSERT_GT(length, 0);
        // The dot product with the unit direction, divided by the length, is the cosine of the
        // angle between them. Above 0.99 means within about 8 degrees. A lean of (0.1, 5) for
        // "above" gives 5 / 5.001, which passes; a mirrored lean gives a negative value.
        EXPECT_GT((lean.x * d.unit.x + lean.y * d.unit.y) / length, 0.99f)
            << "on the screen the irises moved by (" << lean.x << ", " << lean.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, EyesFollowTest,
                         ::testing::Combine(::testing::ValuesIn(kStages), ::testing::ValuesIn(kDevices)),
                         [](const auto& info) {
                             // Gives names such as "spa113_tallPhone". GoogleTest accepts only
                             // letters, digits and underscores here, and each name must be unique.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
