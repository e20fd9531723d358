/*
 * Fills one entry of pictures and sounds for each of her two stages. Both functions start from an
 * empty entry, append names to its image list and then to its sound list, and hand it back by
 * value, so nothing is kept between calls. Many of the names repeat strings that the scene code
 * spells out itself, and the two must stay equal to the letter.
 */
#include "game/116/config_preload116.h"

#include "game/shell/PreloadLists.h"

namespace game::config_preload116 {

using namespace preload_lists;  // the list helpers every folder writes with

PreloadEntry spa() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "116/spa/",
          {"blackEye1.png", "blackEye2.png", "dirt.png", "noseBlackhead.png", "soap.png", "speck.png", "water9.png"});
    // A numbered run starts at 1, so this one stands for 1.png up to 5.png.
    series(p, "116/spa/acne/%d.png", 1, 5);
    series(p, "116/spa/faceHair/%d.png", 1, 8);
    series(p, "116/spa/faceHair/forceps/%d.png", 1, 8);
    series(p, "116/spa/faceHair/root/%d.png", 1, 8);
    series(p, "116/spa/hurt2/%d.png", 1, 4);
    series(p, "116/spa/hurt2/cover%d.png", 1, 4);
    series(p, "116/spa/hurt3/%d.png", 1, 5);
    series(p, "116/spa/hurt3/cover%d.png", 1, 5);
    p.push_back("116/spa/noseBlackheadAnimate/nose1.png");
    series(p, "116/spa/pustule/%d.png", 1, 4);
    series(p, "116/spa/swollen/%d.png", 1, 4);
    series(p, "116/spa/tip/%d.png", 1, 12);
    // scene_spa116 builds such names from a short word: "2b" becomes 116/spa/tools/2b.png, so a
    // picture renamed there has to change here too.
    files(p, "116/spa/tools/",
          {"1a.png", "1b.png", "2a.png", "2b.png", "3a.png", "3b.png", "4a.png", "5a.png", "5b.png", "5c.png", "6a.png",
           "6b.png", "7a.png", "7b.png", "8a.png", "8b.png", "9a.png", "10a.png", "11a.png", "11b.png", "11c.png",
           "12a.png", "finger.png"});
    p.push_back(benchPicture(116));
    series(p, "116/spa/water/%d.png", 1, 6);
    p.push_back("story/7.png");
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/116/spa/",
          {"2 - I like bubbles.mp3", "3 - Cool!.mp3", "4 - Fantastic!.mp3", "5 - Wow~.mp3",
           "6 - Ugh ! That is disgusting !!!.mp3", "7 - Woops.mp3", "8 - Gorgious!.mp3", "9 - Looks better!.mp3",
           "10 - wow, the pimples are gone.mp3", "11 - Eww, I really need blackhead removal!.mp3",
           "12 - Ouch! it hurts!.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "116/makeup/", {"1.png", "2.png", "3.png"});
    // The length matches kItemCount in scene_makeup116.h, and the pattern is its kLipToolPicture.
    series(p, "116/makeup/4/%d.png", 1, 23);
    series(p, "116/makeup/icons/blush/%d.png", 1, 23);
    series(p, "116/makeup/icons/eyeliner/%d.png", 1, 23);
    series(p, "116/makeup/icons/eyeshadow/%d.png", 1, 23);
    series(p, "116/makeup/icons/lip/%d.png", 1, 23);
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/116/makeup/",
          {"1 - Perfect.mp3", "2 - Cool!.mp3", "3 - Gorgious!.mp3", "4 - Makeup is the most fun.mp3",
           "5 - Fantastic!.mp3", "6 - That's really pretty.mp3", "7 - I like it.mp3", "8 - Wow~.mp3"});
    return e;
}

}  // namespace game::config_preload116
