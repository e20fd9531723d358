#pragma once
// One entry of a screen written as data: which widget, its picture, where its unscaled
// bottom-left corner goes, its z, tag and touch priority, and settings applied last.
#include <functional>
#include <optional>
#include <string>

#include "game/framework/Layer.h"

namespace game {

enum class LayoutClass { SpriteLayer, ButtonLayer };

struct LayoutRecord {
    LayoutClass cls = LayoutClass::SpriteLayer;
    std::string image;
    float x = 0, y = 0;
    int z = 0;
    int tag = 0;
    // 0 or more: a responder with that priority; below 0: not in the touch tree.
    int touch = -1;
    std::optional<bool> visible;
    std::optional<float> scale;
    // Applied after everything else, so it overrides what the steps before set.
    std::function<void(Layer&)> attributes;
};

// Settings for one widget class; on a child of another class they change nothing.
template <class T, class F>
std::function<void(Layer&)> attributesOf(F&& set) {
    return [set = std::forward<F>(set)](Layer& layer) {
        if (auto* typed = dynamic_cast<T*>(&layer)) set(*typed);
    };
}

}  // namespace game
