/*
 * Builds the lists of picture and sound paths for folder 108's spa and makeup scenes. Each
 * function fills a fresh entry, pictures first and then sounds, and returns it by value, so the
 * two share no state and can be called in any order. Only names are put together here; no file is
 * opened.
 */
#include "game/108/config_preload108.h"

#include "game/base/PathFormat.h"
#include "game/shell/PreloadLists.h"

namespace game::config_preload108 {

using namespace preload_lists;  // the list helpers every folder writes with

namespace {
// The character variant her stages are drawn for (her map node's character id).
constexpr int kVariant108 = 2;
}  // namespace

PreloadEntry spa() {
    PreloadEntry e;
    List& p = e.images;
    files(p, "108/spa/", {"acne.png", "braces.png", "brow.png", "dirt.png", "dirt2.png", "mole.png", "tooth.png", "tooth1.png"});
    series(p, "108/spa/closeeye/%d-%d.png", kVariant108, 1, 3);
    // With variant 2 these two lines give 108/spa/model/2.png and 108/spa/model/2-4.png.
    p.push_back(fillPath("108/spa/model/%d.png", {kVariant108}));
    p.push_back(fillPath("108/spa/model/%d-4.png", {kVariant108}));
    // The letters after the numbers have gaps (3a, 3b, 3d and 8a, 8b, 8f), so the names are
    // spelled out instead of counted through.
    files(p, "108/spa/tools/",
          {"2.png", "3a.png", "3b.png", "3d.png", "4a.png", "4b.png", "4c.png", "5a.png", "5b.png", "5c.png", "6a.png",
           "6b.png", "7a.png", "7b.png", "8a.png", "8b.png", "8f.png", "9a.png", "9b.png", "10a.png", "10b.png", "11a.png",
           "11b.png"});
    p.push_back(benchPicture(108));
    p.push_back("story/2.png");
    p.push_back(background(kBg2));
    // The names follow no single pattern (a dash or a space after the number, varying
    // punctuation), so each must match its file exactly.
    files(e.sounds, "sfx/108/spa/",
          {"9-Oh,my lips! Please help me clean them up.mp3", "10-Cool, I feel clean and fresh!.mp3",
           "11 Where's my tooth!.mp3", "12-Ouch! it hurts!.mp3", "13-Great!.mp3", "14-Oops, that's disgusting!.mp3",
           "15-Wow! The pimples are gone!.mp3", "16-Fantastic!.mp3", "17 Humm,smells good now!.mp3"});
    return e;
}

PreloadEntry makeup() {
    PreloadEntry e;
    List& p = e.images;
    series(p, "108/makeup/icons/lip1/%d.png", 1, 24);
    series(p, "108/makeup/icons/lip2/%d.png", 1, 24);
    series(p, "108/makeup/tool/lip1/%d.png", 1, 24);
    series(p, "108/makeup/tool/lip2/%d.png", 1, 24);
    // The spa list names this background too; repeating it keeps each list complete when used
    // alone.
    p.push_back(background(kBg2));
    files(e.sounds, "sfx/108/makeup/",
          {"18-Let's do some Lips makeup!.mp3", "19 I like it.mp3", "20 Dreaming color.mp3", "21 I like shiny color.mp3",
           "22 Perfect.mp3", "23 Try more!.mp3"});
    return e;
}

}  // namespace game::config_preload108
