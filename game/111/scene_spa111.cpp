/*
 * Runs the nose spa of folder 111 in two parts, on top of spa_frame and the rows of config_spa111.
 * First the whole face is shown with its glasses on, and a finger hint points at the box; dropping
 * the glasses there arms a tap, and introTap then swaps in the nose close-up and brings out the
 * bench. From there the tools work on layers of the model found by tag: scratch canvases rubbed
 * off or painted in, and groups of hairs, pimples and marks treated one by one. The shared State
 * carries the hints and tap flags.
 */
#include "game/111/scene_spa111.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "game/111/config_bench111.h"
#include "game/111/config_spa111.h"
#include "game/111/model111.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/framework/NodeVisibility.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ModelTable.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolHold.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa111 {

namespace {

using engine::Vec2;
using engine::Weak;
using spa_tools::pictureWhileHeld;
using spa_tools::setPicture;
namespace cfg = config_spa111;
namespace tag = config_spa111::tag;
namespace z = config_spa111::z;

constexpr const char* kVoiceSoap = "sfx/111/spa/2 - Please help me clean my nose..mp3";
constexpr const char* kVoiceMask = "sfx/111/spa/3 - My nose needs a cooling mask.mp3";
constexpr const char* kVoiceThanks = "sfx/111/spa/4 - Thanks.mp3";
constexpr const char* kVoiceStrip = "sfx/111/spa/5 - Eww, I really need blackhead removal!.mp3";
constexpr const char* kVoiceAmazing = "sfx/111/spa/6 - Amazing.mp3";
constexpr const char* kVoicePimples = "sfx/111/spa/7 - Wow,pimples are gone.mp3";
constexpr const char* kVoiceScissors = "sfx/111/spa/8 - Oh, need sessiors.mp3";
constexpr const char* kVoiceCool = "sfx/111/spa/9 - Cool!.mp3";
constexpr const char* kVoiceFantastic = "sfx/111/spa/10 - Fantastic!.mp3";
constexpr const char* kSnipSound = "sfx/tool/forcep.mp3";
constexpr const char* kShowerLoop = "sfx/tool/power.mp3";

// How far outside the box and the blackheads the glasses and the strip still catch.
constexpr float kCatchMargin = 10;

const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 111,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .music = "sfx/bgs/246.mp3",
    .storyImage = "story/3.png",
    .storyVoice = "sfx/story/2 - Raven.mp3",
    .createSpaBench = config_bench111::createSpaBench,
    .pose = cfg::model,
    .modelResponder = spa_frame::ModelResponder::OfBackground,
    .benchPlace = {2, 11},
    .menuPlace = {102, 12},
};

// One visit's state. Callbacks hold it shared and reach the nodes only through weak handles,
// so nothing of a visit keeps its nodes alive and a later visit never sees an earlier one's.
struct State : spa_frame::SpaStage {
    Weak<SpriteLayer> tapHere;
    Weak<SpriteLayer> finger;
    Weak<SpriteLayer> glassBox;
    Weak<ToolLayer> glasses;
    spa_routines::BlinkLoop eyes;
    // Held strongly, so the pointer given to stopAction is still good after the action has run
    // out.
    Ptr<engine::Action> cutAction;  // the scissors' snip animation
    Vec2 fingerStart;
    bool responeTapHere = false;
    bool isTap1 = false;
};

using StatePtr = std::shared_ptr<State>;

void playEffect(const char* file) { engine::Audio::instance().playEffect(file); }

void winkEyes(State& s, bool enabled) { spa_routines::winkEyes(s.eyes, enabled); }

// Swings the finger between its start and the glasses box, one round taking 1.3 s (0.15 + 0.5 +
// 0.15 + 0.5). fingerStart must be stored before the first call. With no box the target is the
// start itself and the finger stays put.
void winkFinger(State& s, bool on) {
    SpriteLayer* finger = s.finger.get();
    if (!finger) return;
    finger->stopAllActions();
    if (!on) {
        finger->setVisible(false);
        return;
    }
    SpriteLayer* box = s.glassBox.get();
    // The box's place in the model, used as a point of the root, as the hint was drawn for.
    const Vec2 target = box ? box->getPosition() : s.fingerStart;
    finger->runAction(engine::RepeatForever::create(
        engine::sequence(engine::DelayTime::create(0.15f), engine::MoveTo::create(0.5f, target),
                         engine::DelayTime::create(0.15f), engine::MoveTo::create(0.5f, s.fingerStart))));
}

