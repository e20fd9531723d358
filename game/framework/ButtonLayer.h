#pragma once
// The game's button: a picture per named state, a click sound, a press bounce, a darkened
// look while pressed, a click callback and a least interval between two clicks.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/framework/SpriteLayer.h"

namespace game {

// A state's name: "normal", "selected", or any name a caller picks ("pickup").
using ButtonState = std::string;

class ButtonLayer : public SpriteLayer {
public:
    static Ptr<ButtonLayer> create(const SpriteSource& normal = {}, const SpriteSource& selected = {});

    // The class default click sound, copied into every button made while it is set
    // (builders set it around a group of buttons and clear it after).
    static void setClassDefaultTouchSound(std::optional<std::string> sound) { classDefaultTouchSound_ = std::move(sound); }
    static const std::optional<std::string>& classDefaultTouchSound() { return classDefaultTouchSound_; }

    void setStateSprite(const SpriteSource& sprite, const ButtonState& state);
    void setState(const ButtonState& state);
    engine::Sprite* stateSprite(const ButtonState& state) const;
    engine::Sprite* normalSprite() const { return stateSprite("normal"); }
    engine::Sprite* selectedSprite() const { return stateSprite("selected"); }
    engine::Sprite* pickupSprite() const { return stateSprite("pickup"); }
    const std::set<ButtonState>& states() const { return states_; }

    // The press bounce; delivers clickHandler at its end.
    void onTouchAnimation();
    bool isTouchAnimating() const { return touchAnimating_; }

    std::optional<std::string> touchSound;
    std::optional<std::string> defaultTouchSound;
    bool enableOnTouchAnimation = true;
    bool enableAutoState = false;
    float minClickInterval = 0;
    bool dimOnPress = true;
    std::function<void(ButtonLayer* sender)> clickHandler;
    bool doClickHandlerOnTouchEnded = false;

    bool touchBegan(Vec2 worldPoint) override;
    void touchEnded(Vec2 worldPoint) override;

protected:
    ButtonLayer();
    // Runs clickHandler, unless the button's scene is leaving or the button has left the scene
    // its touch began in.
    void click();

private:
    static inline std::optional<std::string> classDefaultTouchSound_;

    std::map<ButtonState, Ptr<engine::Sprite>> stateSprites_;
    std::set<ButtonState> states_;
    bool touchAnimating_ = false;
    // The scene the latest touch began in; a click it brings counts only there.
    std::optional<Weak<engine::Node>> touchScene_;
};

}  // namespace game
