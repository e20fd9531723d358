/*
 * Lists the pictures and sounds that folder 113's spa and makeup scenes load ahead of being built.
 * Each function fills a fresh entry and returns it by value, so the two share no state. The paths
 * repeat those in the bench, spa and model configuration, and have to change along with them.
 */
#include "game/113/config_preload113.h"

#include "game/shell/PreloadLists.h"

namespace game::config_preload113 {

using namespace preload_lists;  // the list helpers every folder writes with

PreloadEntry spa() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "113/spa/", {"deviceShake1.png", "deviceShake2.png", "dirt.png", "hurt.png", "hurt5.png", "soap.png", "xRay.png"});
    series(p, "113/spa/xRay-%d.png", 1, 8);
    series(p, "113/spa/acne/%d.png", 1, 4);
    // The sunburn's picture, listed singly because the burn spots' names below carry a "-1" that
    // it lacks.
    p.push_back("113/spa/hurt/0.png");
    series(p, "113/spa/hurt/%d-1.png", 1, 3);
    series(p, "113/spa/hurt2/%d.png", 1, 2);
    // The outer loop fills the first %d and the series the second: 2 folders of 5 frames,
    // hurt2/1/1.png to hurt2/2/5.png.
    for (int k = 1; k <= 2; ++k) series(p, "113/spa/hurt2/%d/%d.png", k, 1, 5);
    series(p, "113/spa/hurt3/%d.png", 1, 3);
    for (int k = 1; k <= 3; ++k) series(p, "113/spa/hurt3/%d/%d.png", k, 1, 5);
    series(p, "113/spa/hurt4/%d.png", 1, 2);
    series(p, "113/spa/shark/%d.png", 1, 4);
    // The tweezers' hold pictures, one for each splinter in sharkData(); a fifth splinter would
    // need both upper bounds raised.
    series(p, "113/spa/shark/%d-1.png", 1, 4);
    series(p, "113/spa/tip/%d.png", 1, 13);
    files(p, "113/spa/tools/",
          {"2a.png",  "2b.png",  "3a.png",  "3b.png",  "4a.png",  "4b.png",  "10a.png", "11a.png", "11b.png",
           "12a.png", "12b.png", "13a.png", "15a.png", "15b.png", "15f.png", "16a.png", "17a.png", "18a.png",
           "18b.png", "20a.png", "20b.png", "20c.png", "21a.png", "21b.png", "arrow2.png"});
    p.push_back(benchPicture(113));
    series(p, "113/spa/water/%d.png", 1, 5);
    p.push_back("story/5.png");
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/113/spa/",
          {"2 - Let's wash my hands first.mp3", "3 - I need an Ice bag in a hurry!.mp3",
           "4 - Hope the burn ointment quickly take effect.mp3", "5 - That's tickle.mp3", "6 - Oh no, my fingers.mp3",
           "8 - Cool!.mp3", "9 - Fantastic!.mp3", "10 - Perfect.mp3", "11 - Thanks.mp3", "12 - Amazing.mp3",
           "13 - Oh, need sessiors.mp3", "14-Ouch! it hurts!.mp3", "tweezers_arrow_pick_up.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "113/makeup/", {"1.png", "2.png", "3a.png", "3b.png"});
    // One icon series serves all five nails, whose item records differ only in the painted
    // pictures and the target layer.
    series(p, "113/makeup/icons/polish/%d.png", 1, 23);
    series(p, "113/makeup/icons/tattoo/%d.png", 1, 23);
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/113/makeup/",
          {"1 - Wow, find me cute decorations.mp3", "2 - Colorful nail polishes.mp3", "3 - I like hand tattoos.mp3",
           "4 - Gorgious!.mp3", "5 - Amazing.mp3", "6 - Try more!.mp3", "7 - I like it.mp3"});
    return e;
}

}  // namespace game::config_preload113
