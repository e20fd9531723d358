#pragma once
// The stage for the tool box tests: a running scene whose root holds a model layer (a touch
// responder, so temporary tools on it can be pulled) and the bench tools, with pictures of
// known sizes, frame sheets written to a temporary folder and helpers to drag a tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/config_model.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"
#include "tests/support/RootScene.h"
#include "tests/support/TempDir.h"

namespace toolbox_test {

using namespace engine;
using game::DropGroup;
using game::Layer;
using game::ScratchLayer;
using game::SpriteLayer;
using game::ToolBoxData;
using game::ToolLayer;
namespace ToolBox = game::ToolBox;
namespace config_model = game::config_model;

constexpr std::uint32_t kOpaque = 0xff808080u;

class ToolBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureCache::instance().setResolver([this](const std::string& path) {
            const std::string full = dir.path() + path;
            return std::filesystem::exists(full) ? full : std::string();
        });
        SpriteFrameCache::instance().removeSpriteFrames();
        searchPaths_ = FileUtils::instance().getSearchPaths();
        FileUtils::instance().addSearchPath(dir.path(), true);
        test::picture("tool.png", 40, 40);
        test::picture("held.png", 40, 40);
        test::picture("after.png", 40, 40);
        test::picture("flash.png", 40, 40);
        test::picture("dot.png", 16, 16);
        root = test::runRootScene(h);
        model = Layer::create();
        root->addChild(model, 0);
        root->addToTouchResponders(model.get());
        brush = Sprite::create("dot.png");
    }
    void TearDown() override {
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        TextureCache::instance().setResolver(nullptr);
        FileUtils::instance().setSearchPaths(searchPaths_);
    }

    // A bench tool standing at `at` (its centre), z 1 on its stand, above the model for touches.
    Ptr<ToolLayer> benchTool(Vec2 at = {500, 900}, const std::string& picture = "tool.png") {
        auto t = ToolLayer::create(picture);
        t->setPosition(at);
        t->setTouchPriority(10);
        root->addChild(t, 1, nextTag_++);
        root->addToTouchResponders(t.get());
        return t;
    }
    // A sprite layer of the model with a picture of w x h, centred at `centre`.
    Ptr<SpriteLayer> modelLayer(const std::string& picture, int w, int h, Vec2 centre, bool visible = true) {
        test::picture(picture, w, h, kOpaque);
        auto layer = SpriteLayer::create(picture);
        layer->setPosition(centre);
        layer->setVisible(visible);
        model->addChild(layer, 1);
        return layer;
    }
    // A scratch layer of the model, its bottom-left corner at `corner`.
    Ptr<ScratchLayer> scratchLayer(const std::string& picture, bool out, int tag, Vec2 corner, int size = 64) {
        test::picture(picture, size, size, kOpaque);
        config_model::addScratchLayers({{picture, out, corner.x, corner.y, 1, tag}}, model.get(), brush);
        return Ptr<ScratchLayer>(model->getChildByTag<ScratchLayer>(tag));
    }
    // A group of `count` w x h sprites under the model ("<name>/%d.png").
    DropGroup group(const std::string& name, std::vector<Vec2> corners, int baseTag, int w = 20, int h = 20,
                    bool hide = false) {
        const int count = static_cast<int>(corners.size());
        for (int i = 1; i <= count; ++i) test::picture(name + "/" + std::to_string(i) + ".png", w, h, kOpaque);
        DropGroup g{name + "/%d.png", std::move(corners), 2, baseTag, count};
        config_model::newOneByOneLayers(g, model.get(), hide);
        return g;
    }
    std::vector<Ptr<Node>> sprites(const DropGroup& g) { return config_model::getOneByOneLayers(g, model.get()); }

    // A frame sheet: each named frame a 4 x 4 cell, side by side, in a strip texture.
    void sheet(const std::string& plist, const std::string& texture, const std::vector<std::string>& names) {
        std::filesystem::create_directories(std::filesystem::path(dir.path() + plist).parent_path());
        const int w = 4 * static_cast<int>(names.size());
        std::vector<std::uint32_t> px(static_cast<std::size_t>(w * 4), 0xffffffffu);
        ASSERT_TRUE(image::encode(px.data(), w, 4, w, dir.path() + texture, ImageFormat::PNG));
        std::string frames;
        for (std::size_t k = 0; k < names.size(); ++k)
            frames += "<key>" + names[k] + "</key><dict><key>frame</key><string>{{" + std::to_string(4 * k) +
                      ",0},{4,4}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{4,4}</string></dict>";
        std::ofstream(dir.path() + plist)
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)" << frames
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    }
    // A small emitter description that emits as soon as it is started.
    void particles(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(dir.path() + path).parent_path());
        std::ofstream(dir.path() + path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>emitterType</key><real>0</real><key>maxParticles</key><real>100</real>
<key>particleLifespan</key><real>1</real><key>duration</key><real>-1</real>
<key>startParticleSize</key><real>8</real><key>finishParticleSize</key><real>8</real>
<key>startColorAlpha</key><real>1</real><key>finishColorAlpha</key><real>1</real>
</dict></plist>)";
    }
    // Which cell of its sheet a sprite shows (1 for the first), 0 when it shows no sheet frame.
    static int cellShown(Sprite* s) {
        if (!s || s->getTextureRect().size.width != 4) return 0;
        return static_cast<int>(s->getTextureRect().origin.x) / 4 + 1;
    }

    // The moved actions see the tool where the previous event left it, so each point is given
    // twice to bring the working point there.
    void moveTo(Vec2 p) {
        h.move(p);
        h.move(p);
    }
    // Picks up the tool, brings its working point to each point in turn, and lets go there.
    void stroke(ToolLayer* t, std::initializer_list<Vec2> points) {
        h.down(t->getPosition());
        Vec2 last = t->getPosition();
        for (Vec2 p : points) {
            moveTo(p);
            last = p;
        }
        h.up(last);
    }
    // Back and forth over a square, to clear or paint it all.
    void scrub(ToolLayer* t, Vec2 corner, float size) {
        h.down(t->getPosition());
        for (float y = corner.y; y <= corner.y + size; y += 6) {
            h.move({corner.x, y});
            h.move({corner.x + size, y});
        }
        h.up({corner.x + size, corner.y + size});
    }

    long played(const std::string& effect) const {
        auto all = h.effectsPlayed();
        return std::count(all.begin(), all.end(), effect);
    }
    bool looping(const std::string& effect) const {
        for (const auto& [id, file] : h.audio().activeEffects())
            if (file == effect) return true;
        return false;
    }
    // Whether the tool's "normal" picture is `path`.
    static bool shows(ToolLayer* t, const std::string& path) {
        return t->normalSprite() && t->normalSprite()->getTexture() == TextureCache::instance().getTextureForKey(path).get();
    }
    static bool showsPicture(SpriteLayer* l, const std::string& path) {
        return l->getSprite() && l->getSprite()->getTexture() == TextureCache::instance().getTextureForKey(path).get();
    }
    static std::vector<ParticleSystem*> emitters(Node* n) {
        std::vector<ParticleSystem*> out;
        for (auto& c : n->getChildren())
            if (auto* e = dynamic_cast<ParticleSystem*>(c.get())) out.push_back(e);
        return out;
    }

    test::TempDir dir;
    test::Harness h;
    Ptr<Layer> root, model;
    Ptr<Node> brush;

private:
    std::vector<std::string> searchPaths_;
    int nextTag_ = 70;
};

}  // namespace toolbox_test
