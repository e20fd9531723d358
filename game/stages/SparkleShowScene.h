#pragma once
// The show scene that folders 111 and 112 share: the finished model under sparkles with
// save-photo, rate and More Games buttons and the roads home, to the map and to either stage.
// It takes over G::makeup2showLayer right after it enters (the makeup scene still exists as
// the fade's outgoing scene); the slot keeps its hold.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "game/benches/BenchRecords.h"

namespace game::sparkle_show {

// Children of the root.
inline constexpr int kButtonTag = 0;
inline constexpr int kPopupHostTag = 300;
inline constexpr int kMoreGamesTag = 3;
inline constexpr int kMoreGamesZ = 11;
// Children of the background.
inline constexpr int kBackgroundPictureTag = 10;
inline constexpr int kSparkleZ = 8;
inline constexpr int kModelZ = 1;

// The buttons by name, for finding them again (their tags are all kButtonTag).
enum class Button { Home, Rate, Save, Spa, Makeup, Map };
const char* buttonName(Button b);

// What differs between the folders.
struct Folder {
    const char* sceneName;      // "scene_show111"
    int folder;                 // 111: "scene_spa111", "spa111", "makeup111", "111/10.png"
    const char* enterVoice;
    std::array<const char*, 3> background;  // small phone, tall phone, tablet
    bool moreGamesHidesBanner;
    std::function<engine::Ptr<engine::Scene>()> makeupScene;
    // Where the makeup bench's next button stood: the map button takes its place.
    std::function<const BenchButtonSpec&()> nextButton;
};

engine::Ptr<engine::Scene> create(const Folder& folder);

}  // namespace game::sparkle_show
