/*
 * Builds a table of the image, sound and music paths to load ahead for the shell, the home scene
 * and the spa and makeup stages. Small helpers expand folders and numbered patterns into full
 * paths, and one function per entry gathers them. The initialize call fills the table and has to
 * come before any lookup; find and entry then read it by key. Paths that differ by device are
 * settled while the table is built, so it holds only the current device's pictures.
 */
#include "game/shell/config_preload.h"

#include <initializer_list>
#include <map>
#include <stdexcept>

#include "game/base/Globals.h"
#include "game/base/PathFormat.h"

namespace game::config_preload {

namespace {

using List = std::vector<std::string>;

// The transparent comparison lets find search with a string_view without making a string. Map
// nodes do not move, so a pointer to an entry stays good until the table is cleared.
std::map<std::string, PreloadEntry, std::less<>>& table() {
    static std::map<std::string, PreloadEntry, std::less<>> entries;
    return entries;
}
// Tells a table not yet built from one that merely lacks a key.
bool built = false;

// --- list helpers ------------------------------------------------------------------------

// `folder` + each name.
void files(List& out, std::string_view folder, std::initializer_list<std::string_view> names) {
    for (auto n : names) out.push_back(std::string(folder) + std::string(n));
}

// The numbered series `pattern` with %d = from..to ("113/spa/tip/%d.png").
void series(List& out, std::string_view pattern, int from, int to) {
    // Both ends are included, so 1 to 5 adds five paths; a start above the end adds none.
    for (int i = from; i <= to; ++i) out.push_back(fillPath(pattern, {i}));
}

// A numbered series whose pattern holds a fixed first number ("113/spa/hurt3/%d/%d.png").
void series(List& out, std::string_view pattern, int fixed, int from, int to) {
    // The number of arguments picks this overload: with 2, 1, 5 the hurt3 pattern gives
    // "113/spa/hurt3/2/1.png" to "113/spa/hurt3/2/5.png". Only the last number runs.
    for (int i = from; i <= to; ++i) out.push_back(fillPath(pattern, {fixed, i}));
}

// The spa bench picture; the tablet name has no hyphen before "ipad".
std::string benchPicture(int folder) {
    // Folder 112 gives "112/spa/tools/0.png", or "112/spa/tools/0ipad.png" on the tablet.
    return G::iOSValue2(fillPath("%d/spa/tools/0.png", {folder}), fillPath("%d/spa/tools/0ipad.png", {folder}));
}

// A background set: the pictures ending in 1, 2 and 3 by device class.
std::string background(std::string_view pattern) {
    // Only one of the three is listed: the shared pattern gives "backgrounds/bg-2-2.png" on the
    // second device class.
    return G::iOSValue(fillPath(pattern, {1}), fillPath(pattern, {2}), fillPath(pattern, {3}));
}

// The open number is the device picture, not a stage; stages with backgrounds of their own pass
// another pattern.
constexpr std::string_view kBg2 = "backgrounds/bg-2-%d.png";

// The character variant each folder's stage is drawn for (the map node's character id).
constexpr int kVariant108 = 2, kVariant111 = 3, kVariant114 = 3;

// --- entries -----------------------------------------------------------------------------

PreloadEntry global() {
    // Holds sounds only; its image and music lists stay unset here.
    PreloadEntry e;
    files(e.sounds, "sfx/common/",
          {"arrow.mp3", "bottom icon click.mp3", "camera.mp3", "menu toggle.mp3", "menu-item-click.mp3",
           "right side icon click.mp3", "share close.mp3", "swipe left.mp3", "swipe right.mp3"});
    return e;
}

PreloadEntry home() {
    PreloadEntry e;
    files(e.images, "home/", {"1.png", "2.png", "5a.png", "5b.png"});
    // This picture and the next exist once per device class, and just the matching one is loaded.
    e.images.push_back(G::iOSValue<std::string>("home/model-i4.png", "home/model-i5.png", "home/model-ipad.png"));
    e.images.push_back(G::iOSValue<std::string>("home/i4.png", "home/i5.png", "home/ipad.png"));
    e.sounds = {"sfx/home/enter.mp3"};
    // Music is listed for this entry alone; the stage entries leave theirs unset.
    e.musics = {"sfx/bgs/Home+Map - BG Music.mp3"};
    return e;
}

PreloadEntry spa108() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "108/spa/", {"acne.png", "braces.png", "brow.png", "dirt.png", "dirt2.png", "mole.png", "tooth.png", "tooth1.png"});
    // The variant fills the first place and the series the second: "2-1.png", "2-2.png" and
    // "2-3.png".
    series(p, "108/spa/closeeye/%d-%d.png", kVariant108, 1, 3);
    // Only the variant's own model pictures are listed, "2.png" and "2-4.png"; changing
    // kVariant108 switches these and the closed eyes together.
    p.push_back(fillPath("108/spa/model/%d.png", {kVariant108}));
    p.push_back(fillPath("108/spa/model/%d-4.png", {kVariant108}));
    files(p, "108/spa/tools/",
          {"2.png", "3a.png", "3b.png", "3d.png", "4a.png", "4b.png", "4c.png", "5a.png", "5b.png", "5c.png", "6a.png",
           "6b.png", "7a.png", "7b.png", "8a.png", "8b.png", "8f.png", "9a.png", "9b.png", "10a.png", "10b.png", "11a.png",
           "11b.png"});
    p.push_back(benchPicture(108));
    // The story picture's number rises by one from stage to stage, from 2 here to 7 in spa116.
    p.push_back("story/2.png");
    p.push_back(background(kBg2));
    // The names must match the files letter for letter, with their uneven spaces, dashes,
    // punctuation and spelling, so tidying one up here would break its path.
    files(e.sounds, "sfx/108/spa/",
          {"9-Oh,my lips! Please help me clean them up.mp3", "10-Cool, I feel clean and fresh!.mp3",
           "11 Where's my tooth!.mp3", "12-Ouch! it hurts!.mp3", "13-Great!.mp3", "14-Oops, that's disgusting!.mp3",
           "15-Wow! The pimples are gone!.mp3", "16-Fantastic!.mp3", "17 Humm,smells good now!.mp3"});
    return e;
}

