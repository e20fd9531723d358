/*
 * Builds one scene in its constructor and then lets two inputs drive it: touches and accelerometer
 * readings. Entering the scene hooks both to this object and leaving it unhooks them, so neither
 * handler outlives the time the scene is showing. Each touch event moves the square and, except at
 * the end of a drag, stamps the brush into the board along the way travelled since the last point.
 * A hard swing reaches onShake(), which spins the square.
 */
#include "player/DemoScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Touch.h"
#include "engine/platform/Accelerometer.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "player/Trace.h"

namespace player {

using namespace engine;

namespace {
constexpr float kSquare = 80;
constexpr Color3B kSquareIdle{40, 90, 200};
constexpr Color3B kSquareHeld{230, 60, 120};
}  // namespace

Ptr<DemoScene> DemoScene::create() { return Ptr<DemoScene>(new DemoScene()); }

DemoScene::DemoScene() {
    Size win = Director::instance().getWinSize();
    float w = win.width, h = win.height;

    // Colour layers: a full background and two bands.
    addChild(ColorLayer::create({250, 228, 236, 255}));
    // The band covers the top 12% of the height, from 0.88 to 1.0, so the title at 0.94 sits on
    // its middle line.
    auto top = ColorLayer::create({214, 120, 160, 255}, w, h * 0.12f);
    top->setPosition(0, h * 0.88f);
    addChild(top);
    auto bottom = ColorLayer::create({120, 60, 110, 160}, w, h * 0.06f);
    addChild(bottom);

    auto title = Label::create("Parlour engine demo", "Marker Felt", h * 0.045f);
    title->setAnchorPoint({0.5f, 0.5f});
    title->setPosition(w / 2, h * 0.94f);
    title->setColor({255, 255, 255});
    addChild(title, 1);

    // A picture that is not in the pack: its placeholder shows instead, turning slowly.
    auto picture = Sprite::create("demo/missing-picture.png");
    picture->setPosition(w / 2, h * 0.68f);
    picture->runAction(RepeatForever::create(RotateBy::create(8, 360)));
    addChild(picture, 1);

    // A board to draw on with the finger.
    int bw = static_cast<int>(w * 0.8f), bh = static_cast<int>(h * 0.28f);
    board_ = RenderTexture::create(bw, bh);
    board_->clear(1, 1, 1, 0.85f);
    board_->setPosition(w / 2, h * 0.27f);
    addChild(board_, 1);
    // Kept out of the scene: paint() positions it and draws it into the board, so it never shows
    // by itself.
    brush_ = ColorLayer::create({120, 40, 160, 255}, 12, 12);

    status_ = Label::create("drag anywhere; S or a quick mouse shake spins the square", "Arial", h * 0.022f,
                            {w * 0.9f, 0}, TextHAlignment::Center);
    status_->setAnchorPoint({0.5f, 0.5f});
    status_->setPosition(w / 2, h * 0.48f);
    status_->setColor({90, 40, 80});
    addChild(status_, 2);

    square_ = ColorLayer::create({kSquareIdle.r, kSquareIdle.g, kSquareIdle.b, 230}, kSquare, kSquare);
    // Turns about its middle when shaken.
    square_->setAnchorPoint({0.5f, 0.5f});
    // The bands are placed by their lower-left corner; switching that off makes the position mean
    // the square's centre, which placeSquare() relies on to put it under the finger.
    square_->ignoreAnchorPointForPosition(false);
    square_->setPosition(w / 2, h * 0.1f + kSquare);
    addChild(square_, 3);
}

void DemoScene::didEnter() {
    Scene::didEnter();
    Director::instance().touchInput().registerNode(this, [this](TouchEventType t, Vec2 p) { return onTouch(t, p); });
    auto& accel = Accelerometer::instance();
    accel.setHandler(this, [this](float, float y, float, double t) {
        // One spin per burst of hard swings.
        if (std::fabs(y) > 2 && t - lastShake_ > 0.5) {
            // lastShake_ starts at -1, so a swing at time 0 already counts: 0 - (-1) is 1, which
            // is over 0.5.
            lastShake_ = t;
            onShake();
        }
    });
    accel.setEnabled(this, true);
}

void DemoScene::willExit() {
    Accelerometer::instance().setHandler(this, nullptr);
    Director::instance().touchInput().unregisterNode(this);
    Scene::willExit();
}

void DemoScene::placeSquare(Vec2 p) { square_->setPosition(p); }

void DemoScene::paint(Vec2 from, Vec2 to) {
    // Local to the board: its content is centred on its position.
    Vec2 origin = board_->getPosition() - Vec2(board_->width() / 2.0f, board_->height() / 2.0f);
    float length = from.distance(to);
    // One stamp about every 4 points, so the 12-point stamps overlap into a solid line: a
    // 100-point move gives 25 steps and 26 stamps. A tap has length 0 and still gets one step,
    // which keeps the division below from being by zero.
    int steps = std::max(1, static_cast<int>(length / 4));
    board_->begin();
    for (int i = 0; i <= steps; ++i) {
        Vec2 p = from + (to - from) * (static_cast<float>(i) / steps) - origin;
        // Half the brush's 12 points, to centre the stamp on the point.
        brush_->setPosition(p.x - 6, p.y - 6);
        board_->visit(brush_.get());
    }
    board_->end();
}

bool DemoScene::onTouch(TouchEventType type, Vec2 p) {
    switch (type) {
        case TouchEventType::Began:
            ++touches_;
            // Not in the pack: silent, but heard in the trace.
            Audio::instance().playEffect("demo/tap.wav");
            square_->setColor(kSquareHeld);
            placeSquare(p);
            last_ = p;
            paint(p, p);
            return true;
        case TouchEventType::Moved:
            placeSquare(p);
            paint(last_, p);
            // Moved on after painting, so the next stretch starts where this one ended.
            last_ = p;
            return true;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            square_->setColor(kSquareIdle);
            placeSquare(p);
            status_->setString("touches so far: " + std::to_string(touches_));
            return true;
    }
    return false;
}

void DemoScene::onShake() {
    engine::log::write("demo: shake");
    status_->setString("shake!");
    // Two full turns, so the square ends at the angle it started from.
    square_->runAction(RotateBy::create(0.6f, 720));
}

void startDemo() {
    auto scene = DemoScene::create();
    scene->setName("demo");
    Director::instance().runWithScene(scene);
}

}  // namespace player
