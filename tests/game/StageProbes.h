#pragma once
// What the stage tests look at and do in a running spa, makeup or show scene: its root and
// the children the frames give it (bench, menu, story card, background, model, a button by
// name), what was heard, what a blinking face shows, the hands that drag tools over the model,
// and the fixture the makeup scene tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/benches/SpaBench.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/StoryBoard.h"
#include "game/stages/SpaFrame.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"

namespace test::stage {

using engine::Node;
using engine::Vec2;

inline Vec2 centreOf(const Node* n) {
    const engine::Size s = n->getContentSize();
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Where a node placed by its centre has the bottom-left corner of its scaled picture, in its
// parent.
inline Vec2 cornerOf(const Node* n) {
    const engine::Size s = n->getContentSize();
    return {n->getPositionX() - s.width * n->getScaleX() / 2, n->getPositionY() - s.height * n->getScaleY() / 2};
}

inline std::string texturePath(const engine::Sprite* s) { return s && s->getTexture() ? s->getTexture()->path() : ""; }

inline std::string sceneName() {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    return s ? s->getName() : "";
}

// Lets the frames pass, a 60th of a second each, until the running scene is `name` (through
// any loading scene on the way) or `seconds` have passed; whether it runs.
inline bool reaches(Harness& h, const std::string& name, float seconds = 17) {
    const long frames = std::lround(seconds * 60);
    for (long i = 0; i < frames && sceneName() != name; ++i) h.step(1.0f / 60);
    return sceneName() == name;
}

// The running scene's root layer.
inline game::Layer* root() {
    engine::Scene* s = engine::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<game::Layer*>(s->getChildren().front().get()) : nullptr;
}

// The first child of `parent` of class T.
template <class T>
T* childOf(const Node* parent) {
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

inline Node* atZ(const Node* parent, int z) {
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren())
        if (c->getLocalZOrder() == z) return c.get();
    return nullptr;
}

// The named descendant of `parent`, searched breadth first.
inline Node* named(Node* parent, const std::string& name) {
    if (!parent) return nullptr;
    std::vector<Node*> level{parent};
    while (!level.empty()) {
        std::vector<Node*> next;
        for (Node* n : level)
            for (const auto& c : n->getChildren()) {
                if (c->getName() == name) return c.get();
                next.push_back(c.get());
            }
        level = std::move(next);
    }
    return nullptr;
}

inline game::SpaBench* spaBench() { return childOf<game::SpaBench>(root()); }
inline game::SpaBenchMenuLayer* spaMenu() { return childOf<game::SpaBenchMenuLayer>(root()); }
inline game::DressBench* dressBench() { return childOf<game::DressBench>(root()); }
inline game::PopItemsLayer* pop() {
    game::DressBench* b = dressBench();
    return b ? b->getChildByTag<game::PopItemsLayer>(game::DressBench::kPopItemsTag) : nullptr;
}
inline game::StoryBoard* story() {
    game::Layer* r = root();
    return r ? r->getChildByTag<game::StoryBoard>(game::spa_frame::kStoryTag) : nullptr;
}
inline Node* tapResponse() {
    game::Layer* r = root();
    return r ? r->getChildByTag(game::spa_frame::kTapResponseTag) : nullptr;
}
// The model layer of the running stage (the frames name it).
inline game::SpriteLayer* model() { return dynamic_cast<game::SpriteLayer*>(named(root(), "model")); }
template <class T = Node>
T* part(int tag) {
    game::SpriteLayer* m = model();
    return m ? m->getChildByTag<T>(tag) : nullptr;
}
// The root's button of that name (the show scenes name theirs).
inline game::ButtonLayer* button(const std::string& name) {
    game::Layer* r = root();
    if (!r) return nullptr;
    for (const auto& c : r->getChildren())
        if (c->getName() == name) return dynamic_cast<game::ButtonLayer*>(c.get());
    return nullptr;
}

// The line is one of the pool's.
template <class Pool>
bool inPool(const Pool& pool, const std::string& line) {
    return std::find(std::begin(pool), std::end(pool), line) != std::end(pool);
}

inline int played(const Harness& h, const std::string& file) {
    const auto e = h.effectsPlayed();
    return static_cast<int>(std::count(e.begin(), e.end(), file));
}

// How many of the effects heard were lines of the pool.
template <class Pool>
int playedFrom(const Harness& h, const Pool& pool) {
    const auto e = h.effectsPlayed();
    return static_cast<int>(std::count_if(e.begin(), e.end(), [&](const std::string& f) { return inPool(pool, f); }));
}

// The effects heard whose file starts with `prefix`, in the order heard.
inline std::vector<std::string> effectsUnder(const Harness& h, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& e : h.effectsPlayed())
        if (e.rfind(prefix, 0) == 0) lines.push_back(e);
    return lines;
}

// How many times all effects were stopped.
inline int stopAlls(const Harness& h) {
    int n = 0;
    for (const engine::AudioEvent& e : h.audio().events()) n += e.op == engine::AudioEvent::Op::StopAll;
    return n;
}

// The pictures the layer shows over the next `steps` fiftieths of a second, one look each.
inline std::set<std::string> picturesSeen(Harness& h, game::SpriteLayer* layer, int steps = 200) {
    std::set<std::string> seen;
    for (int i = 0; i < steps; ++i) {
        h.advance(0.02f);
        seen.insert(texturePath(layer->getSprite()));
    }
    return seen;
}

// Lets fiftieths of a second pass until the layer shows `picture`, `steps` of them at most;
// whether it did.
inline bool comesToShow(Harness& h, game::SpriteLayer* layer, const std::string& picture, int steps = 200) {
    bool shows = false;
    for (int i = 0; i < steps && !shows; ++i) {
        h.advance(0.02f);
        shows = texturePath(layer->getSprite()) == picture;
    }
    return shows;
}

// The effects were all stopped at some moment of what was heard.
inline bool effectsStopped(const Harness& h) {
    const auto& events = h.audio().events();
    return std::any_of(events.begin(), events.end(), [](const engine::AudioEvent& e) {
        return e.kind == engine::AudioEvent::Kind::Effect && e.op == engine::AudioEvent::Op::StopAll;
    });
}

// The brush painter's three dots, `size` points across.
inline void brushPictures(int size) {
    for (const char* dot : {"dot-large.png", "dot-medium.png", "dot-small.png"}) test::picture(dot, size, size);
}

// Clears `share` of the layer's canvas, row by row from its corner.
inline void clearShare(game::ScratchLayer* layer, float share) {
    auto view = layer->renderTexture->pixelView();
    const int n = static_cast<int>(share * static_cast<float>(view.width * view.height) + 0.5f);
    for (int i = 0; i < n; ++i) view.at(i % view.width, i / view.width) = 0;
    layer->renderTexture->recount();
}

// Paints the layer's whole canvas in, as a finished stroke would.
inline void fillCanvas(game::ScratchLayer* layer) {
    auto view = layer->renderTexture->pixelView();
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) view.at(x, y) = 0xffff0000u;
    layer->renderTexture->recount();
}