PreloadEntry spa111() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "111/spa/",
          {"board-1.png", "board-1-1.png", "board-2.png", "board-2-1.png", "board-3.png", "board-3-1.png", "dirt.png",
           "foil.png", "soap.png", "soap2.png"});
    series(p, "111/spa/acne/%d.png", 1, 6);
    // The glass and pore pictures are drawn per variant, so they take kVariant111 where the other
    // series count upwards.
    p.push_back(fillPath("111/spa/glass/%d.png", {kVariant111}));
    p.push_back(fillPath("111/spa/glass/%d-2.png", {kVariant111}));
    // Picture 0 has no "-1" ending, so it stands outside the series that follows, which adds
    // "1-1.png" and "2-1.png".
    p.push_back("111/spa/glassHurt/0.png");
    series(p, "111/spa/glassHurt/%d-1.png", 1, 2);
    series(p, "111/spa/noseFoil/%d.png", 1, 6);
    // This series starts at 0 and so gives seven pictures, not six.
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
    files(e.sounds, "sfx/111/spa/",
          {"2 - Please help me clean my nose..mp3", "3 - My nose needs a cooling mask.mp3", "4 - Thanks.mp3",
           "5 - Eww, I really need blackhead removal!.mp3", "6 - Amazing.mp3", "7 - Wow,pimples are gone.mp3",
           "8 - Oh, need sessiors.mp3", "9 - Cool!.mp3", "10 - Fantastic!.mp3"});
    return e;
}

