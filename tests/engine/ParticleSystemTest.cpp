/*
 * Runs particle emitters from generated description files and checks their counts, motion,
 * textures, log lines and drawn pixels. Each test starts from a map of plist fields, changes a
 * few, has the fixture write them to a directory of its own and creates an emitter from that path.
 * The emitters hang under a scene run by the shared Director, and the tests advance time by
 * stepping it, so expected counts follow from emission rate times elapsed time. Captured log lines
 * tell a quiet fallback from a reported refusal.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/PictureFiles.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Draws the scene onto a transparent canvas, so that untouched pixels read as alpha 0.
Canvas drawn(Node* root, int width = 640, int height = 960) {
    Canvas c(width, height);
    // The default canvas has the same size as the design resolution set in SetUp, so one point
    // covers one pixel and tests can reason in pixel offsets.
    Renderer::drawNode(root, c, Renderer::baseTransform(c, Director::instance().getWinSize()));
    return c;
}

// Length of one simulated frame in seconds; run() turns a time span into a whole number of these.
constexpr float kFrame = 1.0f / 60;

// Keys and values of a description file, written as the editors write them.
using Fields = std::map<std::string, std::string>;

// A steady emitter: 100 particles living 2 s each, so 50 a second; no motion.
Fields baseFields() {
    // Each value is a complete XML element, tags included, so a test can change a field's type as
    // well as its number by replacing the entry. Start and finish sizes and colours are equal, so
    // a particle looks the same at any age unless a test changes them.
    return {
        {"emitterType", "<real>0</real>"},       {"maxParticles", "<real>100</real>"},
        {"particleLifespan", "<real>2</real>"},  {"particleLifespanVariance", "<real>0</real>"},
        {"duration", "<real>-1</real>"},         {"speed", "<real>0</real>"},
        {"gravityx", "<real>0</real>"},          {"gravityy", "<real>0</real>"},
        {"startParticleSize", "<real>8</real>"}, {"finishParticleSize", "<real>8</real>"},
        {"startColorRed", "<real>1</real>"},     {"startColorGreen", "<real>1</real>"},
        {"startColorBlue", "<real>1</real>"},    {"startColorAlpha", "<real>1</real>"},
        {"finishColorRed", "<real>1</real>"},    {"finishColorGreen", "<real>1</real>"},
        {"finishColorBlue", "<real>1</real>"},   {"finishColorAlpha", "<real>1</real>"},
        {"blendFuncSource", "<integer>770</integer>"}, {"blendFuncDestination", "<integer>771</integer>"},
    };
}

// Values go in unescaped and must already be well-formed elements. The map iterates in key order,
// so equal fields give equal text whatever order a test set them in.
std::string plistText(const Fields& fields) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (auto& [k, v] : fields) out << "  <key>" << k << "</key>" << v << "\n";
    out << "</dict>\n</plist>\n";
    return out.str();
}

using test::base64;
using test::gzip;
using test::readFile;

// Gives each test a fresh directory, log list and running scene. The Director and the log are
// shared by the process, so what SetUp changes there TearDown undoes.
class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setConsoleEnabled(false);
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed;
        // a later log line would otherwise be appended to a dead vector.
        sink_ = log::addSink([this](const std::string& l) { logs.push_back(l); });
        // The process id keeps parallel runs of the program apart, and the test name keeps tests
        // within one run apart.
        dir_ = fs::temp_directory_path() / ("particles-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Resetting comes first, so the design size and the scene are set on a director that holds
        // nothing from an earlier test.
        director.reset();
        director.setDesignResolutionSize(640, 960);
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override {
        // The sink is still in place here, and logs is a member that outlives this function, so
        // lines logged while the scene is let go have somewhere to go.
        director.reset();
        log::removeSink(sink_);
        log::setConsoleEnabled(true);
        fs::remove_all(dir_);
    }

    std::string write(const std::string& name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the path is returned. Binary mode keeps PNG bytes and control characters as they
        // are.
        std::ofstream(dir_ / name, std::ios::binary) << content;
        return (dir_ / name).string();
    }
    std::string writeFields(const std::string& name, const Fields& f) { return write(name, plistText(f)); }

    // A 4x4 opaque red PNG, as bytes.
    std::string redPng() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
        // The picture goes through a file and stays in the test directory as red.png. Tests that
        // need a missing picture must therefore name a different file.
        std::string path = (dir_ / "red.png").string();
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
        return readFile(path);
    }

    // The emitter joins the running scene, so the next director step advances it. Loading happens
    // inside create, so its log lines can be checked as soon as this returns, and a failed load
    // still gives an emitter to add.
    Ptr<ParticleSystem> added(const std::string& path, Vec2 at = {100, 100}) {
        auto ps = ParticleSystem::create(path);
        ps->setPosition(at);
        scene->addChild(ps);
        return ps;
    }
    void run(float seconds) {
        // Rounds instead of truncating because 1/60 is not exact in float: 0.2 s should be 12
        // frames, and a quotient of 11.99 would be cut to 11.
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) director.step(kFrame);
    }
    // Searches everything since logs was last cleared. Loops that check the log clear it first, so
    // one case's line cannot satisfy the next.
    bool logged(const std::string& part) const {
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    Director& director = Director::instance();
    Ptr<Scene> scene;
    std::vector<std::string> logs;

private:
    int sink_ = 0;
    fs::path dir_;
};

TEST_F(ParticleSystemTest, ReadsTheDescription) {
    Fields f = baseFields();
    // baseFields writes this field as a real; the Radial result below shows that an integer
    // element is taken too.
    f["emitterType"] = "<integer>1</integer>";
    f["maxRadius"] = "<real>40</real>";
    f["rotatePerSecond"] = "<real>90</real>";
    f["FinishParticleSizeVariance"] = "<real>3</real>";  // editors' capitals
    f["radialAccelVariance"] = "<real>7</real>";
    // Only the destination factor changes, from 771 to 1, and that is what makes isAdditive() true
    // below.
    f["blendFuncDestination"] = "<integer>1</integer>";
    // This emitter is never added to a scene: its configuration, rate and active state are settled
    // by create alone, before any step.
    auto ps = ParticleSystem::create(writeFields("a.plist", f));
    ASSERT_TRUE(ps->isLoaded());
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(c.mode, ParticleConfig::Mode::Radial);
    EXPECT_FLOAT_EQ(c.maxRadius, 40);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 90);
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 3);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 7);
    EXPECT_EQ(c.maxParticles, 100);
    EXPECT_FLOAT_EQ(ps->getEmissionRate(), 50);
    EXPECT_TRUE(ps->isAdditive());
    EXPECT_TRUE(ps->isActive());
}

TEST_F(ParticleSystemTest, CountRisesAtTheRateThenStopLetsThemRunOut) {
    auto ps = added(writeFields("a.plist", baseFields()));
    run(1.0f);
    // One second at 50 a second. The tolerance of 2 allows for births that fall on either side of
    // a frame boundary.
    EXPECT_NEAR(ps->getParticleCount(), 50, 2);
    run(1.5f);  // the first ones die at 2 s; births and deaths balance at the maximum
    EXPECT_NEAR(ps->getParticleCount(), 100, 2);
    // The check above would let 101 or 102 pass, but maxParticles is a hard cap.
    EXPECT_LE(ps->getParticleCount(), 100);

    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    int atStop = ps->getParticleCount();
    // At the stop the ages are spread evenly over 0 to 2 s, so after 1 s about half are left. The
    // further 1.1 s takes even the youngest past its 2 s life.
    run(1.0f);
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_LT(ps->getParticleCount(), atStop);
    run(1.1f);
    EXPECT_EQ(ps->getParticleCount(), 0);

    // Restarts an emitter that has run dry: 0.5 s at 50 a second gives 25 again.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    run(0.5f);
    EXPECT_NEAR(ps->getParticleCount(), 25, 2);
}

TEST_F(ParticleSystemTest, ResetDropsLiveParticlesAndADurationEndsEmission) {
    Fields f = baseFields();
    f["duration"] = "<real>0.5</real>";
    auto ps = added(writeFields("a.plist", f));
    // Emission ends at 0.5 s, after 0.5 x 50 = 25 births, and at 1 s none of them has reached its
    // 2 s life.
    run(1.0f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_NEAR(ps->getParticleCount(), 25, 2);
    // The live particles go at once, without waiting for a step. The 3 s that follow cover a new
    // 0.5 s of emission plus the 2 s life of the last particle born.
    ps->restart();
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_TRUE(ps->isActive());
    run(3.0f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, OneLongStepMatchesManyFrames) {
    auto a = added(writeFields("a.plist", baseFields()));
    // One step of a whole second has to yield the same 50 births that sixty frames would.
    director.step(1.0f);
    EXPECT_NEAR(a->getParticleCount(), 50, 2);
    // At 50 a second this step spans 50,000 births, of which only those from its last 2 s can
    // still be alive: 2 x 50 = 100.
    director.step(1000.0f);  // far past every life: bounded work, steady count
    EXPECT_NEAR(a->getParticleCount(), 100, 2);
}

TEST_F(ParticleSystemTest, TimeOffTheSceneDoesNotCount) {
    auto ps = added(writeFields("a.plist", baseFields()));
    run(0.5f);
    int before = ps->getParticleCount();
    // Passing false detaches without cleanup. The director then steps a scene that no longer holds
    // the emitter, so the next 5 s must leave its count alone.
    ps->removeFromParent(false);
    run(5.0f);
    EXPECT_EQ(ps->getParticleCount(), before);
    scene->addChild(ps);
    run(0.5f);
    EXPECT_NEAR(ps->getParticleCount(), 50, 2);  // half a second more, not five and a half

    // Cleaned up and added again: it still runs.
    ps->removeFromParent(true);
    scene->addChild(ps);
    run(0.5f);
    // Time spent on the scene is now 1.5 s, and 1.5 x 50 = 75. That is still short of the 2 s at
    // which deaths begin, so a lower count would mean that the cleanup dropped live particles.
    EXPECT_NEAR(ps->getParticleCount(), 75, 2);
}

TEST_F(ParticleSystemTest, TheSameFileRunsTheSameWay) {
    Fields f = baseFields();
    f["speed"] = "<real>100</real>";
    f["speedVariance"] = "<real>50</real>";
    f["angleVariance"] = "<real>180</real>";
    std::string path = writeFields("a.plist", f);
    // Neither emitter is given a seed, so two emitters of one path must draw the same sequence.
    // They also share position and steps, which makes their particles comparable index by index.
    auto a = added(path), b = added(path);
    run(0.5f);
    auto pa = a->particleWorldPositions(), pb = b->particleWorldPositions();
    // Equal sizes keep the loop below inside pb, and the check for emptiness keeps it from passing
    // without comparing anything and makes front() and back() valid.
    ASSERT_EQ(pa.size(), pb.size());
    ASSERT_FALSE(pa.empty());
    for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i], pb[i]);
    // ... and the variance really spreads them.
    EXPECT_NE(pa.front(), pa.back());
}

TEST_F(ParticleSystemTest, GravityAndRadialModesMoveAsDescribed) {
    Fields up = baseFields();
    up["speed"] = "<real>100</real>";
    // Ninety degrees points straight up, with no variance, so x stays at 100 while y is 100 plus
    // 100 for each second of age.
    up["angle"] = "<real>90</real>";
    auto a = added(writeFields("up.plist", up), {100, 100});

    Fields ring = baseFields();
    ring["emitterType"] = "<integer>1</integer>";
    ring["maxRadius"] = "<real>50</real>";
    // With equal outer and inner radius the distance from the centre stays 50 for the whole life,
    // so rotation and angle variance only move particles along the circle.
    ring["minRadius"] = "<real>50</real>";
    ring["rotatePerSecond"] = "<real>180</real>";
    ring["angleVariance"] = "<real>180</real>";
    auto b = added(writeFields("ring.plist", ring), {300, 300});

    run(1.0f);
    for (Vec2 p : a->particleWorldPositions()) {
        EXPECT_NEAR(p.x, 100, 0.01);
        EXPECT_GE(p.y, 100);
        EXPECT_LE(p.y, 201);  // at most 1 s at 100 points a second
    }
    for (Vec2 p : b->particleWorldPositions()) EXPECT_NEAR(p.distance({300, 300}), 50, 0.1);
}

// An emitter in a holder; once particles are out the emitter moves right by 200 and the
// holder moves up by 50.
TEST_F(ParticleSystemTest, PositionTypeDecidesWhatParticlesFollow) {
    struct Case {
        ParticlePositionType type;
        Vec2 oldParticle;  // where a particle born before the moves ends up
    };
    // Particles are born at (100, 100). Free ones stay there, Relative ones take the holder's move
    // of 50 up, and Grouped ones take that and the emitter's 200 to the right.
    const Case cases[] = {
        {ParticlePositionType::Free, {100, 100}},
        {ParticlePositionType::Relative, {100, 150}},
        {ParticlePositionType::Grouped, {300, 150}},
    };
    std::string path = writeFields("a.plist", baseFields());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        auto holder = Node::create();
        scene->addChild(holder);
        auto ps = ParticleSystem::create(path);
        ps->setPositionType(c.type);
        ps->setPosition(100, 100);
        holder->addChild(ps);
        run(0.5f);
        int before = ps->getParticleCount();
        ps->setPosition(300, 100);
        holder->setPosition(0, 50);
        // Three frames bring two or three births at the new place, while the particles from the
        // first half second are far from their 2 s life.
        run(kFrame * 3);
        auto pos = ps->particleWorldPositions();
        // About 25 are expected; a handful would make the count of old particles below prove
        // little.
        ASSERT_GT(before, 10);
        int old = 0, fresh = 0;
        for (Vec2 p : pos) {
            // Newborns appear at (300, 100) plus the holder's (0, 50) in every mode. For Grouped
            // that equals oldParticle, so this first branch counts them as old and fresh stays 0.
            if (p.distance(c.oldParticle) < 0.01f) ++old;
            else if (p.distance({300, 150}) < 0.01f) ++fresh;
        }
        // Swap-removal reorders the list, so count rather than index.
        EXPECT_GE(old, before - 1);
        // A particle that followed only part of a move would be in neither place and would leave
        // the sum short.
        EXPECT_EQ(old + fresh, static_cast<int>(pos.size()));
        holder->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, EmbeddedGzippedTextureIsDecoded) {
    Fields f = baseFields();
    // The named picture does not exist, so a texture of width 4 can only come from the embedded
    // data.
    f["textureFileName"] = "<string>absent.png</string>";
    f["textureImageData"] = "<string>" + base64(gzip(redPng())) + "</string>";
    auto ps = added(writeFields("a.plist", f));
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->width(), 4);
    // Alpha is in the top byte and red in the next, so this is opaque red. In a picture four
    // texels wide, index 5 is the second texel of the second row.
    EXPECT_EQ(ps->getTexture()->pixels()[5], 0xFFFF0000u);
}

// The TIFF decoder hands texels premultiplied already: they are taken as they are.
TEST_F(ParticleSystemTest, EmbeddedTiffIsPremultipliedOnce) {
    test::TempDir scratch;
    // The colour has to be translucent for this test to tell anything: at alpha 128 a red of 200
    // becomes about 100 when premultiplied once and about 50 when done twice, while an opaque
    // colour would not change at all.
    const Color4B straight{200, 100, 50, 128};
    Fields f = baseFields();
    f["textureImageData"] =
        "<string>" + base64(gzip(test::straightAlphaTiff(4, 4, straight, scratch.path() + "t.tif"))) + "</string>";
    auto ps = added(writeFields("a.plist", f));
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->pixels()[5], premultiply(straight));
}

// Within the inflate limit, but 12000 x 12000 once decoded: refused from its header.
TEST_F(ParticleSystemTest, EmbeddedPictureBeyondTheSizeLimitIsRefused) {
    Fields f = baseFields();
    f["textureImageData"] = "<string>" + base64(gzip(test::blankPng(12000, 12000, true))) + "</string>";
    // Written before the measurement starts, so that building the picture and its base64 text does
    // not count as growth.
    std::string file = writeFields("a.plist", f);
    Ptr<ParticleSystem> ps;
    auto growth = test::peakGrowth([&] { ps = added(file); });
    ASSERT_TRUE(growth);
    // At four bytes a texel, 12000 x 12000 would take 576 million bytes, so growth below 32 MiB
    // shows that the picture was never unpacked.
    EXPECT_LT(*growth, 32u << 20);
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_TRUE(logged("embedded texture unusable (12000 x 12000"));
    run(0.2f);
    EXPECT_GT(ps->getParticleCount(), 0);  // drawn as dots
}

// A few kilobytes that inflate past the limit: refused as too large, not as damaged.
TEST_F(ParticleSystemTest, AnEmbeddedGzipBombIsRefusedAsTooLarge) {
    Fields f = baseFields();
    // 17 MiB of zeros is 1 MiB over the 16777216 bytes named in the message below, and a run of
    // zeros compresses to very little.
    f["textureImageData"] = "<string>" + base64(gzip(std::string(std::size_t(17) << 20, '\0'))) + "</string>";
    auto ps = added(writeFields("a.plist", f));
    EXPECT_EQ(ps->getTexture(), nullptr);
    EXPECT_TRUE(logged("embedded texture unusable (compressed image data too large: over 16777216 bytes once inflated)"));
    EXPECT_FALSE(logged("damaged"));
    run(0.2f);
    EXPECT_GT(ps->getParticleCount(), 0);  // drawn as dots
}

// A named picture the description does not ship, an embedded one, both or neither: only
// when no picture is usable is anything said, and then once.
TEST_F(ParticleSystemTest, APictureIsMissingOnlyWhenNeitherFileNorEmbeddedOneIsUsable) {
    write("shipped.png", redPng());
    // This file exists but cannot be decoded, so finding a file by that name is not enough to
    // count as having a picture.
    write("broken.png", "not a picture");
    // The bad data is valid base64, so it decodes and fails only when its bytes are read as a
    // picture.
    const std::string good = base64(gzip(redPng())), bad = base64("not a picture either");
    struct Case {
        std::string file, data;
        bool textured;
    };
    // A case is textured when either source is usable. The unusable one must then pass without a
    // log line, as with shipped.png and bad data.
    const Case cases[] = {
        {"absent.png", good, true}, {"broken.png", good, true}, {"shipped.png", "", true},
        {"shipped.png", bad, true}, {"absent.png", bad, false}, {"absent.png", "", false},
        {"broken.png", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.data.empty() ? "" : c.data == good ? " + good data" : " + bad data"));
        logs.clear();
        Fields f = baseFields();
        f["textureFileName"] = "<string>" + c.file + "</string>";
        // A case without data leaves the key out of the description instead of writing an empty
        // element.
        if (!c.data.empty()) f["textureImageData"] = "<string>" + c.data + "</string>";
        auto ps = added(writeFields("a.plist", f));
        EXPECT_EQ(ps->getTexture() != nullptr, c.textured);
        EXPECT_EQ(logs.size(), c.textured ? 0u : 1u);
        if (!c.textured) {
            EXPECT_TRUE(logged(c.file)) << (logs.empty() ? "" : logs[0]);
        }
        ps->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, TextureFileBesideTheDescriptionIsUsed) {
    // The picture lies in the same directory as a.plist and the test sets no search path, so the
    // bare name has to resolve from the description's own folder.
    write("dot.png", redPng());
    Fields f = baseFields();
    f["textureFileName"] = "<string>dot.png</string>";
    auto ps = added(writeFields("a.plist", f));
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->height(), 4);
}

TEST_F(ParticleSystemTest, BadTextureDataFallsBackToDotsAndStillEmits) {
    // Each text fails at a different stage: bytes that are no picture, a gzip stream cut after 30
    // bytes, and text that is not base64.
    const std::string datas[] = {
        base64("not a picture at all"),
        base64(gzip(redPng()).substr(0, 30)),  // truncated stream
        "!!!!",
    };
    for (const std::string& data : datas) {
        logs.clear();
        Fields f = baseFields();
        f["textureImageData"] = "<string>" + data + "</string>";
        auto ps = added(writeFields("a.plist", f));
        EXPECT_EQ(ps->getTexture(), nullptr);
        EXPECT_TRUE(logged("embedded texture unusable"));
        run(0.2f);
        EXPECT_GT(ps->getParticleCount(), 0);
        ps->removeFromParent();
    }
}

// Editors write bursts as a lifespan of 0 with a variance: every particle at once, each
// living up to the variance.
TEST_F(ParticleSystemTest, ALifespanOfNoneWithAVarianceBursts) {
    Fields f = baseFields();
    f["particleLifespan"] = "<real>0</real>";
    // The variance is what makes this description valid: the same lifespan of 0 without one is
    // refused in the corrupt-file test as describing no particles.
    f["particleLifespanVariance"] = "<real>1</real>";
    f["duration"] = "<real>0.05</real>";
    auto ps = added(writeFields("burst.plist", f));
    ps->setRandomSeed(1);  // the same lifespans on every run, wherever the file was written
    EXPECT_TRUE(ps->isLoaded());
    EXPECT_FALSE(logged("describes no particles"));
    run(kFrame);
    EXPECT_GT(ps->getParticleCount(), 30);  // about half of 100 outlive their first frame
    // This goes past the 0.05 s duration, so emission is over, while particles that drew a longer
    // life are still there.
    run(0.2f);
    EXPECT_FALSE(ps->isActive());
    int left = ps->getParticleCount();
    EXPECT_GT(left, 0);
    // More than 1 s has then passed since the last birth, so even a particle with the longest
    // possible life is gone.
    run(1.0f);
    EXPECT_EQ(ps->getParticleCount(), 0);  // none outlives the variance
    EXPECT_LE(left, 100);
}

TEST_F(ParticleSystemTest, CorruptOrMissingFileLogsAndGivesAnEmptyEmitter) {
    Fields noParticles = baseFields();
    noParticles["maxParticles"] = "<real>0</real>";
    Fields noLife = baseFields();
    noLife["particleLifespan"] = "<real>0</real>";
    struct Case {
        std::string name, content, logPart;
    };
    // The cases cover text that cannot be parsed, a valid list of the wrong kind, and dictionaries
    // whose numbers leave nothing to emit. The 200 characters of the truncated one end inside the
    // dictionary.
    const Case cases[] = {
        {"garbage.plist", "\x01\x02 this is no xml", "cannot read"},
        {"truncated.plist", plistText(baseFields()).substr(0, 200), "cannot read"},
        {"array.plist", "<plist version=\"1.0\"><array><real>1</real></array></plist>", "not a dictionary"},
        {"empty.plist", "", "cannot read"},
        {"none.plist", plistText(noParticles), "describes no particles"},
        {"nolife.plist", plistText(noLife), "describes no particles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        auto ps = added(write(c.name, c.content));
        EXPECT_TRUE(logged(c.logPart));
        EXPECT_FALSE(ps->isLoaded());
        // A reset makes a loaded emitter active again; one with nothing to emit has to stay
        // inactive and empty.
        ps->resetSystem();
        run(0.5f);
        EXPECT_FALSE(ps->isActive());
        EXPECT_EQ(ps->getParticleCount(), 0);
        ps->removeFromParent();
    }
    logs.clear();
    auto missing = added("/nonexistent/dir/x.plist");
    EXPECT_TRUE(logged("cannot find \"/nonexistent/dir/x.plist\""));
    run(0.2f);
    EXPECT_EQ(missing->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWithTheirColour) {
    Fields f = baseFields();
    f["startParticleSize"] = "<real>30</real>";
    f["finishParticleSize"] = "<real>30</real>";
    f["startColorGreen"] = "<real>0</real>";
    f["finishColorGreen"] = "<real>0</real>";
    f["startColorBlue"] = "<real>0</real>";
    f["finishColorBlue"] = "<real>0</real>";
    auto ps = added(writeFields("a.plist", f), {320, 480});
    // At speed 0 the roughly ten particles born in 0.2 s lie on top of each other, so the centre
    // is well covered.
    run(0.2f);
    Canvas canvas = drawn(scene.get());
    Color4B centre = canvas.colorAt(320, 480);
    EXPECT_GT(centre.a, 100);
    EXPECT_GT(centre.r, 100);
    EXPECT_LT(centre.g, 30);
    EXPECT_EQ(canvas.colorAt(320, 440).a, 0);  // beyond the 15-point radius
    ps->stopSystem();
    // Longer than the 2 s life of the last particle born, so nothing may be left to draw at the
    // centre.
    run(2.1f);
    Canvas after = drawn(scene.get());
    EXPECT_EQ(after.colorAt(320, 480).a, 0);
}

}  // namespace
