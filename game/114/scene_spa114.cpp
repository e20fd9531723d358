/*
 * Sets up the hair-washing stage by giving the shared spa frame a folder description, a state
 * object and a set of hooks. The hooks build her blinking face, add the scalp's targets and
 * scratch layers, and wire twelve tools, each as a row of data for a ToolBox routine. Tools share
 * the layers they work on, so what one leaves behind is what the next one finds. The layout must
 * be reloaded before the frame is created, and the overlays must exist before anything looks them
 * up. Drying or combing clears whatever is still untreated.
 */
#include "game/114/scene_spa114.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/render/Animate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game/114/config_bench114.h"
#include "game/114/config_spa114.h"
#include "game/114/model114.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/framework/NodeVisibility.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/Marks.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"

namespace game::scene_spa114 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace cfg = config_spa114;
namespace tag = config_spa114::tag;

constexpr float kReactionTime = 1.7f;
constexpr float kSparkleTime = 1.2f;
constexpr float kEyeRadius = 10;

// One description serves every visit, so it holds nothing that depends on the character. The pose
// and the bench are passed as functions, not as results. The tools listed for the eyes are the
// same twelve that toolRows wires; a new tool needs an entry in both.
const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 114,
    .backgroundPicture = {"backgrounds/114/bg-1-1.png", "backgrounds/114/bg-1-2.png", "backgrounds/114/bg-1-3.png"},
    .music = "sfx/bgs/135.mp3",
    .storyImage = "story/6.png",
    .storyVoice = "sfx/story/5 - Patty.mp3",
    .createSpaBench = config_bench114::createSpaBench,
    .pose = cfg::model,
    .modelEmitter = spa_frame::SpaFolder::Emitter{.tag = tag::emitter, .z = cfg::z::emitter},
    .eyes = EyesFollow{.eyeTag = tag::eye,
                       .radius = kEyeRadius,
                       .rootTouches = true,
                       .tools = {slot::scissors, slot::liceOintment, slot::bathCap, slot::hairTonic, slot::icePack,
                                 slot::shampoo, slot::sponge, slot::shower, slot::towel, slot::hairDryer, slot::comb,
                                 slot::perfume}},
};

// One visit's state. Callbacks hold it shared and reach nodes only through weak handles.
struct State : spa_frame::SpaStage {
    // Created together with the state, so buildFace can fill it without a check.
    std::shared_ptr<spa_routines::Expression> face = std::make_shared<spa_routines::Expression>();
};

using StatePtr = std::shared_ptr<State>;

std::string voice(const char* file) { return std::string("sfx/114/spa/") + file; }
// toolPicture(103, 3) gives 114/spa/tools/103-3.png. State 1 is the tool at rest, 2 in the hand,
// and 3 the extra picture that the scissors and the tonic have.
std::string toolPicture(int n, int state) {
    return "114/spa/tools/" + std::to_string(n) + "-" + std::to_string(state) + ".png";
}

// The format's %s takes the skin word, so for "gray" the pattern 114/model/%s/5-2.png becomes
// 114/model/gray/5-2.png.
std::string skinPath(const char* format) { return fillPath(format, {model114::skinTone()}); }

// The default face blinks for ever; the reaction face shows the lashes and brows of a wince
// and gives way to the default again 1.7 s later.
void buildFace(State& s) {
    spa_routines::Expression& f = *s.face;
    f.eyelash = s.modelChild<SpriteLayer>(tag::eyelash);
    f.eyebrow = s.modelChild<SpriteLayer>(tag::eyebrow);
    f.eyeBallShadow = s.modelChild<SpriteLayer>(tag::eyeBallShadow);
    f.skin2 = s.modelChild(tag::skin2);
    // Held weakly: the face lives in the state and must not keep the model alive.
    f.owner = Weak<engine::Node>(s.model.get());
    f.defaultEyebrow = "114/model/10-2.png";
    f.defaultSkin2Shown = false;
    // One round takes 2.5 + 0.08 + 0.15 = 2.73 s, nearly all of it on the first entry. The skin
    // word is read here, once per build, so the face belongs to the character of this visit.
    f.loop = {{"114/model/6.png", "114/model/8-3.png", 2.5f},
              {skinPath("114/model/%s/5-2.png"), "114/model/8-2.png", 0.08f},
              {skinPath("114/model/%s/5-3.png"), "114/model/8-1.png", 0.15f}};
    f.reactionEyelash = skinPath("114/model/%s/5-1.png");
    f.reactionEyebrow = "114/model/10-1.png";
    f.reactionSkin2Shown = true;
    f.returnAfter = kReactionTime;
}

