#pragma once
// The item chooser of the makeup bench: over a dimmed backdrop, a vertical grid of item icons,
// four to a row, with a close button above and a clear cell first. Choosing a cell applies
// its picture to one layer of the model, closes the chooser through the scene's hook and
// reports the choice.
#include <functional>
#include <string>

#include "game/framework/ButtonLayer.h"
#include "game/framework/Layer.h"
#include "game/framework/ScrollLayer.h"

namespace game {

class PopItemsLayer;

// One category's items, as the makeup scene hands them to reloadData.
struct DressItemData {
    std::string iconImages;   // one %d: item n, from 1
    std::string layerImages;  // one %d: the picture item n applies
    Ptr<engine::Node> targetParentLayer;
    int targetTag = 0;
    int itemCount = 0;
    // The item the clear cell puts back; out of 1..itemCount the clear cell hides the target.
    int layerImagesDefaultIndex = 0;
    // true: the target is a paint-in ScratchLayer; false: a SpriteLayer whose picture is swapped.
    bool isSratch = false;
};

// The hooks the makeup scene sets on the chooser; each does nothing by default.
struct PopItemsHandlers {
    std::function<void(PopItemsLayer* chooser)> closeHandler = [](PopItemsLayer*) {};
    // After the clear cell was chosen.
    std::function<void(PopItemsLayer* chooser, int targetTag)> itemsClearHandler = [](PopItemsLayer*, int) {};
    // After an item was chosen; cell is the item number plus 1.
    std::function<void(PopItemsLayer* chooser, int targetTag, int cell)> itemsClickHandler = [](PopItemsLayer*, int,
                                                                                                 int) {};
};

class PopItemsLayer : public Layer, public PopItemsHandlers {
public:
    static constexpr int kCloseTag = 11;
    static constexpr int kColumns = 4;
    static constexpr float kCellSize = 127;
    static constexpr float kHeader = 100;
    static constexpr float kFooter = 20;
    static constexpr const char* kClickSound = "sfx/common/menu-item-click.mp3";
    static constexpr const char* kClearImage = "menu/8.png";
    static constexpr const char* kCloseImage = "menu/9.png";

    static Ptr<PopItemsLayer> create();

    // Rebuilds the grid for one category and scrolls to its top; visibility is the caller's.
    void reloadData(const DressItemData& data);

    int scrollLayerTag = 0;
    // Found by this handle: from ten items on, item cell 11 carries the close button's tag.
    ButtonLayer* getCloseButton() const { return closeButton_.get(); }
    ScrollLayer* getScrollLayer() const { return getChildByTag<ScrollLayer>(scrollLayerTag); }
    // The last category's data (its targetParentLayer is not kept).
    const DressItemData& data() const { return data_; }
    engine::Node* target() const { return target_.get(); }

    // The category the scene opened last, kept here for its item hooks.
    int openPage = 0;
    int openIndex = 0;

    // Grid geometry for a count of cells.
    static float gap();
    static float contentHeight(int cells);
    static Vec2 cellCentre(int cell, float contentHeight);

protected:
    PopItemsLayer() = default;

private:
    void choose(int cell);

    // The data of the last reloadData, without its parent: the chooser must not keep the
    // model (or a layer holding the chooser) alive.
    DressItemData data_;
    Weak<engine::Node> target_;
    Weak<ButtonLayer> closeButton_;
};

}  // namespace game
