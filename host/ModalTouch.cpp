/*
 * Keeps a stack of touch handlers and installs the last one pushed as the engine's modal handler,
 * or an empty one when none is left.
 */
#include "host/ModalTouch.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Director.h"

namespace host {
namespace {

struct Entry {
    int id;
    std::shared_ptr<engine::TouchHandler> handler;
};

std::vector<Entry>& stack() {
    static std::vector<Entry> s;
    return s;
}

void installTop() {
    auto& input = engine::Director::instance().touchInput();
    if (stack().empty()) {
        input.setModalHandler({});
        return;
    }
    // The shared pointer keeps the handler alive while it runs, even if it removes itself, as a
    // message box does when its button is pressed.
    auto handler = stack().back().handler;
    input.setModalHandler([handler](engine::TouchEventType t, engine::Vec2 p) { return (*handler)(t, p); });
}

int nextId = 1;

}  // namespace

int ModalTouch::push(engine::TouchHandler handler) {
    int id = nextId++;
    stack().push_back({id, std::make_shared<engine::TouchHandler>(std::move(handler))});
    installTop();
    return id;
}

void ModalTouch::remove(int id) {
    std::erase_if(stack(), [id](const Entry& e) { return e.id == id; });
    installTop();
}

}  // namespace host
