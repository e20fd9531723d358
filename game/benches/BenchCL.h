#pragma once
// The bench builder: turns a character's bench tables into her paged spa bench with its menu
// and into her makeup bench with its item chooser.
//
// The page lists, tip pictures and current pages are held once here, not per bench: every
// build resets them, and the paging functions, the tools' tip and slide actions and
// tipAnimate act on the bench built last (only one spa and one makeup scene live at a time).
#include <functional>

#include "game/benches/BenchRecords.h"
#include "game/benches/DressBench.h"
#include "game/benches/PopItemsLayer.h"
#include "game/benches/SpaBench.h"

namespace game::BenchCL {

inline constexpr float kPageSlideSeconds = 0.5f;
inline constexpr float kTipSeconds = 0.5f;
inline constexpr float kControlSlideSeconds = 0.4f;
inline constexpr int kScrollLayerTag = 9999;

// Each call of the returned builder makes a new bench and menu; nothing is built before.
using SpaBenchBuilder = std::function<SpaBenchParts()>;
SpaBenchBuilder createSpaBench(SpaBenchPages pages, SpaBenchConfig config);

// With show, tip `index` of the last spa bench grows from scale 0 to 1; without, it shrinks
// to 0 and stays shown. Indices out of range do nothing.
void tipAnimate(bool show, int index);

// The page shown on the last spa bench, from 1.
int currentSpaPage();

// Builds at once.
MakeupBenchParts createMakeupBench(const MakeupPages& pages, const MakeupBenchConfig& config);

// Hides every tool of the last makeup bench.
void hideAllMakeupTools();
int currentMakeupPage();

}  // namespace game::BenchCL
