/*
 * Builds two lists of asset paths, one for the spa scene and one for the makeup scene, each
 * holding images and sounds. Each call fills a fresh local entry and returns it, so the two share
 * no state. The paths repeat by hand what the bench and spa tables name, so a picture renamed or
 * added there has to be changed here too.
 */
#include "game/112/config_preload112.h"

#include "game/shell/PreloadLists.h"

namespace game::config_preload112 {

using namespace preload_lists;  // the list helpers every folder writes with

PreloadEntry spa() {
    PreloadEntry e;
    // An alias, not a copy: whatever is pushed to p lands in the entry that is returned.
    List& p = e.images;
    files(p, "112/spa/",
          {"allergy.png", "bodyhair.png", "cover.png", "dirt.png", "hand1.png", "hand2.png", "soap.png", "soap2.png",
           "underwear.png", "xRay.png"});
    // The range follows the acne group's count of 4 in config_spa112.
    series(p, "112/spa/acne/%d.png", 1, 4);
    // Listed by itself because its name lacks the "-1" ending of the three spot pictures.
    p.push_back("112/spa/hurt/0.png");
    series(p, "112/spa/hurt/%d-1.png", 1, 3);
    series(p, "112/spa/shavingcream/%d.png", 1, 4);
    series(p, "112/spa/stone/%d.png", 1, 5);
    // Runs to 11, the highest tip a bench item carries (the X-ray).
    series(p, "112/spa/tip/%d.png", 1, 11);
    files(p, "112/spa/tools/",
          {"2a.png",  "2b.png",  "3a.png",  "3b.png",  "4a.png",  "4b.png",     "4c.png",     "8a.png",
           "8b.png",  "10a.png", "10b.png", "11a.png", "11b.png", "12a.png",    "12b.png",    "13a.png",
           "15a.png", "15b.png", "15f.png", "16a.png", "16b.png", "17a.png",    "arrow1.png", "arrow2.png",
           "c1.png",  "c2.png",  "p1.png",  "p2.png"});
    p.push_back(benchPicture(112));
    // Picture 5 is also the scratchWater row's image.
    series(p, "112/spa/water/%d.png", 1, 5);
    p.push_back("story/4.png");
    p.push_back(background("backgrounds/112/bg-1-%d.png"));
    files(e.sounds, "sfx/112/spa/",
          {"2 - Looks better!.mp3", "3 - I like bubbles.mp3", "4 - Back mask, that's really impressive.mp3",
           "5 - Ouch!.mp3", "6 - I feel clean and fresh.mp3", "7 - I like sunshine, but not the sunburn!.mp3",
           "8 - Wow, my bones looks healthy.mp3", "9 - Massage is the best way to release my stress!.mp3",
           "10 - Warm stones, feel better!.mp3", "11 - Cool!.mp3", "12 - Fantastic!.mp3", "13 - Wow,pimples are gone.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    // The clothes, headwear and shoes ranges are separate, so adding a choice to one means raising
    // only that end number.
    series(p, "112/makeup/icons/cloth/%d.png", 1, 16);
    series(p, "112/makeup/icons/headwear/%d.png", 1, 16);
    series(p, "112/makeup/icons/shoes/%d.png", 1, 16);
    p.push_back(background("backgrounds/112/bg-2-%d.png"));
    files(e.sounds, "sfx/112/makeup/",
          {"1 - Can you find me a perfect outfit.mp3", "2 - Let's pick out an outfit.mp3",
           "3 - Wow, beautiful high-heels.mp3", "4 - Which one fits me.mp3", "5 - I like fashion dresses.mp3",
           "6 - Great.mp3", "7 - Like it!.mp3", "8 - Cool!.mp3", "9 - Fantastic!.mp3", "10 - Perfect.mp3"});
    return e;
}

}  // namespace game::config_preload112
