#pragma once
// The app's about page: a page over the running scene with a close button. While it is up
// it takes every new touch; it closes with its button, or with the scene it was shown on.
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace host {

class AboutUsPage {
public:
    static AboutUsPage* sharedAboutUsPage();

    // Shows the page over the running scene (once: showing it again while up does nothing).
    void show();
    void close();
    bool isShowing() const { return !view_.expired(); }

    // In world points.
    engine::Rect pageRect() const;
    engine::Rect closeButtonRect() const;
    engine::Node* view() const { return view_.get(); }

private:
    AboutUsPage() = default;
    friend class AboutUsPageView;
    bool onTouch(engine::TouchEventType type, engine::Vec2 p);
    void forget();

    engine::Weak<engine::Node> view_;
    int modalId_ = 0;
    bool pressed_ = false;
};

}  // namespace host
