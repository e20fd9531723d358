/*
 * Joins the window's rectangle with the visible one, so a backdrop covers both.
 */
#include "host/HostWidgets.h"

#include "engine/core/Director.h"

namespace host::widgets {

engine::Rect screenRect() {
    auto& d = engine::Director::instance();
    return engine::Rect({0, 0}, d.getWinSize()).unionWith({d.getVisibleOrigin(), d.getVisibleSize()});
}

}  // namespace host::widgets
