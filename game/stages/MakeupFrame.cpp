/*
 * Builds a makeup scene from a folder's row, its hooks and a shared MakeupStage, then answers the
 * bench and the item pop-up. create checks the row, sets up the model before asking for the item
 * records that name it as parent, and wires the handlers; enter, handed to sceneWithRoot, makes
 * the brushes and paint-in layers and binds the tools to them. A button press stores a record
 * position, counted from 1, in the pop-up, and picks and clears read it back from there. The
 * handlers share the stage and reach the views through it.
 */
#include "game/stages/MakeupFrame.h"

#include <algorithm>
#include <random>
#include <set>

#include "engine/audio/Audio.h"
#include "game/base/Globals.h"
#include "game/shell/SceneModule.h"
#include "game/stages/FrameRow.h"
#include "game/stages/ModelHandOver.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_tools.h"
#include "host/AdsPopupManager.h"

namespace game::makeup_frame {

namespace {

// The count goes back to 0 once it passes 3, so a cycle is four picks. With praiseTrigger 1 a line
// plays on picks 1, 5 and 9. The trigger is tested before the wrap, so 4 also works, while a value
// outside 1 to 4 stays silent.
constexpr int kPraiseCycle = 3;

host::AdsPopupManager* ads() { return host::AdsPopupManager::sharedManager(); }
engine::Audio& audio() { return engine::Audio::instance(); }

using StagePtr = std::shared_ptr<MakeupStage>;

// The target of a record, under the parent the record names.
engine::Node* targetOf(const MakeupItems& item) {
    engine::Node* parent = item.data.targetParentLayer.get();
    return parent ? parent->getChildByTag(item.data.targetTag) : nullptr;
}

// A paint-in target is emptied; a swap target hidden.
void undo(const MakeupItems& item) {
    engine::Node* target = targetOf(item);
    if (!target) return;
    if (!item.data.isSratch) target->setVisible(false);
    else if (auto* layer = dynamic_cast<ScratchLayer*>(target)) layer->reset();
}

// A record without its own button uses its place in the list: the third record with button 0
// belongs to button 3.
int buttonOf(const MakeupItems& item, int position) { return item.button ? item.button : position; }

bool paintsIn(const MakeupStage& s) {
    return std::any_of(s.items.begin(), s.items.end(), [](const MakeupItems& i) { return i.data.isSratch; });
}

void bindTools(const StagePtr& s, const MakeupHooks& hooks) {
    for (int position = 1; position <= static_cast<int>(s->items.size()); ++position) {
        const MakeupItems& item = s->items[static_cast<std::size_t>(position - 1)];
        if (!item.paint) continue;
        ToolLayer* tool = s->tool({1, buttonOf(item, position), item.name});
        // The layer must already hang under the record's parent, so enter builds the paint-in
        // layers before it calls bindTools.
        auto* layer = dynamic_cast<ScratchLayer*>(targetOf(item));
        if (!tool) continue;
        if (!layer) {
            applog("%s: no paint-in layer for the %s", s->sceneName, item.name);
            continue;
        }
        std::function<void(float)> ended = [position, strokeEnded = hooks.strokeEnded](float share) {
            if (strokeEnded) strokeEnded(position, share);
            else applog("p:%.1f", share);
        };
        config_tools::performScratch(tool, Ptr<ScratchLayer>(layer), false, s->brush(item.paint->brush), ended,
                                     item.paint->opacity);
    }
}

void enter(const MakeupFolder& folder, const StagePtr& s, const MakeupHooks& hooks, Layer* root) {
    // One flag per line, all cleared, so a new enter lets the first-click lines play again.
    // popHandler relies on both lists having the same length.
    s->firstClicked.assign(folder.firstClickVoices.size(), false);
    if (folder.freshEnter) {
        audio().stopAllEffects();
        s->soundCount = 0;
    }
    ads()->showBannerAd();
    if (folder.enterVoice) audio().playEffect(folder.enterVoice);
    spa_routines::touchLockout(root, kLockoutSeconds);
    // Brushes come before the layers and bindTools, which both pass them on. They are made only
    // when some record is a paint-in one.
    if (paintsIn(*s)) s->makeBrushes();
    if (hooks.paintLayers) hooks.paintLayers();
    else if (hooks.paintRows)
        if (SpriteLayer* model = s->model.get())
            config_model::addScratchLayers(hooks.paintRows(), model, s->brush(folder.paintLayerBrush));
    bindTools(s, hooks);
    hooks.configTools();
    hooks.face();
    if (folder.enterPose) {
        if (folder.enterPoseSeconds > 0) moveModel(s->model.get(), folder.enterPose(), folder.enterPoseSeconds);
        else placeModel(s->model.get(), folder.enterPose());
    }
    if (folder.eyes) followEyes(*s, *folder.eyes, [&s](const BenchSlot& at) { return s->tool(at); });
    hooks.setUp();
}

void popHandler(const MakeupFolder& folder, const StagePtr& s, const MakeupHooks& hooks, ButtonLayer* button) {
    PopItemsLayer* pop = s->pop.get();
    if (!pop || !button) return;
    const Category category = categoryOfButtonTag(button->getTag());
    const std::optional<int> chosen = hooks.chooseRecord ? hooks.chooseRecord(category.index) : category.position();
    if (!chosen) return;
    const MakeupItems* item = s->record(*chosen);
    if (!item) {
        applog("%s: no items for the category button tagged %d", s->sceneName, button->getTag());
        return;
    }
    pop->setVisible(true);
    pop->reloadData(item->data);
    ads()->hideBannerAd();
    // Later picks and clears find their record through openIndex, so it holds the chosen record,
    // which chooseRecord can make differ from the button's index.
    pop->openPage = category.page;
    pop->openIndex = *chosen;
    const auto flag = static_cast<std::size_t>(category.index - 1);
    // The flag and the line go by button, not by record, and an index of 0 has neither. Until
    // enter has filled firstClicked the list is empty and the function ends here.
    if (category.index < 1 || flag >= s->firstClicked.size() || s->firstClicked[flag]) return;
    s->firstClicked[flag] = true;
    if (const char* line = folder.firstClickVoices[flag]) {
        audio().stopAllEffects();
        audio().playEffect(line);
    }
}

void praise(const MakeupFolder& folder, MakeupStage& s, const MakeupItems& item) {
    // An empty pool ends here, before the count moves and before lines.size() - 1 could wrap, so
    // an extraPraise alone is not played.
    if (folder.praise.empty()) return;
    ++s.soundCount;
    if (s.soundCount == folder.praiseTrigger) {
        std::vector<const char*> lines = folder.praise;
        if (item.extraPraise) lines.push_back(item.extraPraise);
        std::mt19937 random(praiseSeed(std::time(nullptr)));
        std::uniform_int_distribution<std::size_t> pick(0, lines.size() - 1);
        audio().playEffect(lines[pick(random)]);
    }
    if (s.soundCount > kPraiseCycle) s.soundCount = 0;
}

void itemsClickHandler(const MakeupFolder& folder, const StagePtr& s, const MakeupHooks& hooks, PopItemsLayer* pop,
                       int cell) {
    const int position = pop->openIndex;
    const MakeupItems* item = s->record(position);
    if (!item) return;
    ToolLayer* tool = s->categoryTool(buttonOf(*item, position));
    hooks.picked(position, cell, tool);
    if (tool) tool->setVisible(true);
    praise(folder, *s, *item);
}

void itemsClearHandler(const MakeupFolder& folder, const StagePtr& s, const MakeupHooks& hooks, PopItemsLayer* pop) {
    ads()->showBannerAd();
    const int position = pop->openIndex;
    const MakeupItems* item = s->record(position);
    if (!item) return;
    undo(*item);
    if (folder.clearHidesTool)
        if (ToolLayer* tool = s->categoryTool(buttonOf(*item, position))) tool->setVisible(false);
    hooks.cleared(position);
}

void resetHandler(const StagePtr& s, const MakeupHooks& hooks) {
    // Records can share a target, such as two categories painting one layer. The set has each node
    // undone once, in the manner of the first record that names it.
    std::set<const engine::Node*> undone;
    for (const MakeupItems& item : s->items)
        if (undone.insert(targetOf(item)).second) undo(item);
    hooks.reset();
}

}  // namespace

Category categoryOfButtonTag(int tag) {
    // The inverse of DressBench::categoryButtonTag: ceil(tag / 1000) - 1 for positive tags.
    constexpr int perPage = DressBench::kCategoryTagsPerPage;
    // Adding perPage - 1 rounds the division up. With 1000 tags a page, 1003 gives 2002 / 1000 - 1
    // = page 1 and index 3. An exact 2000 also gives page 1, with index 0, whose position 0 finds
    // no record.
    return {.page = (tag + perPage - 1) / perPage - 1, .index = tag % perPage};
}

unsigned praiseSeed(std::time_t now) {
    std::string digits = std::to_string(static_cast<long long>(now));
    std::reverse(digits.begin(), digits.end());
    // Reversed, the fastest-changing digits lead and survive the cut: 1234567890 turns into
    // 0987654321, then 098765, read as 98765. The min keeps resize from lengthening a shorter
    // number.
    digits.resize(std::min<std::size_t>(digits.size(), 6));
    return static_cast<unsigned>(std::stoul(digits));
}

const Ptr<engine::Node>& MakeupStage::brush(Brush b) const {
    switch (b) {
    case Brush::Medium: return brushSolidMedium;
    case Brush::Small: return brushSolidSmall;
    case Brush::Large: break;
    }
    return brushSolid;
}

ToolLayer* MakeupStage::categoryTool(int button) const {
    DressBench* b = bench.get();
    return b ? b->getTool(1, button) : nullptr;
}

const MakeupItems* MakeupStage::record(int position) const {
    if (position < 1 || position > static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(position - 1)];
}

engine::Ptr<engine::Scene> create(const MakeupFolder& folder, const std::shared_ptr<MakeupStage>& stage,
                                  MakeupHooks hooks) {
    // Checked before anything is built, as both entries are called later without a test.
    requireRowEntry(folder.createMakeupBench != nullptr, folder.sceneName, "bench builder (createMakeupBench)");
    requireRowEntry(folder.showScene != nullptr, folder.sceneName, "show scene (where next leads)");
    const StagePtr& s = stage;
    s->sceneName = folder.sceneName;

    auto root = Layer::create();
    s->root = root.get();
    auto background = Layer::create();
    background->layout({backgroundRecord(folder.backgroundPicture, kBackgroundPictureTag)});
    s->background = background.get();

    Ptr<SpriteLayer> model;
    if (hooks.takeModel) {
        model = hooks.takeModel();
    } else {
        model = SpriteLayer::create();
        if (hooks.modelRecords) model->layout(hooks.modelRecords());
    }
    if (model) {
        model->setName("model");
        // The model hangs in the background before buildModel and items run, because the records
        // name it or a part of it as their parent.
        background->addChild(model, kModelZ);
        if (folder.pose) placeModel(model.get(), folder.pose());
    } else {
        applog("%s: no model to make up", folder.sceneName);
    }
    s->model = model.get();
    hooks.buildModel();

    s->items = hooks.items ? hooks.items() : std::vector<MakeupItems>{};

    auto [bench, pop] = folder.createMakeupBench();
    s->bench = bench.get();
    s->pop = pop.get();
    if (pop) pop->setVisible(false);
    // The handlers copy the row and the hooks, as folder is the caller's reference and they run
    // after create has returned. A hook that keeps state between calls must reach it through a
    // pointer or reference, since each handler has its own copy.
    bench->popHandler = [folder, s, hooks](DressBench*, ButtonLayer* button) { popHandler(folder, s, hooks, button); };
    bench->doneHandler = [folder, s, hooks](DressBench*) {
        // Runs first because toShow ends the model's transient effects and replaces the scene.
        hooks.beforeHandOver();
        hand_over::toShow(s->model.get(), folder.setsShowId, folder.showScene);
    };
    bench->resetHandler = [s, hooks](DressBench*) { resetHandler(s, hooks); };
    root->addChild(bench, folder.benchZ);
    bench->setTouchPriority(folder.benchPriority);
    if (folder.benchTouchThrough) {
        bench->touchThroughTransparent = true;
        // The category page spans the screen; touch-through too, or it would take every touch
        // the buttons and tools miss and the root's own touches would never come.
        if (Layer* page = bench->getPageLayer(1)) page->touchThroughTransparent = true;
    }
    root->addToTouchResponders(bench.get());
    if (pop) {
        pop->closeHandler = [hooks](PopItemsLayer* p) {
            p->setVisible(false);
            ads()->showBannerAd();
            hooks.closed();
        };
        pop->itemsClearHandler = [folder, s, hooks](PopItemsLayer* p, int) { itemsClearHandler(folder, s, hooks, p); };
        pop->itemsClickHandler = [folder, s, hooks](PopItemsLayer* p, int, int cell) {
            itemsClickHandler(folder, s, hooks, p, cell);
        };
    }

    root->addChild(background, kBackgroundZ);
    hooks.afterBuild();
    // The hooks move into the enter callback last, after the other handlers have taken their
    // copies and afterBuild has run.
    return sceneWithRoot(root, folder.sceneName, [folder, s, hooks = std::move(hooks)](Layer* r) {
        enter(folder, s, hooks, r);
    });
}

}  // namespace game::makeup_frame
