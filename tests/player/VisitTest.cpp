// Whole visits without an art pack: each patient is treated, made up and shown on the stand-in
// pack alone, on every device class, by a finger that works out from the running scene where
// each tool and target stands. Every treatment must end with its completion line or voice;
// every picture and sound the visit asks for must come from the pack; and the touches, written
// down as a player script, must give the same ending when the player binary replays them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "game/108/scene_makeup108.h"
#include "game/108/scene_spa108.h"
#include "game/111/config_makeup111.h"
#include "game/111/config_spa111.h"
#include "game/111/scene_makeup111.h"
#include "game/111/scene_spa111.h"
#include "game/114/config_makeup114.h"
#include "game/114/config_spa114.h"
#include "game/114/scene_makeup114.h"
#include "game/114/scene_spa114.h"
#include "game/116/config_makeup116.h"
#include "game/116/config_spa116.h"
#include "game/116/scene_makeup116.h"
#include "game/116/scene_spa116.h"
#include "game/112/config_makeup112.h"
#include "game/112/config_spa112.h"
#include "game/112/scene_makeup112.h"
#include "game/112/scene_spa112.h"
#include "game/113/config_makeup113.h"
#include "game/113/config_spa113.h"
#include "game/113/model113.h"
#include "game/113/scene_makeup113.h"
#include "game/113/scene_show113.h"
#include "game/113/scene_spa113.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/benches/SpaBench.h"
#include "game/framework/Layer.h"
#include "game/framework/SpriteLayer.h"
#include "game/shell/DesktopAdsPopupManager.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "game/startup/main.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/NodeSearch.h"
#include "tests/support/StandInPack.h"
#include "tests/support/TempDir.h"
#include "tests/support/VisitDriver.h"

