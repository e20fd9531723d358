/*
 * Gives show scenes three shared steps: leaving through a loading scene, photographing the
 * background, and taking over the handed-over model. They keep no state of their own; canvas and
 * model are read from the globals at each call, and an unset canvas counts as zero.
 */
#include "game/stages/ShowSceneFrame.h"

#include "engine/core/Director.h"
#include "engine/render/RenderTexture.h"
#include "game/base/Globals.h"
#include "game/shell/HandOver.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/config_preload.h"

namespace game::show_frame {

using engine::Vec2;

void loadThen(const char* key, std::function<engine::Ptr<engine::Scene>()> next) {
    const PreloadEntry* entry = key ? config_preload::find(key) : nullptr;
    if (key && !entry) applog("show scene: no preload lists for %s; loading without them", key);
    engine::Director::instance().replaceScene(entry ? scene_loading(*entry, std::move(next))
                                                    : scene_loading(std::move(next)));
}

Ptr<engine::Node> photoTexture(Layer* background) {
    const Vec2 origin = G::canvasOrigin.value_or(Vec2{});
    const engine::Size size = G::canvasSize.value_or(engine::Size{});
    auto texture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (background) {
        // Drawn from the canvas's corner, not the design window's.
        const Vec2 at = background->getPosition();
        // With the canvas corner at (-40, 0), a background at (0, 0) is drawn at (40, 0) and then
        // put back.
        background->setPosition(at.x - origin.x, at.y - origin.y);
        texture->begin();
        texture->visit(background);
        texture->end();
        background->setPosition(at);
    }
    texture->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    return texture;
}

// The slot is not emptied, and its hold keeps the model alive between leaving the old parent and
// joining the new one.
Layer* takeOverModel(Layer* background, int z) {
    Layer* model = G::makeup2showLayer.get();
    if (!background || !model) return nullptr;
    // Without cleanup: the blink loop and the like run on once the model hangs here.
    model->removeFromParent(false);
    background->addChild(Ptr<engine::Node>(model), z);
    return model;
}

}  // namespace game::show_frame
