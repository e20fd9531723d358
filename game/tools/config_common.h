#pragma once
// Tag numbering for configuration modules, and eyes that follow the finger.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "game/framework/Layer.h"

namespace game {

class ToolLayer;

// Named tags of a configuration module. Names keep the order they were declared in.
class TagTable {
public:
    TagTable() = default;
    TagTable(std::initializer_list<std::string> names);
    // The tag of `name`; an unknown name is a programming error and throws.
    int operator[](const std::string& name) const;
    const std::vector<std::string>& names() const { return names_; }
    std::size_t size() const { return names_.size(); }
    void set(const std::string& name, int value);

private:
    std::vector<std::string> names_;
    std::map<std::string, int> values_;
};

struct MovingEyeData {
    Ptr<engine::Node> eyesLayer;
    std::vector<Ptr<Layer>> touchLayers;
    std::vector<Ptr<ToolLayer>> tools;
    // How far the eyes lean toward the finger.
    float radius = 5;
};

// Moves the eyes of the last configMovingEye toward a world point; whoever set it last wins.
inline std::function<void(Vec2)> updateEyesPosition;

namespace config_common {

// Numbers the names 100, 101, ... in their declaration order; `start` is not used.
void generateTag(TagTable& table, int start = 100);
void configMovingEye(const MovingEyeData& data);

}  // namespace config_common
}  // namespace game
