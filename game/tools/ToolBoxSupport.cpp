/*
 * Supplies the shared steps that tool routines are built from: small helpers that mostly skip an
 * absent argument, frame and particle effects, and a driver that treats a list of targets one by
 * one. The driver takes its targets through groupSprites and hangs closures on the tool's began,
 * moved and ended chains. Its progress lives in the isDrop mark of each target, not in the driver,
 * so the state outlasts a single touch.
 */
#include "game/tools/ToolBoxSupport.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/audio/Audio.h"
#include "engine/core/Error.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolHold.h"
#include "game/tools/config_tools.h"

namespace game::ToolBox::support {

void checkRecord(const ToolBoxData& data) {
    if (!data.tool) throw engine::ScriptError("the input parameter is not a table");
}

bool contact(const ToolLayer* tool, const engine::Node* target, float defaultMargin) {
    if (!tool || !tool->toolPoint) return false;
    // A margin set on the tool wins over the caller's default, even when it is 0, because value_or
    // looks only at whether a value is present.
    return tool_hold::inGrownBox(target, *tool->toolPoint, tool->moreTouchSpace.value_or(defaultMargin));
}

void setPicture(ToolLayer* tool, const std::optional<std::string>& image) {
    if (tool && image) tool->setStateSprite(*image, "normal");
}

void playEffect(const std::optional<std::string>& file) {
    if (file) engine::Audio::instance().playEffect(*file, false);
}

void call(const std::function<void()>& fn) {
    if (fn) fn();
}

// The tool must not be null here. Without `alsoRestore` the restoreOnTouchEnded flag keeps
// whatever value it had.
void freeze(ToolLayer* tool, bool alsoRestore) {
    tool->moveOnTouch = false;
    if (alsoRestore) tool->restoreOnTouchEnded = false;
    tool->setVisible(false);
}

void delayed(engine::Node* node, float seconds, std::function<void()> fn) {
    if (!node) return;
    // The wait is an ordinary action of the node, so a stopAllActions, such as the one oneByOne
    // makes on a target before its hit callback, also drops a step still pending.
    node->runAction(engine::sequence(engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(fn))));
}

engine::Node* pictureOf(engine::Node* layer) {
    if (auto* spriteLayer = dynamic_cast<SpriteLayer*>(layer))
        if (engine::Sprite* sprite = spriteLayer->getSprite()) return sprite;
    return layer;
}

// Unlike pictureOf, this gives null for a node that is neither a sprite nor a sprite layer, and
// runFrames then does nothing.
engine::Sprite* spriteOf(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite;
    if (auto* spriteLayer = dynamic_cast<SpriteLayer*>(node)) return spriteLayer->getSprite();
    return nullptr;
}

void loadSheet(bool& loaded, const std::string& plist, const std::string& texture) {
    if (loaded) return;
    // A sheet that cannot be read is logged by the cache; the animation then shows nothing.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist, texture);
    // Set whatever the outcome of the read, so a sheet is requested once per flag and a failed one
    // is not tried again.
    loaded = true;
}

void runFrames(engine::Node* node, const std::vector<std::string>& names, float delay) {
    engine::Sprite* sprite = spriteOf(node);
    if (!sprite) return;
    std::vector<Ptr<engine::SpriteFrame>> frames;
    for (const std::string& name : names) {
        Ptr<engine::SpriteFrame> frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
        if (!frame) applog("ToolBox: missing sprite frame %s", name.c_str());
        frames.push_back(frame);
    }
    sprite->runAction(engine::Animate::create(engine::Animation::create(std::move(frames), delay)));
}

std::vector<std::string> frameNames(const std::string& format, int first, int last) {
    std::vector<std::string> names;
    // Both ends are included: 1 to 3 gives three names, and a `first` above `last` gives an empty
    // list.
    for (int k = first; k <= last; ++k) names.push_back(fillPath(format, {k}));
    return names;
}

void addEmitter(ToolLayer* tool, const std::string& phoneFile, const std::string& tabletFile, Vec2 position, int dz,
                std::optional<float> repeatTime, bool sound) {
    config_tools::withParticleAnimation(tool, G::iOSValue2(phoneFile, tabletFile),
                                        {.particlePosition = position,
                                         .particleZ = tool->getLocalZOrder() + dz,
                                         .repeatTime = repeatTime,
                                         .sound = sound});
}

std::vector<Ptr<engine::Node>> groupSprites(const std::optional<DropGroup>& group, engine::Node* parent) {
    if (!group || !parent) return {};
    return config_model::getOneByOneLayers(*group, parent);
}

engine::Node* entry(const std::vector<Ptr<engine::Node>>& list, int i) {
    // The test for i < 1 must come first, since a negative i cast to size_t would become huge.
    // With three entries, 1 to 3 map to indexes 0 to 2, while 0 and 4 give null.
    if (i < 1 || static_cast<std::size_t>(i) > list.size()) return nullptr;
    return list[static_cast<std::size_t>(i - 1)].get();
}

void oneByOne(ToolLayer* tool, const std::optional<DropGroup>& group, engine::Node* parent, DriverCallbacks cb) {
    // The sprites must already exist under the parent at this point, since the moved action works
    // on this list from now on. With an empty list neither hit nor allHit runs.
    auto targets = groupSprites(group, parent);
    tool->addTouchBeganAction([cb](ToolLayer* t, Vec2 p) {
        if (cb.began) cb.began(t, p);
    });
    tool->addTouchMovedAction([cb, targets](ToolLayer* t, Vec2 p) {
        if (!t->toolPoint) return;
        const float m = t->moreTouchSpace.value_or(20.0f);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            engine::Node* sprite = targets[i].get();
            if (!tool_hold::inGrownBox(sprite, *t->toolPoint, m)) continue;
            // A target already treated under the point ends the scan for this move, so later
            // targets are not tested even where their boxes overlap it. Fresh targets do not end
            // it: one move can hit several in turn.
            if (marks(sprite).isDrop) break;
            // Old actions stop before the hit callback, so that any animation the callback starts
            // on the sprite is left running.
            sprite->stopAllActions();
            if (cb.hit) cb.hit(sprite, static_cast<int>(i) + 1, p, t);
            // Marked after the callback, which therefore still sees the target as untreated, but
            // before the count below, so the last target counts itself. With three targets, two
            // already marked, the third hit makes the test true and allHit follows in the same
            // move.
            marks(sprite).isDrop = true;
            const bool all = std::all_of(targets.begin(), targets.end(), [](const Ptr<engine::Node>& n) {
                const Marks* mk = findMarks(n.get());
                return mk && mk->isDrop;
            });
            if (all && cb.allHit) cb.allHit(t);
        }
    });
    tool->addTouchEndedAction([cb](ToolLayer* t, Vec2) {
        if (cb.ended) cb.ended(t);
    });
}

}  // namespace game::ToolBox::support
