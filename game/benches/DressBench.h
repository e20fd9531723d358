#pragma once
// The makeup scene's bench: a column of category buttons on a page layer (100000 + page), one
// hidden tool per category that has one (toolBaseTag * page + k), the next (1001), reset
// (1002) and map (1003) buttons, and the item chooser (4000).
#include <functional>

#include "engine/actions/Action.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/Layer.h"
#include "game/tools/ToolLayer.h"

namespace game {

class DressBench;
class PopItemsLayer;

// The hooks the makeup scene sets on its bench.
struct MakeupBenchHandlers {
    // A category button was pressed; its tag is DressBench::categoryButtonTag(page, k). Does
    // nothing by default.
    std::function<void(DressBench* bench, ButtonLayer* button)> popHandler = [](DressBench*, ButtonLayer*) {};
    // Next on the last page. The scene must set it.
    std::function<void(DressBench* bench)> doneHandler;
    // Reset, after every makeup tool was hidden. The scene must set it.
    std::function<void(DressBench* bench)> resetHandler;
};

class DressBench : public Layer, public MakeupBenchHandlers {
public:
    static constexpr int kPageTagBase = 100000;
    static constexpr int kNextTag = 1001;
    static constexpr int kResetTag = 1002;
    static constexpr int kMapTag = 1003;
    static constexpr int kPopItemsTag = 4000;
    // Category k (from 1) of a page is the page layer's child tagged 1000 * page + k.
    static constexpr int kCategoryTagsPerPage = 1000;
    static constexpr int categoryButtonTag(int page, int k) { return kCategoryTagsPerPage * page + k; }

    static Ptr<DressBench> create();

    int toolBaseTag = 10000;

    // The tool of category `index` of that page; null for a category without a tool.
    ToolLayer* getTool(int page, int index) const;
    Layer* getPageLayer(int page) const { return getChildByTag<Layer>(kPageTagBase + page); }

    // Where the next, reset and map buttons return to after a tool was put down, and the
    // slide each has under way (only these slides are ever stopped).
    struct Control {
        Weak<ButtonLayer> button;
        float prePositionX = 0;
        Ptr<engine::Action> slide;
    };
    Control next, reset, map;

protected:
    DressBench() = default;
};

// What one build of a makeup bench gives: `auto [bench, popup] = ...`.
struct MakeupBenchParts {
    Ptr<DressBench> bench;
    Ptr<PopItemsLayer> popup;
};

}  // namespace game
