/*
 * Turns a device kind, read from its command-line name, into the pixel and point sizes the player
 * runs with.
 */
#include "player/Device.h"

namespace player {

Device Device::make(DeviceKind kind, bool landscape) {
    Device d;
    d.kind = kind;
    d.landscape = landscape;
    switch (kind) {
        case DeviceKind::SmallPhone: d.frame = {640, 960}; d.design = {640, 960}; break;
        case DeviceKind::TallPhone: d.frame = {640, 1136}; d.design = {640, 1136}; break;
        case DeviceKind::Tablet: d.frame = {1536, 2048}; d.design = {768, 1024}; break;
    }
    // Both sizes swap together, so the tablet's 2 pixels per point hold either way: 2048x1536 over
    // 1024x768.
    if (landscape) {
        d.frame = {d.frame.height, d.frame.width};
        d.design = {d.design.height, d.design.width};
    }
    return d;
}

std::string_view Device::name() const {
    switch (kind) {
        case DeviceKind::SmallPhone: return "small-phone";
        case DeviceKind::TallPhone: return "tall-phone";
        case DeviceKind::Tablet: return "tablet";
    }
    return "small-phone";
}

// The match is exact, case included; the spellings must stay those of name(), and anything else
// gives nullopt for the caller to report.
std::optional<DeviceKind> deviceKindFromName(std::string_view name) {
    if (name == "small-phone") return DeviceKind::SmallPhone;
    if (name == "tall-phone") return DeviceKind::TallPhone;
    if (name == "tablet") return DeviceKind::Tablet;
    return std::nullopt;
}

}  // namespace player
