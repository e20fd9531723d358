#pragma once
// The in-game modal message box: a title, a message and one button over the running
// scene. While a box is up it takes every new touch; boxes asked for meanwhile wait their
// turn. Headless runs and tests press the button through answer(), or let every box be
// answered at once.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace host {

struct MessageBoxRequest {
    std::string title;
    std::string message;
    std::string button;
};

enum class MessageBoxMode {
    Wait,       // up until its button is pressed (by touch or answer())
    Immediate,  // pressed as soon as the engine next steps
};

class MessageBox {
public:
    static MessageBox& instance();

    // Engine thread. The callback runs on the engine thread when the button is pressed.
    void show(const MessageBoxRequest& request, std::function<void()> callback);

    // The box that is up, if any.
    std::optional<MessageBoxRequest> pending() const;
    std::size_t queued() const { return boxes_.size(); }
    // Presses the button of the box that is up; false when none is.
    bool answer();
    // Drops every box without calling back (a harness starting afresh).
    void clear();

    void setMode(MessageBoxMode mode) { mode_ = mode; }
    MessageBoxMode mode() const { return mode_; }

    // Where the box and its button are, in world points.
    engine::Rect panelRect() const;
    engine::Rect buttonRect() const;
    // The drawn box while one is up (null headless before a scene runs).
    engine::Node* view() const { return view_.get(); }

private:
    MessageBox() = default;
    struct Box {
        std::uint64_t id;
        MessageBoxRequest request;
        std::function<void()> callback;
    };
    void present();
    void dismiss();
    void attachView();
    bool onTouch(engine::TouchEventType type, engine::Vec2 p);
    friend class MessageBoxView;

    std::deque<Box> boxes_;
    std::uint64_t nextId_ = 1;
    MessageBoxMode mode_ = MessageBoxMode::Wait;
    bool pressed_ = false;
    int modalId_ = 0;
    engine::Weak<engine::Node> view_;
};

}  // namespace host
