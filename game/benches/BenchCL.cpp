/*
 * Turns plain bench tables into live node trees and then drives their paging, tips and sliding
 * controls. The spa half works in two stages: a builder keeps the tables, and each call makes a
 * bench, its menu and its pages. The makeup half builds straight away: category pages first, then
 * the control buttons, then the item chooser. Each half has one static state object holding weak
 * references to its pages and tools or tips. A build resets that state before filling it, and the
 * button and touch closures read it when they fire, not when they are made.
 */
#include "game/benches/BenchCL.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Sprite.h"
#include "game/benches/BenchRoutes.h"
#include "game/framework/LayoutRecord.h"
#include "game/framework/ScrollLayer.h"
#include "game/base/Globals.h"

namespace game::BenchCL {

namespace {

// Falls back to the window size while no design resolution has been set, so a bench can still be
// laid out then.
engine::Size canvas() {
    return G::canvasSize ? *G::canvasSize : engine::Director::instance().getWinSize();
}

// --- spa bench state -----------------------------------------------------------------------

struct SpaState {
    // Weak, so this static state never keeps a finished scene's nodes alive. Entries can turn null
    // at any time and must be checked on use.
    std::vector<Weak<SpaBenchPage>> pages;
    std::vector<Weak<engine::Node>> tips;
    int current = 1;
};

// The state is created on first use, so it doesn't depend on the initialisation order of other
// statics.
SpaState& spaState() {
    static SpaState state;
    return state;
}

// Maps a page number counted from 1 to its index: page 1 is pages[0]. Null means either that the
// number is out of range or that the page has been destroyed; nextPage relies on the first case to
// notice the end.
SpaBenchPage* spaPage(int number) {
    const auto& pages = spaState().pages;
    if (number < 1 || number > static_cast<int>(pages.size())) return nullptr;
    return pages[static_cast<std::size_t>(number - 1)].get();
}

// A menu that is gone or a tag that isn't found makes this a no-op, so callers can pass the result
// of a failed lock.
void setButtonVisible(Layer* menu, int tag, bool visible) {
    if (engine::Node* button = menu ? menu->getChildByTag(tag) : nullptr) button->setVisible(visible);
}

// Both pages travel at even speed: the incoming one from beyond the right edge to the middle,
// the outgoing one towards the right edge. Moves still running are left to run.
void slidePages(SpaBenchPage* in, SpaBenchPage* out) {
    // Without an incoming page nothing moves, so the outgoing one stays in view.
    if (!in) return;
    const float w = canvas().width;
    const float y = in->getPositionY();
    // The page is placed off screen before it is made visible. On a canvas 640 wide it starts at x
    // 960 and ends at 320, while the outgoing page makes the reverse trip from 320 to 960.
    in->setPosition(1.5f * w, y);
    in->setVisible(true);
    if (out) out->runAction(engine::MoveTo::create(kPageSlideSeconds, {1.5f * w, y}));
    in->runAction(engine::MoveTo::create(kPageSlideSeconds, {w / 2, y}));
}

void reportPage(const Weak<SpaBench>& weakBench) {
    Ptr<SpaBench> bench = weakBench.lock();
    if (!bench) return;
    // The handler is copied before the call, so it may replace or clear switchHandle while it
    // runs. The locked bench stays alive until it returns.
    if (auto handle = bench->switchHandle) handle(bench.get(), spaState().current);
    else applog("spa bench: page %d shown, but no switchHandle is set", spaState().current);
}

// Counts up first and corrects afterwards. With three pages, a press on page 2 makes current 3,
// slides page 3 in and page 2 out, and swaps Next for Done. A further call on page 3 makes current
// 4, finds no such page, slides nothing and is set back to 3, yet still reports page 3.
void nextPage(const Weak<SpaBench>& bench, const Weak<SpaBenchMenuLayer>& weakMenu) {
    auto& st = spaState();
    const int count = static_cast<int>(st.pages.size());
    st.current += 1;
    if (SpaBenchPage* in = spaPage(st.current)) slidePages(in, spaPage(st.current - 1));
    if (st.current > count) st.current = count;
    Ptr<SpaBenchMenuLayer> menu = weakMenu.lock();
    if (st.current == count) {
        setButtonVisible(menu.get(), SpaBenchMenuLayer::kNextTag, false);
        setButtonVisible(menu.get(), SpaBenchMenuLayer::kDoneTag, true);
    }
    if (st.current > 1) setButtonVisible(menu.get(), SpaBenchMenuLayer::kPreTag, true);
    reportPage(bench);
}

// Steps back one page, never below 1. From page 3, current becomes 2, so page 2 is the incoming
// page and current + 1 names the one just left. Having stepped back, the bench can't be on its
// last page, so Next returns and Done goes; Pre goes too on reaching page 1.
void previousPage(const Weak<SpaBench>& bench, const Weak<SpaBenchMenuLayer>& weakMenu) {
    auto& st = spaState();
    st.current = std::max(1, st.current - 1);
    slidePages(spaPage(st.current), spaPage(st.current + 1));
    Ptr<SpaBenchMenuLayer> menu = weakMenu.lock();
    setButtonVisible(menu.get(), SpaBenchMenuLayer::kPreTag, st.current != 1);
    setButtonVisible(menu.get(), SpaBenchMenuLayer::kNextTag, true);
    setButtonVisible(menu.get(), SpaBenchMenuLayer::kDoneTag, false);
    reportPage(bench);
}

// Describes a menu button as a layout record. The click callback takes no argument, so it is
// wrapped in a handler that drops the button passed to it.
LayoutRecord menuButton(const BenchButtonSpec& spec, int z, int tag, bool visible, std::function<void()> click) {
    return LayoutRecord{
        .cls = LayoutClass::ButtonLayer,
        .image = spec.img,
        .x = spec.x,
        .y = spec.y,
        .z = z,
        .tag = tag,
        .touch = 1,
        .visible = visible,
        .attributes = attributesOf<ButtonLayer>([click = std::move(click)](ButtonLayer& b) {
            b.minClickInterval = 1;
            b.clickHandler = [click](ButtonLayer*) { click(); };
        }),
    };
}

// Builds bench and menu as two separate trees, tied together by closures and the shared state.
// Tips must be added in table order, because an item's tip number is its position in that list,
// counted from 1.
SpaBenchParts buildSpaBench(const SpaBenchPages& pages, const SpaBenchConfig& config) {
    auto bench = SpaBench::create();
    auto menu = SpaBenchMenuLayer::create();
    auto& st = spaState();
    // Clears the lists of an earlier build first. Otherwise the new pages would be appended behind
    // the old ones and page numbers would point at the wrong bench.
    st = SpaState{};

    bench->layout({LayoutRecord{.image = config.bg.value_or(""), .x = 0, .y = 0, .z = 1, .tag = SpaBench::kBackgroundTag,
                                .touch = -1}});

    // The closures below are stored in the menu itself or in its buttons. Strong references there
    // would form a cycle and neither tree would ever be released.
    Weak<SpaBench> weakBench(bench.get());
    Weak<SpaBenchMenuLayer> weakMenu(menu.get());
    menu->nextCall = [weakBench, weakMenu] { nextPage(weakBench, weakMenu); };
    menu->preCall = [weakBench, weakMenu] { previousPage(weakBench, weakMenu); };

    // Runs the bench's own handler before the configured callback. The callback still runs if the
    // bench is already gone or has no handler.
    auto done = [weakBench, doneCallBack = config.doneCallBack] {
        if (Ptr<SpaBench> b = weakBench.lock())
            if (auto handle = b->doneHandle) handle();
        if (doneCallBack) doneCallBack();
    };
    auto map = [mapCallBack = config.mapCallBack] {
        if (mapCallBack) mapCallBack();
    };
    // The Pre and Next buttons look up preCall and nextCall at the moment of the click, so a scene
    // may replace either one after the build and the buttons follow.
    menu->layout({
        menuButton(config.preBtn, config.btn_z, SpaBenchMenuLayer::kPreTag, false,
                   [weakMenu] { if (auto m = weakMenu.lock()) if (auto f = m->preCall) f(); }),
        menuButton(config.nextBtn, config.btn_z, SpaBenchMenuLayer::kNextTag, true,
                   [weakMenu] { if (auto m = weakMenu.lock()) if (auto f = m->nextCall) f(); }),
        menuButton(config.doneBtn, config.btn_z, SpaBenchMenuLayer::kDoneTag, false, done),
        menuButton(config.mapBtn, config.btn_z, SpaBenchMenuLayer::kMapTag, true, map),
    });

    for (const std::string& image : config.tip.img) {
        auto tip = engine::Sprite::create(image);
        tip->setPosition(config.tip.x, config.tip.y);
        tip->setVisible(false);
        menu->addChild(tip, config.tip.z);
        menu->tips.push_back(tip);
        // The same order as menu->tips, but weak: tipAnimate finds the tip here without owning it.
        st.tips.emplace_back(tip.get());
    }

    const engine::Size size = canvas();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const int pageNumber = static_cast<int>(p) + 1;
        auto page = SpaBenchPage::create();
        for (std::size_t j = 0; j < pages[p].size(); ++j) {
            const SpaBenchItem& item = pages[p][j];
            auto tool = ToolLayer::create(item.image, item.toolOptions);
            // First in the chains, so the scene's own actions run after them.
            const int tip = item.tip;
            tool->addTouchBeganAction([tip](ToolLayer*, Vec2) { tipAnimate(true, tip); });
            tool->addTouchEndedAction([tip](ToolLayer*, Vec2) { tipAnimate(false, tip); });
            // Tools are numbered from 1 within their page. The third item of the second page is
            // added as tool 3 of page 2.
            page->addTool(tool, static_cast<int>(j) + 1, pageNumber, item.x, item.y, item.z, item.shadow.value_or(""),
                          item.shadowX, item.shadowY, item.touchEnable);
            if (item.pickupStateImage) {
                tool->setStateSprite(*item.pickupStateImage, "pickup");
                tool->spriteStateOnPickUp = "pickup";
            }
        }
        page->setPosition(size.width / 2, size.height / 2);
        bench->addChild(page, config.pageLayer_z, SpaBench::kPageTagBase + pageNumber);
        bench->addToTouchResponders(page.get());
        page->setVisible(false);
        st.pages.emplace_back(page.get());
    }

