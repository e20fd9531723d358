#include "game/111/scene_show111.h"

#include "game/111/config_bench111.h"
#include "game/111/scene_makeup111.h"
#include "game/shell/SceneRegistry.h"

namespace game::scene_show111 {

engine::Ptr<engine::Scene> create() {
    return sparkle_show::create({
        .sceneName = kName,
        .folder = 111,
        .enterVoice = kEnterVoice,
        .background = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
        // The banner stays up under the More Games list in this folder.
        .moreGamesHidesBanner = false,
        .makeupScene = [] { return scene_makeup111::create(); },
        .nextButton = []() -> const BenchButtonSpec& { return config_bench111::tables().makeupBenchConfig.nextBtn; },
    });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show111