PreloadEntry spa112() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "112/spa/",
          {"allergy.png", "bodyhair.png", "cover.png", "dirt.png", "hand1.png", "hand2.png", "soap.png", "soap2.png",
           "underwear.png", "xRay.png"});
    series(p, "112/spa/acne/%d.png", 1, 4);
    // As in spa111, picture 0 is named plainly and the numbered ones end in "-1": here 1 to 3.
    p.push_back("112/spa/hurt/0.png");
    series(p, "112/spa/hurt/%d-1.png", 1, 3);
    series(p, "112/spa/shavingcream/%d.png", 1, 4);
    series(p, "112/spa/stone/%d.png", 1, 5);
    series(p, "112/spa/tip/%d.png", 1, 11);
    files(p, "112/spa/tools/",
          {"2a.png",  "2b.png",  "3a.png",  "3b.png",  "4a.png",  "4b.png",     "4c.png",     "8a.png",
           "8b.png",  "10a.png", "10b.png", "11a.png", "11b.png", "12a.png",    "12b.png",    "13a.png",
           "15a.png", "15b.png", "15f.png", "16a.png", "16b.png", "17a.png",    "arrow1.png", "arrow2.png",
           "c1.png",  "c2.png",  "p1.png",  "p2.png"});
    p.push_back(benchPicture(112));
    series(p, "112/spa/water/%d.png", 1, 5);
    p.push_back("story/4.png");
    // This stage has its own background folder; its makeup entry uses the bg-2 set of the same
    // folder.
    p.push_back(background("backgrounds/112/bg-1-%d.png"));
    files(e.sounds, "sfx/112/spa/",
          {"2 - Looks better!.mp3", "3 - I like bubbles.mp3", "4 - Back mask, that's really impressive.mp3",
           "5 - Ouch!.mp3", "6 - I feel clean and fresh.mp3", "7 - I like sunshine, but not the sunburn!.mp3",
           "8 - Wow, my bones looks healthy.mp3", "9 - Massage is the best way to release my stress!.mp3",
           "10 - Warm stones, feel better!.mp3", "11 - Cool!.mp3", "12 - Fantastic!.mp3", "13 - Wow,pimples are gone.mp3"});
    return e;
}

PreloadEntry spa113() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "113/spa/", {"deviceShake1.png", "deviceShake2.png", "dirt.png", "hurt.png", "hurt5.png", "soap.png", "xRay.png"});
    // Eight numbered pictures, in addition to the plain "xRay.png" above.
    series(p, "113/spa/xRay-%d.png", 1, 8);
    series(p, "113/spa/acne/%d.png", 1, 4);
    p.push_back("113/spa/hurt/0.png");
    series(p, "113/spa/hurt/%d-1.png", 1, 3);
    // Two pictures lie directly in the folder; the loop below adds five from each of the
    // subfolders 1 and 2, ten more.
    series(p, "113/spa/hurt2/%d.png", 1, 2);
    for (int k = 1; k <= 2; ++k) series(p, "113/spa/hurt2/%d/%d.png", k, 1, 5);
    series(p, "113/spa/hurt3/%d.png", 1, 3);
    // Three subfolders of five give fifteen pictures. The loop's end must follow the count in the
    // line above, since each numbered picture has a subfolder of the same number.
    for (int k = 1; k <= 3; ++k) series(p, "113/spa/hurt3/%d/%d.png", k, 1, 5);
    series(p, "113/spa/hurt4/%d.png", 1, 2);
    series(p, "113/spa/shark/%d.png", 1, 4);
    // Each of the four shark pictures has a second one ending in "-1", so both ranges must change
    // together.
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