namespace {

namespace fs = std::filesystem;
using engine::Node;
using engine::Vec2;
using game::DressBench;
using game::Layer;
using game::PopItemsLayer;
using game::ScratchLayer;
using game::SpaBench;
using game::SpaBenchMenuLayer;
using game::ToolLayer;
using nlohmann::json;

// --- the running scene ------------------------------------------------------------------------

using test::firstOfType;

// A node can be visible itself and still sit under a hidden parent, so the walk goes up to the
// root. A null node counts as shown because the loop never runs; callers test the pointer first.
bool shown(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The first shown sprite drawing the picture.
Node* findPicture(Node* n, const std::string& path) {
    // A hidden node ends the search for its whole subtree, so a picture on a page that is put away
    // is not found even if its own sprite is visible.
    if (!n || !n->isVisible()) return nullptr;
    if (auto* s = dynamic_cast<engine::Sprite*>(n))
        if (s->getTexture() && s->getTexture()->path() == path) return s;
    // Depth first, a node before its children and earlier children first. When a picture is drawn
    // twice, the first in that order is the one that gets tapped.
    for (auto& c : n->getChildren())
        if (Node* t = findPicture(c.get(), path)) return t;
    return nullptr;
}

// The step a visit stopped at, named.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one visit does, with the places it needs.
class Visit {
public:
    // Holds references only, so the harness and the driver must outlive the visit. The test
    // declares them in that order.
    Visit(test::Harness& h, test::VisitDriver& d) : h(h), d(d) {}

    test::Harness& h;
    test::VisitDriver& d;

    // Asked of the director each time and never kept, because the running scene changes several
    // times within a visit.
    Node* scene() const { return engine::Director::instance().getRunningScene(); }
    std::string sceneName() const { return scene() ? scene()->getName() : ""; }
    template <class T>
    T* find() const { return firstOfType<T>(scene()); }
    Node* picture(const std::string& path) const { return findPicture(scene(), path); }
    // The tool showing the picture (a tool that is not on a bench).
    ToolLayer* toolShowing(const std::string& path) const {
        // Works when the sprite is a direct child of its tool; with a sprite any deeper the cast
        // gives null. Folder 111 finds the patient's glasses this way, before the bench tools come
        // into use.
        Node* p = picture(path);
        return p ? dynamic_cast<ToolLayer*>(p->getParent()) : nullptr;
    }

    // The model layer: the sprite layer holding a child with the tag (unique among the scene's
    // sprite layers' children); then its children by tag.
    void findModel(int markerTag) {
        std::function<Node*(Node*)> search = [&](Node* n) -> Node* {
            for (auto& c : n->getChildren()) {
                if (c->getTag() == markerTag && dynamic_cast<game::SpriteLayer*>(n)) return n;
                if (Node* m = search(c.get())) return m;
            }
            return nullptr;
        };
        model = scene() ? search(scene()) : nullptr;
        if (!model) stop("no model in " + sceneName());
        if (model && sceneName().rfind("scene_spa", 0) == 0) expectTargetsClearOfBanner();
    }

    // The box a node's content covers on the screen.
    static engine::Rect worldBox(const Node* n) {
        const engine::Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace({0, 0}), b = n->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // Where the advert banner begins, from the bottom; the screen's top when there is none.
    float bannerBottom() const {
        std::function<const Node*(const Node*)> search = [&](const Node* n) -> const Node* {
            if (n->getTag() == game::DesktopAdsPopupManager::kBannerTag && shown(n)) return n;
            for (auto& c : n->getChildren())
                if (const Node* b = search(c.get())) return b;
            return nullptr;
        };
        const Node* banner = scene() ? search(scene()) : nullptr;
        return banner ? worldBox(banner).minY() : engine::Director::instance().getWinSize().height;
    }
    // A treatment target the banner hides even in part cannot be seen whole or reached there.
    void expectClearOfBanner(const Node* target, const std::string& what) {
        if (!target || !shown(target)) return;
        const float top = worldBox(target).maxY(), banner = bannerBottom();
        expect(top <= banner, what + " reaches " + std::to_string(int(top)) + ", under the advert banner from " +
                                  std::to_string(int(banner)));
    }
    // Every target shown on the model: what a tool scrubs away and each sprite a tool treats.
    void expectTargetsClearOfBanner() {
        for (auto& c : model->getChildren()) {
            const Node* n = c.get();
            auto* scratch = dynamic_cast<const ScratchLayer*>(n);
            const game::Marks* m = game::findMarks(n);
            if ((scratch && scratch->scratchOut) || (m && !m->isDrop))
                expectClearOfBanner(n, "target " + std::to_string(n->getTag()));
        }
    }
    Node* part(int tag) const { return model ? model->getChildByTag(tag) : nullptr; }
    template <class T>
    T* partAs(int tag) const { return dynamic_cast<T*>(part(tag)); }
    // Children baseTag + 1 to baseTag + count of `parent` (the model when none is given).
    std::vector<const Node*> parts(int baseTag, int count, const Node* parent = nullptr) const {
        if (!parent) parent = model;
        std::vector<const Node*> out;
        for (int i = 1; i <= count; ++i) out.push_back(parent ? parent->getChildByTag(baseTag + i) : nullptr);
        return out;
    }
    std::vector<const Node*> parts(const game::DropGroup& g, const Node* parent = nullptr) const {
        return parts(g.baseTag, g.cout, parent);
    }
    Node* model = nullptr;

    // Taps the picture where it shows, or records that it was not there.
    void tapPicture(const std::string& path, float thenWait = 0.5f) {
        Node* n = picture(path);
        if (!n || !d.tapNode(n)) stop("nothing to tap: " + path + " in " + sceneName());
        d.wait(thenWait);
    }
    // Waits until the named scene runs (at most `seconds`).
    bool waitFor(const std::string& name, float seconds = 8) {
        for (int i = 0; i < int(seconds * 10) && sceneName() != name; ++i) d.wait(0.1f);
        if (sceneName() != name) stop("never reached " + name + " (in " + sceneName() + ")");
        return sceneName() == name;
    }
    bool playedAny(const std::vector<std::string>& files) const {
        return std::any_of(files.begin(), files.end(), [this](const std::string& f) { return played(f); });
    }
    bool played(const std::string& file) const { return times(file) > 0; }
    // How often the sound has played up to now.
    long times(const std::string& file) const {
        auto e = h.effectsPlayed();
        return std::count(e.begin(), e.end(), file);
    }
    static float clearedShare(ScratchLayer* s) { return s ? s->getPercentageTransparent(0.1f) : 0; }

    // The spa bench.
    ToolLayer* tool(int page, int index) const {
        auto* bench = find<SpaBench>();
        return bench ? bench->getTool(page, index) : nullptr;
    }
    void nextPage() {
        auto* menu = find<SpaBenchMenuLayer>();
        Node* next = menu ? menu->getChildByTag(SpaBenchMenuLayer::kNextTag) : nullptr;
        if (!next || !shown(next) || !d.tapNode(next)) stop("no next button in " + sceneName());
        d.wait(1.2f);
    }
    void done() {
        auto* menu = find<SpaBenchMenuLayer>();
        Node* button = menu ? menu->getChildByTag(SpaBenchMenuLayer::kDoneTag) : nullptr;
        if (!button || !shown(button) || !d.tapNode(button)) stop("no done button in " + sceneName());
        d.wait(0.5f);
    }
    // The spa scene comes; its story card comes in and is closed once the lockout is over.
    void enterSpa(const std::string& name) {
        waitFor(name);
        d.wait(2.4f);
        screenshot("spa-story");
        d.wait(2.6f);
        tapPicture("story/1.png", 1.3f);
    }
    // The makeup's next button leads to the show scene, which takes the model over.
    void toShow(const std::string& name) {
        screenshot("makeup-done");
        makeupNext();
        waitFor(name, 3);
        d.wait(3.0f);
        screenshot("show");
    }
    // Her photo, saved as the player saves it (the picture, then the album, in the writable
    // folder); then back to the map.
    void savePhotoAndLeave() {
        engine::RenderTexture::setWritableFolder([] { return engine::FileUtils::instance().getWritablePath(); });
        tapPicture("menu/save.png", 1.0f);
        screenshot("photo");
        tapPicture("menu/share/2.png", 1.0f);
        expect(d.answer(), "the photo was saved");
        d.wait(1.0f);
        tapPicture("menu/2.png", 0.2f);
        waitFor("scene_map");
        d.wait(1.0f);
        screenshot("map-again");
    }
    std::function<bool()> heard(const std::string& file) const {
        return [this, file] { return played(file); };
    }
    static bool dropped(const Node* n) { return n && game::findMarks(n) && game::findMarks(n)->isDrop; }
    // Every target of the group (on `parent`, or the model) was treated.
    bool dropped(const game::DropGroup& g, const Node* parent = nullptr) const {
        const auto targets = parts(g, parent);
        return std::all_of(targets.begin(), targets.end(), [](const Node* n) { return dropped(n); });
    }

    // The makeup bench: category k, then item n of its chooser.
    void choose(int category, const std::string& icon) {
        auto* bench = find<DressBench>();
        Node* page = bench ? bench->getPageLayer(1) : nullptr;
        Node* button = page ? page->getChildByTag(1000 + category) : nullptr;
        if (!button || !d.tapNode(button)) stop("no category " + std::to_string(category) + " in " + sceneName());
        d.wait(0.6f);
        screenshot("chooser-" + std::to_string(category));
        tapPicture(icon, 0.6f);
    }
    ToolLayer* makeupTool(int category) const {
        auto* bench = find<DressBench>();
        return bench ? bench->getTool(1, category) : nullptr;
    }
    void makeupNext() {
        auto* bench = find<DressBench>();
        Node* next = bench ? bench->getChildByTag(DressBench::kNextTag) : nullptr;
        if (!next || !d.tapNode(next)) stop("no next button in " + sceneName());
        d.wait(0.5f);
    }

    // The screen as it is now.
    static engine::Canvas frameNow() {
        // The canvas has one pixel for each point of the window, whatever the device class.
        // shownShare depends on this when it uses world coordinates directly as pixel positions.
        const engine::Size win = engine::Director::instance().getWinSize();
        engine::Canvas frame(int(win.width), int(win.height));
        engine::Renderer::drawScene(frame);
        return frame;
    }
    // The share of the layer's picture that the frame shows as the picture has it: its opaque
    // texels, each looked up where it is drawn (1: nothing covers it and it lies on the screen).
    static float shownShare(const engine::Canvas& frame, const Node* layer) {
        // Takes either a plain sprite or a sprite layer, whose picture sits in an inner sprite.
        // Anything else, null included, leaves no picture and gives 0 below.
        auto* sprite = dynamic_cast<const engine::Sprite*>(layer);
        if (auto* l = dynamic_cast<const game::SpriteLayer*>(layer)) sprite = l->getSprite();
        const engine::Texture* picture = sprite ? sprite->getTexture() : nullptr;
        if (!picture || !shown(sprite)) return 0;
        // Compares the three low bytes one by one and ignores the top one, alpha. Each may differ
        // by up to 48, so 200 against 240 passes and 200 against 250 does not. The slack allows
        // for scaling and blending at edges.
        auto close = [](std::uint32_t a, std::uint32_t b) {
            for (int shift : {0, 8, 16})
                if (std::abs(int(a >> shift & 255) - int(b >> shift & 255)) > 48) return false;
            return true;
        };
        int opaque = 0, same = 0;
        // Steps of two in both directions look at about a quarter of the texels, which is plenty
        // for a share and keeps the check quick.
        for (int y = 0; y < picture->height(); y += 2)
            for (int x = 0; x < picture->width(); x += 2) {
                const std::uint32_t texel = picture->pixels()[y * picture->stride() + x];
                // A texel that is partly clear is mixed with whatever lies behind it on the frame,
                // so its own colour cannot be expected there.
                if (texel >> 24 != 255) continue;
                ++opaque;
                // Texel rows run top down, points bottom up.
                const Vec2 at = sprite->convertToWorldSpace({float(x) + 0.5f, float(picture->height() - y) - 0.5f});
                // World points count up from the bottom while frame rows count down from the top,
                // hence the subtraction. The half added above aims at a texel's centre: in a
                // picture 100 high, row 0 is looked up at local height 99.5.
                same += close(texel, frame.pixel(int(at.x), int(float(frame.height()) - at.y)));
            }
        // A picture with no fully opaque texel gives 0 instead of a division by zero.
        return opaque ? float(same) / float(opaque) : 0;
    }
    // Her eyes and brows show (looked at twice, 0.3 s apart, so that a blink does not count).
    void expectFaceShown(int eyeTag, int browTag, const std::string& where) {
        // Draws a fresh frame each time it is called and looks both parts up again. Eyes and brows
        // must each reach 0.6 in the same frame; one covered by the hand or off the screen fails
        // the pair.
        auto shownNow = [&] {
            const engine::Canvas frame = frameNow();
            return shownShare(frame, part(eyeTag)) >= 0.6f && shownShare(frame, part(browTag)) >= 0.6f;
        };
        bool ok = shownNow();
        if (!ok) {
            d.wait(0.3f);
            ok = shownNow();
        }
        expect(ok, "her eyes and brows on the screen: " + where);
    }

    // With PARLOUR_VISIT_SHOTS set, the screen as it is now goes to that folder.
    void screenshot(const std::string& what) {
        // Leaves before drawing when the variable is unset. No driver call is made here either
        // way, so taking pictures does not change the touches that are later replayed.
        const char* dir = std::getenv("PARLOUR_VISIT_SHOTS");
        if (!dir) return;
        const engine::Canvas frame = frameNow();
        engine::image::encode(frame.pixels(), frame.width(), frame.height(), frame.stride(),
                              std::string(dir) + "/" + shotPrefix + what + ".png", engine::ImageFormat::PNG);
    }
    // Row name and device, for example "108-small-phone-", so that runs on different devices do
    // not overwrite each other's pictures.
    std::string shotPrefix;

    // A step that did not come to its end.
    void expect(bool ok, const std::string& what) {
        if (!ok) stop(what + " (in " + sceneName() + ")");
    }
    // The visit goes no further than a failed step: the steps after it would look for what it
    // should have brought (a model, a scene, a tool) and find nothing.
    [[noreturn]] static void stop(const std::string& step) { throw StepFailed(step); }
};

// --- the visits -----------------------------------------------------------------------------------

struct VisitRow {
    // Goes into test names, picture names and script names as it stands, so it should keep to
    // characters that are valid in all three.
    const char* name;
    // Also sets the stored progress and the picture to tap on the map. A value of 0 skips the map
    // and the replay.
    int mapNode;  // the node that opens the visit
    int characterId;
    std::function<void(Visit&)> play;
    // What a finished visit has said: completion voices (and lines) in the order of play.
    std::vector<std::string> voices;
    // Matched as parts of logged lines in the replay, so a fixed beginning such as "p:" is enough
    // when the rest of the line varies.
    std::vector<std::string> lines;
    // The titles of the message boxes it put up.
    std::vector<std::string> messages = {};
};

// All the visits have the same shape: enter the spa, find the model, treat page by page, tap done,
// wait for the makeup, find its model, dress or paint, and go to the show. The pages build on each
// other, so treatments cannot be swapped freely.
void visit108(Visit& v) {
    namespace spa = game::scene_spa108;
    namespace makeup = game::scene_makeup108;
    auto& d = v.d;
    v.enterSpa(spa::kName);
    v.screenshot("spa-intro");
    d.tap({320, 480});  // she smiles up close
    d.wait(1.0f);
    v.screenshot("spa-1");
    v.findModel(spa::kHairTag);
    auto overlay = [&](int tag) { return v.partAs<ScratchLayer>(tag); };
    auto* dirt = overlay(spa::kDirtTag);
    v.expect(d.scrub(v.tool(1, 2), dirt, [&] { return Visit::clearedShare(dirt) >= 0.9f; }), "tissue on the dirt");
    // Hitting the gap is not enough: the filled tooth must also be visible afterwards. The braces
    // below are the reverse case and must have gone.
    v.expect(d.touchEach(v.tool(1, 3), {v.part(spa::kFilledToothTag)}) && v.part(spa::kFilledToothTag)->isVisible(),
             "tooth clamp");
    v.expect(d.touchEach(v.tool(1, 4), {v.part(spa::kBracesTag)}) && !v.part(spa::kBracesTag)->isVisible(),
             "braces clamp");
    // The voice is the goal here instead of a share, so scrubbing goes on until the game itself
    // regards the mouth as clean.
    v.expect(d.scrub(v.tool(1, 5), overlay(spa::kMouthDirtTag),
                     [&] { return v.played("sfx/108/spa/10-Cool, I feel clean and fresh!.mp3"); }),
             "shower on the mouth");
    v.screenshot("spa-1-done");
    v.nextPage();
    v.screenshot("spa-2");
    v.expect(d.scrub(v.tool(2, 1), overlay(spa::kPimplesTag),
                     [&] { return v.played("sfx/108/spa/15-Wow! The pimples are gone!.mp3"); }),
             "pimple needle");
    // The strip works on the brows layer, and the sponge on page 3 works on that same layer later.
    // The strip has to come first.
    v.expect(d.holdOn(v.tool(2, 3), overlay(spa::kBrowsTag), 0.1f), "wax strip");
    d.wait(1.0f);
    v.expect(d.scrub(v.tool(2, 4), overlay(spa::kMoleTag), [&] { return v.played("sfx/108/spa/13-Great!.mp3"); }),
             "mole remover");
    v.nextPage();
    v.screenshot("spa-3");
    // Second pass over the layer the wax strip was held on. This time the voice ends it, since the
    // share alone would not tell the two treatments apart.
    v.expect(d.scrub(v.tool(3, 1), overlay(spa::kBrowsTag), [&] { return v.played("sfx/108/spa/16-Fantastic!.mp3"); }),
             "sponge on her lip hair");
    // Brushing paints the clean teeth in, so the clear share falls. With about two thirds of the
    // picture filled at best, some 0.33 always stays clear; a limit of 0.45 can be reached, one of
    // 0.3 could not.
    auto* teeth = overlay(spa::kCleanTeethTag);
    // The clean teeth fill about two thirds of their picture.
    v.expect(d.scrub(v.tool(3, 2), teeth, [&] { return Visit::clearedShare(teeth) <= 0.45f; }), "toothbrush");
    v.expect(d.touchEach(v.tool(3, 3), {v.part(spa::kEyesTag)}), "air freshener");
    v.screenshot("spa-done");
    v.done();

    v.waitFor(makeup::kName);
    d.wait(2.0f);
    v.screenshot("makeup");
    // The makeup has a model of its own to look up; the layers found in the spa must not be used
    // past this point.
    v.findModel(makeup::kHairTag);
    // Lipstick and gloss go onto this one layer. After the lipstick it is already painted, so the
    // gloss cannot be judged by the share, and each is judged by its own voice.
    auto* lips = v.partAs<ScratchLayer>(makeup::kLipTag);
    v.choose(1, "108/makeup/icons/lip1/3.png");
    v.screenshot("makeup-chosen");
    v.expect(d.scrub(v.makeupTool(1), lips, [&] { return v.played("sfx/108/makeup/20 Dreaming color.mp3"); }, 5),
             "lipstick");
    v.choose(2, "108/makeup/icons/lip2/7.png");
    v.expect(d.scrub(v.makeupTool(2), lips, [&] { return v.played("sfx/108/makeup/22 Perfect.mp3"); }, 5), "lip gloss");
    v.toShow("scene_show108");
}

// Opens with a step that is not on the bench: the glasses must be in their box before a tap brings
// the nose close and the first page can begin.
void visit111(Visit& v) {
    namespace tag = game::config_spa111::tag;
    namespace makeup = game::scene_makeup111;
    auto& d = v.d;
    v.enterSpa(game::scene_spa111::kName);
    v.findModel(tag::glassBox);
    v.screenshot("spa-intro");
    // Her glasses go into their box; then a tap takes us close to her nose.
    v.expect(d.touchEach(v.toolShowing("111/spa/glass/3.png"), {v.part(tag::glassBox)}), "glasses into the box");
    d.wait(1.2f);
    d.tap({320, 480});
    d.wait(1.0f);
    v.screenshot("spa-1");
    auto overlay = [&](int t) { return v.partAs<ScratchLayer>(t); };
    // Builds a goal that is called long after this lambda has returned, so tag and share are
    // copied into it. The layer is looked up by its tag at each call.
    auto cleared = [&](int t, float share) { return [&v, t, share] { return Visit::clearedShare(v.partAs<ScratchLayer>(t)) >= share; }; };
    // Page 1 goes through three layers in turn: the soap clears the dirt, the shower the foam, the
    // towel the drops. Each must be 0.9 clear before the next tool is taken up.
    v.expect(d.scrub(v.tool(1, 2), overlay(tag::scratchDirt), cleared(tag::scratchDirt, 0.9f)), "soap on the dirt");
    v.screenshot("spa-soaped");
    v.expect(d.scrub(v.tool(1, 4), overlay(tag::scratchSoap), cleared(tag::scratchSoap, 0.9f)), "shower");
    d.wait(1.0f);
    v.expect(d.scrub(v.tool(1, 3), overlay(tag::scratchWater), cleared(tag::scratchWater, 0.9f)), "towel");
    v.nextPage();
    v.expect(d.scrub(v.tool(2, 2), overlay(tag::scratchSoap2), [&] {
                 return Visit::clearedShare(v.partAs<ScratchLayer>(tag::scratchSoap2)) <= 0.5f;
             }), "cooling mask");
    v.screenshot("spa-2");
    // The same layer as the mask, now with the opposite goal: laying the mask on brought the clear
    // share down to 0.5, and rinsing has to bring it back to 0.9.
    v.expect(d.scrub(v.tool(2, 4), overlay(tag::scratchSoap2), cleared(tag::scratchSoap2, 0.9f)), "shower off the mask");
    d.wait(1.0f);
    v.expect(d.scrub(v.tool(2, 3), overlay(tag::scratchWater), cleared(tag::scratchWater, 0.9f)), "towel again");
    v.nextPage();
    v.screenshot("spa-3");
    // Held for 2.5 s without rubbing. The voice is asked for after the hold, so letting go too
    // early shows up as a failure even if the strip was well placed.
    v.expect(d.holdOn(v.tool(3, 1), v.part(tag::foil), 2.5f) && v.played("sfx/111/spa/6 - Amazing.mp3"), "nose strip");
    v.expect(d.scrub(v.tool(3, 2), overlay(tag::scratchPore), cleared(tag::scratchPore, 0.9f)), "pore spray");
    // Targets are the children tagged 1201 to 1206, and the voice is expected once all six have
    // been touched.
    v.expect(d.touchEach(v.tool(3, 3), v.parts(1200, 6)) && v.played("sfx/111/spa/4 - Thanks.mp3"), "nose-hair scissors");
    v.nextPage();
    v.screenshot("spa-4");
    v.expect(d.touchEach(v.tool(4, 1), v.parts(1300, 3)) && v.played("sfx/111/spa/7 - Wow,pimples are gone.mp3"),
             "pimple tool");
    v.expect(d.touchEach(v.tool(4, 2), v.parts(1400, 2)) && v.played("sfx/111/spa/10 - Fantastic!.mp3"), "ointment");
    v.expect(d.scrub(v.tool(4, 4), overlay(tag::scratchNoseWater), cleared(tag::scratchNoseWater, 0.9f)), "tissue");
    v.nextPage();
    v.screenshot("spa-5");
    // The powder puff and the perfume aim at the node the nose strip was held on.
    v.expect(d.scrub(v.tool(5, 1), v.part(tag::foil), v.heard("sfx/111/spa/10 - Fantastic!.mp3"), 1), "powder puff");
    v.expect(d.touchEach(v.tool(5, 2), {v.part(tag::foil)}), "perfume");
    v.screenshot("spa-done");
    v.done();

    v.waitFor(makeup::kName);
    d.wait(2.0f);
    v.findModel(game::config_makeup111::tag::accessories);
    v.screenshot("makeup");
    auto* blush = v.partAs<ScratchLayer>(game::config_makeup111::tag::scratchBlush);
    v.choose(1, "111/makeup/icons/blush/4.png");
    v.expect(d.scrub(v.makeupTool(1), blush, v.heard("sfx/111/makeup/20 Dreaming color.mp3"), 5), "blush");
    v.choose(2, "111/makeup/icons/accessories/6.png");
    // Jewels are worn as soon as they are picked. There is no tool to rub with, so the part
    // becoming visible is the whole result.
    v.expect(v.part(game::config_makeup111::tag::accessories)->isVisible(), "nose jewel");
    v.toShow("scene_show111");
}

void visit114(Visit& v) {
    namespace cfg = game::config_spa114;
    namespace makeup = game::scene_makeup114;
    auto& d = v.d;
    auto voice = [](const char* line) { return std::string("sfx/114/spa/") + line; };
    v.enterSpa(game::scene_spa114::kName);
    v.findModel(cfg::tag::bald);
    v.expectClearOfBanner(v.part(cfg::tag::bald), "the bald patch");
    v.expectClearOfBanner(v.part(cfg::tag::swollen), "the swelling");
    auto part = [&](int t) { return v.part(t); };
    auto scratch = [&](int t) { return v.partAs<ScratchLayer>(t); };
    v.screenshot("spa-1");
    v.expect(d.touchEach(v.tool(1, 1), v.parts(cfg::kMisHairBase, 5)) && v.dropped(cfg::misHairData()), "scissors");
    v.expect(d.touchEach(v.tool(1, 2), v.parts(cfg::kLiceBase, 3)) && v.dropped(cfg::liceData()), "lice cream");
    d.wait(2.0f);
    v.expect(d.holdOn(v.tool(1, 3), part(cfg::tag::bathCap), 6.0f) && v.played(voice("4 - Fantastic!.mp3")), "bath cap");
    v.screenshot("spa-1-done");
    v.nextPage();
    v.expect(d.touchEach(v.tool(2, 1), {part(cfg::tag::bald)}) && v.played(voice("5 - Perfect.mp3")), "hair tonic");
    v.expect(d.touchEach(v.tool(2, 2), {part(cfg::tag::swollen)}) && v.played(voice("6 - Amazing.mp3")), "ice pack");
    v.nextPage();
    v.expect(d.touchEach(v.tool(3, 1), {part(cfg::tag::shampoo)}) && part(cfg::tag::shampoo)->isVisible(), "shampoo");
    d.wait(2.2f);
    v.screenshot("spa-3");
    auto* soap = scratch(cfg::tag::soap);
    // The lather takes the shampoo away as it comes.
    v.expect(d.scrub(v.tool(3, 2), soap, [&] { return !part(cfg::tag::shampoo)->isVisible() && Visit::clearedShare(soap) < 0.9f; },
                     2, 36),
             "sponge lather");
    v.screenshot("spa-3-done");
    v.nextPage();
    v.expect(d.scrub(v.tool(4, 1), soap, v.heard(voice("9 - Cool!.mp3"))), "shower");
    d.wait(1.0f);
    v.expect(d.scrub(v.tool(4, 2), scratch(cfg::tag::water), v.heard(voice("10 - I feel clean and fresh.mp3"))), "towel");
    v.nextPage();
    v.expect(d.touchEach(v.tool(5, 1), {part(cfg::tag::hair)}) && v.played(voice("11 - The blower is so hot anyway.mp3")),
             "hair dryer");
    d.wait(3.0f);
    v.expect(d.touchEach(v.tool(5, 2), {part(cfg::tag::hair)}) && v.played(voice("12 - Gorgious!.mp3")), "comb");
    d.wait(3.0f);
    v.expect(d.touchEach(v.tool(5, 3), {part(cfg::tag::eye)}) && v.played(voice("13 - Smells good.mp3")), "perfume");
    v.screenshot("spa-done");
    v.done();

    v.waitFor(makeup::kName);
    d.wait(2.0f);
    namespace mcfg = game::config_makeup114;
    v.findModel(mcfg::tag::wear);
    v.screenshot("makeup");
    auto* dye = v.partAs<ScratchLayer>(mcfg::tag::scratchHair);
    v.choose(1, "114/makeup/icons/hair/3/5.png");
    v.expect(d.scrub(v.makeupTool(1), dye, [&] { return Visit::clearedShare(dye) <= 0.5f; }, 3), "hair dye");
    v.choose(2, "114/makeup/icons/wear/9.png");
    v.expect(v.part(mcfg::tag::wear)->isVisible(), "a hat");
    v.expect(v.playedAny({std::begin(makeup::kPraiseVoices), std::end(makeup::kPraiseVoices)}), "praise");
    v.toShow("scene_show114");
}

// Two treatments here need two hands' worth of work, the syringe and the tweezers: first catch a
// target, then pull on something that appeared. Both loop with a fixed number of tries, so a
// target that cannot be caught ends in a reported failure instead of an endless run.
void visit116(Visit& v) {
    namespace cfg = game::config_spa116;
    namespace makeup = game::scene_makeup116;
    auto& d = v.d;
    auto voice = [](const char* line) { return std::string("sfx/116/spa/") + line; };
    v.enterSpa(game::scene_spa116::kName);
    v.findModel(cfg::tag::noseBlackhead);
    auto part = [&](int t) { return v.part(t); };
    auto scratch = [&](int t) { return v.partAs<ScratchLayer>(t); };
    // The inner lambda copies t, since the parameter is gone when scrub calls it. The rest is
    // captured by reference and lives as long as this function.
    auto cleared = [&](int t) { return [&, t] { return Visit::clearedShare(scratch(t)) >= 0.9f; }; };
    v.screenshot("spa-1");
    v.expect(d.scrub(v.tool(1, 2), scratch(cfg::tag::dirt), cleared(cfg::tag::dirt), 4, 40), "soap on the dirt");
    v.screenshot("spa-soaped");
    v.expect(d.scrub(v.tool(1, 3), scratch(cfg::tag::soap), v.heard(voice("3 - Cool!.mp3")), 4, 40), "shower");
    d.wait(1.0f);
    v.expect(d.scrub(v.tool(1, 4), scratch(cfg::tag::water), v.heard(voice("4 - Fantastic!.mp3")), 4, 40), "towel");
    v.nextPage();
    v.screenshot("spa-2");
    // One tool, two layers. The first circle is judged by how clear its layer is, and the voice is
    // waited for only with the second.
    v.expect(d.scrub(v.tool(2, 1), scratch(cfg::tag::blackEye1), cleared(cfg::tag::blackEye1)) &&
                 d.scrub(v.tool(2, 1), scratch(cfg::tag::blackEye2), v.heard(voice("5 - Wow~.mp3"))),
             "dark circles");
    // The syringe holds on the first pustule its point comes over; pulling the plunger down
    // drains it. Again until none is left.
    ToolLayer* syringe = v.tool(2, 2);
    // Taken once before the loop. Treated pustules stay in this list and are told apart by their
    // marks.
    const auto pustules = v.parts(cfg::pustuleData().baseTag, cfg::pustuleData().cout);
    for (int attempt = 0; attempt < 8 && !v.dropped(cfg::pustuleData()); ++attempt) {
        // Offers the syringe a single target per try, the first one not yet treated. A drained one
        // is skipped, so the tries move along the group.
        for (const Node* p : pustules)
            if (!game::findMarks(p) || !game::findMarks(p)->isDrop) {
                d.touchEach(syringe, {p});
                break;
            }
        auto* plunger = dynamic_cast<ToolLayer*>(game::findMarks(syringe) ? game::findMarks(syringe)->newTool.get() : nullptr);
        // No visible plunger means that the needle did not catch, so there is nothing to pull. The
        // try is used up and the next one aims again.
        if (!plunger || !plunger->isVisible()) continue;
        const engine::Rect box = test::VisitDriver::onScreen(test::VisitDriver::worldBox(plunger));
        std::vector<Vec2> pull;
        // 41 points, each 1.6 lower than the last, make a slow pull of 64 points straight down.
        // Small steps let the plunger follow the finger.
        for (int k = 0; k <= 40; ++k) pull.push_back({box.midX(), box.midY() - 1.6f * float(k)});
        d.stroke(pull, 2);
        d.wait(0.5f);
    }
    v.expect(v.dropped(cfg::pustuleData()) && v.played(voice("6 - Ugh ! That is disgusting !!!.mp3")), "syringe");
    v.expect(d.scrub(v.tool(2, 3), scratch(cfg::tag::speck), cleared(cfg::tag::speck)), "laser");
    v.nextPage();
    v.screenshot("spa-3");
    auto group = [&](const game::DropGroup& g) { return v.parts(g.baseTag, g.cout); };
    v.expect(d.touchEach(v.tool(3, 1), group(cfg::swollenData())) && v.played(voice("8 - Gorgious!.mp3")), "spray");
    v.expect(d.touchEach(v.tool(3, 2), group(cfg::hurt2Data())) && v.played(voice("9 - Looks better!.mp3")), "ointment");
    v.expect(d.touchEach(v.tool(3, 3), group(cfg::acneData())) && v.played(voice("10 - wow, the pimples are gone.mp3")),
             "acne needle");
    v.nextPage();
    v.screenshot("spa-4");
    // The blackheads also serve as the mark by which this visit finds the model. The strip needs
    // 3.6 s in place.
    v.expect(d.holdOn(v.tool(4, 1), part(cfg::tag::noseBlackhead), 3.6f) &&
                 v.played(voice("11 - Eww, I really need blackhead removal!.mp3")),
             "nose strip");
    // One pick-up for each wound, instead of a single sweep across all of them. The separate
    // results are not kept; after 3 s the marks of the whole group decide.
    for (const Node* wound : group(cfg::hurt3Data())) d.touchEach(v.tool(4, 3), {wound});
    d.wait(3.0f);
    v.expect(v.dropped(cfg::hurt3Data()), "plasters");
    // The tweezers catch the first hair their point comes over; pulling the gripped hair away
    // plucks it. Again until none is left.
    ToolLayer* tweezers = v.tool(4, 4);
    const auto hairs = group(cfg::faceHairData());
    // Twice the tries given to the syringe. A try without a catch costs one, and each hair needs a
    // catch and a pull of its own.
    for (int attempt = 0; attempt < 16 && !v.dropped(cfg::faceHairData()); ++attempt) {
        for (const Node* h : hairs)
            if (!game::findMarks(h) || !game::findMarks(h)->isDrop) {
                d.touchEach(tweezers, {h});
                break;
            }
        ToolLayer* grip = nullptr;
        // The gripped hair shows up as a visible tool directly under the model. There is no break,
        // so the last such child is used; none at all means the tweezers closed on nothing.
        for (auto& c : v.model->getChildren())
            if (auto* t = dynamic_cast<ToolLayer*>(c.get()); t && t->isVisible()) grip = t;
        if (!grip) continue;
        const engine::Rect box = test::VisitDriver::onScreen(test::VisitDriver::worldBox(grip));
        // From the middle of the grip 140 points to the right and 40 up, far enough to count as
        // pulling the hair out.
        d.stroke({{box.midX(), box.midY()}, {box.midX() + 140, box.midY() + 40}}, 8);
        d.wait(0.6f);
    }
    v.expect(v.dropped(cfg::faceHairData()) && v.played(voice("12 - Ouch! it hurts!.mp3")), "tweezers");
    v.screenshot("spa-done");
    v.done();

    v.waitFor(makeup::kName);
    d.wait(2.0f);
    namespace mtag = game::config_makeup116::tag;
    v.findModel(mtag::lip);
    v.screenshot("makeup");
    const std::pair<int, int> paints[] = {{1, mtag::eyeshadow}, {2, mtag::eyeliner}, {3, mtag::blush}, {4, mtag::lip}};
    const char* icons[] = {"eyeshadow", "eyeliner", "blush", "lip"};
    // The category number also picks the icon folder and the colour: category 1 takes
    // eyeshadow/5.png, category 4 takes lip/8.png. Using a different item each time covers more of
    // the chooser.
    for (auto [category, target] : paints) {
        v.choose(category, std::string("116/makeup/icons/") + icons[category - 1] + "/" + std::to_string(category + 4) + ".png");
        // Each paint has a layer of its own, so the covered share can be measured for each one
        // separately.
        auto* layer = v.partAs<ScratchLayer>(target);
        // The eyeliner is a thin line: any of it painted will do.
        const float painted = category == 2 ? 0.95f : 0.6f;
        v.expect(d.scrub(v.makeupTool(category), layer, [&] { return Visit::clearedShare(layer) <= painted; }, 3),
                 std::string("paint ") + icons[category - 1]);
    }
    v.expect(v.playedAny({std::begin(makeup::kPraiseVoices), std::end(makeup::kPraiseVoices)}), "praise");
    v.toShow("scene_show116");
}

void visit112(Visit& v) {
    namespace spa = game::scene_spa112;
    namespace tag = game::config_spa112::tag;
    namespace makeup = game::scene_makeup112;
    namespace dress = game::config_makeup112::tag;
    auto& d = v.d;
    v.enterSpa(spa::kName);
    v.findModel(tag::cover);
    v.screenshot("spa-1");
    auto overlay = [&](int t) { return v.partAs<ScratchLayer>(t); };
    auto share = [&](int t) { return Visit::clearedShare(v.partAs<ScratchLayer>(t)); };
    const std::string cool = "sfx/112/spa/11 - Cool!.mp3";
    const std::string fantastic = "sfx/112/spa/12 - Fantastic!.mp3";
    // Page 1: soap on the dirt, the shower rinses the foam, the towel wipes the drops.
    v.expect(d.scrub(v.tool(1, 2), overlay(tag::scratchDirt), [&] { return share(tag::scratchDirt) >= 0.9f; }),
             "soap on the dirt");
    v.screenshot("spa-soaped");
    v.expect(d.scrub(v.tool(1, 4), overlay(tag::scratchSoap), [&] { return share(tag::scratchSoap) >= 0.9f; }),
             "shower on the foam");
    d.wait(0.5f);
    v.expect(d.scrub(v.tool(1, 3), overlay(tag::scratchWater), [&] { return share(tag::scratchWater) >= 0.9f; }),
             "towel on the drops");
    v.nextPage();
    // Page 2: the back mask, rinsed off and wiped dry again.
    v.expect(d.scrub(v.tool(2, 2), overlay(tag::scratchSoap2), [&] { return share(tag::scratchSoap2) <= 0.5f; }),
             "back mask");
    v.screenshot("spa-2");
    v.expect(d.scrub(v.tool(2, 4), overlay(tag::scratchSoap2), [&] { return share(tag::scratchSoap2) >= 0.9f; }),
             "shower on the mask");
    d.wait(0.5f);
    v.expect(d.scrub(v.tool(2, 3), overlay(tag::scratchWater), [&] { return share(tag::scratchWater) >= 0.9f; }),
             "towel on the drops again");
    v.nextPage();
    v.screenshot("spa-3");
    // Page 3: the wax strip laid on her body hair by the hand that holds it, the allergy spray,
    // the pimples.
    if (ToolLayer* strip = v.tool(3, 2)) {
        const engine::Rect grip = test::VisitDriver::onScreen(test::VisitDriver::worldBox(strip), 8);
        const engine::Rect hair = test::VisitDriver::worldBox(overlay(tag::scratchBodyHair));
        d.stroke({{grip.midX(), grip.midY()}, {hair.midX(), hair.midY()}});
        v.screenshot("spa-strip");
        d.wait(1.5f);
        v.expect(share(tag::scratchBodyHair) >= 0.9f && v.played("sfx/112/spa/5 - Ouch!.mp3"), "wax strip");
    }
    v.expect(d.scrub(v.tool(3, 3), overlay(tag::scratchAllergy), v.heard(fantastic)), "allergy spray");
    v.expect(d.touchEach(v.tool(3, 4), v.parts(1300, 4)) && v.played("sfx/112/spa/13 - Wow,pimples are gone.mp3"),
             "pimple tool");
    v.nextPage();
    // Page 4: the ointment on each sunburn spot, the X-ray, the strap marks.
    v.expect(d.touchEach(v.tool(4, 1), v.parts(1400, 3)) && v.played("sfx/112/spa/2 - Looks better!.mp3"),
             "ointment on the sunburn");
    // What the ointment treats is all the burn there is: none of it stays red.
    v.expect(Visit::clearedShare(v.partAs<ScratchLayer>(tag::scratchHurt1)) >= 0.99f, "the sunburn cleared whole");
    v.screenshot("spa-ointment");
    v.expect(d.touchEach(v.tool(4, 2), {v.part(tag::xRay1)}), "X-ray onto her");
    d.wait(1.0f);
    v.screenshot("spa-xray");
    d.wait(3.3f);
    v.expect(v.played("sfx/112/spa/8 - Wow, my bones looks healthy.mp3"), "X-ray");
    v.expect(d.scrub(v.tool(4, 3), overlay(tag::scratchUnderwear), [&] { return share(tag::scratchUnderwear) > 0.9f; }),
             "strap marks");
    v.nextPage();
    // Page 5: the massage, both phases held to the end; it turns to the stones by itself.
    const engine::Size win = engine::Director::instance().getWinSize();
    const Vec2 surface{win.width / 2, win.height / 2};
    for (float held : {5.6f, 5.1f}) {
        d.down(surface);
        d.wait(held / 2);
        v.screenshot(held > 5.5f ? "spa-massage-1" : "spa-massage-2");
        d.wait(held / 2);
        d.up(surface);
        d.wait(2.0f);
    }
    d.wait(0.6f);
    v.expect(v.tool(6, 1) && v.tool(6, 1)->isVisible() && shown(v.tool(6, 1)), "the massage led to the stones");
    // Page 6: each stone on the next free spot.
    for (int i = 0; i < 5; ++i) v.expect(d.touchEach(v.tool(6, i + 1), {v.part(tag::stone1 + i)}), "a warm stone");
    v.screenshot("spa-stones");
    d.wait(2.0f);
    v.screenshot("spa-done");
    v.done();

    v.waitFor(makeup::kName);
    d.wait(2.0f);
    v.findModel(dress::underwear);
    v.screenshot("makeup");
    v.choose(1, "112/makeup/icons/headwear/4.png");
    v.choose(2, "112/makeup/icons/cloth/7.png");
    v.screenshot("makeup-chosen");
    v.choose(3, "112/makeup/icons/shoes/2.png");
    for (int t : {dress::headwear, dress::cloth, dress::shoes}) v.expect(v.part(t)->isVisible(), "dressed");
    v.expect(!v.part(dress::underwear)->isVisible(), "the dress over her underwear");
    v.expect(v.playedAny({std::begin(makeup::kPraiseVoices), std::end(makeup::kPraiseVoices)}), "praise");
    v.toShow("scene_show112");

    v.savePhotoAndLeave();
}

// Folder 113's spa: the palm on pages 1 to 3, the back of the hand on pages 4 and 5.
namespace spa113 {

namespace tag = game::config_spa113::tag;
namespace cfg = game::config_spa113;

// Stands above the constants because they call it while they are being initialised.
std::string voice(const char* line) { return std::string("sfx/113/spa/") + line; }
// These lines return in different treatments of one visit: kAmazing is expected from the towel,
// the tweezers, the ice pack and the cotton ball. Having been heard once proves little, so most
// checks count before and after.
const std::string kCool = voice("8 - Cool!.mp3"), kAmazing = voice("12 - Amazing.mp3");
const std::string kFantastic = voice("9 - Fantastic!.mp3"), kPerfect = voice("10 - Perfect.mp3");

// The hand's targets hang on one of two views below the model, where Visit::part, which sees
// direct children only, does not reach them. Each call asks the model again.
Node* palm(const Visit& v) { return game::model113::palmView(v.model); }
Node* back(const Visit& v) { return game::model113::backView(v.model); }

// Washing, the burn ointment and the callus file; each tool's own line at its release.
void washAndSoothe(Visit& v) {
    auto& d = v.d;
    auto overlay = [&](int t) { return dynamic_cast<ScratchLayer*>(palm(v)->getChildByTag(t)); };
    auto clean = [&](int t) { return [&v, overlay, t] { return Visit::clearedShare(overlay(t)) >= 0.9f; }; };
    // The line came with this treatment: once more than before it.
    auto saysAfter = [&](const std::string& line, const std::function<bool()>& treat) {
        const long before = v.times(line);
        return treat() && v.times(line) > before;
    };
    v.expect(d.scrub(v.tool(1, 2), overlay(tag::scratchDirt), clean(tag::scratchDirt)), "soap on the dirt");
    v.screenshot("spa-soaped");
    v.expect(saysAfter(kCool,
                       [&] { return d.scrub(v.tool(1, 4), overlay(tag::scratchSoap), clean(tag::scratchSoap)); }),
             "shower on the foam");
    d.wait(1.0f);
    v.expect(saysAfter(kAmazing,
                       [&] { return d.scrub(v.tool(1, 3), overlay(tag::scratchWater), clean(tag::scratchWater)); }),
             "towel on the drops");
    v.nextPage();
    v.screenshot("spa-2");
    v.expect(d.touchEach(v.tool(2, 1), v.parts(cfg::hurtData(), palm(v))) && v.played(kFantastic), "burn ointment");
    v.expect(Visit::clearedShare(overlay(tag::scratchHurt1)) >= 0.99f, "the burn cleared whole");
    v.screenshot("spa-ointment");
    v.expect(saysAfter(kPerfect,
                       [&] { return d.scrub(v.tool(2, 2), overlay(tag::scratchHurt), clean(tag::scratchHurt)); }),
             "callus file");
    v.nextPage();
}

// Splinters shaken out, the X-ray before and after the splints, the ice pack.
void palmInjuries(Visit& v) {
    auto& d = v.d;
    auto at = [&](int t) { return palm(v)->getChildByTag(t); };
    v.screenshot("spa-3");
    // The tweezers grab the first splinter their point comes over; a shake frees it a second later.
    const auto splinters = v.parts(cfg::sharkData(), palm(v));
    // The towel on page 1 has already brought this line, so only a higher count shows that the
    // tweezers earned it.
    const long amazing = v.times(kAmazing);
    for (int attempt = 0; attempt < 8 && !v.dropped(cfg::sharkData(), palm(v)); ++attempt) {
        // Safe to dereference: the loop runs only while some splinter is untreated, so the search
        // finds one before the end. An empty group would count as treated and never get here.
        d.touchEach(v.tool(3, 1), {*std::find_if_not(splinters.begin(), splinters.end(),
                                                     [](const Node* n) { return Visit::dropped(n); })});
        if (attempt == 0) v.screenshot("spa-shake");
        // The shake comes after the grab, as it frees a splinter that is being held. Waiting 1.5 s
        // covers the second the release takes.
        d.shake();
        d.wait(1.5f);
    }
    // Marks alone are not enough; the splinters must have vanished from the palm as well, and the
    // grabbing sound must have been heard.
    v.expect(v.dropped(cfg::sharkData(), palm(v)) && v.times(kAmazing) > amazing &&
                 std::none_of(splinters.begin(), splinters.end(), [](const Node* n) { return n->isVisible(); }) &&
                 v.played(voice("tweezers_arrow_pick_up.mp3")),
             "tweezers");
    // The X-ray finds two broken fingers; each is splinted while the clock turns; a second
    // X-ray finds them whole.
    auto xRay = [&](const char* shot) {
        v.expect(d.touchEach(v.tool(3, 2), {at(tag::xRay1)}), "X-ray onto her palm");
        // 2.9 s pass in all before the caller asks for the voice, with the picture taken while the
        // bones are on view.
        d.wait(1.3f);
        v.screenshot(shot);
        d.wait(1.6f);
    };
    xRay("spa-xray");
    v.expect(v.played(voice("6 - Oh no, my fingers.mp3")), "X-ray of the broken fingers");
    // The first finger must be finished before the second: 5.6 s are allowed for the clock each
    // time. The same X-ray afterwards must give a different line, which is how the splints are
    // proved.
    for (int finger : {tag::xRay5, tag::xRay6}) {
        v.expect(d.touchEach(v.tool(3, 4), {at(finger)}) && Visit::dropped(at(finger)), "a splint");
        if (finger == tag::xRay5) v.screenshot("spa-splint");
        d.wait(5.6f);
    }
    xRay("spa-xray-whole");
    v.expect(v.played(voice("11 - Thanks.mp3")), "X-ray of the splinted fingers");
    // Raised again by now through the tweezers, so the ice pack needs a fresh count.
    const long cooled = v.times(kAmazing);
    v.expect(d.touchEach(v.tool(3, 3), v.parts(cfg::hurt2Data(), palm(v))) && v.dropped(cfg::hurt2Data(), palm(v)) &&
                 v.times(kAmazing) > cooled,
             "ice pack");
    d.wait(1.0f);
    v.screenshot("spa-3-done");
    v.nextPage();
}

// A band-aid on each wound, the cotton ball on the scrapes, the spray and the syringe on the bite.
void backOfHand(Visit& v) {
    // Works on the other view from here on; what is looked up through palm() no longer applies.
    auto& d = v.d;
    v.screenshot("spa-4");
    v.expectFaceShown(tag::eye, tag::eyebrow, "the back of the hand");
    // A hit ends the band-aid's touch: one wound a pick-up.
    for (const Node* wound : v.parts(cfg::hurt3Data(), back(v))) d.touchEach(v.tool(4, 2), {wound});
    v.screenshot("spa-band-aid");
    d.wait(2.5f);
    // Marks and voice are read together after 2.5 s, once for the whole group, since each band-aid
    // is its own pick-up.
    v.expect(v.dropped(cfg::hurt3Data(), back(v)) && v.played(kPerfect), "band-aids");
    const long amazing = v.times(kAmazing);
    v.expect(d.touchEach(v.tool(4, 3), v.parts(cfg::hurt4Data(), back(v))) && v.dropped(cfg::hurt4Data(), back(v)) &&
                 v.times(kAmazing) > amazing,
             "cotton ball");
    v.nextPage();
    v.screenshot("spa-5");
    auto* bite = back(v)->getChildByTag<game::SpriteLayer>(tag::hurt5);
    const long cool = v.times(kCool);
    v.expect(d.touchEach(v.tool(5, 1), {bite}) && v.times(kCool) > cool, "medicine spray");
    d.wait(0.6f);
    // The spray takes the bite to about half, 128 of 255, and the syringe must take it from there
    // to 0. Opacity is read from the inner sprite because that is what fades.
    v.expect(bite->getSprite()->getOpacity() == 128, "the bite dimmed");
    // Let go on the bite, the syringe stays there; lifting it pushes the plunger home.
    ToolLayer* syringe = v.tool(5, 2);
    // The arrow is the sign that the syringe has stayed on the bite and can now be pushed. Without
    // it the lift below would only move the tool.
    v.expect(d.touchEach(syringe, {bite}) && back(v)->getChildByTag(tag::arrow2)->isVisible(),
             "the syringe fixed on the bite");
    v.screenshot("spa-syringe");
    // The box can only be measured on a tool that exists; a missing one has been reported by the
    // checks around it.
    if (syringe) {
        const engine::Rect box = test::VisitDriver::onScreen(test::VisitDriver::worldBox(syringe), 8);
        std::vector<Vec2> lift;
        // 41 points, two apart, lift the finger by 80 points. Folder 116's syringe is worked the
        // other way, by a pull downwards.
        for (int k = 0; k <= 40; ++k) lift.push_back({box.midX(), box.midY() + 2.0f * float(k)});
        d.stroke(lift, 2);
    }
    d.wait(1.0f);
    // Two is the least that proves the syringe spoke, as the burn ointment accounts for the first
    // kFantastic.
    v.expect(bite->getSprite()->getOpacity() == 0 && v.times(kFantastic) >= 2, "syringe");
}

}  // namespace spa113

// The spa is split into three helpers, each starting on the page where the one before it stopped.
// The last ends without turning a page, because done follows. Makeup and show use the same two
// views of the hand.
void visit113(Visit& v) {
    namespace tag = game::config_spa113::tag;
    namespace dress = game::config_makeup113;
    auto& d = v.d;
    v.enterSpa(game::scene_spa113::kName);
    v.findModel(tag::palmView);
    v.screenshot("spa-1");
    v.expectFaceShown(tag::eye, tag::eyebrow, "the palm");
    spa113::washAndSoothe(v);
    spa113::palmInjuries(v);
    spa113::backOfHand(v);
    v.screenshot("spa-done");
    v.done();

    // The same model: a tattoo on the back of her hand, then nail 3 up close and polished.
    v.waitFor(game::scene_makeup113::kName);
    d.wait(2.0f);
    // The palm view's tag finds the layer that holds both views, though the makeup itself works on
    // the back of the hand.
    v.findModel(tag::palmView);
    v.screenshot("makeup");
    v.expectFaceShown(tag::eye, tag::eyebrow, "the makeup");
    // Looks the node up at each call, so it gives the present state of the back view after every
    // change of close-up.
    auto onBack = [&](int t) { return spa113::back(v)->getChildByTag(t); };
    auto* tattoo = dynamic_cast<ScratchLayer*>(onBack(dress::tag::tattoo));
    v.choose(1, "113/makeup/icons/tattoo/5.png");
    v.expect(d.scrub(v.makeupTool(1), tattoo, [&] { return Visit::clearedShare(tattoo) <= 0.6f; }, 3), "tattoo");
    v.screenshot("makeup-tattoo");
    // The nail button and the polish layer both take their tags from this number, so they always
    // belong to the same finger.
    constexpr int kNail = 3;
    v.expect(d.tapNode(onBack(dress::tag::tiptouch(kNail))), "the nail button");
    d.wait(1.0f);
    v.screenshot("makeup-nail");
    auto* polish = dynamic_cast<ScratchLayer*>(onBack(dress::tag::polish(kNail)));
    v.choose(2, "113/makeup/icons/polish/7.png");
    v.expect(d.scrub(v.makeupTool(2), polish, [&] { return Visit::clearedShare(polish) <= 0.6f; }, 3), "polish");
    v.screenshot("makeup-polished");
    // The close button hangs on the model itself, not on the back view, hence the plain part().
    v.expect(d.tapNode(v.part(dress::tag::boardClose)), "the close-up's close button");
    d.wait(1.2f);
    // Polish stays visible in both views and only its size tells them apart. A scale under 0.5
    // means that the close-up has shrunk back to the whole hand.
    v.expect(polish && polish->isVisible() && polish->getScale() < 0.5f && onBack(tag::hand2)->isVisible(),
             "the hand view again, nail 3 painted");
    v.toShow("scene_show113");

    // The switch button turns her hand over to the palm.
    v.tapPicture("113/14a.png", 0.8f);
    // Exactly one of the two views may be visible. The lookup still works here because the show
    // scene took over the model found in the makeup.
    v.expect(spa113::palm(v)->isVisible() && !spa113::back(v)->isVisible(), "the hand turned");
    v.screenshot("show-palm");
    v.expectFaceShown(tag::eye, tag::eyebrow, "the show");
    v.savePhotoAndLeave();
}

const std::vector<VisitRow>& visits() {
    // Built on the first call and kept until the program ends, so the row pointers in the test
    // cases stay valid. Fields follow VisitRow: name, map node, character, function, voices, log
    // lines and, where there are any, message titles.
    static const std::vector<VisitRow> rows{
        {"108", 1, 2, visit108,
         {"sfx/story/1 - Molli.mp3", "sfx/108/spa/11 Where's my tooth!.mp3", "sfx/108/spa/12-Ouch! it hurts!.mp3",
          "sfx/108/spa/10-Cool, I feel clean and fresh!.mp3", "sfx/108/spa/15-Wow! The pimples are gone!.mp3",
          "sfx/108/spa/13-Great!.mp3", "sfx/108/spa/16-Fantastic!.mp3", "sfx/108/spa/14-Oops, that's disgusting!.mp3",
          "sfx/108/spa/17 Humm,smells good now!.mp3", "sfx/108/makeup/18-Let's do some Lips makeup!.mp3",
          "sfx/108/makeup/19 I like it.mp3", "sfx/108/makeup/20 Dreaming color.mp3",
          "sfx/108/makeup/21 I like shiny color.mp3", "sfx/108/makeup/22 Perfect.mp3",
          "sfx/108/show/24 Thanks for helping, I look fantastic!.mp3"},
         {"transparent of mask layer", "p:"}},
        {"111", 3, 3, visit111,
         {"sfx/story/2 - Raven.mp3", "sfx/111/spa/2 - Please help me clean my nose..mp3", "sfx/111/spa/9 - Cool!.mp3",
          "sfx/111/spa/3 - My nose needs a cooling mask.mp3", "sfx/111/spa/5 - Eww, I really need blackhead removal!.mp3",
          "sfx/111/spa/6 - Amazing.mp3", "sfx/111/spa/8 - Oh, need sessiors.mp3", "sfx/111/spa/4 - Thanks.mp3",
          "sfx/111/spa/7 - Wow,pimples are gone.mp3", "sfx/111/spa/10 - Fantastic!.mp3",
          "sfx/111/makeup/1 - Next Step make-up for my nose.mp3", "sfx/111/makeup/2 - Which one fits me.mp3",
          "sfx/111/makeup/19 I like it.mp3", "sfx/111/makeup/20 Dreaming color.mp3",
          "sfx/111/makeup/3 - I like colorful nose decoration.mp3",
          "sfx/111/show/24 Thanks for helping, I look fantastic!.mp3"},
         {"transparent of mask layer", "p:"}},
        {"114", 2, 3, visit114,
         {"sfx/story/5 - Patty.mp3", "sfx/114/spa/2 - Whoops, did you accidentally snip off too much hair.mp3",
          "sfx/114/spa/3 - Oops, that's disgusting!.mp3", "sfx/114/spa/4 - Fantastic!.mp3", "sfx/114/spa/5 - Perfect.mp3",
          "sfx/114/spa/6 - Amazing.mp3", "sfx/114/spa/7 - Hum, pleasant shampoo!.mp3", "sfx/114/spa/8 - I like bubbles.mp3",
          "sfx/114/spa/9 - Cool!.mp3", "sfx/114/spa/10 - I feel clean and fresh.mp3",
          "sfx/114/spa/11 - The blower is so hot anyway.mp3", "sfx/114/spa/12 - Gorgious!.mp3",
          "sfx/114/spa/13 - Smells good.mp3", "sfx/114/makeup/1 - Wow, find me cute decorations.mp3",
          "sfx/114/makeup/2 - Wow, dye my hair now!.mp3", "sfx/114/makeup/3 - Cute accessories.mp3"},
         {"transparent of mask layer", "p:"}},
        {"116", 4, 1, visit116,
         {"sfx/story/6 - Janet.mp3", "sfx/116/spa/2 - I like bubbles.mp3", "sfx/116/spa/3 - Cool!.mp3",
          "sfx/116/spa/4 - Fantastic!.mp3", "sfx/116/spa/5 - Wow~.mp3", "sfx/116/spa/6 - Ugh ! That is disgusting !!!.mp3",
          "sfx/116/spa/7 - Woops.mp3", "sfx/116/spa/8 - Gorgious!.mp3", "sfx/116/spa/9 - Looks better!.mp3",
          "sfx/116/spa/10 - wow, the pimples are gone.mp3", "sfx/116/spa/11 - Eww, I really need blackhead removal!.mp3",
          "sfx/116/spa/12 - Ouch! it hurts!.mp3", "sfx/116/show/1 - I look fantastic now.mp3"},
         {"transparent of mask layer", "p:"}},
        {"112", 5, 2, visit112,
         {"sfx/story/3 - Carmen.mp3", "sfx/112/spa/3 - I like bubbles.mp3", "sfx/112/spa/11 - Cool!.mp3",
          "sfx/112/spa/6 - I feel clean and fresh.mp3", "sfx/112/spa/4 - Back mask, that's really impressive.mp3",
          "sfx/112/spa/5 - Ouch!.mp3", "sfx/112/spa/12 - Fantastic!.mp3", "sfx/112/spa/13 - Wow,pimples are gone.mp3",
          "sfx/112/spa/7 - I like sunshine, but not the sunburn!.mp3", "sfx/112/spa/2 - Looks better!.mp3",
          "sfx/112/spa/8 - Wow, my bones looks healthy.mp3",
          "sfx/112/spa/9 - Massage is the best way to release my stress!.mp3",
          "sfx/112/spa/10 - Warm stones, feel better!.mp3", "sfx/common/bottom icon click.mp3",
          "sfx/112/makeup/1 - Can you find me a perfect outfit.mp3", "sfx/112/makeup/4 - Which one fits me.mp3",
          "sfx/112/makeup/2 - Let's pick out an outfit.mp3", "sfx/112/makeup/3 - Wow, beautiful high-heels.mp3",
          "sfx/112/show/1 - Thanks for your help, I look fantastic.mp3"},
         {"transparent of mask layer"},
         {"Photo Saved!"}},
        {"113", 6, 1, visit113,
         {"sfx/story/4 - Macy.mp3", "sfx/113/spa/2 - Let's wash my hands first.mp3", "sfx/113/spa/8 - Cool!.mp3",
          "sfx/113/spa/12 - Amazing.mp3", "sfx/113/spa/4 - Hope the burn ointment quickly take effect.mp3",
          "sfx/113/spa/9 - Fantastic!.mp3", "sfx/113/spa/5 - That's tickle.mp3", "sfx/113/spa/10 - Perfect.mp3",
          "sfx/113/spa/13 - Oh, need sessiors.mp3", "sfx/113/spa/tweezers_arrow_pick_up.mp3", "sfx/tool/spa/X-ray.mp3",
          "sfx/113/spa/6 - Oh no, my fingers.mp3", "sfx/113/spa/11 - Thanks.mp3",
          "sfx/113/spa/3 - I need an Ice bag in a hurry!.mp3", "sfx/113/spa/14-Ouch! it hurts!.mp3",
          "sfx/113/makeup/1 - Wow, find me cute decorations.mp3", "sfx/113/makeup/3 - I like hand tattoos.mp3",
          "sfx/113/makeup/2 - Colorful nail polishes.mp3",
          "sfx/113/show/1 -Thanks for your help, my hand looks great!.mp3"},
         {"transparent of mask layer", "x: ", "p:"},
         {"Photo Saved!"}},
    };
    return rows;
}

// --- the runs -------------------------------------------------------------------------------------

struct Case {
    // Points into the static list from visits() and is never owned.
    const VisitRow* row;
    G::DeviceClass device;
};

// The spelling matters beyond reports: it is passed to the player binary as the value of --device.
const char* deviceName(G::DeviceClass d) {
    switch (d) {
        case G::DeviceClass::SmallPhone: return "small-phone";
        case G::DeviceClass::TallPhone: return "tall-phone";
        case G::DeviceClass::Tablet: return "tablet";
    }
    // Reached only by a value outside the three listed, and needed so that the function returns
    // something on each path.
    return "small-phone";
}

// Six rows on three device classes give 18 tests.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (const VisitRow& row : visits())
        for (G::DeviceClass d : {G::DeviceClass::SmallPhone, G::DeviceClass::TallPhone, G::DeviceClass::Tablet})
            out.push_back({&row, d});
    return out;
}

// Found by the test framework through the type's namespace, and used in its messages in place of a
// dump of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << "folder " << c.row->name << " on a " << deviceName(c.device); }

// The framework accepts only letters, digits and underscores in these names, so "small-phone"
// becomes "folder108_small_phone".
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string device = deviceName(info.param.device);
    std::replace(device.begin(), device.end(), '-', '_');
    return std::string("folder") + info.param.row->name + "_" + device;
}

// The stored progress that opens the visit's node, as a parent who played before left it.
void openNodes(const std::string& writable, int node) {
    // One less than the node to be opened: for node 5 the stored step is 4. The folder is joined
    // to the file name without a separator.
    engine::KeyValueStore(writable + engine::KeyValueStore::kFileName).setIntegerForKey("STEP", node - 1);
}

class VisitTest : public testing::TestWithParam<Case> {
protected:
    // A new fixture object is made for each test, so every visit starts with a folder and a pack
    // of its own and finds no progress from another.
    test::StandInPack pack_;
    test::TempDir work_;
};

TEST_P(VisitTest, CompletesEveryTreatmentOnTheStandInsAlone) {
    const VisitRow& row = *GetParam().row;
    const G::DeviceClass device = GetParam().device;
    openNodes(pack_.writable(), std::max(row.mapNode, 1));

    test::Harness h({.device = device});
    test::VisitDriver d(h);
    Visit v(h, d);
    v.shotPrefix = std::string(row.name) + "-" + deviceName(device) + "-";
    game::initialize({G::Target::DesktopPlayer, test::frameSizeOf(device)});
    game::main();
    // Home, map, the patient's node: as a child would.
    d.wait(2.5f);
    if (row.mapNode > 0) {
        v.screenshot("home");
        v.tapPicture("home/2.png", 0.2f);
        v.waitFor("scene_map");
        d.wait(1.8f);
        v.screenshot("map");
        v.tapPicture("map/" + std::to_string(row.mapNode) + ".png", 0.2f);
        v.screenshot("loading");
    }
    try {
        row.play(v);
    } catch (const StepFailed& step) {
        FAIL() << "the visit stopped at a step that failed: " << step.what();
    }
    const std::vector<std::string> effects = h.effectsPlayed();
    for (const std::string& voice : row.voices)
        EXPECT_NE(std::find(effects.begin(), effects.end(), voice), effects.end()) << "never heard: " << voice;
    for (const std::string& line : row.lines) EXPECT_TRUE(h.logged(line)) << "never logged: " << line;
    std::vector<std::string> titles;
    for (const test::Harness::HostCall& c : h.hostCalls())
        if (c.call == "messageBox" && !c.args.empty()) titles.push_back(c.args.front());
    for (const std::string& m : row.messages)
        EXPECT_NE(std::find(titles.begin(), titles.end(), m), titles.end()) << "no message box: " << m;
    // Everything the visit asked for was in the pack: no labelled box, no silence.
    for (const std::string& l : h.logs()) {
        EXPECT_EQ(l.find("missing picture"), std::string::npos) << l;
        EXPECT_EQ(l.find("ParticleSystem: cannot find"), std::string::npos) << l;
        EXPECT_EQ(l.find("frame sheet"), std::string::npos) << l;
    }
    // The pictures the visit held at once stayed well inside the cache's budget (at most
    // 41 MB, in folder 111 on the tablet), so the stand-ins never meet it.
    const std::size_t peakTexels = engine::TextureCache::instance().peakResidentBytes();
    RecordProperty("peakTextureBytes", std::to_string(peakTexels));
    EXPECT_LT(peakTexels, engine::TextureCache::kDefaultBudget / 2);
    std::set<std::string> sounds(effects.begin(), effects.end());
    for (const std::string& s : sounds)
        EXPECT_FALSE(engine::FileUtils::instance().fullPathForFilename(s).empty()) << "no sound file for " << s;

    if (const char* keep = std::getenv("PARLOUR_VISIT_SCRIPTS"))
        std::ofstream(std::string(keep) + "/" + row.name + "-" + deviceName(device) + ".txt") << d.script();
    if (row.mapNode == 0) return;  // a visit the map cannot open yet has nothing to replay

    // The same touches, as a player script, replayed by the player binary: the same ending.
    const std::string script = work_.path() + "visit.txt", trace = work_.path() + "trace.jsonl";
    const std::string replayWritable = work_.path() + "writable/";
    fs::create_directories(replayWritable);
    openNodes(replayWritable, row.mapNode);
    std::ofstream(script) << d.script();
    const std::string command = std::string("'") + PARLOUR_PLAYER_BIN + "' --headless --device " + deviceName(device) +
                                " --script '" + script + "' --trace '" + trace + "' --writable '" + replayWritable +
                                "' --assets '" + pack_.noPack() + "' --standins '" + PARLOUR_STANDINS_DIR + "' >'" +
                                work_.path() + "output.txt' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<std::string> heard, logged, shown;
    std::ifstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        if (j.value("kind", "") == "effect" && j.value("op", "") == "play") heard.push_back(j.value("file", ""));
        if (j.value("kind", "") == "log") logged.push_back(j.value("text", ""));
        if (j.value("kind", "") == "host" && j.value("call", "") == "messageBox" && j.contains("args") &&
            j.at("args").is_array() && !j.at("args").empty() && j.at("args").front().is_string())
            shown.push_back(j.at("args").front().get<std::string>());
        if (j.value("kind", "") == "end") {
            EXPECT_FALSE(j.value("error", true)) << line;
        }
    }
    for (const std::string& voice : row.voices)
        EXPECT_NE(std::find(heard.begin(), heard.end(), voice), heard.end()) << "the replay never played " << voice;
    for (const std::string& l : logged) EXPECT_EQ(l.find("missing picture"), std::string::npos) << "replay: " << l;
    for (const std::string& want : row.lines) {
        auto says = [&want](const std::string& l) { return l.find(want) != std::string::npos; };
        EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), says)) << "the replay never logged " << want;
    }
    for (const std::string& m : row.messages)
        EXPECT_NE(std::find(shown.begin(), shown.end(), m), shown.end()) << "the replay showed no message box " << m;
}

// One test per case, with names such as
// Visits/VisitTest.CompletesEveryTreatmentOnTheStandInsAlone/folder108_small_phone, by which a
// single visit can be picked with the framework's filter.
INSTANTIATE_TEST_SUITE_P(Visits, VisitTest, testing::ValuesIn(cases()), caseName);

// A step that fails ends the visit there, named; the steps after it, which would look for what
// it should have brought, never run.
TEST(VisitSteps, AFailedStepStopsTheVisitThereAndNamesIt) {
    test::Harness h;
    test::VisitDriver d(h);
    Visit v(h, d);
    auto scene = engine::Scene::create();
    scene->setName("scene_empty");
    h.run(scene);
    int stepsRun = 0;
    try {
        v.expect(true, "a step that came to its end");
        ++stepsRun;
        v.findModel(12345);
        ++stepsRun;
        v.expect(v.part(1)->isVisible(), "a step that needs the model");
        ++stepsRun;
    } catch (const StepFailed& step) {
        EXPECT_EQ(std::string(step.what()), "no model in scene_empty");
    }
    EXPECT_EQ(stepsRun, 1);
}

}  // namespace