// The flag reads against the name: the frame's face step passes true, and a tool's release passes
// false to make her wince.
void sadAction(const StatePtr& s, bool enabled) { spa_routines::sadAction(s->face, enabled); }

void liceAnimate(State& s, bool enabled) {
    SpriteLayer* model = s.model.get();
    if (!enabled || !model) return;
    const int v = G::characterId;
    // The sheet has to be in the cache before the steps below run, as they find their frames by
    // name alone.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(fillPath("114/spa/lice/%d/lice.plist", {v}),
                                                                 fillPath("114/spa/lice/%d/lice.png", {v}));
    const auto lice = config_model::getOneByOneLayers(cfg::liceData(), model);
    // Counts from 1 because the frame names do. The delay is 0.1 + 0.2 * i, so the three lice
    // start at 0.3, 0.5 and 0.7 s and do not move in step.
    for (int i = 1; i <= static_cast<int>(lice.size()); ++i) {
        Weak<engine::Node> louse(lice[i - 1].get());
        model->scheduleOnce([louse, i] {
            engine::Node* node = louse.get();
            engine::Sprite* sprite = dynamic_cast<engine::Sprite*>(node);
            // The target may be a sprite itself or a layer around one; the animation needs the
            // sprite. A louse that has gone by now, or is neither, is skipped.
            if (!sprite)
                if (auto* layer = dynamic_cast<SpriteLayer*>(node)) sprite = layer->getSprite();
            if (!sprite) return;
            std::vector<Ptr<engine::SpriteFrame>> frames;
            for (int k = 1; k <= 8; ++k) {
                auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(fillPath("lice%d-%d.png", {i, k}));
                // One absent frame leaves this louse on its still picture, with a line in the log;
                // the other lice go on.
                if (!frame) {
                    applog("spa114: missing louse frame lice%d-%d.png", i, k);
                    return;
                }
                frames.push_back(frame);
            }
            // Eight frames of 0.4 s make a round of 3.2 s, repeated for as long as the sprite
            // lives.
            sprite->runAction(engine::RepeatForever::create(engine::Animate::create(
                engine::Animation::create(std::move(frames), 0.4f))));
        }, 0.1f + 0.2f * i);
    }
}

// Changes visibility only. Unlike hideStateLayers it leaves the marks alone, so the blobs do not
// count as used before the ointment tool has touched them.
void ointmentHideAll(State& s) {
    if (SpriteLayer* model = s.model.get())
        for (const auto& blob : config_model::getOneByOneLayers(cfg::ointmentData(), model)) blob->setVisible(false);
}

// Drying or combing ends every problem still on her.
void hideStateLayers(State& s) {
    SpriteLayer* model = s.model.get();
    if (!model) return;
    for (const DropGroup* group : {&cfg::misHairData(), &cfg::liceData(), &cfg::ointmentData()})
        for (const auto& sprite : config_model::getOneByOneLayers(*group, model)) {
            // Marked as well as hidden, so the marks agree with what the player sees.
            marks(sprite.get()).isDrop = true;
            sprite->setVisible(false);
        }
    setVisible(s.modelChild(tag::liceEgg), false);
    for (int t : {tag::bald, tag::swollen})
        if (engine::Node* n = s.modelChild(t)) {
            n->setVisible(false);
            marks(n).isDrop = true;
        }
    // The shampoo is marked with isDone, not isDrop as the targets above are. The soap is only
    // hidden, and the water is not touched here, since the dryer and the comb get that layer in
    // their own rows.
    if (engine::Node* shampoo = s.modelChild(tag::shampoo)) {
        shampoo->setVisible(false);
        marks(shampoo).isDone = true;
    }
    setVisible(s.modelChild(tag::soap), false);
}

