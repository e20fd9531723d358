#pragma once
// The host's modal screens (the message box, the about page) each take every new touch
// while they are up; when several are up, the one opened last gets them.
#include "engine/core/Touch.h"

namespace host {

class ModalTouch {
public:
    // Returns an id for remove().
    static int push(engine::TouchHandler handler);
    static void remove(int id);
};

}  // namespace host
