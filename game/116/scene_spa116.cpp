/*
 * Runs her face treatments on top of the shared spa frame, which receives a constant folder
 * description, one visit's State and a set of hooks. The hooks lay the blemishes and scratch
 * layers on the model, wire the twelve tools and start the default face. From then on picking up a
 * tool may change her face, letting go makes her smile, and the smile gives way to the default
 * face after a moment. Page turns put the soap, water and syringe into order. The overlays must
 * exist before the tools are wired, because the tool rows look their layers up by tag.
 */
#include "game/116/scene_spa116.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "game/116/config_bench116.h"
#include "game/116/config_spa116.h"
#include "game/116/model116.h"
#include "game/base/Globals.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/Marks.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/ToolBox.h"
#include "game/tools/ToolLayer.h"
#include "game/tools/config_model.h"

namespace game::scene_spa116 {

namespace {

using engine::Vec2;
using engine::Weak;
namespace cfg = config_spa116;
namespace tag = config_spa116::tag;

// The bench, the pose and the model records are handed over as functions, not results, so they are
// worked out when the frame calls them. The eyes' tool list repeats the slots of toolRows: a tool
// added there needs an entry here too, or her eyes won't follow it.
const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 116,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .music = "sfx/bgs/246.mp3",
    .storyImage = "story/7.png",
    .storyVoice = "sfx/story/6 - Janet.mp3",
    .createSpaBench = config_bench116::createSpaBench,
    .pose = cfg::model,
    // It takes only touches on its own responders: the temporary tweezers.
    .modelResponder = spa_frame::ModelResponder::OfRoot,
    .modelPriority = 11,
    .modelEmitter = spa_frame::SpaFolder::Emitter{.tag = tag::emitter, .z = cfg::z::emitter},
    // Every tool the scene wires.
    .eyes = EyesFollow{.eyeTag = tag::eye,
                       .radius = 5,
                       .rootTouches = true,
                       .tools = {slot::soap, slot::shower, slot::towel, slot::darkCircleCream, slot::syringe,
                                 slot::laser, slot::spray, slot::ointment, slot::needle, slot::noseStrip,
                                 slot::bandAid, slot::tweezers}},
};
// How long a smile stays before the default face returns.
constexpr float kSmileHold = 1.0f;
constexpr float kChinDrop = 35.f;
constexpr float kWoundDrop = 19.f;
// Hairs from this number to the end of the group sit on the chin; the lower numbers never move.
constexpr int kChinHairFirst = 6;
constexpr int kChinWound = 5;

std::string voice(const char* line) { return std::string("sfx/116/spa/") + line; }
std::string toolPicture(const char* n) { return std::string("116/spa/tools/") + n + ".png"; }

// Set while a surprised or eyes-closed face holds, so a pending return to the default face
// leaves it alone.
struct FaceLock : engine::NodeExtension {
    // Raised at the start of every face change and lowered again by the default face and the smile
    // only.
    bool expressionLock = false;
};

// One visit's state; callbacks hold it shared and reach the nodes through weak handles.
struct State : spa_frame::SpaStage {
    // The running blink loop, kept so that the next face can stop it; empty while another face
    // shows.
    Ptr<engine::Action> winkingAction;
    // Read once, when the State is made, so G::characterId must be set by then.
    std::string colour = model116::skinTone();
};
using StatePtr = std::shared_ptr<State>;

// With the tone "white" and the tail "/5-1.png" this gives 116/model/white/5-1.png.
std::string colourPath(const State& s, const char* tail) { return "116/model/" + s.colour + tail; }

void setPicture(SpriteLayer* layer, const std::string& picture) {
    if (layer) layer->setSprite(picture);
}

// Where newOneByOneLayers put sprite `index` of the group: its corner plus half its size.
void placeAtGroup(engine::Node* parent, const DropGroup& group, int index, float drop) {
    // Tags count from 1 while the corners are stored from 0, hence the index - 1 below. A child
    // that is no longer there is passed over.
    engine::Node* n = parent ? parent->getChildByTag(group.baseTag + index) : nullptr;
    if (!n || index < 1 || index > static_cast<int>(group.xy.size())) return;
    const engine::Size size = n->getContentSize();
    const Vec2 corner = group.xy[index - 1];
    // The position is computed from the stored corner, not from where the sprite is now, so
    // repeated calls don't add up. A corner of (100, 200), a size of 40 by 20 and a drop of 35
    // give (120, 175).
    n->setPosition(corner.x + size.width / 2, corner.y + size.height / 2 - drop);
}

// The chin sinks when she is surprised, taking the hairs and the band-aid wound on it along.
void faceThingMove(State& s, bool lowered) {
    SpriteLayer* model = s.model.get();
    const float hairDrop = lowered ? kChinDrop : 0.f;
    // Hair, root and tweezers with the same number belong together and move as one; the hair
    // group's count bounds all three, so the groups must stay equally long.
    for (int i = kChinHairFirst; i <= cfg::faceHairData().cout; ++i) {
        placeAtGroup(model, cfg::faceHairData(), i, hairDrop);
        placeAtGroup(model, cfg::faceHairRootData(), i, hairDrop);
        placeAtGroup(model, cfg::forcepsData(), i, hairDrop);
    }
    placeAtGroup(model, cfg::hurt3Data(), kChinWound, lowered ? kWoundDrop : 0.f);
}

// One round shows open, half-way and closing pictures for 2.5, 0.08 and 0.15 seconds, 2.73 in all,
// changing lashes and eyeball shadow together. The callbacks copy weak handles and finished path
// strings, so the endless loop keeps neither the layers nor the State alive.
engine::Ptr<engine::Action> blinkLoop(const StatePtr& s) {
    Weak<SpriteLayer> lash(s->modelChild<SpriteLayer>(tag::eyelash));
    Weak<SpriteLayer> shadow(s->modelChild<SpriteLayer>(tag::eyeBallShadow));
    auto frame = [&](std::string lid, std::string shade) {
        return engine::CallFunc::create([lash, shadow, lid, shade] {
            setPicture(lash.get(), lid);
            setPicture(shadow.get(), shade);
        });
    };
    return engine::RepeatForever::create(engine::sequence(
        frame(colourPath(*s, "/5-1.png"), "116/model/8-1-1.png"), engine::DelayTime::create(2.5f),
        frame(colourPath(*s, "/5-2.png"), "116/model/8-1-2.png"), engine::DelayTime::create(0.08f),
        frame(colourPath(*s, "/5-3.png"), "116/model/8-1-3.png"), engine::DelayTime::create(0.15f)));
}

// Puts on one face: 1 is the default with blinking, 2 the smile, 3 surprise, and any other number
// closed eyes. Without the lash layer nothing changes, since it carries the lock, the blink loop
// and the timer.
void expression(const StatePtr& s, int state) {
    auto* lash = s->modelChild<SpriteLayer>(tag::eyelash);
    if (!lash) return;
    FaceLock& lock = lash->extension<FaceLock>();
    lock.expressionLock = true;
    // The loop has to stop before new pictures are set, or its next frame would paint over them.
    if (s->winkingAction) lash->stopAction(s->winkingAction);
    s->winkingAction.reset();
    auto* skin2 = s->modelChild<SpriteLayer>(tag::skin2);
    auto* shadow = s->modelChild<SpriteLayer>(tag::eyeBallShadow);
    auto* brow = s->modelChild<SpriteLayer>(tag::eyebrow);
    switch (state) {
        case 1:
            if (skin2) skin2->setVisible(false);
            setPicture(brow, "116/model/10-3.png");
            // The loop's first frame sets the lash and shadow pictures, so this case leaves both
            // to it.
            s->winkingAction = lash->runAction(blinkLoop(s));
            break;
        case 2:
            if (skin2) skin2->setVisible(true);
            setPicture(skin2, colourPath(*s, "/2.png"));
            setPicture(lash, "116/model/6-1.png");
            setPicture(shadow, "116/model/8-2.png");
            setPicture(brow, "116/model/10-2.png");
            break;
        case 3:
            if (skin2) skin2->setVisible(true);
            setPicture(skin2, colourPath(*s, "/3.png"));
            setPicture(lash, "116/model/6-2.png");
            setPicture(shadow, "116/model/8-3.png");
            setPicture(brow, "116/model/10-1.png");
            break;
        default:
            if (skin2) skin2->setVisible(false);
            setPicture(lash, colourPath(*s, "/5-3.png"));
            setPicture(shadow, "116/model/8-1-3.png");
            setPicture(brow, "116/model/10-3.png");
            break;
    }
    // Only surprise lowers the chin; every other face puts the hairs and the wound back at their
    // stored places.
    faceThingMove(*s, state == 3);
    // Surprise and closed eyes keep the lock until a later face releases it.
    if (state == 1 || state == 2) lock.expressionLock = false;
    if (state == 2) {
        // Each smile books its own return; a face that locks in the meantime cancels it.
        Weak<SpriteLayer> weakLash(lash);
        // If she smiles at 0 s and a tool closes her eyes at 0.5 s, the call at 1 s finds the lock
        // set and does nothing. The weak handles make it harmless when the visit has ended by
        // then.
        std::weak_ptr<State> weakState(s);
        lash->scheduleOnce([weakLash, weakState] {
            SpriteLayer* l = weakLash.get();
            StatePtr st = weakState.lock();
            if (l && st && !l->extension<FaceLock>().expressionLock) expression(st, 1);
        }, kSmileHold);
    }
}

// Brings the syringe back to rest whatever stage its treatment had reached: touch flags, tube,
// blood, angle and place. A pustule it was working on becomes treatable again.
void toolResetState(const StatePtr& s) {
    SpaBench* bench = s->bench.get();
    ToolLayer* syringe = bench ? bench->getTool(slot::syringe.page, slot::syringe.index) : nullptr;
    if (!syringe) return;
    // Keeps the syringe alive through the calls below, whatever they release.
    Ptr<ToolLayer> hold(syringe);
    Marks& m = marks(syringe);
    syringe->moveOnTouch = true;
    syringe->restoreOnTouchEnded = true;
    syringe->isTouchEnabled = true;
    m.hitLock = false;
    // The tube goes back only if both of its coordinates were recorded.
    if (engine::Node* tube = syringe->getChildByTag(ToolBox::kSyringeTubeTag); tube && m.spritePositionX &&
                                                                                m.spritePositionY)
        tube->setPosition(*m.spritePositionX, *m.spritePositionY);
    if (engine::Node* blood = syringe->getChildByTag(ToolBox::kSyringeBloodTag)) {
        blood->setPosition(126, 10);
        blood->setVisible(false);
        // Zero width, so the blood can grow from nothing the next time.
        blood->setScaleX(0);
    }
    if (syringe->getRotation() == 90.0f) syringe->runAction(engine::RotateTo::create(0.2f, 0));
    // Must come before the move below, which reads this value; if no rest place is known yet, the
    // present one is taken.
    if (!syringe->originalPosition) syringe->originalPosition = syringe->getPosition();
    // Ends a drag by hand with a made-up point. The flags above are set first so that the release
    // already sees them.
    syringe->onTouchEnded(Vec2{0, 0});
    syringe->runAction(engine::MoveTo::create(0.2f, *syringe->originalPosition));
    // Pustules are numbered from 1, so unset and 0 both mean none is in work; 3 would pick the
    // child tagged baseTag + 3.
    if (m.doIndex && *m.doIndex != 0) {
        SpriteLayer* model = s->model.get();
        if (engine::Node* pustule = model ? model->getChildByTag(cfg::pustuleData().baseTag + *m.doIndex) : nullptr) {
            marks(pustule).isDrop = false;
            pustule->setVisible(true);
        }
        syringe->setVisible(true);
        if (engine::Node* temporary = m.newTool.get()) temporary->setVisible(false);
    }
}

// Pages 1 and 3 reset the syringe; page 1 also shows the soap layer, and page 2 hides soap and
// water. Other pages change nothing.
void switchHandle(const StatePtr& s, int page) {
    auto* soap = s->modelChild(tag::soap);
    auto* water = s->modelChild(tag::water);
    switch (page) {
        case 1:
            if (soap) soap->setVisible(true);
            toolResetState(s);
            break;
        case 2:
            if (soap) soap->setVisible(false);
            if (water) water->setVisible(false);
            break;
        case 3:
            toolResetState(s);
            break;
        default:
            break;
    }
}

// Every tool the scene wires, in wiring order, with the face each pick-up puts on (4 eyes
// closed, 3 surprised; none, her face stays); every release smiles (2).
std::vector<spa_tools::ToolBoxRow> toolRows(const StatePtr& s) {
    std::weak_ptr<State> weakState(s);
    auto face = [weakState](int state) {
        return [weakState, state] {
            if (StatePtr st = weakState.lock()) expression(st, state);
        };
    };
    // These look the layers up at once, while the rows are being built, so a layer added to the
    // model later would be missed.
    auto scratch = [&](int t) { return Ptr<ScratchLayer>(s->modelChild<ScratchLayer>(t)); };
    auto sprite = [&](int t) { return Ptr<SpriteLayer>(s->modelChild<SpriteLayer>(t)); };
    auto node = [&](int t) { return Ptr<engine::Node>(s->modelChild(t)); };
    const Ptr<engine::Node> parent(s->model.get());
    return {
        {slot::soap, ToolBox::performSoapForDirt,
         {.brush = s->brushSolid, .soapLayer = scratch(tag::soap), .dirtLayer = scratch(tag::dirt),
          .beganEffect = voice("2 - I like bubbles.mp3"), .beganCallBack = face(4)}},
        {slot::shower, ToolBox::performShower,
         {.brush = s->brushSolid, .soapLayer = scratch(tag::soap), .waterLayer = scratch(tag::water),
          .waterAnimateLayer = sprite(tag::waterAnimate), .beganImg = toolPicture("2b"),
          .endedImg = toolPicture("2a"), .doneEffect = voice("3 - Cool!.mp3"), .beganCallBack = face(4)}},
        {slot::towel, ToolBox::performTowel,
         {.brush = s->brushSolid, .waterLayer = scratch(tag::water), .beganImg = toolPicture("3b"),
          .endedImg = toolPicture("3a"), .doneEffect = voice("4 - Fantastic!.mp3"), .beganCallBack = face(4)}},
        {slot::darkCircleCream, ToolBox::performBlackEye,
         {.brush = s->brushSolidSmall, .blackEyeLayer1 = scratch(tag::blackEye1),
          .blackEyeLayer2 = scratch(tag::blackEye2), .doneEffect = voice("5 - Wow~.mp3"), .beganCallBack = face(3)}},
        {slot::syringe, ToolBox::performSyringe,
         {.parenLayer = parent, .dropData = cfg::pustuleData(),
          .beganEffect = voice("6 - Ugh ! That is disgusting !!!.mp3"), .beganCallBack = face(3)}},
        {slot::laser, ToolBox::performSpeck,
         {.brush = s->brushSolidMedium, .speckLayer = scratch(tag::speck), .beganImg = toolPicture("6b"),
          .endedImg = toolPicture("6a"), .beganEffect = voice("7 - Woops.mp3"), .beganCallBack = face(3)}},
        {slot::spray, ToolBox::performSpray,
         {.parenLayer = parent, .dropData = cfg::swollenData(), .beganImg = toolPicture("7b"),
          .endedImg = toolPicture("7a"), .doneEffect = voice("8 - Gorgious!.mp3")}},
        {slot::ointment, ToolBox::performOintment,
         {.parenLayer = parent, .dropData = cfg::hurt2Data(), .coverData = cfg::hurt2CoverData(),
          .beganImg = toolPicture("8b"), .endedImg = toolPicture("8a"), .doneEffect = voice("9 - Looks better!.mp3"),
          .beganCallBack = face(3)}},
        {slot::needle, ToolBox::performAnce,
         {.parenLayer = parent, .dropData = cfg::acneData(), .doneEffect = voice("10 - wow, the pimples are gone.mp3")}},
        {slot::noseStrip, ToolBox::performNoseBlackhead,
         {.noseBlackheadAnimateLayer = sprite(tag::noseBlackheadAnimate),
          .noseBlackheadLayer = node(tag::noseBlackhead),
          .beganEffect = voice("11 - Eww, I really need blackhead removal!.mp3"), .beganCallBack = face(3)}},
        {slot::bandAid, ToolBox::performBandAid,
         {.parenLayer = parent, .dropData = cfg::hurt3Data(), .coverData = cfg::hurt3CoverData(),
          .beganImg = toolPicture("11b"), .endedImg = toolPicture("11c")}},
        {slot::tweezers, ToolBox::performForcepsForHair,
         {.fingerLayer = node(tag::finger), .parenLayer = parent, .hairData = cfg::faceHairData(),
          .hairData2 = cfg::faceHairRootData(), .forcepsData = cfg::forcepsData(),
          .beganEffect = voice("12 - Ouch! it hurts!.mp3"), .beganCallBack = face(3)}},
    };
}

// Nothing is wired unless both bench and model exist. The release callback holds the State weakly,
// like the pick-up faces.
void configTools(const StatePtr& s) {
    if (!s->bench.get() || !s->model.get()) return;
    std::weak_ptr<State> weakState(s);
    spa_tools::wireToolBoxes(*s, toolRows(s), [weakState] {
        if (StatePtr st = weakState.lock()) expression(st, 2);
    });
}

void overlays(const StatePtr& s) {
    SpriteLayer* model = s->model.get();
    if (!model) return;
    config_model::newOneByOneLayers(cfg::hurt2Data(), model);
    config_model::newOneByOneLayers(cfg::hurt2CoverData(), model, true);
    config_model::newOneByOneLayers(cfg::hurt3Data(), model);
    config_model::newOneByOneLayers(cfg::hurt3CoverData(), model, true);
    config_model::newOneByOneLayers(cfg::acneData(), model);
    config_model::addScratchLayers(cfg::scratchData(), model, s->brushSolid);
    // The water layer can be found only once the scratch layers are in place; it starts hidden.
    if (engine::Node* water = s->modelChild(tag::water)) water->setVisible(false);
    config_model::newOneByOneLayers(cfg::pustuleData(), model);
    config_model::newOneByOneLayers(cfg::faceHairData(), model);
    config_model::newOneByOneLayers(cfg::faceHairRootData(), model);
    config_model::newOneByOneLayers(cfg::forcepsData(), model, true);
    config_model::newOneByOneLayers(cfg::swollenData(), model);
}

// The page callback holds the State weakly and does nothing once it is gone, while the other three
// hold it for as long as the frame keeps them.
spa_frame::SpaHooks hooks(const StatePtr& s) {
    std::weak_ptr<State> weak(s);
    return {
        .modelRecords = cfg::modelData,
        .switchHandle =
            [weak](int page) {
                if (StatePtr st = weak.lock()) switchHandle(st, page);
            },
        .overlays = [s] { overlays(s); },
        .configTools = [s] { configTools(s); },
        .face = [s] { expression(s, 1); },
    };
}

}  // namespace

engine::Ptr<engine::Scene> create() {
    // Comes first because the frame reads the model records and scratch rows, which must already
    // fit the present character.
    cfg::reloadConfig(G::characterId);
    auto s = std::make_shared<State>();
    return spa_frame::create(kFolder, s, hooks(s));
}

// Every call of the registered function builds a new scene with its own State, so a change of
// character takes effect at the next visit.
void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa116
