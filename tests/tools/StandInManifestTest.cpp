// The stand-in manifest: entries for numbered series, what a look holds, and the problems a
// broken manifest is reported with.
#include "tools/standins/StandInManifest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::standin::Manifest;
using engine::standin::PictureKind;
using engine::standin::SoundEntry;

TEST(StandInManifestTest, SeriesExpandOverTheirNumbersWithTheRoleFilledIn) {
    Manifest m = Manifest::parse(R"({"pictures": [
        {"path": "108/makeup/icons/lip1/%d.png", "kind": "swatch", "size": [110, 110], "colour": "hues", "role": "colour %d",
         "each": [1, 3]},
        {"paths": ["114/spa/misHair/%d/%d.png"], "kind": "figure", "size": [30, 60], "each": [[1, 2], [4, 5]]},
        {"path": "108/spa/tools/2.png", "kind": "tool", "size": [130, 1000], "colour": "#5dade2", "role": "shower",
         "point": [16, 906]}
    ]})");
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    std::set<std::string> paths;
    for (const auto& p : m.pictures()) paths.insert(p.path);
    EXPECT_EQ(paths, (std::set<std::string>{"108/makeup/icons/lip1/1.png", "108/makeup/icons/lip1/2.png",
                                            "108/makeup/icons/lip1/3.png", "114/spa/misHair/1/4.png",
                                            "114/spa/misHair/1/5.png", "114/spa/misHair/2/4.png",
                                            "114/spa/misHair/2/5.png", "108/spa/tools/2.png"}));
    EXPECT_EQ(m.picture("108/makeup/icons/lip1/2.png")->look.role, "colour 2");
    const auto& shower = m.picture("108/spa/tools/2.png")->look;
    EXPECT_EQ(shower.kind, PictureKind::Tool);
    EXPECT_EQ(shower.size, engine::Size(130, 1000));
    ASSERT_TRUE(shower.point);
    EXPECT_EQ(*shower.point, engine::Vec2(16, 906));
    EXPECT_EQ(m.picture("nothing/like/it.png"), nullptr);
}

TEST(StandInManifestTest, SeriesColoursMatchByNumberAndKeepToTheirHueRange) {
    Manifest m = Manifest::parse(R"({"pictures": [
        {"path": "icons/%d.png", "kind": "swatch", "size": [10, 10], "colour": "hues", "each": [1, 12]},
        {"path": "lips/%d.png", "kind": "figure", "size": [10, 10], "colour": "hues#80", "each": [1, 12]},
        {"path": "red/%d.png", "kind": "swatch", "size": [10, 10], "colour": "hues", "each": [1, 12], "hueRange": [330, 390]}
    ]})");
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    std::set<std::uint32_t> seen;
    for (int n = 1; n <= 12; ++n) {
        const auto icon = m.picture("icons/" + std::to_string(n) + ".png")->look.colour;
        const auto lip = m.picture("lips/" + std::to_string(n) + ".png")->look.colour;
        EXPECT_EQ(std::tie(icon.r, icon.g, icon.b), std::tie(lip.r, lip.g, lip.b)) << n;
        EXPECT_EQ(lip.a, 0x80);
        seen.insert(icon.r << 16 | icon.g << 8 | icon.b);
        // Between magenta and orange: red leads, blue never beats red.
        const auto red = m.picture("red/" + std::to_string(n) + ".png")->look.colour;
        EXPECT_GE(red.r, red.b) << n;
        EXPECT_GE(red.r, red.g) << n;
    }
    EXPECT_EQ(seen.size(), 12u) << "twelve items, twelve colours";
}

