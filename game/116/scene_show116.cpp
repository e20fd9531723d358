/*
 * Describes folder 116's show scene in one constant record and leaves the building of it to
 * show_scene::create.
 */
#include "game/116/scene_show116.h"

#include "game/116/config_bench116.h"
#include "game/116/scene_makeup116.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show116 {

namespace {

// Passed on as a function, so the bench tables are read when the button is asked for and not while
// kFolder is initialised at program start.
const BenchButtonSpec& nextButton() { return config_bench116::tables().makeupBenchConfig.nextBtn; }

const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 116,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .makeupScene = scene_makeup116::create,
    .nextButton = nextButton,
    .enterVoice = "sfx/116/show/1 - I look fantastic now.mp3",
    .shift = {{0, 0}, {-28, 0}, {0, 0}},
    .givesModelUp = {show_scene::Button::Home, show_scene::Button::Spa, show_scene::Button::Makeup},
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show116
