/*
 * Tools are direct children found by tag: by default page 2, index 3 is 20003.
 */
#include "game/benches/DressBench.h"

namespace game {

Ptr<DressBench> DressBench::create() { return Ptr<DressBench>(new DressBench()); }

ToolLayer* DressBench::getTool(int page, int index) const {
    return getChildByTag<ToolLayer>(toolBaseTag * page + index);
}

}  // namespace game