    // Applied once all pages exist. A page is visible only if its number equals showPage, so a
    // number outside the table leaves every page hidden.
    st.current = config.showPage;
    for (std::size_t p = 0; p < st.pages.size(); ++p)
        if (SpaBenchPage* page = st.pages[p].get()) page->setVisible(static_cast<int>(p) + 1 == st.current);

    // The state holds only weak references, so the caller has to keep these parts or add them to a
    // scene.
    return {bench, menu};
}

// --- makeup bench state --------------------------------------------------------------------

struct MakeupPageSlot {
    Weak<Layer> layer;
    // The slide under way, kept so that exactly this action can be stopped. The strong reference
    // keeps the pointer valid after the move has ended.
    Ptr<engine::Action> slide;
};

struct MakeupState {
    std::vector<MakeupPageSlot> pages;
    std::vector<Weak<ToolLayer>> tools;
    int current = 1;
};

MakeupState& makeupState() {
    static MakeupState state;
    return state;
}

// Stops only the slide this node had under way, then starts a new one to x, keeping y.
void slideTo(engine::Node* node, Ptr<engine::Action>& slot, float x) {
    if (!node) return;
    // Without this, a quick pick-up and release would leave two moves pulling the same node
    // towards different x values.
    if (slot) node->stopAction(slot);
    slot = engine::MoveTo::create(kControlSlideSeconds, {x, node->getPositionY()});
    node->runAction(slot);
}

// Moves a control just past the screen edge, or back to its remembered x. For a button 100 wide on
// a canvas of 640, that is x 690 on the right or -50 on the left, with the position taken as its
// centre.
void slideControl(DressBench::Control& control, bool away, bool toLeft) {
    ButtonLayer* button = control.button.get();
    if (!button) return;
    const float w = button->getContentSize().width;
    const float out = toLeft ? -w / 2 : canvas().width + w / 2;
    slideTo(button, control.slide, away ? out : control.prePositionX);
}

// While a makeup tool is held the category column and the three buttons leave the screen.
void slideControls(const Weak<DressBench>& weakBench, bool away) {
    auto& st = makeupState();
    const int current = st.current;
    if (current >= 1 && current <= static_cast<int>(st.pages.size())) {
        MakeupPageSlot& slot = st.pages[static_cast<std::size_t>(current - 1)];
        // Returning to 0 is right because addCategoryPage leaves each page at its initial
        // position. Only the current page moves; the others are hidden.
        if (Layer* page = slot.layer.get()) slideTo(page, slot.slide, away ? -page->getContentSize().width / 2 : 0);
    }
    Ptr<DressBench> bench = weakBench.lock();
    if (!bench) return;
    slideControl(bench->next, away, false);
    slideControl(bench->map, away, false);
    slideControl(bench->reset, away, true);
}

// Makeup pages switch at once by visibility, with no slide. Pages that have been destroyed are
// skipped.
void showCurrentMakeupPage() {
    auto& st = makeupState();
    for (std::size_t p = 0; p < st.pages.size(); ++p)
        if (Layer* page = st.pages[p].layer.get()) page->setVisible(static_cast<int>(p) + 1 == st.current);
}

}  // namespace

