#pragma once
// "A ready sprite or the path of a picture": what widgets accept wherever they show one.
#include <string>
#include <variant>

#include "engine/render/Sprite.h"

namespace game {

class SpriteSource {
public:
    SpriteSource() = default;
    SpriteSource(const char* path) : value_(std::string(path)) {}
    SpriteSource(std::string path) : value_(std::move(path)) {}
    SpriteSource(engine::Ptr<engine::Sprite> sprite) : value_(std::move(sprite)) {}

    bool empty() const {
        if (auto* s = std::get_if<engine::Ptr<engine::Sprite>>(&value_)) return !*s;
        return std::holds_alternative<std::monostate>(value_);
    }
    // The sprite itself, or one loaded from the path; null when empty.
    engine::Ptr<engine::Sprite> load() const {
        if (auto* path = std::get_if<std::string>(&value_)) return engine::Sprite::create(*path);
        if (auto* s = std::get_if<engine::Ptr<engine::Sprite>>(&value_)) return *s;
        return nullptr;
    }

private:
    std::variant<std::monostate, std::string, engine::Ptr<engine::Sprite>> value_;
};

}  // namespace game
