/*
 * Fills in one folder record from which show_scene builds the whole stage. Makeup and show hold
 * each other's create functions, which is how each can lead to the other.
 */
#include "game/108/scene_show108.h"

#include "game/108/config_bench108.h"
#include "game/108/scene_makeup108.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show108 {

namespace {

using engine::Vec2;

// A function, since kFolder is built at program start, when the bench tables may not have been
// made for the device yet.
const BenchButtonSpec& nextButton() { return config_bench108::tables().makeupBenchConfig.nextBtn; }

// settle holds the same offsets and scales as model108::normalPose; a change to one does not reach
// the other.
const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 108,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .makeupScene = scene_makeup108::create,
    .nextButton = nextButton,
    .enterVoice = "sfx/108/show/24 Thanks for helping, I look fantastic!.mp3",
    .stopEffectsAtEnter = false,
    .takeOver = show_scene::TakeOver::AfterEnter,
    .modelZ = 1,
    .onlyFromMakeup = true,
    .atCentre = show_scene::ByDevice<Vec2>{{0, -100}, {0, 0}, {60, -100}},
    .settle = show_scene::ShowFolder::Settle{.at = {{0, -80}, {0, 0}, {80, -20}}, .scale = {0.9f, 1.f, 0.98f}},
    .corner = show_scene::Corner::About,
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show108
