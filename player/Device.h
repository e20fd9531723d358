#pragma once
// The screens the player imitates: the view's size in pixels and the design size the game
// lays itself out in.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace player {

enum class DeviceKind { SmallPhone, TallPhone, Tablet };

struct Device {
    DeviceKind kind = DeviceKind::SmallPhone;
    bool landscape = false;
    engine::Size frame{640, 960};   // pixels
    engine::Size design{640, 960};  // points

    // Portrait sizes, swapped for landscape.
    static Device make(DeviceKind kind, bool landscape);
    // "small-phone", "tall-phone", "tablet".
    std::string_view name() const;
};

std::optional<DeviceKind> deviceKindFromName(std::string_view name);

}  // namespace player
