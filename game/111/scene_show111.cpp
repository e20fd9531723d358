/*
 * Describes the folder's show stage as data and leaves the behaviour to the shared show scene, to
 * which create passes that description.
 */
#include "game/111/scene_show111.h"

#include "game/111/config_bench111.h"
#include "game/111/scene_makeup111.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ShowScene.h"

namespace game::scene_show111 {

namespace {

// Handed over as a function, so the bench tables are read when it is called and not while kFolder
// is being initialised.
const BenchButtonSpec& nextButton() { return config_bench111::tables().makeupBenchConfig.nextBtn; }

const show_scene::ShowFolder kFolder{
    .sceneName = kName,
    .folder = 111,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .makeupScene = scene_makeup111::create,
    .nextButton = nextButton,
    .enterVoice = "sfx/111/show/24 Thanks for helping, I look fantastic!.mp3",
    .takeOver = show_scene::TakeOver::AfterEnter,
    .modelZ = 1,
    // The banner stays up under the More Games list in this folder.
    .moreGamesHidesBanner = false,
};

}  // namespace

engine::Ptr<engine::Scene> create() { return show_scene::create(kFolder); }

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show111