// Turning the hint on also arms the tap: it sets responeTapHere and shows the response layer that
// receives it. Turning it off only takes the picture away; introTap clears the flag and hides the
// layer itself.
void winkTapHere(State& s, bool wink) {
    SpriteLayer* tap = s.tapHere.get();
    engine::Sprite* picture = tap ? tap->getSprite() : nullptr;
    if (!wink) {
        setVisible(tap, false);
        if (picture) picture->stopAllActions();
        return;
    }
    setVisible(tap, true);
    if (picture) {
        picture->stopAllActions();
        picture->runAction(engine::RepeatForever::create(engine::sequence(
            engine::FadeIn::create(1.0f), engine::DelayTime::create(0.05f), engine::FadeOut::create(1.0f))));
    }
    s.responeTapHere = true;
    setVisible(s.tapResponse.get(), true);
}

// introState calls this with true at the start, and each release of the shower calls it with
// false, so the towel has water to wipe after a shower.
void watersHide(State& s, bool isHide) {
    spa_routines::watersHide({.animation = Weak<SpriteLayer>(s.modelChild<SpriteLayer>(tag::water)),
                              .parent = Weak<engine::Node>(s.model.get()),
                              .dropsTag = tag::scratchWater,
                              .frames = "111/spa/water/%d.png"},
                             isHide);
}

// The background's sparkle for 1.7 s, the stop bound to the released tool.
void sparkleBurst(State& s, engine::Node* owner) { spa_routines::sparkleBurst(s.sparkle.get(), 1.7f, owner); }

// Takes two kinds of tap. Before the glasses are boxed, the first tap only ends the finger hint,
// as responeTapHere is still false. Once they are boxed, a tap goes on to the close-up; if it is
// also the first tap of the visit, both parts run in the same call.
void introTap(const StatePtr& s) {
    if (!s->isTap1) {
        winkFinger(*s, false);
        s->isTap1 = true;
        setVisible(s->tapResponse.get(), false);
    }
    if (!s->responeTapHere) return;
    winkTapHere(*s, false);
    s->showBenchAndWaysOn(true);
    s->responeTapHere = false;
    setVisible(s->tapResponse.get(), false);
    // The whole face at z 50, with eyes and hair above it, covers the nose layers, which lie at z
    // 1 to 24. Hiding these three is what uncovers them, so the canvases can be in place long
    // before the close-up.
    for (int t : {tag::model1, tag::closeEye, tag::hair}) setVisible(s->modelChild(t), false);
    setVisible(s->modelChild(tag::model2), true);
    setVisible(s->rootChild(tag::board), true);
    setVisible(s->rootChild(tag::board2), true);
    placeModel(s->model.get(), cfg::zoomModel());
}

// The glasses work once. They are not moved into the box: on a hit the glasses and the empty box
// are both hidden, and one picture of the filled box takes their place.
void configGlasses(const StatePtr& s, ToolLayer* glasses) {
    glasses->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        setPicture(t, characterPicture("111/spa/glass/%d-2.png"));
        winkFinger(*s, false);
        setVisible(s->tapResponse.get(), false);
    });
    glasses->addTouchMovedAction([s](ToolLayer* t, Vec2) {
        SpriteLayer* box = s->glassBox.get();
        // isDrop stops a second hit: the touch may go on sending moves after the glasses are
        // hidden, and each could add another filled box.
        if (marks(t).isDrop || !box || !t->toolPoint || !tool_hold::inGrownBox(box, *t->toolPoint, kCatchMargin)) return;
        t->setVisible(false);
        box->setVisible(false);
        if (engine::Node* parent = box->getParent()) {
            auto boxed = SpriteLayer::create("111/spa/tools/glassBox2.png");
            boxed->setPosition(box->getPosition());
            // The filled box stands for 0.5 s, then slides 300 to the right in 0.5 s. It takes its
            // place and z from the hidden box, which keeps both.
            boxed->runAction(engine::sequence(engine::DelayTime::create(0.5f), engine::MoveBy::create(0.5f, Vec2{300, 0})));
            parent->addChild(boxed, box->getLocalZOrder());
        }
        winkTapHere(*s, true);
        marks(t).isDrop = true;
    });
    glasses->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, characterPicture("111/spa/glass/%d.png")); });
}

