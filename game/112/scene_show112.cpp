/*
 * Describes the show stage as one constant table and leaves all behaviour to show_scene, which
 * gets back to the makeup stage through the create function stored there.
 */
#include "game/112/scene_show112.h"

#include "game/112/config_bench112.h"
#include "game/112/scene_makeup112.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show112 {

namespace {

// Passed as a function, so the bench table is read when the button is asked for, not while the
// static kFolder is being built.
const BenchButtonSpec& nextButton() { return config_bench112::tables().makeupBenchConfig.nextBtn; }

const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 112,
    .backgroundPicture = {"backgrounds/112/bg-3-1.png", "backgrounds/112/bg-3-2.png", "backgrounds/112/bg-3-3.png"},
    .makeupScene = scene_makeup112::create,
    .nextButton = nextButton,
    .enterVoice = "sfx/112/show/1 - Thanks for your help, I look fantastic.mp3",
    .takeOver = show_scene::TakeOver::AfterEnter,
    .modelZ = 1,
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show112
