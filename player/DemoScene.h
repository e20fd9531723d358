#pragma once
// The engine's own demo, run until the game's start-up takes its place: colour layers, a
// picture (its placeholder while the file is missing), labels, a render texture to draw
// on with the finger, and a square that follows the finger. A shake spins the square.
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {
class ColorLayer;
class Label;
class RenderTexture;
}

namespace player {

class DemoScene : public engine::Scene {
public:
    static engine::Ptr<DemoScene> create();

    // What a shake does here.
    void onShake();

protected:
    DemoScene();
    void didEnter() override;
    void willExit() override;

private:
    bool onTouch(engine::TouchEventType type, engine::Vec2 p);
    void paint(engine::Vec2 from, engine::Vec2 to);
    void placeSquare(engine::Vec2 p);

    engine::Ptr<engine::ColorLayer> square_;
    engine::Ptr<engine::Label> status_;
    engine::Ptr<engine::RenderTexture> board_;
    engine::Ptr<engine::ColorLayer> brush_;
    engine::Vec2 last_;
    int touches_ = 0;
    double lastShake_ = -1;
};

// Runs the demo as the first scene (the player's default start-up).
void startDemo();

}  // namespace player
