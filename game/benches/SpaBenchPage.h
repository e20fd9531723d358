#pragma once
// One page of the spa bench: it places each tool with its optional shadow, remembers the
// tools in the order they were added, and hides a tool's shadow while the tool is held.
// The page is window-sized and positioned by its centre; tools count from its bottom-left.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/Layer.h"
#include "game/tools/ToolLayer.h"

namespace game {

class SpaBenchPage : public Layer, public ToolShadowHost {
public:
    static constexpr int _SHADOW_TAG_START = 246800000;

    static Ptr<SpaBenchPage> create();

    // Puts the tool's bottom-left corner at (x, y) and, when given, the shadow's at
    // (shadowX, shadowY), defaulting to the tool's corner. Only a touch-enabled tool becomes
    // a responder of the page.
    void addTool(const Ptr<ToolLayer>& tool, int tag, int page, float x, float y, int z, Ptr<engine::Node> shadow = {},
                 std::optional<float> shadowX = {}, std::optional<float> shadowY = {}, bool touchEnable = false);
    // The same with the shadow given as a picture path.
    void addTool(const Ptr<ToolLayer>& tool, int tag, int page, float x, float y, int z, const std::string& shadow,
                 std::optional<float> shadowX = {}, std::optional<float> shadowY = {}, bool touchEnable = false);

    // The index-th tool (from 1) added for that page number; null when there is none.
    ToolLayer* getTool(int page, int index) const;
    void toggleToolShadow(int toolTag, bool visible) override;

protected:
    SpaBenchPage();

private:
    std::map<int, std::vector<Ptr<ToolLayer>>> tools_;
};

}  // namespace game
