/*
 * Builds a scrolling grid of icon buttons and turns a press on one into a picture on a target
 * node. reloadData must come first: it stores the category's data and a weak handle to the target,
 * and choose works from these two. Cell 1 is the clear cell, so item n sits in cell n + 1. After a
 * choice the target changes first and the hooks run last.
 */
#include "game/benches/PopItemsLayer.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/SpriteLayer.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/ScratchLayer.h"

namespace game {

Ptr<PopItemsLayer> PopItemsLayer::create() { return Ptr<PopItemsLayer>(new PopItemsLayer()); }

float PopItemsLayer::gap() { return G::iOSValue(26.0f, 26.0f, 50.0f); }

float PopItemsLayer::contentHeight(int cells) {
    // The cast keeps the division from truncating, so a part-filled row counts in full: 5 cells
    // take 2 rows, and with a gap of 26 the height is 100 + 52 + 254 + 20 = 426.
    const float rows = std::ceil(static_cast<float>(cells) / kColumns);
    return kHeader + rows * gap() + rows * kCellSize + kFooter;
}

Vec2 PopItemsLayer::cellCentre(int cell, float hc) {
    const float g = gap();
    const float c = static_cast<float>((cell - 1) % kColumns);
    const float r = std::ceil(static_cast<float>(cell) / kColumns);
    // Rows count from the top but y grows upwards, hence the subtraction from hc. With a gap of 26
    // and hc 426, cell 5 is column 0 of row 2: x = 26 + 63.5 = 89.5, y = 426 - (254 + 78) = 94.
    return {g * (1 + c) + kCellSize * c + kCellSize / 2, hc - (kCellSize * r + g * (1 + r))};
}

void PopItemsLayer::reloadData(const DressItemData& data) {
    Ptr<PopItemsLayer> hold(this);
    engine::Node* target = data.targetParentLayer ? data.targetParentLayer->getChildByTag(data.targetTag) : nullptr;
    if (!target) applog("item chooser: no target tagged %d under the given parent", data.targetTag);
    // A missing target leaves this handle empty; choose then skips the picture but still runs the
    // hooks.
    target_ = Weak<engine::Node>(target);
    data_ = data;
    data_.targetParentLayer.reset();

    ScrollLayer* scroll = getScrollLayer();
    if (!scroll || !scroll->container) {
        applog("item chooser: no scroll layer tagged %d", scrollLayerTag);
        return;
    }
    Layer* container = scroll->container.get();
    container->removeAllTouchResponders();
    container->removeAllChildren(true);

    const int cells = std::max(0, data.itemCount) + 1;
    const float hc = contentHeight(cells);
    const float w = G::canvasSize ? G::canvasSize->width : getContentSize().width;
    container->setContentSize({w, hc});
    scroll->containerSize = {w, hc};

    Weak<PopItemsLayer> weak(this);
    container->layout({LayoutRecord{
        .cls = LayoutClass::ButtonLayer,
        .image = kCloseImage,
        .x = 20,
        .y = hc - kHeader,
        .z = 2001,
        .tag = kCloseTag,
        .touch = 20,
        .attributes = attributesOf<ButtonLayer>([this, weak](ButtonLayer& b) {
            closeButton_ = Weak<ButtonLayer>(&b);
            b.minClickInterval = 0.25f;
            // The button lives inside the chooser, so it refers to it weakly; an owning capture
            // would form a cycle.
            b.clickHandler = [weak](ButtonLayer*) {
                Ptr<PopItemsLayer> self = weak.lock();
                if (!self) return;
                if (auto close = self->closeHandler) close(self.get());
                engine::Audio::instance().playEffect(kClickSound, false);
            };
        }),
    }});

    for (int i = 1; i <= cells; ++i) {
        const std::string icon = i == 1 ? std::string(kClearImage) : fillPath(data.iconImages, {i - 1});
        auto cell = ButtonLayer::create(icon);
        cell->setPosition(cellCentre(i, hc));
        cell->clickHandler = [weak, i](ButtonLayer*) {
            if (Ptr<PopItemsLayer> self = weak.lock()) self->choose(i);
        };
        container->addChild(cell, 1, i);
        // Set before the cell joins the responders, because its place in their list is taken from
        // its priority.
        cell->setTouchPriority(10);
        container->addToTouchResponders(cell.get());
    }

    // The top of the content at the top of the view, also for content shorter than the view.
    if (scroll->scrollView) scroll->scrollView->setContentOffset({0, scroll->getContentSize().height - hc}, false);
}

void PopItemsLayer::choose(int cell) {
    Ptr<PopItemsLayer> hold(this);
    engine::Audio::instance().playEffect(kClickSound, false);

    std::optional<std::string> picture;
    // With 5 items and a default index of 3, cell 1 puts item 3 back; with a default of 0 picture
    // stays empty and the target is hidden.
    if (cell >= 2) picture = fillPath(data_.layerImages, {cell - 1});
    else if (data_.layerImagesDefaultIndex >= 1 && data_.layerImagesDefaultIndex <= data_.itemCount)
        picture = fillPath(data_.layerImages, {data_.layerImagesDefaultIndex});

    if (Ptr<engine::Node> target = target_.lock()) {
        target->setVisible(picture.has_value());
        if (picture && data_.isSratch) {
            if (auto* scratch = dynamic_cast<ScratchLayer*>(target.get()))
                // Only later strokes paint the new picture; the canvas keeps what it has.
                scratch->scratchSprite = engine::Sprite::create(*picture);
            else
                applog("item chooser: target %d is not a scratch layer", data_.targetTag);
        } else if (picture) {
            if (auto* sprite = dynamic_cast<SpriteLayer*>(target.get())) sprite->setSprite(*picture);
            else applog("item chooser: target %d is not a sprite layer", data_.targetTag);
        }
    }

    // Closing comes before the report, so an item hook that opens the chooser again is not undone
    // by closeHandler.
    if (auto close = closeHandler) close(this);
    if (cell == 1) {
        if (auto clear = itemsClearHandler) clear(this, data_.targetTag);
    } else if (auto click = itemsClickHandler) {
        click(this, data_.targetTag, cell);
    }
}

}  // namespace game