PreloadEntry spa114() {
    PreloadEntry e;
    List& p = e.images;
    // One variant number runs through the whole list, as a file name in some paths and as a folder
    // in others.
    const int v = kVariant114;
    files(p, "114/spa/", {"bathCap.png", "clock1.png", "clock2.png"});
    p.push_back(fillPath("114/spa/bald/%d.png", {v}));
    p.push_back(fillPath("114/spa/lice/egg%d.png", {v}));
    // Here the variant is the folder and the series is in the name: "114/spa/lice/3/lice1-1.png"
    // to "lice3-1.png", with ointments 1 to 3 beside them.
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
        // These two have no "-1" or "-2" file, so they must skip the series below.
        if (n == 102 || n == 106) {
            p.push_back(fillPath("114/spa/tools/%d.png", {n}));
            continue;
        }
        // Tool 103 gives "103-1.png" to "103-3.png" and tool 104 stops at "104-2.png". Over the
        // twelve tools that makes 24 pictures: two single ones, two sets of three and eight pairs.
        series(p, "114/spa/tools/%d-%d.png", n, 1, n == 100 || n == 103 ? 3 : 2);
    }
    p.push_back(benchPicture(114));
    p.push_back(fillPath("114/spa/water/%d.png", {v}));
    p.push_back("story/6.png");
    // The makeup entry of this folder lists the same background, unlike stage 112, where the two
    // differ.
    p.push_back(background("backgrounds/114/bg-1-%d.png"));
    files(e.sounds, "sfx/114/spa/",
          {"2 - Whoops, did you accidentally snip off too much hair.mp3", "3 - Oops, that's disgusting!.mp3",
           "4 - Fantastic!.mp3", "5 - Perfect.mp3", "6 - Amazing.mp3", "7 - Hum, pleasant shampoo!.mp3",
           "8 - I like bubbles.mp3", "9 - Cool!.mp3", "10 - I feel clean and fresh.mp3",
           "11 - The blower is so hot anyway.mp3", "12 - Gorgious!.mp3", "13 - Smells good.mp3"});
    return e;
}

PreloadEntry spa116() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "116/spa/",
          {"blackEye1.png", "blackEye2.png", "dirt.png", "noseBlackhead.png", "soap.png", "speck.png", "water9.png"});
    series(p, "116/spa/acne/%d.png", 1, 5);
    // The hairs, the forceps pictures and the roots are numbered alike from 1 to 8, so adding a
    // hair means extending all three ranges.
    series(p, "116/spa/faceHair/%d.png", 1, 8);
    series(p, "116/spa/faceHair/forceps/%d.png", 1, 8);
    series(p, "116/spa/faceHair/root/%d.png", 1, 8);
    // Each hurt picture has a cover of the same number: four pairs here and five in hurt3.
    series(p, "116/spa/hurt2/%d.png", 1, 4);
    series(p, "116/spa/hurt2/cover%d.png", 1, 4);
    series(p, "116/spa/hurt3/%d.png", 1, 5);
    series(p, "116/spa/hurt3/cover%d.png", 1, 5);
    p.push_back("116/spa/noseBlackheadAnimate/nose1.png");
    series(p, "116/spa/pustule/%d.png", 1, 4);
    series(p, "116/spa/swollen/%d.png", 1, 4);
    series(p, "116/spa/tip/%d.png", 1, 12);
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

PreloadEntry makeup108() {
    PreloadEntry e;
    List& p = e.images;
    // Icon and tool pictures share their numbers within lip1 and lip2, so the four ranges belong
    // together; they come to 96 pictures.
    series(p, "108/makeup/icons/lip1/%d.png", 1, 24);
    series(p, "108/makeup/icons/lip2/%d.png", 1, 24);
    series(p, "108/makeup/tool/lip1/%d.png", 1, 24);
    series(p, "108/makeup/tool/lip2/%d.png", 1, 24);
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/108/makeup/",
          {"18-Let's do some Lips makeup!.mp3", "19 I like it.mp3", "20 Dreaming color.mp3", "21 I like shiny color.mp3",
           "22 Perfect.mp3", "23 Try more!.mp3"});
    return e;
}