// One touch of the strip on the blackheads starts a film on the foil cover that runs by itself.
// The tool is frozen and hidden meanwhile, so the stroke can't disturb it, and the last step gives
// the tool back.
void configNoseStrip(const StatePtr& s, ToolLayer* strip) {
    strip->addTouchBeganAction([s](ToolLayer* t, Vec2) {
        setPicture(t, "111/spa/noseFoil/1.png");
        marks(t).isHold = false;
        playEffect(kVoiceStrip);
    });
    strip->addTouchMovedAction([s](ToolLayer* t, Vec2 point) {
        auto* foil = s->modelChild(tag::foil);
        auto* cover = s->modelChild<SpriteLayer>(tag::foilCover);
        if (marks(t).isHold || !cover || !t->toolPoint || !tool_hold::inGrownBox(foil, *t->toolPoint, kCatchMargin)) return;
        spa_routines::freezeTool(t);
        // The steps are run by the cover itself, so a strong hold on the cover inside them would
        // be a circle of ownership.
        Weak<ToolLayer> tool(t);
        Weak<SpriteLayer> weakCover(cover);
        Weak<engine::Node> weakFoil(foil);
        auto frame = [weakCover](int i) {
            return engine::CallFunc::create([weakCover, i] {
                if (SpriteLayer* c = weakCover.get()) c->setSprite(fillPath("111/spa/noseFoil/%d.png", {i}));
            });
        };
        // The cover takes the place of the foil and the tool in one step, before the first wait,
        // so the three aren't seen together.
        engine::ActionList steps{engine::CallFunc::create([tool, weakCover, weakFoil] {
            setVisible(tool.get(), false);
            setVisible(weakCover.get(), true);
            setVisible(weakFoil.get(), false);
        }), frame(1), engine::DelayTime::create(1.08f)};
        // The first picture stands for 1.08 s and pictures 2 to 6 for 0.15 s each, 1.83 s in all
        // before the tool is released.
        for (int i = 2; i <= 6; ++i) {
            steps.push_back(frame(i));
            steps.push_back(engine::DelayTime::create(0.15f));
        }
        steps.push_back(engine::CallFunc::create([tool, weakCover, point] {
            tool_hold::release(tool.get(), point);
            playEffect(kVoiceAmazing);
            setVisible(weakCover.get(), false);
        }));
        cover->stopAllActions();
        cover->runAction(engine::Sequence::create(std::move(steps)));
    });
    strip->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "111/spa/tools/9a.png"); });
}

// The hair itself stays in the model, only hidden; what falls is a separate sprite at half size
// that drops to y 150 in 1 s, fades for 1 s and removes itself.
void snipHair(const StatePtr& s, engine::Node* hair, ToolLayer* scissors) {
    playEffect(kSnipSound);
    hair->setVisible(false);
    if (engine::Node* parent = hair->getParent()) {
        auto falling = engine::Sprite::create("111/spa/noseHair/0.png");
        falling->setScale(0.5f);
        falling->setPosition(hair->getPosition());
        falling->runAction(engine::sequence(engine::MoveTo::create(1.0f, Vec2{hair->getPosition().x, 150}),
                                            engine::FadeOut::create(1.0f), engine::RemoveSelf::create()));
        parent->addChild(falling, hair->getLocalZOrder());
    }
    // A quick second snip would otherwise leave two animations changing the same picture. Each one
    // ends on 6b.png, the picture the scissors have while held.
    if (s->cutAction) scissors->stopAction(s->cutAction);
    Weak<ToolLayer> tool(scissors);
    auto show = [tool](const char* picture) {
        return engine::CallFunc::create([tool, picture] {
            if (ToolLayer* t = tool.get()) setPicture(t, picture);
        });
    };
    s->cutAction = scissors->runAction(
        engine::sequence(show("111/spa/tools/6a.png"), engine::DelayTime::create(0.15f), show("111/spa/tools/6b.png")));
}

