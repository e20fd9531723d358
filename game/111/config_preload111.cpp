/*
 * Builds and returns fresh lists of the picture and sound paths for her spa and her makeup, filled
 * through the preload_lists helpers; the two functions share no state and can be called in any
 * order.
 */
#include "game/111/config_preload111.h"

#include "game/base/PathFormat.h"
#include "game/shell/PreloadLists.h"

namespace game::config_preload111 {

using namespace preload_lists;  // the list helpers every folder writes with

namespace {
// The character variant her stages are drawn for (her map node's character id).
constexpr int kVariant111 = 3;
}  // namespace

PreloadEntry spa() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "111/spa/",
          {"board-1.png", "board-1-1.png", "board-2.png", "board-2-1.png", "board-3.png", "board-3-1.png", "dirt.png",
           "foil.png", "soap.png", "soap2.png"});
    // Both ends count: 1 to 6 gives 111/spa/acne/1.png up to 111/spa/acne/6.png.
    series(p, "111/spa/acne/%d.png", 1, 6);
    p.push_back(fillPath("111/spa/glass/%d.png", {kVariant111}));
    p.push_back(fillPath("111/spa/glass/%d-2.png", {kVariant111}));
    p.push_back("111/spa/glassHurt/0.png");
    series(p, "111/spa/glassHurt/%d-1.png", 1, 2);
    series(p, "111/spa/noseFoil/%d.png", 1, 6);
    series(p, "111/spa/noseHair/%d.png", 0, 6);
    series(p, "111/spa/noseWater/%d.png", 1, 5);
    p.push_back(fillPath("111/spa/pore/%d.png", {kVariant111}));
    series(p, "111/spa/tip/%d.png", 1, 9);
    files(p, "111/spa/tools/",
          {"2.png", "3a.png", "3b.png", "4a.png", "4b.png", "4c.png", "6a.png", "6b.png", "7a.png", "7b.png", "7c.png",
           "8a.png", "8b.png", "9a.png", "10a.png", "10b.png", "11a.png", "11b.png", "12a.png", "12b.png", "13a.png",
           "14a.png", "14b.png", "finger.png", "glassBox.png", "glassBox2.png"});
    series(p, "111/spa/water/%d.png", 1, 5);
    p.push_back("story/3.png");
    p.push_back(background(kBg2));
    // These names, odd spelling and double dots included, have to match the voice paths the spa
    // scene plays, or the sound loaded here isn't the one it asks for.
    files(e.sounds, "sfx/111/spa/",
          {"2 - Please help me clean my nose..mp3", "3 - My nose needs a cooling mask.mp3", "4 - Thanks.mp3",
           "5 - Eww, I really need blackhead removal!.mp3", "6 - Amazing.mp3", "7 - Wow,pimples are gone.mp3",
           "8 - Oh, need sessiors.mp3", "9 - Cool!.mp3", "10 - Fantastic!.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    // 23 pictures in each category, the same number as kItemCount in the makeup scene; the two
    // have to change together.
    series(p, "111/makeup/icons/accessories/%d.png", 1, 23);
    series(p, "111/makeup/icons/blush/%d.png", 1, 23);
    p.push_back("111/makeup/tool/0.png");
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/111/makeup/",
          {"1 - Next Step make-up for my nose.mp3", "2 - Which one fits me.mp3", "3 - I like colorful nose decoration.mp3",
           "4 - Perfect.mp3", "5 - I like the colors!.mp3", "6 - Great.mp3", "7 - Like it!.mp3", "19 I like it.mp3",
           "20 Dreaming color.mp3", "23 Try more!.mp3"});
    return e;
}

}  // namespace game::config_preload111