TEST(StandInManifestTest, SheetsEmittersAndSoundsAreReadWithWhatTheyAreMadeFrom) {
    Manifest m = Manifest::parse(R"({
        "voice": "-v en-us+f3 -s 150",
        "sheets": [{"path": "114/spa/lice/%d/lice.plist", "texture": "114/spa/lice/%d/lice.png", "frames": "lice%d-%d.png",
                    "frameEach": [[1, 2], [1, 3]], "each": [3, 3], "kind": "figure", "size": [40, 40]}],
        "emitters": [{"path": "particles/shower.plist", "keys": {"maxParticles": 80, "particleLifespan": 0.8,
                                                                 "textureFileName": ""}}],
        "sounds": [{"kind": "voice", "path": "sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3"},
                   {"kind": "voice", "path": "sfx/story/1 - Molli.mp3", "say": "Hi, I'm Molli!"},
                   {"kind": "effect", "path": "sfx/common/click.m4a", "sox": "synth 0.07 sine 1320"},
                   {"kind": "music", "path": "sfx/bgs/135.mp3", "notes": "C4 E4 - G4", "beat": 0.25}]})");
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    ASSERT_EQ(m.sheets().size(), 1u);
    EXPECT_EQ(m.sheets()[0].texture, "114/spa/lice/3/lice.png");
    EXPECT_EQ(m.sheets()[0].frames, (std::vector<std::string>{"lice1-1.png", "lice1-2.png", "lice1-3.png", "lice2-1.png",
                                                              "lice2-2.png", "lice2-3.png"}));
    ASSERT_EQ(m.emitters().size(), 1u);
    EXPECT_EQ(m.emitters()[0].numbers.at("maxParticles"), 80);
    EXPECT_EQ(m.emitters()[0].strings.at("textureFileName"), "");
    EXPECT_EQ(m.voiceArguments(), (std::vector<std::string>{"-v", "en-us+f3", "-s", "150"}));
    EXPECT_EQ(m.sound("sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3")->say,
              "Oh,my lips! Please help me clean them up");
    EXPECT_EQ(m.sound("sfx/story/1 - Molli.mp3")->say, "Hi, I'm Molli!");
    EXPECT_EQ(m.sound("sfx/common/click.m4a")->kind, SoundEntry::Kind::Effect);
    EXPECT_EQ(m.sound("sfx/bgs/135.mp3")->notes, (std::vector<std::string>{"C4", "E4", "-", "G4"}));
    EXPECT_EQ(m.allPaths().size(), 1u + 1u + 1u + 4u);  // sheet and atlas, emitter, sounds
}

TEST(StandInManifestTest, AVoiceSaysTheSentenceOfItsFileName) {
    struct Case {
        const char* file;
        const char* sentence;
    };
    for (const Case& c : std::vector<Case>{
             {"sfx/108/spa/9-Oh,my lips! Please help me clean them up.mp3", "Oh,my lips! Please help me clean them up"},
             {"sfx/111/spa/2 - Please help me clean my nose..mp3", "Please help me clean my nose."},
             {"sfx/108/spa/11 Where's my tooth!.mp3", "Where's my tooth!"},
             {"sfx/113/show/1 -Thanks for your help, my hand looks great!.mp3", "Thanks for your help, my hand looks great!"},
             {"sfx/116/makeup/8 - Wow~.mp3", "Wow"},
             {"sfx/bgs/Home+Map - BG Music.mp3", "Home Map - BG Music"},
             {"sfx/tool/p1_sponge select.mp3", "p1 sponge select"},
             {"1980s.wav", "1980s"}})
        EXPECT_EQ(engine::standin::sentenceOf(c.file), c.sentence) << c.file;
}

TEST(StandInManifestTest, ProblemsNameTheEntryAndLeaveTheRestUsable) {
    Manifest m = Manifest::parse(R"({"pictures": [
        {"path": "a.png", "kind": "swatch", "size": [10, 10]},
        {"path": "a.png", "kind": "card", "size": [20, 20]},
        {"path": "b.png", "kind": "blob", "size": [10, 10]},
        {"path": "c.png", "kind": "card", "size": [0, 10]},
        {"path": "d.png", "kind": "card", "size": [10, 10], "colour": "pink"},
        {"path": "e/%d.png", "kind": "card", "size": [10, 10], "each": [3, 1]},
        {"kind": "card", "size": [10, 10]},
        {"path": "f.png", "kind": "figure", "size": [10, 10], "shapes": [{"circle": [1, 2, 3]}]}
    ], "sounds": [{"kind": "effect", "path": "x.mp3"}, {"kind": "song", "path": "y.mp3"}]})");
    const std::vector<std::string> expected{"\"a.png\" is named twice", "\"b.png\": \"kind\" must be one of",
                                            "\"c.png\": \"size\" must be",  "\"d.png\": \"colour\" must be",
                                            "\"e/%d.png\": \"each\" must be", "an entry without a path: needs",
                                            "\"f.png\": a shape must be",   "\"x.mp3\": a sound is",
                                            "\"y.mp3\": a sound is"};
    ASSERT_EQ(m.errors().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NE(m.errors()[i].find(expected[i]), std::string::npos) << m.errors()[i];
    ASSERT_EQ(m.pictures().size(), 1u);  // the first a.png
    EXPECT_EQ(m.picture("a.png")->look.kind, PictureKind::Swatch);

    EXPECT_FALSE(Manifest::parse("not json").errors().empty());
    EXPECT_NE(Manifest::load("/no/such/manifest.json").errors().front().find("cannot be read"), std::string::npos);
}

TEST(StandInManifestTest, TheProjectsManifestReadsWithoutAProblem) {
    Manifest m = Manifest::load(PARLOUR_SOURCE_DIR "/assets/standins.json");
    for (const std::string& e : m.errors()) ADD_FAILURE() << e;
    EXPECT_GT(m.pictures().size(), 1000u);
    EXPECT_GT(m.sounds().size(), 100u);
}

}  // namespace