// Index 1 stamps 111/spa/glassHurt/1-1.png. The scale is that of the zoom pose, because introTap
// sets that pose when it brings out the bench.
void treatGlassMark(const StatePtr& s, engine::Node* target, int index) {
    spa_routines::ointmentStamp(s->modelChild<ScratchLayer>(tag::scratchGlassHurt1), target,
                                fillPath("111/spa/glassHurt/%d-1.png", {index}), cfg::zoomModel().scale1);
}

// Looks the canvas up when the tool is wired, so the overlays have to be on the model already.
// With erase true the layer is rubbed off, with false it is painted in.
void stroke(const StatePtr& s, ToolLayer* tool, int overlay, bool erase, const Ptr<engine::Node>& brush) {
    spa_tools::stroke(tool, s->modelChild<ScratchLayer>(overlay), erase, brush);
}

void particles(const StatePtr& s, ToolLayer* tool, const char* phone, const char* tablet, Vec2 at,
               std::optional<float> repeat = std::nullopt) {
    spa_tools::spray(tool, s->bench.get(), phone, tablet, at, repeat);
}

// Soap and mask replace each other: one stroke here paints scratchSoap in and rubs off the dirt
// and the mask's scratchSoap2 under the same brush. configMask does the reverse with the two soap
// layers.
void configSoap(const StatePtr& s, ToolLayer* soap) {
    soap->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceSoap); });
    stroke(s, soap, tag::scratchSoap, false, s->brushSolidMedium);
    stroke(s, soap, tag::scratchDirt, true, s->brushSolidMedium);
    stroke(s, soap, tag::scratchSoap2, true, s->brushSolidMedium);
}

void configMask(const StatePtr& s, ToolLayer* mask) {
    pictureWhileHeld(mask, "111/spa/tools/4c.png", "111/spa/tools/4b.png");
    mask->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceMask); });
    stroke(s, mask, tag::scratchSoap2, false, s->brushSolidMedium);
    stroke(s, mask, tag::scratchSoap, true, s->brushSolidMedium);
}

void configTowel(const StatePtr& s, ToolLayer* towel) {
    pictureWhileHeld(towel, "111/spa/tools/12b.png", "111/spa/tools/12a.png");
    stroke(s, towel, tag::scratchWater, true, s->brushSolid);
}

// Rinses off both soap and mask, whichever was put on last, and leaves water behind at the release
// for the towel.
void configShower(const StatePtr& s, ToolLayer* shower) {
    particles(s, shower, "particles/shower.plist", "particles/shower-ipad.plist", Vec2{19, 911});
    config_tools::playSoundOnPickup(shower, kShowerLoop, true);
    stroke(s, shower, tag::scratchSoap, true, s->brushSolid);
    stroke(s, shower, tag::scratchSoap2, true, s->brushSolid);
    shower->addTouchEndedAction([s](ToolLayer*, Vec2) {
        watersHide(*s, false);
        playEffect(kVoiceCool);
    });
}

void configPoreSprayer(const StatePtr& s, ToolLayer* sprayer) {
    // The null leaves the picture after release to the ended action below, which also tests the
    // pores.
    pictureWhileHeld(sprayer, "111/spa/tools/8b.png", nullptr);
    particles(s, sprayer, "particles/woud.plist", "particles/woud-ipad.plist", Vec2{-24, 204});
    stroke(s, sprayer, tag::scratchPore, true, s->brushSolid);
    sprayer->addTouchEndedAction([s](ToolLayer* t, Vec2) {
        setPicture(t, "111/spa/tools/8a.png");
        auto* pores = s->modelChild<ScratchLayer>(tag::scratchPore);
        // Tested at each release and strictly above 0.9, so 0.9 exactly stays silent and 0.91
        // plays.
        if (pores && pores->getPercentageTransparent() > 0.9f) playEffect(kVoiceAmazing);
    });
}

