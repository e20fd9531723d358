/*
 * Fills in the bench settings that do not differ between folders and runs the builds under a
 * temporary click sound. Positions go through the device pickers at the moment a function is
 * called, so the device flags must be fixed before; a finished configuration does not follow later
 * changes. The two build functions hand ready tables to BenchCL while a scope object holds the
 * class default sound.
 */
#include "game/benches/BenchTables.h"

#include "game/benches/BenchRoutes.h"
#include "game/framework/ButtonLayer.h"
#include "game/base/Globals.h"

namespace game::BenchTables {

namespace {

// Clears the class default even when a build throws.
class BenchClickSound {
public:
    BenchClickSound() { ButtonLayer::setClassDefaultTouchSound(std::string(kBenchClickSound)); }
    ~BenchClickSound() { ButtonLayer::setClassDefaultTouchSound(std::nullopt); }
    // A copy's destructor would clear the sound while the build is still running.
    BenchClickSound(const BenchClickSound&) = delete;
    BenchClickSound& operator=(const BenchClickSound&) = delete;
};

}  // namespace

std::vector<std::string> tipImages(int folder, int count) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n) out.push_back(std::to_string(folder) + "/spa/tip/" + std::to_string(n) + ".png");
    return out;
}

std::string benchBackground(int folder) {
    const std::string base = std::to_string(folder) + "/spa/tools/";
    return G::iOSValue2(base + "0.png", base + "0-ipad.png");
}

SpaBenchConfig spaBenchConfig(int folder, std::optional<std::string> bg, int tipCount) {
    // Next and done share place and picture, since the paging in BenchCL shows only one of them at
    // a time. On a tall phone or Android both sit at 530, 930, with the map button 110 lower.
    const BenchButtonSpec next{G::iOSValue(530.0f, 530.0f, 660.0f), G::iOSValue(750.0f, 930.0f, 830.0f), "menu/2.png"};
    SpaBenchConfig config{
        .bg = std::move(bg),
        .btn_z = 100000,
        .preBtn = {G::iOSValue(5.0f, 5.0f, 5.0f), G::iOSValue(750.0f, 930.0f, 830.0f), "menu/3.png"},
        .nextBtn = next,
        .doneBtn = next,
        .mapBtn = {G::iOSValue(530.0f, 530.0f, 660.0f), G::iOSValue(640.0f, 820.0f, 720.0f), "menu/1.png"},
        .doneCallBack = [folder] { BenchRoutes::goToMakeup(folder); },
        .mapCallBack = [] { BenchRoutes::goToMap(); },
        .pageLayer_z = 10,
        .showPage = 1,
    };
    if (tipCount > 0)
        config.tip = TipSpec{.x = G::iOSValue(75.0f, 75.0f, 75.0f), .y = G::iOSValue(680.0f, 860.0f, 760.0f), .z = 100,
                             .img = tipImages(folder, tipCount)};
    return config;
}

MakeupBenchConfig makeupBenchConfig(float btnX, float btnY, float btnOffsetY) {
    return MakeupBenchConfig{
        .btn_x = btnX,
        .btn_y = btnY,
        .btnOffset_y = btnOffsetY,
        .btn_z = 100,
        .nextBtn = {G::iOSValue(530.0f, 530.0f, 660.0f), G::iOSValue(750.0f, 930.0f, 830.0f), "menu/2.png"},
        .resetBtn = {G::iOSValue(5.0f, 5.0f, 5.0f), G::iOSValue(750.0f, 930.0f, 830.0f), "menu/4.png"},
        .mapBtn = {G::iOSValue(530.0f, 530.0f, 660.0f), G::iOSValue(640.0f, 820.0f, 720.0f), "menu/1.png"},
    };
}

SpaBenchParts buildSpaBench(const BenchTableSet& tables) {
    BenchClickSound sound;
    // The builder is called in the same statement, so its buttons are made while the sound is set;
    // kept for later, it would run after the default was cleared.
    return BenchCL::createSpaBench(tables.spaBench, tables.spaBenchConfig)();
}

MakeupBenchParts buildMakeupBench(const BenchTableSet& tables) {
    BenchClickSound sound;
    return BenchCL::createMakeupBench(tables.makeupData, tables.makeupBenchConfig);
}

}  // namespace game::BenchTables