// The model's sparkle for 1.2 s; the stop is not re-armed by a later burst.
void blinkCallBack(State& s) {
    spa_routines::sparkleBurst(s.modelChild<engine::ParticleSystem>(tag::emitter), kSparkleTime, s.model.get());
}

// Every tool the scene wires, in wiring order; every release saddens her for a moment.
std::vector<spa_tools::ToolBoxRow> toolRows(const StatePtr& s) {
    // The layers are looked up now, while the rows are built, so the soap and water scratch layers
    // must already have been added by overlays.
    const Ptr<engine::Node> parent(s->model.get());
    auto layer = [&](int t) { return Ptr<SpriteLayer>(s->modelChild<SpriteLayer>(t)); };
    auto node = [&](int t) { return Ptr<engine::Node>(s->modelChild(t)); };
    auto scratch = [&](int t) { return Ptr<ScratchLayer>(s->modelChild<ScratchLayer>(t)); };
    std::weak_ptr<State> weak(s);
    // Shared by the dryer and the comb. The state is held weakly, because the tools keep these
    // callbacks and would otherwise keep the visit alive.
    auto endState = [weak] {
        if (StatePtr st = weak.lock()) hideStateLayers(*st);
    };
    // Each row names a slot, the routine that runs the tool and the data for it; fields not named
    // keep their defaults. The bath cap and the sponge give no pictures because they have just one
    // each.
    return {
        {slot::scissors, ToolBox::performMisHair,
         {.parenLayer = parent, .dropData = cfg::misHairData(), .beganImg = toolPicture(100, 2),
          .endedImg = toolPicture(100, 1), .cutImg = toolPicture(100, 3), .normalImg = toolPicture(100, 2),
          .moveToY = 100.f, .beganEffect = voice("2 - Whoops, did you accidentally snip off too much hair.mp3")}},
        {slot::liceOintment, ToolBox::performOintment,
         {.parenLayer = parent, .dropData = cfg::liceData(), .coverData = cfg::ointmentData(),
          .beganImg = toolPicture(101, 2), .endedImg = toolPicture(101, 1),
          .beganEffect = voice("3 - Oops, that's disgusting!.mp3")}},
        {slot::bathCap, ToolBox::performBathCap,
         {.bathCapLayer = node(tag::bathCap), .liceEggLayer = node(tag::liceEgg), .parenLayer = parent,
          .ointmentData = cfg::ointmentData(), .liceData = cfg::liceData(), .doneEffect = voice("4 - Fantastic!.mp3")}},
        {slot::hairTonic, ToolBox::performTonicWater,
         {.baldLayer = layer(tag::bald), .beganImg = toolPicture(103, 2), .endedImg = toolPicture(103, 1),
          .animateImg = toolPicture(103, 3), .doneEffect = voice("5 - Perfect.mp3")}},
        {slot::icePack, ToolBox::performIcePacks,
         {.baldLayer = layer(tag::swollen), .beganImg = toolPicture(104, 2), .endedImg = toolPicture(104, 1),
          .doneEffect = voice("6 - Amazing.mp3")}},
        {slot::shampoo, ToolBox::performShampoo,
         {.shampooLayer = layer(tag::shampoo), .beganImg = toolPicture(105, 2), .endedImg = toolPicture(105, 1),
          .beganEffect = voice("7 - Hum, pleasant shampoo!.mp3")}},
        {slot::sponge, ToolBox::performSoap,
         {.brush = s->brushSolidMedium, .soapLayer = scratch(tag::soap), .shampooLayer = layer(tag::shampoo),
          .beganEffect = voice("8 - I like bubbles.mp3")}},
        {slot::shower, ToolBox::performShower,
         {.brush = s->brushSolidMedium, .soapLayer = scratch(tag::soap), .waterLayer = scratch(tag::water),
          .waterAnimateLayer = layer(tag::waterAnimate), .beganImg = toolPicture(107, 2),
          .endedImg = toolPicture(107, 1), .doneEffect = voice("9 - Cool!.mp3")}},
        {slot::towel, ToolBox::performTowel,
         {.brush = s->brushSolid, .waterLayer = scratch(tag::water), .beganImg = toolPicture(108, 2),
          .endedImg = toolPicture(108, 1), .doneEffect = voice("10 - I feel clean and fresh.mp3")}},
        {slot::hairDryer, ToolBox::performBlower,
         {.waterLayer = scratch(tag::water), .hairLayer = layer(tag::hair), .hairAnimateLayer = layer(tag::hairAnimate),
          .beganImg = toolPicture(109, 2), .endedImg = toolPicture(109, 1),
          .beganEffect = voice("11 - The blower is so hot anyway.mp3"), .doneCallBack = endState}},
        {slot::comb, ToolBox::performComb,
         {.waterLayer = scratch(tag::water), .hairLayer = layer(tag::hair), .hairAnimateLayer = layer(tag::hairAnimate),
          .beganImg = toolPicture(110, 2), .endedImg = toolPicture(110, 1), .doneEffect = voice("12 - Gorgious!.mp3"),
          .doneCallBack = endState}},
        {slot::perfume, ToolBox::performPerfume,
         {.beganImg = toolPicture(111, 2), .endedImg = toolPicture(111, 1), .doneEffect = voice("13 - Smells good.mp3"),
          .doneCallBack =
              [weak] {
                  // The perfume treats no layer; its result is the sparkle.
                  if (StatePtr st = weak.lock()) blinkCallBack(*st);
              }}},
    };
}

