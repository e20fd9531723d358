#pragma once
// Mechanics the tool box routines share: the record check, the contact test, tool pictures,
// holding a tool still and giving it back, delayed steps bound to a node, frame animations,
// emitters and the one-by-one driver. Private to the tool box.
//
// Closures kept on a tool or on a model node hold the nodes they reach weakly: a record's
// layer may well own the tool (a temporary tool on the model), and a strong handle would
// then keep the whole model alive.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/framework/NodeVisibility.h"
#include "game/tools/ToolBoxData.h"

namespace game::ToolBox::support {

// Throws engine::ScriptError "the input parameter is not a table" for a record without a tool.
void checkRecord(const ToolBoxData& data);

template <class T>
Weak<T> weak(const Ptr<T>& p) {
    return Weak<T>(p.get());
}

// Whether the tool's working point lies in the target's grown box (tool_hold::inGrownBox).
// The margin is the tool's `moreTouchSpace`, else `defaultMargin`.
bool contact(const ToolLayer* tool, const engine::Node* target, float defaultMargin);

// The tool's "normal" picture becomes the image, when one is given.
void setPicture(ToolLayer* tool, const std::optional<std::string>& image);
void playEffect(const std::optional<std::string>& file);
void call(const std::function<void()>& fn);

// Holds a tool still and out of sight; `alsoRestore` also stops its glide home. It comes back
// with tool_hold::release.
void freeze(ToolLayer* tool, bool alsoRestore);

// A run-once step `seconds` from now bound to `node`: it goes with the node, and stopping
// the node's actions cancels it.
void delayed(engine::Node* node, float seconds, std::function<void()> fn);

// The picture a layer shows (a sprite layer's sprite), else the node itself.
engine::Node* pictureOf(engine::Node* layer);
// The sprite frames run on: the node itself when it is a sprite, else a sprite layer's sprite.
engine::Sprite* spriteOf(engine::Node* node);

// Adds a frame sheet to the frame cache the first time (`loaded` then set).
void loadSheet(bool& loaded, const std::string& plist, const std::string& texture);
// Runs the named frames once on the node's sprite, `delay` seconds each; missing frames are
// logged and left out.
void runFrames(engine::Node* node, const std::vector<std::string>& names, float delay);
// "water%d.png" for first..last.
std::vector<std::string> frameNames(const std::string& format, int first, int last);

// An emitter on the tool, started at pick-up and stopped at release, at `position` of the
// tool and z of the tool's own z plus `dz`; the file by device (phone, tablet).
void addEmitter(ToolLayer* tool, const std::string& phoneFile, const std::string& tabletFile, Vec2 position, int dz,
                std::optional<float> repeatTime = {}, bool sound = false);

// The group's sprites under parent (empty without a group or a parent).
std::vector<Ptr<engine::Node>> groupSprites(const std::optional<DropGroup>& group, engine::Node* parent);
// Entry i (from 1) of a list, or null when the list is shorter.
engine::Node* entry(const std::vector<Ptr<engine::Node>>& list, int i);

// The one-by-one driver: the group's sprites are taken now, once; each move tests them in
// order against the tool's working point with the tool's margin (else 20).
struct DriverCallbacks {
    std::function<void(ToolLayer* tool, Vec2 point)> began;
    std::function<void(engine::Node* sprite, int index, Vec2 point, ToolLayer* tool)> hit;
    std::function<void(ToolLayer* tool)> allHit;
    std::function<void(ToolLayer* tool)> ended;
};
void oneByOne(ToolLayer* tool, const std::optional<DropGroup>& group, engine::Node* parent, DriverCallbacks callbacks);

}  // namespace game::ToolBox::support