PreloadEntry makeup111() {
    PreloadEntry e;
    List& p = e.images;
    // Two sets of 23 icons; the single tool picture below belongs to no series.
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

PreloadEntry makeup112() {
    PreloadEntry e;
    List& p = e.images;
    // Clothes, headwear and shoes have 16 icons each, 48 in all.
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

PreloadEntry makeup113() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "113/makeup/", {"1.png", "2.png", "3a.png", "3b.png"});
    // The polish and tattoo icons are numbered separately, 23 of each, so one range can grow
    // without the other.
    series(p, "113/makeup/icons/polish/%d.png", 1, 23);
    series(p, "113/makeup/icons/tattoo/%d.png", 1, 23);
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/113/makeup/",
          {"1 - Wow, find me cute decorations.mp3", "2 - Colorful nail polishes.mp3", "3 - I like hand tattoos.mp3",
           "4 - Gorgious!.mp3", "5 - Amazing.mp3", "6 - Try more!.mp3", "7 - I like it.mp3"});
    return e;
}

PreloadEntry makeup114() {
    PreloadEntry e;
    List& p = e.images;
    p.push_back("114/makeup/1.png");
    // The hair icons lie in a folder per variant, here "icons/hair/3/", while the wear icons below
    // are common to the variants.
    series(p, "114/makeup/icons/hair/%d/%d.png", kVariant114, 1, 12);
    series(p, "114/makeup/icons/wear/%d.png", 1, 26);
    p.push_back(background("backgrounds/114/bg-1-%d.png"));
    files(e.sounds, "sfx/114/makeup/",
          {"1 - Wow, find me cute decorations.mp3", "2 - Wow, dye my hair now!.mp3", "3 - Cute accessories.mp3",
           "4 - Gorgious!.mp3", "5 - Amazing.mp3", "6 - Try more!.mp3", "7 - I like it.mp3", "8 - Cool!.mp3",
           "9 - Fantastic!.mp3", "10 - Perfect.mp3"});
    return e;
}

PreloadEntry makeup116() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "116/makeup/", {"1.png", "2.png", "3.png"});
    // A folder named by a number, holding its own 23 pictures; with the four icon sets below that
    // makes 115.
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

}  // namespace

void initialize() {
    auto& t = table();
    // Clearing first makes a repeated call a full rebuild, for example after the device class has
    // changed. It also ends the life of the entries handed out before, so callers must look them
    // up again.
    t.clear();
    // The keys are the exact strings that lookups must use: the kind of stage followed by its
    // folder number.
    t["global"] = global();
    t["home"] = home();
    t["spa108"] = spa108();
    t["spa111"] = spa111();
    t["spa112"] = spa112();
    t["spa113"] = spa113();
    t["spa114"] = spa114();
    t["spa116"] = spa116();
    t["makeup108"] = makeup108();
    t["makeup111"] = makeup111();
    t["makeup112"] = makeup112();
    t["makeup113"] = makeup113();
    t["makeup114"] = makeup114();
    t["makeup116"] = makeup116();
    // Set last, so on the first run a failure while filling the table leaves it marked as not
    // built.
    built = true;
}

bool isInitialized() { return built; }

const PreloadEntry* find(std::string_view key) {
    // Null means either an unbuilt table or an unknown key. The pointer leads into the table and
    // is good until the next initialize or resetForTests.
    if (!built) return nullptr;
    auto it = table().find(key);
    return it == table().end() ? nullptr : &it->second;
}

const PreloadEntry& entry(std::string_view key) {
    // Tested before the lookup, because null from find could not tell the two failures apart. A
    // caller that catches both must name out_of_range first, since it derives from logic_error.
    if (!built) throw std::logic_error("config_preload: the lists are read before they were initialised");
    if (const PreloadEntry* e = find(key)) return *e;
    throw std::out_of_range("config_preload: no preload entry \"" + std::string(key) + "\"");
}

void resetForTests() {
    // Back to the state before the first initialize: find returns null and entry throws.
    table().clear();
    built = false;
}

}  // namespace game::config_preload
