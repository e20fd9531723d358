#pragma once
// The spa scene's bench: the background (tag 1) and one page per bench page (page p at tag
// 1000 + p). The scene looks tools up by their (page, index) address and sets the hooks.
#include <functional>
#include <vector>

#include "game/benches/SpaBenchPage.h"
#include "game/framework/Layer.h"

namespace game {

class SpaBench;

// The hooks the spa scene sets on its bench.
struct SpaBenchHandlers {
    // After every page turn, with the page turned to (from 1). The scene must set it.
    std::function<void(SpaBench* bench, int page)> switchHandle;
    // Optional: run by the done button before the configuration's doneCallBack.
    std::function<void()> doneHandle;
};

class SpaBench : public Layer, public SpaBenchHandlers {
public:
    static constexpr int kBackgroundTag = 1;
    static constexpr int kPageTagBase = 1000;

    static Ptr<SpaBench> create();

    // The tool at that address; null when the page or the index does not exist.
    ToolLayer* getTool(int page, int index) const;
    SpaBenchPage* getPage(int page) const;

protected:
    SpaBench() = default;
};

// The two paging functions the menu carries.
struct SpaBenchMenu {
    std::function<void()> nextCall;
    std::function<void()> preCall;
};

// The menu beside the bench: previous (100), next (101), done (102) and map (103) buttons,
// the hidden tip pictures and the paging functions. The builder leaves it at its origin.
class SpaBenchMenuLayer : public Layer, public SpaBenchMenu {
public:
    static constexpr int kPreTag = 100;
    static constexpr int kNextTag = 101;
    static constexpr int kDoneTag = 102;
    static constexpr int kMapTag = 103;

    static Ptr<SpaBenchMenuLayer> create();

    // The tip pictures of this build, tip 1 first.
    std::vector<Ptr<engine::Node>> tips;

protected:
    SpaBenchMenuLayer() = default;
};

// What one build of a spa bench gives: `auto [bench, menu] = ...`.
struct SpaBenchParts {
    Ptr<SpaBench> bench;
    Ptr<SpaBenchMenuLayer> menu;
};

}  // namespace game
