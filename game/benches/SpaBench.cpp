/*
 * Looks a tool up in two steps, the page by tag and then that page's own list: getTool(2, 3) asks
 * page 1002 for its third tool.
 */
#include "game/benches/SpaBench.h"

namespace game {

Ptr<SpaBench> SpaBench::create() { return Ptr<SpaBench>(new SpaBench()); }

SpaBenchPage* SpaBench::getPage(int page) const { return getChildByTag<SpaBenchPage>(kPageTagBase + page); }

ToolLayer* SpaBench::getTool(int page, int index) const {
    SpaBenchPage* layer = getPage(page);
    return layer ? layer->getTool(page, index) : nullptr;
}

Ptr<SpaBenchMenuLayer> SpaBenchMenuLayer::create() { return Ptr<SpaBenchMenuLayer>(new SpaBenchMenuLayer()); }

}  // namespace game