// A small sparkle description in `folder` (which goes first on the search path), so the frames'
// sparkle emitters load and a burst shows as an emitter that runs.
inline void sparkleDescription(const std::string& folder) {
    engine::FileUtils::instance().addSearchPath(folder, true);
    std::filesystem::create_directories(folder + "particles");
    std::ofstream(folder + "particles/dressblink.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real><key>maxParticles</key><real>10</real>
<key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>
</dict></plist>)";
}

// A finger working the tools of a stage.
struct Hand {
    Harness& h;

    void tap(Node* n, float after = 0.3f) {
        h.tap(centreOf(n));
        h.advance(after);
    }
    // Picks the tool up and puts it down again where it stood.
    void pickAndDrop(game::ToolLayer* tool) { tap(tool); }
    // Picks the tool up and brings its working point onto each target in turn, moving once
    // more (and `rubs` more times) at each so its working point is tested there; `release`
    // lets go at the end. The finger takes the tool at `grip` (a world point; its centre by
    // default).
    void drag(game::ToolLayer* tool, const std::vector<Vec2>& targets, int rubs = 0, bool release = true,
              std::optional<Vec2> grip = std::nullopt) {
        lead(tool, targets, rubs + 1, release, grip);
    }
    // Brings the tool's working point onto `target`, rubs there `rubs` times and lets go.
    void rub(game::ToolLayer* tool, Vec2 target, int rubs = 12) { lead(tool, {target}, rubs, true); }
    // Picks the tool up, leads its working point onto each target in ten moves and wiggles
    // it there `wiggles` times.
    void lead(game::ToolLayer* tool, const std::vector<Vec2>& targets, int wiggles, bool release,
              std::optional<Vec2> grip = std::nullopt) {
        Vec2 finger = grip ? *grip : centreOf(tool);
        ASSERT_TRUE(h.down(finger));
        h.advance(0.05f);
        for (const Vec2& target : targets) {
            ASSERT_TRUE(tool->toolPoint);
            const Vec2 to = finger + (target - *tool->toolPoint);
            for (int i = 1; i <= 10; ++i) {
                h.move(finger + (to - finger) * (static_cast<float>(i) / 10.0f));
                h.step(1.0f / 60);
            }
            for (int i = 0; i < wiggles; ++i) {
                h.move(to + Vec2{i % 2 ? 3.0f : -3.0f, 0});
                h.step(1.0f / 60);
            }
            finger = to;
        }
        if (!release) return;
        h.up(finger);
        h.advance(0.3f);
    }
    // One pick-up of a painting tool, its working point led in finger-sized steps (6 points)
    // onto each of the given points of `canvas` in turn (none: picked up and put down where it
    // stood), then released and left to glide home. With a `clearance` (a height in the
    // canvas's space) the point travels at that height and comes down onto each point from
    // above, so that only the points themselves are painted.
    void paint(game::ToolLayer* tool, const Node* canvas, const std::vector<Vec2>& points,
               std::optional<float> clearance = std::nullopt) {
        const Vec2 start = centreOf(tool);
        h.down(start);
        h.step(1.0f / 60);
        ASSERT_TRUE(tool->toolPoint);
        const Vec2 grip = start - *tool->toolPoint;
        Vec2 finger = start;
        auto glide = [&](Vec2 toolTarget) {
            const Vec2 from = finger, to = toolTarget + grip;
            const float dx = to.x - from.x, dy = to.y - from.y;
            const int n = std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / 6)));
            for (int i = 1; i <= n; ++i) {
                finger = {from.x + dx * i / n, from.y + dy * i / n};
                h.move(finger);
                h.step(1.0f / 60);
            }
        };
        for (Vec2 q : points) {
            const Vec2 w = canvas->convertToWorldSpace(q);
            if (clearance) {
                const float above = canvas->convertToWorldSpace({0, *clearance}).y;
                glide({tool->toolPoint->x, above});
                glide({w.x, above});
            }
            glide(w);
        }
        h.up(finger);
        h.advance(1.0f);
    }
    // Presses the makeup bench's category button `button` (on page 1) and waits out its
    // one-press-a-second.
    void openCategory(int button) {
        tap(dressBench()->getPageLayer(1)->getChildByTag(game::DressBench::categoryButtonTag(1, button)), 1.1f);
    }
    // Chooses cell `cell` of the open pop-up (1: the clear cell; item n is cell n + 1).
    void chooseCell(int cell) { tap(pop()->getScrollLayer()->container->getChildByTag(cell)); }
    void closePop() { tap(pop()->getCloseButton()); }
    // Opens the category and picks item `item`.
    void pick(int button, int item) {
        openCategory(button);
        chooseCell(item + 1);
    }
    void pressReset() { tap(dressBench()->getChildByTag(game::DressBench::kResetTag)); }
    // Next on the makeup bench, and the steps until the show scene runs.
    void pressNext(const std::string& showScene) {
        h.tap(centreOf(dressBench()->getChildByTag(game::DressBench::kNextTag)));
        reaches(h, showScene, 2);
    }

    // Turns the spa bench to `page` from page 1.
    void toPage(int page) {
        for (int p = 1; p < page; ++p) {
            spaMenu()->nextCall();
            h.advance(0.6f);
        }
    }
};

// The fixture of a makeup scene's tests: a harness, a hand on it, the scene that `Create`
// makes, and its bench's page-1 buttons and tools by category number.
template <engine::Ptr<engine::Scene> (*Create)()>
class MakeupFixture : public ::testing::Test {
protected:
    // Runs a new makeup scene and lets the touch lockout (and any zoom) pass.
    void enter(float wait = 2.0f) {
        h.run(Create());
        h.advance(wait);
    }
    game::DressBench* bench() { return dressBench(); }
    game::ToolLayer* tool(int category = 1) { return bench()->getTool(1, category); }
    void tapNode(Node* n, float after = 0.3f) { hand.tap(n, after); }
    void openCategory(int category) { hand.openCategory(category); }
    void chooseCell(int cell) { hand.chooseCell(cell); }
    void closePop() { hand.closePop(); }
    // Opens the category and picks item `item` (cell item + 1).
    void pick(int category, int item) { hand.pick(category, item); }
    void reset() { hand.pressReset(); }
    int stopAlls() const { return stage::stopAlls(h); }

    test::Harness h;
    Hand hand{h};
};

}  // namespace test::stage
