/*
 * Builds the lists of pictures and sounds to load ahead for folder 114's two stages. Each function
 * fills a fresh entry and returns it, keeping no state between calls. The paths are spelled out
 * here separately from the scenes that use them, so a renamed or added picture has to be changed
 * in both places.
 */
#include "game/114/config_preload114.h"

#include "game/base/PathFormat.h"
#include "game/shell/PreloadLists.h"

namespace game::config_preload114 {

using namespace preload_lists;  // the list helpers every folder writes with

namespace {
// The character variant her stages are drawn for (her map node's character id).
constexpr int kVariant114 = 3;
}  // namespace

PreloadEntry spa() {
    PreloadEntry e;
    List& p = e.images;
    const int v = kVariant114;
    files(p, "114/spa/", {"bathCap.png", "clock1.png", "clock2.png"});
    p.push_back(fillPath("114/spa/bald/%d.png", {v}));
    p.push_back(fillPath("114/spa/lice/egg%d.png", {v}));
    // The variant fills the first number and the count the others, so the run goes from lice1-1 to
    // lice3-1. The range matches the three lice of the spa configuration.
    series(p, "114/spa/lice/%d/lice%d-1.png", v, 1, 3);
    series(p, "114/spa/lice/%d/ointment%d.png", v, 1, 3);
    series(p, "114/spa/misHair/%d/%d.png", v, 1, 5);
    p.push_back(fillPath("114/spa/shampoo/%d.png", {v}));
    p.push_back(fillPath("114/spa/soap/%d.png", {v}));
    p.push_back(fillPath("114/spa/swollen/%d.png", {v}));
    series(p, "114/spa/tip/%d.png", 1, 10);
    // Each tool on the bench (-1) and held (-2); the scissors and the tonic also flash (-3);
    // the bath cap and the sponge have one picture each.
    for (int n = 100; n <= 111; ++n) {
        if (n == 102 || n == 106) {
            p.push_back(fillPath("114/spa/tools/%d.png", {n}));
            continue;
        }
        // Tool 104 gives 104-1 and 104-2, tool 100 also 100-3. Over the whole loop that makes 2
        // single pictures, 2 tools with three and 8 with two: 24 in all.
        series(p, "114/spa/tools/%d-%d.png", n, 1, n == 100 || n == 103 ? 3 : 2);
    }
    p.push_back(benchPicture(114));
    p.push_back(fillPath("114/spa/water/%d.png", {v}));
    p.push_back("story/6.png");
    p.push_back(background("backgrounds/114/bg-1-%d.png"));
    // These are the twelve lines the spa's tool rows play, one per tool; the names must match
    // theirs exactly.
    files(e.sounds, "sfx/114/spa/",
          {"2 - Whoops, did you accidentally snip off too much hair.mp3", "3 - Oops, that's disgusting!.mp3",
           "4 - Fantastic!.mp3", "5 - Perfect.mp3", "6 - Amazing.mp3", "7 - Hum, pleasant shampoo!.mp3",
           "8 - I like bubbles.mp3", "9 - Cool!.mp3", "10 - I feel clean and fresh.mp3",
           "11 - The blower is so hot anyway.mp3", "12 - Gorgious!.mp3", "13 - Smells good.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    p.push_back("114/makeup/1.png");
    series(p, "114/makeup/icons/hair/%d/%d.png", kVariant114, 1, 12);
    // The 26 matches kWearItems of the makeup scene.
    series(p, "114/makeup/icons/wear/%d.png", 1, 26);
    p.push_back(background("backgrounds/114/bg-1-%d.png"));
    files(e.sounds, "sfx/114/makeup/",
          {"1 - Wow, find me cute decorations.mp3", "2 - Wow, dye my hair now!.mp3", "3 - Cute accessories.mp3",
           "4 - Gorgious!.mp3", "5 - Amazing.mp3", "6 - Try more!.mp3", "7 - I like it.mp3", "8 - Cool!.mp3",
           "9 - Fantastic!.mp3", "10 - Perfect.mp3"});
    return e;
}

}  // namespace game::config_preload114