void configTools(const StatePtr& s) {
    if (!s->model.get()) return;
    std::weak_ptr<State> weak(s);
    // The last argument is the step common to all the tools, so a tool added to toolRows gets it
    // without further wiring.
    spa_tools::wireToolBoxes(*s, toolRows(s), [weak] {
        if (StatePtr st = weak.lock()) sadAction(st, false);
    });
}

void overlays(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    // Creates the children that getOneByOneLayers later finds through the same groups. The lice
    // animation, the ointment and the tool rows all depend on this having run.
    config_model::newOneByOneLayers(cfg::misHairData(), model);
    config_model::newOneByOneLayers(cfg::liceData(), model);
    config_model::newOneByOneLayers(cfg::ointmentData(), model);
    config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
    // The scratch row sets no visibility, so the water is hidden here; otherwise her hair would be
    // wet from the start.
    setVisible(s->modelChild(tag::water), false);
}

spa_frame::SpaHooks hooks(const StatePtr& s) {
    return {
        .modelRecords = cfg::modelData,
        .buildModel = [s] { buildFace(*s); },
        .overlays = [s] { overlays(s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { sadAction(s, true); },
        .setUp =
            [s] {
                // Runs in the set-up step because both calls need the targets that the overlays
                // step adds. The ointment blobs go out of sight here, so the stage opens with the
                // lice uncovered.
                liceAnimate(*s, true);
                ointmentHideAll(*s);
            },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    // Comes first: the frame reads the model's records through the hooks, and without a reload
    // they would be empty or those of the previous character.
    cfg::reloadConfig();
    auto s = std::make_shared<State>();
    // The state goes in twice, as the frame's stage and inside the hooks, and both refer to the
    // same object. Each call makes a new one, so no visit inherits marks or timers from another.
    return spa_frame::create(kFolder, s, hooks(s));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa114
