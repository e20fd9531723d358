#pragma once
// The records a character's bench tables hand to the bench builder: the spa bench's pages of
// tools with its menu buttons and tip pictures, and the makeup bench's categories with their
// optional tools. All numbers are canvas points, already resolved for the device class.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/tools/ToolLayer.h"

namespace game {

// One tool of the spa bench. Its place in its page is its index, counted from 1.
struct SpaBenchItem {
    std::string image;
    ToolOptions toolOptions;
    float x = 0, y = 0;  // bottom-left corner on the page
    int z = 1;
    std::optional<std::string> shadow;
    std::optional<float> shadowX, shadowY;  // absent: x, y
    // Tip picture shown while held; 0 or out of range: none.
    int tip = 0;
    // Only a touch-enabled item answers touches; others are scenery (a dish under the soap).
    bool touchEnable = false;
    std::optional<std::string> pickupStateImage;
};

using SpaBenchPages = std::vector<std::vector<SpaBenchItem>>;

// A bench button: its bottom-left corner in its parent and its normal picture.
struct BenchButtonSpec {
    float x = 0, y = 0;
    std::string img;
};

// The tip pictures, all centred on one spot of the menu; tip n is img[n - 1].
struct TipSpec {
    float x = 0, y = 0;
    int z = 0;
    std::vector<std::string> img;  // empty: the bench has no tips
};

struct SpaBenchConfig {
    std::optional<std::string> bg;  // absent: an empty holder stands in its place
    int btn_z = 100000;
    BenchButtonSpec preBtn, nextBtn, doneBtn, mapBtn;
    // Run by the done button (after the bench's doneHandle) and by the map button.
    std::function<void()> doneCallBack;
    std::function<void()> mapCallBack;
    TipSpec tip;
    int pageLayer_z = 10;
    int showPage = 1;
};

// The tool of a makeup category, shown once an item of the category was chosen.
struct MakeupTool {
    std::string image;
    ToolOptions toolOptions;
    float x = 0, y = 0;  // centre in the bench
    int z = 1;
    bool touchEnable = false;
    std::optional<std::string> pickupStateImage;
};

// One button of the makeup bench's column; its place k in the page names the category.
struct MakeupCategory {
    std::string image;
    std::optional<MakeupTool> tool;
};

using MakeupPages = std::vector<std::vector<MakeupCategory>>;

struct MakeupBenchConfig {
    float btn_x = 0;        // left edge of every category button
    float btn_y = 0;        // centre height of the first one
    float btnOffset_y = 0;  // gap below each button
    int btn_z = 100;
    BenchButtonSpec nextBtn, resetBtn, mapBtn;
};

}  // namespace game