SpaBenchBuilder createSpaBench(SpaBenchPages pages, SpaBenchConfig config) {
    // The tables move into the closure and are only read there, so every call builds from the same
    // unchanged data.
    return [pages = std::move(pages), config = std::move(config)] { return buildSpaBench(pages, config); };
}

void tipAnimate(bool show, int index) {
    const auto& tips = spaState().tips;
    if (index < 1 || index > static_cast<int>(tips.size())) return;
    engine::Node* tip = tips[static_cast<std::size_t>(index - 1)].get();
    if (!tip) return;
    if (show) {
        // Set to 0 before the tip is shown, so it doesn't flash at its earlier size before
        // growing.
        tip->setScale(0);
        tip->setVisible(true);
        tip->runAction(engine::ScaleTo::create(kTipSeconds, 1));
    } else {
        tip->runAction(engine::ScaleTo::create(kTipSeconds, 0));
    }
}

int currentSpaPage() { return spaState().current; }

// Tools are children of the bench, not of their page, so hiding a page doesn't hide them. The
// button handlers therefore call this separately.
void hideAllMakeupTools() {
    for (const auto& tool : makeupState().tools)
        if (ToolLayer* t = tool.get()) t->setVisible(false);
}

int currentMakeupPage() { return makeupState().current; }

