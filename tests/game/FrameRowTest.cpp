// A frame row that lacks what its frame cannot build without is refused at creation with the
// entry's name, before anything is built from it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "game/108/config_bench108.h"
#include "game/108/model108.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/ShowScene.h"
#include "game/stages/SpaFrame.h"
#include "tests/support/Harness.h"

namespace {

// Fills a scene-builder field so that the row counts as having one; the scene itself is null.
engine::Ptr<engine::Scene> noScene() { return nullptr; }

// The message of what `create` threw; empty when it threw nothing.
template <class Create>
std::string refusal(Create create) {
    // Only logic_error and its subclasses count as a refusal; another exception leaves this
    // function and fails the test. If nothing is thrown, the empty text contains neither the row's
    // name nor the missing part, so the callers' checks fail too.
    try {
        create();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

// Each row fills in one of the two required fields and leaves the other at its default. The
// refusal can then be traced to a single gap, and the message must name both the row and that gap.
TEST(FrameRowTest, ASpaRowWithoutPoseOrBenchBuilderIsRefusedByName) {
    test::Harness h;
    struct Case {
        game::spa_frame::SpaFolder row;
        const char* lacks;
    };
    const Case cases[] = {
        {{.sceneName = "scene_spa_test", .createSpaBench = game::config_bench108::createSpaBench}, "pose"},
        {{.sceneName = "scene_spa_test", .pose = game::model108::normalPose}, "bench builder"},
    };
    for (const Case& c : cases) {
        const std::string why = refusal(
            [&] { game::spa_frame::create(c.row, std::make_shared<game::spa_frame::SpaStage>(), {}); });
        EXPECT_NE(why.find("scene_spa_test"), std::string::npos) << why;
        EXPECT_NE(why.find(c.lacks), std::string::npos) << why;
    }
}

TEST(FrameRowTest, AMakeupRowWithoutBenchBuilderOrShowSceneIsRefusedByName) {
    test::Harness h;
    struct Case {
        game::makeup_frame::MakeupFolder row;
        const char* lacks;
    };
    // The first row has a show scene but no bench builder, the second the reverse; `lacks` is the
    // wording expected in the message.
    const Case cases[] = {
        {{.sceneName = "scene_makeup_test", .showScene = noScene}, "bench builder"},
        {{.sceneName = "scene_makeup_test", .createMakeupBench = game::config_bench108::createMakeupBench}, "show scene"},
    };
    for (const Case& c : cases) {
        const std::string why = refusal(
            [&] { game::makeup_frame::create(c.row, std::make_shared<game::makeup_frame::MakeupStage>(), {}); });
        EXPECT_NE(why.find("scene_makeup_test"), std::string::npos) << why;
        EXPECT_NE(why.find(c.lacks), std::string::npos) << why;
    }
}

// The spec is static because the function returns a reference, which must stay valid after the
// call. Its values are defaults; the row only needs to have a place.
const game::BenchButtonSpec& aPlace() {
    static const game::BenchButtonSpec place{};
    return place;
}

TEST(FrameRowTest, AShowRowWithoutMakeupSceneOrMapButtonPlaceIsRefusedByName) {
    test::Harness h;
    struct Case {
        game::show_scene::ShowFolder row;
        const char* lacks;
    };
    // For the missing button place the message uses the field's own name, "nextButton", and not a
    // description as in the other rows.
    const Case cases[] = {
        {{.sceneName = "scene_show_test", .nextButton = aPlace}, "makeup scene"},
        {{.sceneName = "scene_show_test", .makeupScene = noScene}, "nextButton"},
    };
    for (const Case& c : cases) {
        // The show frame takes only the row, with no stage object beside it, so the row is the one
        // thing it can refuse.
        const std::string why = refusal([&] { game::show_scene::create(c.row); });
        EXPECT_NE(why.find("scene_show_test"), std::string::npos) << why;
        EXPECT_NE(why.find(c.lacks), std::string::npos) << why;
    }
}

}  // namespace
