#include "game/112/scene_show112.h"

#include "game/112/config_bench112.h"
#include "game/112/scene_makeup112.h"
#include "game/shell/SceneRegistry.h"

namespace game::scene_show112 {

engine::Ptr<engine::Scene> create() {
    return sparkle_show::create({
        .sceneName = kName,
        .folder = 112,
        .enterVoice = kEnterVoice,
        .background = {"backgrounds/112/bg-3-1.png", "backgrounds/112/bg-3-2.png", "backgrounds/112/bg-3-3.png"},
        // The banner hides while the More Games list is up.
        .moreGamesHidesBanner = true,
        .makeupScene = [] { return scene_makeup112::create(); },
        .nextButton = []() -> const BenchButtonSpec& { return config_bench112::tables().makeupBenchConfig.nextBtn; },
    });
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_show112
