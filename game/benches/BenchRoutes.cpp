/*
 * Leaves a bench by putting a loading scene in front of the real destination; the factories are
 * checked first, so a press on an unwired route leaves the running scene alone.
 */
#include "game/benches/BenchRoutes.h"

#include "engine/core/Director.h"
#include "game/base/Globals.h"

namespace game::BenchRoutes {

void goToMakeup(int folder) {
    if (!makeupScene) {
        applog("bench: no makeup scene is wired for folder %d, staying", folder);
        return;
    }
    if (!loadingScene) {
        applog("bench: no loading scene is wired, staying");
        return;
    }
    PreloadLists lists = makeupLists ? makeupLists(folder) : PreloadLists{};
    // The lambda keeps its own copy of the factory, because the loading scene opens the next scene
    // after its preloading, when makeupScene may hold something else.
    auto factory = makeupScene;
    engine::Director::instance().replaceScene(loadingScene(std::move(lists.images), std::move(lists.sounds),
                                                           std::move(lists.musics), [factory, folder] { return factory(folder); }));
}

void goToMap() {
    if (!mapScene) {
        applog("bench: no map scene is wired, staying");
        return;
    }
    if (!loadingScene) {
        applog("bench: no loading scene is wired, staying");
        return;
    }
    auto factory = mapScene;
    engine::Director::instance().replaceScene(
        loadingScene(std::nullopt, std::nullopt, std::nullopt, [factory] { return factory(); }));
}

}  // namespace game::BenchRoutes