namespace {

// A category's button on its page: pressing it hands the button to the bench's pop handler.
void addCategoryButton(DressBench* bench, Layer* pageLayer, int pageNumber, int k, const MakeupCategory& category,
                       const MakeupBenchConfig& config) {
    Weak<DressBench> weakBench(bench);
    auto button = ButtonLayer::create(category.image);
    const engine::Size s = button->getContentSize();
    // Places the column downwards from btn_y. With btn_y 800, buttons 100 high and a gap of 10,
    // the third button (k = 3) is centred at 800 - 2 * 110 = 580.
    button->setPosition(config.btn_x + s.width / 2,
                        config.btn_y - static_cast<float>(k - 1) * (s.height + config.btnOffset_y));
    button->clickHandler = [weakBench](ButtonLayer* sender) {
        // Keeps the button alive until the handler ends, even if the pop handler removes it from
        // its page.
        Ptr<ButtonLayer> hold(sender);
        if (Ptr<DressBench> b = weakBench.lock())
            if (auto pop = b->popHandler) pop(b.get(), sender);
        // Runs after the pop handler, so a tool shown directly inside that handler would be hidden
        // again here. Tools have to be shown later, for example when an item is chosen.
        hideAllMakeupTools();
    };
    pageLayer->addChild(button, 0, DressBench::categoryButtonTag(pageNumber, k));
    button->setTouchPriority(10);
    pageLayer->addToTouchResponders(button.get());
}

// A category's hidden tool on the bench: while it is held the bench's controls slide away.
void addCategoryTool(DressBench* bench, Layer* pageLayer, int pageNumber, int k, const MakeupTool& spec) {
    Weak<DressBench> weakBench(bench);
    auto tool = ToolLayer::create(spec.image, spec.toolOptions);
    tool->addTouchBeganAction([weakBench](ToolLayer*, Vec2) { slideControls(weakBench, true); });
    tool->addTouchEndedAction([weakBench](ToolLayer*, Vec2) { slideControls(weakBench, false); });
    tool->setPosition(spec.x, spec.y);
    tool->setTouchPriority(1);
    // The tag combines page and category: with a base of 10000, category 3 on page 2 gets 20003.
    bench->addChild(tool, spec.z, bench->toolBaseTag * pageNumber + k);
    tool->setVisible(false);
    makeupState().tools.emplace_back(tool.get());
    if (spec.touchEnable) pageLayer->addToTouchResponders(tool.get());
    if (spec.pickupStateImage) {
        tool->setStateSprite(*spec.pickupStateImage, "pickup");
        tool->spriteStateOnPickUp = "pickup";
    }
}

// One page of category buttons (and their tools), hidden until it is the current page.
void addCategoryPage(DressBench* bench, int pageNumber, const std::vector<MakeupCategory>& categories,
                     const MakeupBenchConfig& config) {
    auto pageLayer = Layer::create();
    pageLayer->setTag(DressBench::kPageTagBase + pageNumber);
    for (std::size_t c = 0; c < categories.size(); ++c) {
        const MakeupCategory& category = categories[c];
        const int k = static_cast<int>(c) + 1;
        addCategoryButton(bench, pageLayer.get(), pageNumber, k, category, config);
        if (category.tool) addCategoryTool(bench, pageLayer.get(), pageNumber, k, *category.tool);
    }
    bench->addChild(pageLayer, 0, DressBench::kPageTagBase + pageNumber);
    pageLayer->setTouchPriority(2);
    bench->addToTouchResponders(pageLayer.get());
    pageLayer->setVisible(false);
    // Pages must be added in ascending order, since the slot's index plus 1 is taken as the page
    // number everywhere else.
    makeupState().pages.push_back({Weak<Layer>(pageLayer.get()), nullptr});
}

// The next, reset and map buttons, and where each returns to after a tool was put down.
void addControls(DressBench* bench, int pageCount, const MakeupBenchConfig& config) {
    Weak<DressBench> weakBench(bench);
    // Captures config by reference, which is fine only because the records are built within this
    // call. The click closures outlive it, so they must capture what they need by value.
    auto control = [&config](const BenchButtonSpec& spec, int tag, std::function<void()> click) {
        return LayoutRecord{
            .cls = LayoutClass::ButtonLayer,
            .image = spec.img,
            .x = spec.x,
            .y = spec.y,
            .z = config.btn_z,
            .tag = tag,
            .touch = 20,
            .attributes = attributesOf<ButtonLayer>([click = std::move(click)](ButtonLayer& b) {
                b.minClickInterval = 1;
                b.clickHandler = [click](ButtonLayer*) { click(); };
            }),
        };
    };
    bench->layout({
        control(config.nextBtn, DressBench::kNextTag,
                [weakBench, pageCount] {
                    hideAllMakeupTools();
                    auto& state = makeupState();
                    // On the last page Next means done: the bench's handler is called, and the min
                    // below then keeps current at pageCount.
                    if (state.current == pageCount) {
                        Ptr<DressBench> b = weakBench.lock();
                        if (b && b->doneHandler) b->doneHandler(b.get());
                        else if (b) applog("makeup bench: next on the last page, but no doneHandler is set");
                    }
                    state.current = std::min(state.current + 1, pageCount);
                    showCurrentMakeupPage();
                }),
        control(config.resetBtn, DressBench::kResetTag,
                [weakBench] {
                    hideAllMakeupTools();
                    Ptr<DressBench> b = weakBench.lock();
                    if (b && b->resetHandler) b->resetHandler(b.get());
                    else if (b) applog("makeup bench: reset pressed, but no resetHandler is set");
                }),
        control(config.mapBtn, DressBench::kMapTag,
                [] {
                    hideAllMakeupTools();
                    BenchRoutes::goToMap();
                }),
    });
    // Has to run after the layout call, which creates the buttons, and before any tool is held,
    // because it records their resting x. A button that isn't found is stored as null, and
    // slideControl then skips it.
    auto remember = [bench](DressBench::Control& slot, int tag) {
        auto* button = bench->getChildByTag<ButtonLayer>(tag);
        slot.button = Weak<ButtonLayer>(button);
        slot.prePositionX = button ? button->getPositionX() : 0;
    };
    remember(bench->next, DressBench::kNextTag);
    remember(bench->reset, DressBench::kResetTag);
    remember(bench->map, DressBench::kMapTag);
}

// The item chooser over a dimmed backdrop: a vertical scroll of the category's items.
Ptr<PopItemsLayer> addItemChooser(DressBench* bench) {
    const engine::Size size = canvas();
    auto popup = PopItemsLayer::create();
    // Black at 153 of 255, so the backdrop is 60 percent opaque and the bench stays visible behind
    // the chooser.
    popup->addChild(engine::ColorLayer::create({0, 0, 0, 153}, size.width, size.height));
    auto scroll = ScrollLayer::create();
    scroll->setContentSize(size);
    scroll->paginated = false;
    scroll->direction = SCROLL_DIRECTION_VERTICAL;
    scroll->setupScroll();
    scroll->setPosition(size.width / 2, size.height / 2);
    // The popup is told the tag under which its scroll layer is added next; the two must stay the
    // same.
    popup->scrollLayerTag = kScrollLayerTag;
    popup->addChild(scroll, 10, kScrollLayerTag);
    popup->addToTouchResponders(scroll.get());

    // The tag value also serves as the z order here, so changing it would also move the popup in
    // the drawing order.
    bench->addChild(popup, DressBench::kPopItemsTag, DressBench::kPopItemsTag);
    popup->setTouchPriority(100);
    bench->addToTouchResponders(popup.get());
    return popup;
}

}  // namespace

// The order matters. The state is reset before pages register in it, and toolBaseTag is set before
// addCategoryPage derives tool tags from it. The pages start hidden, so showCurrentMakeupPage has
// to follow to reveal page 1.
MakeupBenchParts createMakeupBench(const MakeupPages& pages, const MakeupBenchConfig& config) {
    makeupState() = MakeupState{};
    auto bench = DressBench::create();
    bench->toolBaseTag = 10000;
    for (std::size_t p = 0; p < pages.size(); ++p) addCategoryPage(bench.get(), static_cast<int>(p) + 1, pages[p], config);
    showCurrentMakeupPage();
    addControls(bench.get(), static_cast<int>(pages.size()), config);
    Ptr<PopItemsLayer> popup = addItemChooser(bench.get());
    return {bench, popup};
}

}  // namespace game::BenchCL
