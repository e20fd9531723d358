/*
 * Describes the show stage of folder 113 as one constant table, from which the shared show_scene
 * builds the whole scene on each create.
 */
#include "game/113/scene_show113.h"

#include "game/113/config_bench113.h"
#include "game/113/config_spa113.h"
#include "game/113/scene_makeup113.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show113 {

namespace {

using show_scene::Button;
namespace tag = config_spa113::tag;

// Handed to kFolder as a function, not as its result, so the bench tables are read when it is
// called and not while the constants are initialised.
const BenchButtonSpec& nextButton() { return config_bench113::tables().makeupBenchConfig.nextBtn; }

const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 113,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .makeupScene = scene_makeup113::create,
    .nextButton = nextButton,
    .enterVoice = kEnterVoice,
    .givesModelUp = {Button::Home, Button::Spa},
    .makeupHandsModelOn = true,
    .switchButton = show_scene::ShowFolder::Switch{.palmTag = tag::palmView, .backTag = tag::backView},
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show113
