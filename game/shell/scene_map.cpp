/*
 * Builds the map from the rows of kNodes and ties each node's button to its spa scene. create
 * gives every node its closed picture; enter then reads the stored step and opens the nodes up to
 * one past it. A tap can raise the step, both in G::step and in the key-value store, and leaves
 * through the loading scene, so a newly earned node opens at the next entry to the map.
 */
#include "game/shell/scene_map.h"

#include <algorithm>
#include <array>

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/platform/KeyValueStore.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/SceneLoading.h"
#include "game/shell/SceneModule.h"
#include "game/shell/SceneRegistry.h"
#include "game/shell/config_preload.h"
#include "host/AdsPopupManager.h"

namespace game::scene_map {

namespace {
constexpr const char* kMusic = "sfx/bgs/Home+Map - BG Music.mp3";
constexpr const char* kClick = "sfx/common/menu-item-click.mp3";

// node reads row n - 1, so the rows must stay in order of number. enter finds the buttons by these
// tags, which therefore differ from each other and from the map picture's 5.
constexpr std::array<MapNode, 6> kNodes{{
    {1, 10, 2, "108"},
    {2, 11, 3, "114"},
    {3, 12, 3, "111"},
    {4, 13, 1, "116"},
    {5, 14, 2, "112"},
    {6, 15, 1, "113"},
}};

// Bottom-left corners: small phone, tall phone, tablet.
engine::Vec2 nodeCorner(int n) {
    using V = engine::Vec2;
    switch (n) {
        case 1: return G::iOSValue(V{220, 36}, V{220, 42}, V{260, 42});
        case 2: return G::iOSValue(V{336, 166}, V{348, 190}, V{380, 170});
        case 3: return G::iOSValue(V{220, 300}, V{220, 360}, V{260, 330});
        case 4: return G::iOSValue(V{340, 480}, V{350, 570}, V{380, 520});
        case 5: return G::iOSValue(V{210, 610}, V{210, 720}, V{250, 650});
        default: return G::iOSValue(V{260, 740}, V{270, 880}, V{300, 790});
    }
}

// Node 3 has map/3.png when open and map/3-1.png when closed.
std::string picture(int n, bool open) { return "map/" + std::to_string(n) + (open ? ".png" : "-1.png"); }

// The stage a node opens; while a stage is not part of the game, the map comes back.
engine::Ptr<engine::Scene> spaScene(const MapNode& n) { return sceneOrMap(std::string("scene_spa") + n.folder); }

void tap(const MapNode& n) {
    // The step only rises: tapping node 2 at step 4 leaves it at 4, so replaying a stage closes
    // nothing. It is recorded at the tap, not when the stage is finished.
    if (G::step < n.number) {
        G::step = n.number;
        engine::KeyValueStore::instance().setIntegerForKey(kStepKey, n.number);
    }
    G::characterId = n.characterId;
    const std::string key = std::string("spa") + n.folder;
    // A preload entry is optional: with one, the loading scene gets it along with the next scene;
    // without one, just the next scene.
    const PreloadEntry* entry = config_preload::find(key);
    auto next = [n] { return spaScene(n); };
    engine::Director::instance().replaceScene(entry ? scene_loading(*entry, next) : scene_loading(next));
}

void enter(Layer* root) {
    int stored = engine::KeyValueStore::instance().getIntegerForKey(kStepKey, 0);
    // A missing key reads as 0, and a stored value outside 0 to 6 also counts as no progress.
    G::step = stored < 0 || stored > 6 ? 0 : stored;
    // Step 0 opens node 1, step 3 opens nodes 1 to 4, and step 6 stays at 6 because there is no
    // seventh node.
    const int open = std::min(G::step + 1, 6);
    for (const MapNode& n : kNodes) {
        auto* button = root->getChildByTag<ButtonLayer>(n.tag);
        if (!button) continue;
        // A closed node takes no touches and keeps the picture from create, so only open ones need
        // a new one.
        button->isTouchEnabled = n.number <= open;
        if (n.number <= open) button->setStateSprite(picture(n.number, true), "normal");
    }
    auto& audio = engine::Audio::instance();
    audio.stopBackgroundMusic(true);
    audio.playBackgroundMusic(kMusic, true);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showBannerAd(); }, 0.5f);
    root->scheduleOnce([] { host::AdsPopupManager::sharedManager()->showInterstitialCrossPromote(); }, 1.5f);
}
}  // namespace

// An n outside the range is pulled to its nearer end, so 0 gives node 1 and 9 gives node 6, and
// `at` stays within the array.
const MapNode& node(int n) { return kNodes.at(static_cast<std::size_t>(std::clamp(n, 1, 6) - 1)); }

engine::Ptr<engine::Scene> create() {
    auto root = Layer::create();
    // Left set on purpose: buttons made after the map click with it until a bench builder
    // clears the default.
    ButtonLayer::setClassDefaultTouchSound(std::string(kClick));

    std::vector<LayoutRecord> records;
    records.push_back({.cls = LayoutClass::SpriteLayer,
                       .image = G::iOSValue<std::string>("map/i4 map.png", "map/i5 map.png", "map/ipad map.png"),
                       .z = 11, .tag = 5});
    // All nodes start closed here, as the step is not read until enter. Each click handler keeps
    // its own copy of the row.
    for (int n = 6; n >= 1; --n) {
        const MapNode& mapNode = node(n);
        const engine::Vec2 corner = nodeCorner(n);
        records.push_back({.cls = LayoutClass::ButtonLayer, .image = picture(n, false), .x = corner.x, .y = corner.y,
                           .z = 11, .tag = mapNode.tag, .touch = 1,
                           .attributes = attributesOf<ButtonLayer>([mapNode](ButtonLayer& b) {
                               b.minClickInterval = 0.5f;
                               b.clickHandler = [mapNode](ButtonLayer*) { tap(mapNode); };
                           })});
    }
    root->layout(records);

    return sceneWithRoot(root, kName, enter);
}

// For a tapped node this runs inside the function given to the loading scene, so the module is
// looked up when that function is called, not at the tap.
engine::Ptr<engine::Scene> sceneOrMap(const std::string& module) {
    if (SceneCreate make = findSceneModule(module)) return make();
    applog("%s is not part of this build; back to the map", module.c_str());
    return create();
}

}  // namespace game::scene_map
