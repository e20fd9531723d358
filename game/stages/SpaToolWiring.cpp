/*
 * Turns a scene's few choices (pictures, overlay, spray, sounds) into touch handlers and option
 * sets on a bench tool. Picture changes are bound here directly, while strokes, sprays and hits on
 * pimples are handed to config_tools with fixed settings.
 */
#include "game/stages/SpaToolWiring.h"

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "game/base/Globals.h"
#include "game/tools/config_tools.h"

namespace game::spa_tools {

namespace {

constexpr float kStrokeOpacity = 0.9f;

void logShare(float share) { applog("%.2f transparent of mask layer", share); }

}  // namespace

void setPicture(ToolLayer* tool, const std::string& picture) { tool->setStateSprite(picture, "normal"); }

void pictureWhileHeld(ToolLayer* tool, const char* held, const char* put) {
    // The handlers keep the bare pointers, so `held` and `put` must outlive the tool; string
    // literals do. With `put` null the tool still shows the held picture after its release.
    tool->addTouchBeganAction([held](ToolLayer* t, engine::Vec2) { setPicture(t, held); });
    if (put) tool->addTouchEndedAction([put](ToolLayer* t, engine::Vec2) { setPicture(t, put); });
}

void stroke(ToolLayer* tool, ScratchLayer* overlay, bool erase, const Ptr<engine::Node>& brush) {
    config_tools::performScratch(tool, Ptr<ScratchLayer>(overlay), erase, brush, logShare, kStrokeOpacity);
}

void spray(ToolLayer* tool, engine::Node* bench, const char* phone, const char* tablet, engine::Vec2 at,
           std::optional<float> repeat) {
    // The device's particle file is picked once, at wiring.
    config_tools::withParticleAnimation(tool, G::iOSValue2<std::string>(phone, tablet),
                                        {.particlePosition = at, .particleZ = -1,
                                         .particleLayer = Ptr<engine::Node>(bench), .repeatTime = repeat});
}

void popPimples(ToolLayer* tool, engine::Node* model, const DropGroup& pimples, const char* allGone) {
    // The sound starts with the last pimple's fade, not after it. `allGone` is kept as a bare
    // pointer and must live as long as the wiring.
    config_tools::performOneByOneDrop(
        tool, model, pimples,
        {.hitOneCallBack = [](engine::Node* pimple, int, Vec2, ToolLayer*) { pimple->runAction(engine::FadeOut::create(1.0f)); },
         .allHitCallBack = [allGone](ToolLayer*) { engine::Audio::instance().playEffect(allGone); }});
}

}  // namespace game::spa_tools