void configScissors(const StatePtr& s, ToolLayer* scissors) {
    pictureWhileHeld(scissors, "111/spa/tools/6b.png", nullptr);
    scissors->addTouchBeganAction([](ToolLayer*, Vec2) { playEffect(kVoiceScissors); });
    // The callback treats one hair per hit; the thanks come when the whole group has been hit.
    config_tools::performOneByOneDrop(
        scissors, s->model.get(), cfg::noseHairData(),
        {.hitOneCallBack = [s](engine::Node* hair, int, Vec2, ToolLayer* t) { snipHair(s, hair, t); },
         .allHitCallBack = [](ToolLayer*) { playEffect(kVoiceThanks); }});
    scissors->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "111/spa/tools/6a.png"); });
}

void configPimpleTool(const StatePtr& s, ToolLayer* pimple) {
    spa_tools::popPimples(pimple, s->model.get(), cfg::acneData(), kVoicePimples);
}

void configOintment(const StatePtr& s, ToolLayer* ointment) {
    pictureWhileHeld(ointment, "111/spa/tools/11b.png", nullptr);
    config_tools::performOneByOneDrop(
        ointment, s->model.get(), cfg::glassHurtData(),
        {.hitOneCallBack = [s](engine::Node* mark, int index, Vec2, ToolLayer*) { treatGlassMark(s, mark, index); },
         .allHitCallBack = [](ToolLayer*) { playEffect(kVoiceFantastic); }});
    ointment->addTouchEndedAction([](ToolLayer* t, Vec2) { setPicture(t, "111/spa/tools/11a.png"); });
}

void configTissue(const StatePtr& s, ToolLayer* tissue) {
    pictureWhileHeld(tissue, "111/spa/tools/7b.png", "111/spa/tools/7c.png");
    stroke(s, tissue, tag::scratchNoseWater, true, s->brushSolidMedium);
}

void configPuff(const StatePtr& s, ToolLayer* puff) {
    stroke(s, puff, tag::scratchSkin, false, s->brushSolid);
    puff->addTouchEndedAction([s](ToolLayer* t, Vec2) {
        playEffect(kVoiceFantastic);
        sparkleBurst(*s, t);
    });
}

void configPerfume(const StatePtr& s, ToolLayer* perfume) {
    pictureWhileHeld(perfume, "111/spa/tools/14b.png", nullptr);
    particles(s, perfume, "particles/xshui.plist", "particles/xshui-ipad.plist", Vec2{45, 235}, 1.2f);
    perfume->addTouchEndedAction([s](ToolLayer* t, Vec2) {
        setPicture(t, "111/spa/tools/14a.png");
        sparkleBurst(*s, t);
    });
}

// The bench tools in wiring order; the towel and the shower head lie on two pages each.
const spa_tools::ToolRow<State> kTools[] = {
    {slot::soap, configSoap},
    {slot::mask, configMask},
    {slot::towel, configTowel},
    {slot::towel2, configTowel},
    {slot::shower, configShower},
    {slot::shower2, configShower},
    {slot::noseStrip, configNoseStrip},
    {slot::poreSprayer, configPoreSprayer},
    {slot::scissors, configScissors},
    {slot::pimpleTool, configPimpleTool},
    {slot::ointment, configOintment},
    {slot::tissue, configTissue},
    {slot::puff, configPuff},
    {slot::perfume, configPerfume},
};

// Has to come after overlays, since the row functions look up their canvases as they wire. The
// towel and shower functions can serve two slots each because they keep nothing about a tool in
// the State.
void configTools(const StatePtr& s) {
    if (!s->bench.get() || !s->model.get()) return;
    // The glasses lie on her face, not on the bench.
    if (ToolLayer* glasses = s->glasses.get()) configGlasses(s, glasses);
    spa_tools::wireTools(s, kTools);
}

void overlays(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
    config_model::newOneByOneLayers(cfg::noseHairData(), model);
    config_model::newOneByOneLayers(cfg::acneData(), model);
    config_model::newOneByOneLayers(cfg::glassHurtData(), model, true);
}

// Until the glasses are boxed and the close-up is tapped, the bench and the way on wait.
void introState(const StatePtr& s) {
    s->showBenchAndWaysOn(false);
    // Stored before winkFinger starts, because that reads it and then moves the finger away from
    // it.
    if (SpriteLayer* finger = s->finger.get()) s->fingerStart = finger->getPosition();
    winkFinger(*s, true);
    watersHide(*s, true);
}

