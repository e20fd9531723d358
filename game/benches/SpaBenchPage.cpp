/*
 * Places tools and shadows by their corners and keeps each tool twice: as a child under its tag,
 * and in a per-page list for lookup by order of adding. A shadow's tag is derived from its tool's,
 * which is how toggleToolShadow finds it later.
 */
#include "game/benches/SpaBenchPage.h"

#include "engine/render/Sprite.h"

namespace game {

SpaBenchPage::SpaBenchPage() {
    // Placed by its centre: the builder centres every page on the canvas.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
}

Ptr<SpaBenchPage> SpaBenchPage::create() { return Ptr<SpaBenchPage>(new SpaBenchPage()); }

void SpaBenchPage::addTool(const Ptr<ToolLayer>& tool, int tag, int page, float x, float y, int z,
                           Ptr<engine::Node> shadow, std::optional<float> shadowX, std::optional<float> shadowY,
                           bool touchEnable) {
    if (!tool) return;
    auto& list = tools_[page];
    const engine::Size s = tool->getContentSize();
    // Half the size turns the corner into a centre: a tool 60 wide at x 100 is set at 130.
    tool->setPosition(x + s.width / 2, y + s.height / 2);
    tool->setTouchPriority(1);
    addChild(tool, z, tag);
    if (shadow) {
        const engine::Size ss = shadow->getContentSize();
        shadow->setPosition(shadowX.value_or(x) + ss.width / 2, shadowY.value_or(y) + ss.height / 2);
        addChild(shadow, -1, _SHADOW_TAG_START + tag);
    }
    if (touchEnable) addToTouchResponders(tool.get());
    // Weak, because the page owns the tool and an owning link back would keep both alive.
    tool->benchParent = Weak<engine::Node>(this);
    list.push_back(tool);
}

void SpaBenchPage::addTool(const Ptr<ToolLayer>& tool, int tag, int page, float x, float y, int z,
                           const std::string& shadow, std::optional<float> shadowX, std::optional<float> shadowY,
                           bool touchEnable) {
    Ptr<engine::Node> node;
    if (!shadow.empty()) node = engine::Sprite::create(shadow);
    addTool(tool, tag, page, x, y, z, std::move(node), shadowX, shadowY, touchEnable);
}

ToolLayer* SpaBenchPage::getTool(int page, int index) const {
    // find is used rather than operator[], so asking for an unknown page does not add an empty
    // list for it.
    auto it = tools_.find(page);
    if (it == tools_.end() || index < 1 || index > static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(index - 1)].get();
}

void SpaBenchPage::toggleToolShadow(int toolTag, bool visible) {
    if (engine::Node* shadow = getChildByTag(_SHADOW_TAG_START + toolTag)) shadow->setVisible(visible);
}

}  // namespace game
