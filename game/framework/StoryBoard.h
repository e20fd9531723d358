#pragma once
// The story card at the start of a spa scene: a picture that slides in from the right over a
// darkened screen while a voice tells the patient's story, and slides out again by itself or
// at its close button. While visible the board takes every touch.
#include <optional>
#include <string>

#include "game/framework/SpriteLayer.h"

namespace engine {
class ColorLayer;
}

namespace game {

struct StoryData {
    std::string storyImage;
    std::optional<float> storyScale;
    // Bottom-left corner of the close button in the card's own, unscaled space.
    Vec2 storyClosePos;
    // The voice-over.
    std::optional<std::string> storyEffect;
};

class StoryBoard : public Layer {
public:
    static constexpr int kCloseButtonTag = 200;

    // A hidden board, ready to show.
    static Ptr<StoryBoard> create(const StoryData& storyData);

    // Plays the voice-over and slides the card in; hides the board again 6 s later.
    void show();
    // Slides the card out and makes the board invisible.
    void hide();

    SpriteLayer* storyLayer() const { return storyLayer_.get(); }
    engine::ColorLayer* darkLayer() const { return darkLayer_.get(); }
    const std::optional<std::string>& storyEffect() const { return storyEffect_; }
    // The voice-over effect last started by show.
    std::optional<unsigned> storyEffectAction() const { return storyEffectAction_; }

protected:
    StoryBoard();

private:
    // Where the card waits, off the right edge.
    Vec2 offScreen() const;
    // How far the card travels between off-screen and the middle.
    float travel() const;

    engine::Size canvas_;  // fixed when the board is built
    Ptr<SpriteLayer> storyLayer_;
    Ptr<engine::ColorLayer> darkLayer_;
    std::optional<std::string> storyEffect_;
    std::optional<unsigned> storyEffectAction_;
};

}  // namespace game
