#pragma once
// The show scene every folder builds: the finished model, taken over from the makeup scene,
// under sparkles on a show background, with the save-photo, rate and More Games (or about)
// buttons and the roads home, to the map and to either stage. What differs between folders is
// a row of values.
#include <array>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"
#include "game/base/Globals.h"
#include "game/benches/BenchRecords.h"

namespace game::show_scene {

// Children of the root.
inline constexpr int kButtonTag = 0;
inline constexpr int kPopupHostTag = 300;
inline constexpr int kCornerTag = 3;  // the More Games or about button
inline constexpr int kCornerZ = 11;
// Children of the background.
inline constexpr int kBackgroundPictureTag = 10;
inline constexpr int kSparkleZ = 8;

inline constexpr const char* kClickSound = "sfx/common/menu-item-click.mp3";

// The buttons by name, for finding them again (the root's button children all carry kButtonTag).
enum class Button { Home, Rate, Save, Spa, Makeup, Map, About, Switch };
const char* buttonName(Button b);

// A value for each device class: small phone, tall phone, tablet.
template <class T>
struct ByDevice {
    T smallPhone{}, tallPhone{}, tablet{};
    T pick() const { return G::iOSValue(smallPhone, tallPhone, tablet); }
};

// When the model in G::makeup2showLayer moves into the scene: while the scene is built (inside
// the makeup scene's next), or in a call of 0 s after the scene enters (the makeup scene still
// exists then as the fade's outgoing scene).
enum class TakeOver { InCreate, AfterEnter };

// What stands in the bottom-right corner: the More Games button, or the about button with home
// and rate trading places.
enum class Corner { MoreGames, About };

// One folder's row of the show scene's differences.
struct ShowFolder {
    const char* sceneName;  // "scene_show114"
    // 114: "scene_spa114" and "scene_makeup114" through the lists "spa114" and "makeup114",
    // on the buttons "114/10.png" and "114/11.png".
    int folder;
    std::array<const char*, 3> backgroundPicture;
    engine::Ptr<engine::Scene> (*makeupScene)();
    // Where the makeup bench's next button stood: the map button takes its place.
    const BenchButtonSpec& (*nextButton)();
    const char* enterVoice = nullptr;
    bool stopEffectsAtEnter = true;
    float interstitialDelay = 1.5f;
    TakeOver takeOver = TakeOver::InCreate;
    int modelZ = 1000;
    // Only a model whose makeup scene said so (hand_over::cameFromMakeup) is taken over.
    bool onlyFromMakeup = false;
    // At the take-over the model moves by `shift`, or, when set, stands at the canvas centre
    // plus `atCentre`.
    ByDevice<engine::Vec2> shift;
    std::optional<ByDevice<engine::Vec2>> atCentre;
    // 0.5 s after enter the model stands at the canvas centre plus `at` and scales to `scale`
    // over 0.5 s.
    struct Settle {
        ByDevice<engine::Vec2> at;
        ByDevice<float> scale;
    };
    std::optional<Settle> settle;
    Corner corner = Corner::MoreGames;
    bool moreGamesHidesBanner = true;
    // The roads that give up the show's hold on the model as their first step.
    std::vector<Button> givesModelUp;
    // Makeup hands the model, with the show's hold, back to the makeup stage instead.
    bool makeupHandsModelOn = false;
    // A switch button between makeup and map that turns the hand over: it shows the model's
    // child `palmTag` and hides `backTag`, and back again.
    struct Switch {
        int palmTag;
        int backTag;
    };
    std::optional<Switch> switchButton;
};

engine::Ptr<engine::Scene> create(const ShowFolder& folder);

}  // namespace game::show_scene
