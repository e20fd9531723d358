/*
 * Queues message boxes and shows the front one over the running scene until it is answered. show()
 * appends a box and presents it if it is alone; present() claims touches through ModalTouch and
 * has attachView() draw a MessageBoxView. A completed press in onTouch(), a posted call in
 * Immediate mode or outside code reaches answer(), which takes the box down, presents the next and
 * then calls back. The queue is the truth and the view merely its picture, so the view can be
 * rebuilt on another scene without losing the box.
 */
#include "host/MessageBox.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "host/HostRecorder.h"
#include "host/HostWidgets.h"
#include "host/ModalTouch.h"

namespace host {

using engine::Director;
using engine::Ptr;

// The drawn box: a node over the running scene. When the scene it sits on goes away while
// the box is still up, it moves onto the next running scene.
class MessageBoxView : public engine::Node {
public:
    static Ptr<MessageBoxView> create(const MessageBoxRequest& request) {
        Ptr<MessageBoxView> view(new MessageBoxView());
        view->build(request);
        return view;
    }

protected:
    // Both exit hooks may fire for one scene change; the second attachView() then finds the box in
    // place and does nothing.
    void didStartExitTransition() override { follow(); }
    void willExit() override { follow(); }

private:
    MessageBoxView() = default;
    void build(const MessageBoxRequest& request);
    void follow() {
        if (MessageBox::instance().view() != this) return;  // dismissed, not displaced
        Director::instance().post([] { MessageBox::instance().attachView(); });
    }
};

namespace {
constexpr int kButtonTag = 1;
}  // namespace

void MessageBoxView::build(const MessageBoxRequest& request) {
    using namespace widgets;
    auto& mb = MessageBox::instance();
    engine::Rect screen = screenRect();
    engine::Rect panel = mb.panelRect();
    engine::Rect button = mb.buttonRect();
    setContentSize(screen.size);

    // The scene shows through, darkened, so that the box reads as the one thing to answer.
    addChild(solid(screen, {0, 0, 0}, 140), 0);
    // A rectangle 4 points larger on each side, under the panel, shows as its border.
    addChild(solid({panel.minX() - 4, panel.minY() - 4, panel.size.width + 8, panel.size.height + 8}, kInk), 1);
    addChild(solid(panel, kPaper), 2);
    addChild(text(request.title, "Marker Felt", 30, kInk, {panel.midX(), panel.maxY() - 36}), 3);
    // Centres the message between the title strip and the button. For a 520 by 300 panel with its
    // bottom at 150, the strip ends at 390 and the button's top is at 239.6, giving 314.8.
    float messageY = (panel.maxY() - 60 + button.maxY()) / 2;
    addChild(text(request.message, "Helvetica", 22, kInk, {panel.midX(), messageY}, panel.size.width - 48), 3);
    addChild(solid(button, kButton), 3, kButtonTag);
    addChild(text(request.button, "Marker Felt", 24, {255, 255, 255}, {button.midX(), button.midY()}), 4);
}

// ------------------------------------------------------------------------------------------

MessageBox& MessageBox::instance() {
    static MessageBox box;
    return box;
}

// Computed afresh from the visible area. A 480 by 320 area at the origin gives 384 by 160 at (48,
// 80); from 650 wide and 600 high on, the caps of 520 and 300 hold.
engine::Rect MessageBox::panelRect() const {
    auto& d = Director::instance();
    auto origin = d.getVisibleOrigin();
    auto size = d.getVisibleSize();
    float w = std::min(size.width * 0.8f, 520.0f);
    float h = std::min(size.height * 0.5f, 300.0f);
    return {origin.x + (size.width - w) / 2, origin.y + (size.height - h) / 2, w, h};
}

engine::Rect MessageBox::buttonRect() const {
    auto panel = panelRect();
    float w = std::min(panel.size.width * 0.6f, 200.0f);
    float h = std::min(panel.size.height * 0.25f, 64.0f);
    return {panel.midX() - w / 2, panel.minY() + h * 0.4f, w, h};
}

void MessageBox::show(const MessageBoxRequest& request, std::function<void()> callback) {
    recordHostCall("messageBox", {request.title, request.message, request.button});
    boxes_.push_back(Box{nextId_++, request, std::move(callback)});
    // Later boxes just wait; answer() presents them in turn.
    if (boxes_.size() == 1) present();
}

std::optional<MessageBoxRequest> MessageBox::pending() const {
    if (boxes_.empty()) return std::nullopt;
    return boxes_.front().request;
}

// The box leaves the queue and the next one is up before the callback runs. A callback that calls
// show() therefore queues behind the boxes already waiting, or is presented at once if there are
// none.
bool MessageBox::answer() {
    if (boxes_.empty()) return false;
    Box box = std::move(boxes_.front());
    boxes_.pop_front();
    dismiss();
    present();
    if (box.callback) engine::guarded(box.callback);
    return true;
}

void MessageBox::clear() {
    boxes_.clear();
    dismiss();
}

void MessageBox::present() {
    if (boxes_.empty()) return;
    pressed_ = false;
    if (!modalId_)
        modalId_ = ModalTouch::push(
            [](engine::TouchEventType type, engine::Vec2 p) { return MessageBox::instance().onTouch(type, p); });
    attachView();
    if (mode_ == MessageBoxMode::Immediate) {
        // The box may be answered or cleared before the posted call runs. Comparing ids keeps that
        // call from answering whichever box has come to the front since.
        std::uint64_t id = boxes_.front().id;
        Director::instance().post([id] {
            auto& mb = MessageBox::instance();
            if (!mb.boxes_.empty() && mb.boxes_.front().id == id) mb.answer();
        });
    }
}

void MessageBox::dismiss() {
    pressed_ = false;
    if (modalId_) ModalTouch::remove(std::exchange(modalId_, 0));
    Ptr<engine::Node> view = view_.lock();
    // Cleared before the node is removed: removal can trigger the exit hooks, and follow() takes a
    // view that is no longer current as dismissed. The local Ptr keeps the node alive meanwhile.
    view_.reset();
    if (view) view->removeFromParent();
}

void MessageBox::attachView() {
    if (boxes_.empty()) return;
    engine::Scene* scene = Director::instance().getRunningScene();
    if (!scene) {
        // Asked for before the first scene runs: drawn as soon as one does.
        Director::instance().post([] { MessageBox::instance().attachView(); });
        return;
    }
    Ptr<engine::Node> old = view_.lock();
    // Makes repeated calls harmless, which matters because several posted ones can be waiting.
    if (old && old->getParent() == scene) return;
    view_.reset();
    if (old) old->removeFromParent();
    auto view = MessageBoxView::create(boxes_.front().request);
    view_ = Ptr<engine::Node>(view);
    // The highest z-order keeps the box above the scene's other children.
    scene->addChild(view, std::numeric_limits<int>::max());
}

bool MessageBox::onTouch(engine::TouchEventType type, engine::Vec2 p) {
    if (boxes_.empty()) return true;
    bool inside = buttonRect().containsPoint(p);
    switch (type) {
        case engine::TouchEventType::Began: pressed_ = inside; break;
        case engine::TouchEventType::Moved: break;
        case engine::TouchEventType::Ended:
            // A press counts only if it both began and ended on the button; sliding off and back
            // on still counts.
            if (pressed_ && inside) {
                answer();
                // Returns without touching the colour, since view_ may now be the next box's view.
                return true;
            }
            pressed_ = false;
            break;
        case engine::TouchEventType::Cancelled: pressed_ = false; break;
    }
    // The button darkens while the finger that pressed it is on it.
    if (auto view = view_.lock())
        if (auto* b = view->getChildByTag(kButtonTag)) b->setColor(pressed_ && inside ? widgets::kButtonPressed : widgets::kButton);
    return true;
}

}  // namespace host
