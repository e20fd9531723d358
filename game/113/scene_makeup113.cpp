#include "game/113/scene_makeup113.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/113/config_bench113.h"
#include "game/113/config_spa113.h"
#include "game/113/model113.h"
#include "game/113/scene_show113.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/NodeVisibility.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/MakeupFrame.h"
#include "game/stages/ModelHandOver.h"
#include "game/stages/SpaRoutines.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"

namespace game::scene_makeup113 {

namespace {

using engine::Node;
using engine::Vec2;
namespace config = config_makeup113;
namespace tag = config_makeup113::tag;
namespace z = config_makeup113::z;
namespace face = config_spa113::tag;
using config::kNails;

constexpr BenchSlot kTattooTool{1, kTattooButton, "hand tattoo tool"};
constexpr BenchSlot kPolishTool{1, kPolishButton, "nail polish tool"};

const makeup_frame::MakeupFolder kFolder{
    .sceneName = kName,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .createMakeupBench = config_bench113::createMakeupBench,
    .showScene = scene_show113::create,
    .enterVoice = kEnterVoice,
    .firstClickVoices = {std::begin(kFirstClickVoices), std::end(kFirstClickVoices)},
    .praise = {std::begin(kPraiseVoices), std::end(kPraiseVoices)},
    .praiseTrigger = kPraiseTrigger,
    .benchZ = 1000,
    .benchPriority = 100,
    .benchTouchThrough = true,
    .paintLayerBrush = makeup_frame::Brush::Small,
    .setsShowId = true,
    .eyes = EyesFollow{.eyeTag = face::eye, .radius = kEyeRadius, .rootTouches = false,
                       .tools = {kTattooTool, kPolishTool}},
};

// One visit's state. The frame's hooks hold it shared; what the visit puts on the face model
// (which outlives the visit) holds it weakly, so nothing of an ended visit acts on a new one.
struct State : makeup_frame::MakeupStage {
    Weak<SpriteLayer> back;
    std::shared_ptr<spa_routines::Expression> face = std::make_shared<spa_routines::Expression>();
    // The nail in close-up; none in the hand view.
    std::optional<int> zoomed;
    // What the polish tool paints; it keeps its aim until it is given another.
    Weak<ScratchLayer> polishAim;
};

using StatePtr = std::shared_ptr<State>;
using WeakState = std::weak_ptr<State>;

Node* onBack(const State& s, int t) {
    SpriteLayer* b = s.back.get();
    return b ? b->getChildByTag(t) : nullptr;
}

// The corner of a layer scaled by `scale` at `corner`, at depth `zOrder` in its parent.
void place(Node* layer, Vec2 corner, float scale, int zOrder) {
    if (!layer) return;
    layer->setScale(scale);
    const engine::Size size = layer->getContentSize();
    layer->setPosition(corner.x + size.width * scale / 2, corner.y + size.height * scale / 2);
    if (Node* parent = layer->getParent()) parent->reorderChild(layer, zOrder);
}

// Each nail's hint and button stand on the nail.
void centreOn(Node* n, const Node* nail) {
    if (n && nail) n->setPosition(nail->getPosition());
}

// The finger stands under its nail in the close-up: centred on it, the nail at its tip.
void alignFinger(Node* finger, const Node* polish) {
    if (!finger || !polish) return;
    const engine::Size nail = polish->getContentSize() * polish->getScale();
    const engine::Size size = finger->getContentSize() * finger->getScale();
    const Vec2 at = polish->getPosition();
    finger->setPosition(at.x, at.y + nail.height / 2 - size.height / 2);
}

void showNailButtons(const State& s, bool visible) {
    for (int n = 1; n <= kNails; ++n) setVisible(onBack(s, tag::tiptouch(n)), visible);
}

void winkTouchtip(const State& s, bool enabled) {
    for (int n = 1; n <= kNails; ++n)
        config_tools::winkLayer(enabled, dynamic_cast<SpriteLayer*>(onBack(s, tag::touchtip(n))));
}

// The back of the hand with its bite mark, wounds and abrasions: hidden, or shown as her spa
// stage left them (a bandaged wound stays hidden, a wiped abrasion stays clear).
void showHand(const State& s, bool visible) {
    SpriteLayer* b = s.back.get();
    if (!b) return;
    setVisible(b->getChildByTag(face::hand2), visible);
    setVisible(b->getChildByTag(face::hurt5), visible);
    for (const Ptr<Node>& wound : config_model::getOneByOneLayers(config_spa113::hurt3Data(), b)) {
        const Marks* m = findMarks(wound.get());
        wound->setVisible(visible && !(m && m->isDrop));
    }
    for (const Ptr<Node>& abrasion : config_model::getOneByOneLayers(config_spa113::hurt4Data(), b))
        abrasion->setVisible(visible);
}

// The bench's next and reset buttons and its tattoo button belong to the hand view.
void showBenchButtons(const State& s, bool visible) {
    DressBench* bench = s.bench.get();
    if (!bench) return;
    setVisible(bench->next.button.get(), visible);
    setVisible(bench->reset.button.get(), visible);
    if (Layer* page = bench->getPageLayer(1))
        setVisible(page->getChildByTag(DressBench::categoryButtonTag(1, kTattooButton)), visible);
}

void hideTools(const State& s) {
    setVisible(s.categoryTool(kTattooButton), false);
    setVisible(s.categoryTool(kPolishButton), false);
}

bool popOpen(const State& s) {
    PopItemsLayer* pop = s.pop.get();
    return pop && pop->isVisible();
}

// The close-up of `nail`, or (none) the whole back of the hand.
void drawFinger(State& s, std::optional<int> nail) {
    s.zoomed = nail;
    const bool zoom = nail.has_value();
    // Hidden while the pop-up is open, also when the close-up closes under it.
    showNailButtons(s, !zoom && !popOpen(s));
    winkTouchtip(s, false);
    showHand(s, !zoom);
    setVisible(onBack(s, tag::tattoo), !zoom);
    for (int n = 1; n <= kNails; ++n) {
        Node* polish = onBack(s, tag::polish(n));
        setVisible(polish, !zoom || n == *nail);
        if (!zoom) {
            place(polish, config::handPoint(n), config::kHandScale, z::polishInHand);
            centreOn(onBack(s, tag::touchtip(n)), polish);
            centreOn(onBack(s, tag::tiptouch(n)), polish);
        }
        setVisible(onBack(s, tag::finger(n)), false);
    }
    hideTools(s);
    if (SpriteLayer* model = s.model.get()) {
        setVisible(model->getChildByTag(tag::board1), zoom);
        setVisible(model->getChildByTag(tag::board2), zoom);
        setVisible(model->getChildByTag(tag::boardClose), zoom);
    }
    showBenchButtons(s, !zoom);
    if (!zoom) return;
    Node* polish = onBack(s, tag::polish(*nail));
    place(polish, config::closeUpPoint(*nail), 1, z::polish);
    Node* finger = onBack(s, tag::finger(*nail));
    alignFinger(finger, polish);
    setVisible(finger, true);
}

void aimPolish(State& s, int nail) {
    if (auto* layer = dynamic_cast<ScratchLayer*>(onBack(s, tag::polish(nail)))) s.polishAim = layer;
}

// The tattoo tool is bound by the frame; the polish tool paints whichever nail a pick last
// aimed it at, so one binding serves every nail.
void configTools(const StatePtr& s) {
    ToolLayer* tool = s->tool(kPolishTool);
    if (!tool) return;
    WeakState w = s;
    config_tools::performScratch(
        tool,
        [w]() -> ScratchLayer* {
            const StatePtr state = w.lock();
            return state ? state->polishAim.get() : nullptr;
        },
        false, s->brush(makeup_frame::Brush::Medium), [](float share) { applog("p:%.1f", share); }, kToolOpacity);
}

Ptr<SpriteLayer> takeModel() {
    const Ptr<Layer> taken = hand_over::takeFromSpa();
    Ptr<SpriteLayer> model(dynamic_cast<SpriteLayer*>(taken.get()));
    // Its scene has ended by now; were it still standing somewhere, it moves here whole.
    if (model && model->getParent()) model->removeFromParent(false);
    return model;
}

// A responder of the root that takes a touch only where one of its own visible responders is.
void respondOverBench(Layer* root, Layer* view) {
    if (!root || !view) return;
    view->touchThroughTransparent = true;
    view->setTouchPriority(kViewPriority);
    root->addToTouchResponders(view);
}

void removeFromBack(SpriteLayer* back, int t) {
    while (Node* n = back->getChildByTag(t)) {
        if (auto* layer = dynamic_cast<Layer*>(n)) back->removeFromTouchResponders(layer);
        n->removeFromParent(true);
    }
}

// A button made outside the bench builder: no click sound, one click a second.
std::function<void(Layer&)> quietButton(std::function<void()> click) {
    return attributesOf<ButtonLayer>([click = std::move(click)](ButtonLayer& b) {
        b.touchSound.reset();
        b.defaultTouchSound.reset();
        b.minClickInterval = 1;
        b.clickHandler = [click](ButtonLayer*) { click(); };
    });
}

// Each nail's finger picture (hidden), arrow hint and nail button, once: those an earlier
// visit left on the back view go first. The hand view centres hint and button on the nail.
void layOutNails(const StatePtr& s) {
    SpriteLayer* b = s->back.get();
    if (!b) return;
    for (int n = 1; n <= kNails; ++n)
        for (int t : {tag::finger(n), tag::touchtip(n), tag::tiptouch(n)}) removeFromBack(b, t);
    const WeakState w = s;
    std::vector<LayoutRecord> records;
    for (int n = 1; n <= kNails; ++n) {
        const Vec2 hand = config::handPoint(n);
        const Vec2 closeUp = config::closeUpPoint(n);
        records.push_back({.image = fillPath("113/finger/%d.png", {n}), .x = closeUp.x, .y = closeUp.y,
                           .z = z::finger, .tag = tag::finger(n), .visible = false});
        records.push_back({.image = "menu/arrow.png", .x = hand.x, .y = hand.y, .z = z::touchtip,
                           .tag = tag::touchtip(n)});
        records.push_back({.cls = LayoutClass::ButtonLayer,
                           .image = "menu/arrowTouch.png",
                           .x = hand.x,
                           .y = hand.y,
                           .z = z::tiptouch,
                           .tag = tag::tiptouch(n),
                           .touch = kNailButtonPriority,
                           .attributes = quietButton([w, n] {
                               if (const StatePtr state = w.lock()) drawFinger(*state, n);
                           })});
    }
    b->layout(records);
}

// The close-up's boards and close button, made on the first visit and kept by the face
// model; whichever visit made it, the close button closes this visit's close-up.
void layOutCloseUp(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    const Vec2 board = config::boardCorner();
    const Vec2 close = config::closeButtonCorner();
    std::vector<LayoutRecord> missing;
    auto unlessThere = [&](LayoutRecord r) {
        if (!model->getChildByTag(r.tag)) missing.push_back(std::move(r));
    };
    unlessThere({.image = "113/makeup/3a.png", .x = board.x, .y = board.y, .z = z::board1, .tag = tag::board1,
                 .visible = false});
    unlessThere({.image = "113/makeup/3b.png", .x = board.x, .y = board.y, .z = z::board2, .tag = tag::board2,
                 .visible = false});
    unlessThere({.cls = LayoutClass::ButtonLayer, .image = "menu/12.png", .x = close.x, .y = close.y,
                 .z = z::boardClose, .tag = tag::boardClose, .touch = kCloseButtonPriority, .visible = false});
    model->layout(missing);
    if (auto* button = model->getChildByTag<ButtonLayer>(tag::boardClose)) {
        const WeakState w = s;
        quietButton([w] {
            if (const StatePtr state = w.lock()) drawFinger(*state, std::nullopt);
        })(*button);
    }
}

void buildModel(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    s->back = model113::backView(model);
    s->face = model113::expression(model, std::nullopt);
    respondOverBench(s->root.get(), model);
    respondOverBench(s->root.get(), s->back.get());
    layOutNails(s);
}

// The six paint-in layers, unless an earlier visit left them with their paint.
void addPaintLayers(const State& s) {
    SpriteLayer* b = s.back.get();
    if (!b) return;
    std::vector<ScratchRow> missing;
    for (const ScratchRow& row : config::scratchData())
        if (!b->getChildByTag(row.tag)) missing.push_back(row);
    config_model::addScratchLayers(missing, b, s.brush(kFolder.paintLayerBrush));
}

std::vector<makeup_frame::MakeupItems> itemRecords(const State& s) {
    const Ptr<Node> back(s.back.get());
    auto data = [&back](std::string icons, std::string pictures, int target) {
        return DressItemData{.iconImages = std::move(icons),
                             .layerImages = std::move(pictures),
                             .targetParentLayer = back,
                             .targetTag = target,
                             .itemCount = kItems,
                             .layerImagesDefaultIndex = 1,
                             .isSratch = true};
    };
    std::vector<makeup_frame::MakeupItems> items{
        {.name = "hand tattoo tool",
         .data = data("113/makeup/icons/tattoo/%d.png", "113/makeup/tattoo/%d.png", tag::tattoo),
         .paint = makeup_frame::MakeupItems::Paint{makeup_frame::Brush::Medium, kToolOpacity}}};
    // One record a nail behind the one polish button; the nail's number is filled now, the
    // item's stays a %d for the pop-up.
    for (int n = 1; n <= kNails; ++n)
        items.push_back({.name = "nail polish tool",
                         .data = data("113/makeup/icons/polish/%d.png",
                                      fillPath("113/makeup/polish/%d/%s.png", {n, std::string("%d")}), tag::polish(n)),
                         .button = kPolishButton});
    return items;
}

// The polish button opens the polish of the nail in close-up; in the hand view it opens
// nothing and the hints blink anew to show where to start.
std::optional<int> chooseRecord(State& s, int button) {
    if (button == kPolishButton && !s.zoomed) {
        winkTouchtip(s, true);
        return std::nullopt;
    }
    showNailButtons(s, false);
    return button == kPolishButton ? 1 + *s.zoomed : button;
}

makeup_frame::MakeupHooks hooks(const StatePtr& s) {
    return {
        .takeModel = takeModel,
        .buildModel = [s] { buildModel(s); },
        .items = [s] { return itemRecords(*s); },
        .afterBuild = [s] { layOutCloseUp(s); },
        .paintLayers = [s] { addPaintLayers(*s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { spa_routines::sadAction(s->face, false); },
        .setUp =
            [s] {
                drawFinger(*s, std::nullopt);
                winkTouchtip(*s, true);
                model113::showBackView(s->model.get(), true);
            },
        .chooseRecord = [s](int button) { return chooseRecord(*s, button); },
        // A pick of nail n's polish aims the tool at nail n, even when the close-up was
        // closed under the open pop-up.
        .picked = [s](int position, int, ToolLayer*) { if (position > 1) aimPolish(*s, position - 1); },
        .closed =
            [s] {
                if (!s->zoomed) showNailButtons(*s, true);
            },
        .beforeHandOver = [s] { winkTouchtip(*s, false); },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    config::reloadConfig();
    auto s = std::make_shared<State>();
    return makeup_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_makeup113
