// Layer::layout: builds children from records, in record order.
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"

namespace game {

void Layer::layout(const std::vector<LayoutRecord>& records) {
    for (const LayoutRecord& r : records) {
        Ptr<Layer> child;
        if (r.cls == LayoutClass::ButtonLayer) {
            auto button = ButtonLayer::create();
            if (!r.image.empty()) {
                button->setStateSprite(r.image, "normal");
                button->setState("normal");
            }
            child = button;
        } else {
            auto sprite = SpriteLayer::create();
            if (!r.image.empty()) sprite->setSprite(r.image);
            child = sprite;
        }
        // Widgets are placed by their centre: this puts the unscaled corner at (x, y).
        engine::Size s = child->getContentSize();
        child->setPosition(r.x + s.width / 2, r.y + s.height / 2);
        if (r.visible) child->setVisible(*r.visible);
        if (r.scale) child->setScale(*r.scale);
        addChild(child, r.z, r.tag);
        if (r.touch >= 0) {
            child->setTouchPriority(r.touch);
            addToTouchResponders(child.get());
        }
        if (r.attributes) r.attributes(*child);
    }
}

}  // namespace game
