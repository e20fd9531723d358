#pragma once
// What the six characters' bench tables share: the spa menu and makeup button places, the
// tool select sounds, the click-sound wrap around every build, and the scene changes of the
// spa bench's done and map buttons.
#include <optional>
#include <string>
#include <vector>

#include "game/benches/BenchCL.h"
#include "game/benches/BenchRecords.h"
#include "game/base/Globals.h"

namespace game::BenchTables {

// The class default click sound of every button and tool a bench build makes.
inline constexpr const char* kBenchClickSound = "sfx/common/bottom icon click.mp3";
inline constexpr const char* kSpongeSound = "sfx/tool/p1_sponge select.mp3";
inline constexpr const char* kScrubSound = "sfx/tool/p2_scrub select.mp3";
inline constexpr const char* kSteamSound = "sfx/tool/p3_steam machine select.mp3";
inline constexpr const char* kPimpleSound = "sfx/tool/p3_pimple tool select.mp3";

// The device pickers as the tables write them: (phone, tablet) and (small, tall, tablet).
inline float v2(float phone, float tablet) { return G::iOSValue2(phone, tablet); }
inline float v3(float smallPhone, float tallPhone, float tablet) { return G::iOSValue(smallPhone, tallPhone, tablet); }

// One character's four tables, resolved for the device class they were made under.
struct BenchTableSet {
    SpaBenchPages spaBench;
    SpaBenchConfig spaBenchConfig;
    MakeupPages makeupData;
    MakeupBenchConfig makeupBenchConfig;
};

// A folder's tables, made by `make` once the device class is fixed (or at first use).
class BenchTableStore {
public:
    explicit BenchTableStore(BenchTableSet (*make)()) : make_(make) {}
    void initialize() { set_ = make_(); }
    const BenchTableSet& tables() {
        if (!set_) initialize();
        return *set_;
    }

private:
    BenchTableSet (*make_)();
    std::optional<BenchTableSet> set_;
};

// "<folder>/spa/tip/1.png" .. "<folder>/spa/tip/<count>.png".
std::vector<std::string> tipImages(int folder, int count);
// "<folder>/spa/tools/0.png" on phones, "<folder>/spa/tools/0-ipad.png" on tablets.
std::string benchBackground(int folder);

// The spa bench configuration every folder shares; tipCount 0 leaves the tip record empty.
// Done leads to the folder's makeup scene, map to the map (through BenchRoutes).
SpaBenchConfig spaBenchConfig(int folder, std::optional<std::string> bg, int tipCount);
// The makeup bench configuration every folder shares, with the folder's category column.
MakeupBenchConfig makeupBenchConfig(float btnX, float btnY, float btnOffsetY);

// Both builds run with the bench click sound as the buttons' class default, cleared after
// (not put back to what it held before).
SpaBenchParts buildSpaBench(const BenchTableSet& tables);
MakeupBenchParts buildMakeupBench(const BenchTableSet& tables);

}  // namespace game::BenchTables
