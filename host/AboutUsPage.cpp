/*
 * Shows a modal page as a node in the running scene, steered by one shared AboutUsPage. The scene
 * owns the node and the shared object only watches it weakly, so the page counts as showing while
 * the node lives and has not been forgotten. Showing also pushes a touch handler; both ways out,
 * the button and the scene's exit, pass through forget(), which removes it.
 */
#include "host/AboutUsPage.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/HostRecorder.h"
#include "host/HostWidgets.h"
#include "host/ModalTouch.h"

namespace host {

using engine::Director;
using engine::Ptr;

namespace {
constexpr int kCloseTag = 1;
// Just under the message box, which may come up over the page.
constexpr int kPageZ = std::numeric_limits<int>::max() - 1;
}  // namespace

class AboutUsPageView : public engine::Node {
public:
    static Ptr<AboutUsPageView> create() {
        Ptr<AboutUsPageView> view(new AboutUsPageView());
        view->build();
        return view;
    }

protected:
    // The page belongs to the scene it was shown on. Only forgotten here: the scene's
    // children must not change while its exit reaches them.
    void willExit() override {
        auto* page = AboutUsPage::sharedAboutUsPage();
        // Only the current view may clear the shared state. When close() removes the view,
        // forget() has already run, so this test fails and nothing is done twice.
        if (page->view() == this) page->forget();
    }

private:
    AboutUsPageView() = default;
    void build();
};

void AboutUsPageView::build() {
    using namespace widgets;
    auto* page = AboutUsPage::sharedAboutUsPage();
    engine::Rect screen = screenRect();
    engine::Rect r = page->pageRect();
    engine::Rect close = page->closeButtonRect();
    setContentSize(screen.size);

    addChild(solid(screen, {0, 0, 0}, 140), 0);
    // Four points larger than the paper on each side and one z below it, which leaves an ink
    // border.
    addChild(solid({r.minX() - 4, r.minY() - 4, r.size.width + 8, r.size.height + 8}, kInk), 1);
    addChild(solid(r, kPaper), 2);
    addChild(text("About Us", "Marker Felt", 40, kInk, {r.midX(), r.maxY() - 60}), 3);
    addChild(text("We make gentle, playful games for young children: a place to care, create and dress up, "
                  "with nothing to win or lose.\n\nThank you for playing!",
                  "Helvetica", 24, kInk, {r.midX(), r.midY() + 20}, r.size.width - 80),
             3);
    // Tagged so that onTouch() can find it and recolour it.
    addChild(solid(close, kButton), 3, kCloseTag);
    addChild(text("Close", "Marker Felt", 26, {255, 255, 255}, {close.midX(), close.midY()}), 4);
}

// ------------------------------------------------------------------------------------------

AboutUsPage* AboutUsPage::sharedAboutUsPage() {
    static AboutUsPage page;
    return &page;
}

engine::Rect AboutUsPage::pageRect() const {
    auto& d = Director::instance();
    auto o = d.getVisibleOrigin();
    auto s = d.getVisibleSize();
    // Six per cent of the shorter side: a visible area of 1000 x 600 gives a margin of 36 and a
    // page of 928 x 528.
    float margin = std::min(s.width, s.height) * 0.06f;
    return {o.x + margin, o.y + margin, s.width - 2 * margin, s.height - 2 * margin};
}

engine::Rect AboutUsPage::closeButtonRect() const {
    auto r = pageRect();
    float w = std::min(r.size.width * 0.5f, 220.0f), h = 70;
    return {r.midX() - w / 2, r.minY() + 40, w, h};
}

void AboutUsPage::show() {
    recordHostCall("showAboutUsPage");
    // Checked after recording, so a repeated request still reaches the trace.
    if (isShowing()) return;
    engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene) {
        engine::log::write("AboutUsPage: no running scene to show the page over");
        return;
    }
    // This local pointer keeps the view alive until the scene takes it, since view_ is weak.
    auto view = AboutUsPageView::create();
    view_ = Ptr<engine::Node>(view);
    scene->addChild(view, kPageZ);
    pressed_ = false;
    modalId_ = ModalTouch::push(
        [](engine::TouchEventType t, engine::Vec2 p) { return AboutUsPage::sharedAboutUsPage()->onTouch(t, p); });
}

void AboutUsPage::forget() {
    view_.reset();
    pressed_ = false;
    // The id is zeroed as it is handed over, so a second forget() removes nothing.
    if (modalId_) ModalTouch::remove(std::exchange(modalId_, 0));
}

void AboutUsPage::close() {
    // Locked first because forget() clears view_. Forgetting comes before the removal so that the
    // view's willExit() finds itself no longer current.
    Ptr<engine::Node> view = view_.lock();
    forget();
    if (view) view->removeFromParent();
}

bool AboutUsPage::onTouch(engine::TouchEventType type, engine::Vec2 p) {
    bool inside = closeButtonRect().containsPoint(p);
    switch (type) {
        case engine::TouchEventType::Began: pressed_ = inside; break;
        case engine::TouchEventType::Moved: break;
        case engine::TouchEventType::Ended:
            // Closes only if the touch both began and ended on the button.
            if (pressed_ && inside) {
                close();
                return true;
            }
            pressed_ = false;
            break;
        case engine::TouchEventType::Cancelled: pressed_ = false; break;
    }
    // pressed_ survives a drag off the button: the colour goes back to normal outside and turns
    // pressed again on return.
    if (auto view = view_.lock())
        if (auto* b = view->getChildByTag(kCloseTag))
            b->setColor(pressed_ && inside ? widgets::kButtonPressed : widgets::kButton);
    return true;
}

}  // namespace host