// Runs as the buildModel hook and needs the records laid out already, since the box and the eyes
// are found by tag. The glasses go on the model at z 100, above her hair at 52 and the box at 80.
void addGlasses(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    s->glassBox = model->getChildByTag<SpriteLayer>(tag::glassBox);
    s->eyes.layer = model->getChildByTag<SpriteLayer>(tag::closeEye);
    s->eyes.pictures = model111::blink();
    auto glasses = ToolLayer::create(characterPicture("111/spa/glass/%d.png"));
    // Ids up to 3 wear them at y 600, higher ones at 620: id 3 gives 600, id 4 gives 620.
    glasses->setPosition(G::characterId <= 3 ? Vec2{320, 600} : Vec2{320, 620});
    model->addChild(glasses, 100, kGlassesTag);
    glasses->setTouchPriority(100);
    model->addToTouchResponders(glasses.get());
    s->glasses = glasses.get();
}

std::vector<LayoutRecord> modelRecords() {
    using model111::part;
    using model111::Part;
    // What starts hidden waits for a callback: the nose face for introTap, the water for the
    // shower's release, the foil cover for the nose strip.
    return {
        modelRecord(part(Part::face), Stage::Spa, tag::model1, z::model1),
        {.image = characterPicture("111/model/%d/3.png"), .z = z::model2, .tag = tag::model2, .visible = false},
        modelRecord(part(Part::eyes), Stage::Spa, tag::closeEye, z::closeEye),
        modelRecord(part(Part::hair), Stage::Spa, tag::hair, z::hair),
        {.image = "111/spa/water/1.png", .x = 200, .y = 380, .z = z::water, .tag = tag::water, .visible = false},
        {.image = "111/spa/foil.png", .x = 270, .y = 420, .z = z::foil, .tag = tag::foil},
        {.image = "111/spa/noseFoil/1.png", .x = 250, .y = 400, .z = z::foilCover, .tag = tag::foilCover,
         .visible = false},
        {.image = "111/spa/tools/glassBox.png", .x = G::iOSValue(60.f, 60.f, 80.f), .y = G::iOSValue(120.f, 160.f, 140.f),
         .z = z::glassBox, .tag = tag::glassBox, .touch = 1},
    };
}

// The two hints share z 2001 and so lie over the boards at 2 and 100; the boards stay hidden until
// introTap shows them with the close-up.
std::vector<LayoutRecord> rootRecords() {
    const Vec2 centre = G::visibleCenter;
    return {
        {.image = "menu/tap.png", .x = centre.x - 50, .y = centre.y - 50, .z = z::winkTapHere, .tag = tag::winkTapHere,
         .touch = 1, .visible = false},
        {.image = G::iOSValue<std::string>("111/spa/board-1.png", "111/spa/board-2.png", "111/spa/board-3.png"),
         .z = z::board, .tag = tag::board, .visible = false},
        {.image = G::iOSValue<std::string>("111/spa/board-1-1.png", "111/spa/board-2-1.png", "111/spa/board-3-1.png"),
         .z = z::board2, .tag = tag::board2, .visible = false},
        {.image = "111/spa/tools/finger.png", .x = G::iOSValue(300.f, 300.f, 380.f), .y = G::iOSValue(300.f, 340.f, 360.f),
         .z = z::winkFinger, .tag = tag::winkFinger},
    };
}

spa_frame::SpaHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = modelRecords,
        .buildModel = [s] { addGlasses(s); },
        .buildRoot =
            [s] {
                Layer* root = s->root.get();
                root->layout(rootRecords());
                s->tapHere = root->getChildByTag<SpriteLayer>(tag::winkTapHere);
                s->finger = root->getChildByTag<SpriteLayer>(tag::winkFinger);
            },
        .tapResponseHandlers = [s](SpriteLayer& layer) { layer.tapHandler = [s](Layer*) { introTap(s); }; },
        .overlays = [s] { overlays(s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { winkEyes(*s, true); },
        .setUp = [s] { introState(s); },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    // Comes first because the scratch rows and drop groups depend on G::characterId; without it
    // the hooks could read those of an earlier character.
    cfg::reloadConfig();
    auto s = std::make_shared<State>();
    return spa_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa111
