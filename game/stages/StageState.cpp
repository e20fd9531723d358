/*
 * Supplies the pieces stage scenes have in common: brushes for one visit, and a background record
 * and sparkle emitter chosen by device.
 */
#include "game/stages/StageState.h"

#include <string>

#include "engine/render/Sprite.h"
#include "game/base/Globals.h"

namespace game {

// Must run before tools are wired with these brushes, since the pointers are empty until then.
void StageState::makeBrushes() {
    brushSolid = engine::Sprite::create("dot-large.png");
    brushSolidMedium = engine::Sprite::create("dot-medium.png");
    brushSolidSmall = engine::Sprite::create("dot-small.png");
}

void StageState::releaseBrushes() {
    brushSolid.reset();
    brushSolidMedium.reset();
    brushSolidSmall.reset();
}

LayoutRecord backgroundRecord(const std::array<const char*, 3>& pictures, int tag) {
    return {.image = G::iOSValue<std::string>(pictures[0], pictures[1], pictures[2]), .z = 0, .tag = tag};
}

Ptr<engine::ParticleSystem> sparkleEmitter(engine::Vec2 at) {
    auto emitter = engine::ParticleSystem::create(
        G::iOSValue2<std::string>("particles/dressblink.plist", "particles/dressblink-ipad.plist"));
    // The emitter has no parent yet: the caller adds it, and stops it if it should wait.
    emitter->setPosition(at);
    return emitter;
}

engine::Vec2 topSparklePlace() { return {G::visibleCenter.x, G::iOSValue(836.f, 1000.f, 869.f)}; }

}  // namespace game
