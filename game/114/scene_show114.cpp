/*
 * Binds folder 114's settings to the shared show scene: one constant descriptor serves every
 * visit, and the registry entry builds scenes through the same create.
 */
#include "game/114/scene_show114.h"

#include "game/114/config_bench114.h"
#include "game/114/scene_makeup114.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show114 {

namespace {

// A function, not a stored reference, so the bench tables are read when the button is asked for
// and not while kFolder is initialised.
const BenchButtonSpec& nextButton() { return config_bench114::tables().makeupBenchConfig.nextBtn; }

const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 114,
    .backgroundPicture = {"backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png", "backgrounds/114/bg-1-3.png"},
    .makeupScene = scene_makeup114::create,
    .nextButton = nextButton,
    .interstitialDelay = 0.5f,
    .givesModelUp = {show_scene::Button::Home, show_scene::Button::Spa, show_scene::Button::Makeup},
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show114
