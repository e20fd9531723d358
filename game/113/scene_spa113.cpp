/*
 * Builds the spa stage from three parts: a fixed folder description, a set of hooks, and a shared
 * Visit that holds what one run of the scene changes. create reloads the configuration, makes the
 * Visit and passes all three to spa_frame::create. The hooks build the model, add the treatment
 * layers and wire the bench tools. Washing, burn and callus tools are wired here, the rest by
 * configPalmInjuries and configBackOfHand. The voice, praise, face and bobbing helpers at the end
 * also serve the scene's other sources.
 */
#include "game/113/scene_spa113.h"

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Accelerometer.h"
#include "game/113/config_bench113.h"
#include "game/113/scene_spa113_visit.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/shell/SceneRegistry.h"
#include "game/stages/ModelHandOver.h"
#include "game/tools/ScratchLayer.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa113 {

namespace {

namespace cfg = config_spa113;
namespace tag = config_spa113::tag;

constexpr const char* kShowerLoop = "sfx/tool/power.mp3";

constexpr float kReactionTime = 1.7f;
constexpr float kEyeRadius = 10;
constexpr float kBob = 100;

// The X-ray plate, the splint and the syringe leave her eyes where they are.
constexpr BenchSlot kEyesFollow[] = {slot::soap,      slot::towel,    slot::shower,  slot::burnOintment,
                                     slot::callusFile, slot::tweezers, slot::icePack, slot::bandAid,
                                     slot::cottonBall, slot::spray};

// The falling-water animation and the drops on the scratchWater layer are switched together. The
// soap and the set-up hide them; letting go of the shower shows them.
void watersHide(const Visit& v, bool isHide) {
    spa_routines::watersHide({.animation = Weak<SpriteLayer>(v.palmChild<SpriteLayer>(tag::water)),
                              .parent = Weak<engine::Node>(v.palm()),
                              .dropsTag = tag::scratchWater,
                              .frames = "113/spa/water/%d.png"},
                             isHide);
}

// The stamp clears the sunburn under the spot, and the ointment shows on it for 2 s.
void treatBurn(const Visit& v, engine::Node* spot, int index) {
    // The spot's index picks the picture: index 2 gives 113/spa/hurt/2-1.png. The stamp is drawn
    // 0.1 above the model's scale1.
    spa_routines::ointmentStamp(v.palmChild<ScratchLayer>(tag::scratchHurt1), spot,
                                fillPath("113/spa/hurt/%d-1.png", {index}), cfg::model().scale1 + 0.1f);
}

void configWashingAndBurns(const VisitPtr& v) {
    SpaBench* bench = v->bench.get();
    SpriteLayer* palm = v->palm();
    // Without a bench or a palm none of the five tools below is wired. A single missing tool skips
    // only its own block.
    if (!bench || !palm) return;
    // Holding v by reference is enough here, since this lambda is called only before the function
    // returns. The touch actions run later, so they copy v.
    auto stroke = [&v](ToolLayer* tool, int t, bool erase, const Ptr<engine::Node>& brush) {
        spa_tools::stroke(tool, v->palmChild<ScratchLayer>(t), erase, brush);
    };
    auto happyOnRelease = [&v](ToolLayer* tool) {
        tool->addTouchEndedAction([v](ToolLayer*, Vec2) { happy(v); });
    };

    if (ToolLayer* soap = v->tool(slot::soap)) {
        // Soaping again after a shower hides the water until the shower is next let go.
        soap->addTouchBeganAction([v](ToolLayer*, Vec2) {
            watersHide(*v, true);
            say(voice::wash);
        });
        // One brush lays foam and rubs out dirt along the same path, so the hand under the foam is
        // already clean when the shower takes the foam off.
        stroke(soap, tag::scratchSoap, false, v->brushSolidMedium);
        stroke(soap, tag::scratchDirt, true, v->brushSolidMedium);
        happyOnRelease(soap);
    }
    if (ToolLayer* towel = v->tool(slot::towel)) {
        pictureWhileHeld(towel, "113/spa/tools/12b.png", "113/spa/tools/12a.png");
        // The towel wipes the layer that carries the drops, not the foam, which only the shower
        // removes.
        stroke(towel, tag::scratchWater, true, v->brushSolid);
        towel->addTouchEndedAction([](ToolLayer*, Vec2) { say(voice::amazing); });
        happyOnRelease(towel);
    }
    if (ToolLayer* shower = v->tool(slot::shower)) {
        pictureWhileHeld(shower, "113/spa/tools/2b.png", "113/spa/tools/2a.png");
        spa_tools::spray(shower, bench, "particles/shower.plist", "particles/shower-ipad.plist", Vec2{19, 911});
        config_tools::playSoundOnPickup(shower, kShowerLoop, true);
        stroke(shower, tag::scratchSoap, true, v->brushSolid);
        // The water appears at every release, however much foam is left.
        shower->addTouchEndedAction([v](ToolLayer*, Vec2) {
            watersHide(*v, false);
            say(voice::cool);
        });
        happyOnRelease(shower);
    }
    if (ToolLayer* ointment = v->tool(slot::burnOintment)) {
        pictureWhileHeld(ointment, "113/spa/tools/11b.png", "113/spa/tools/11a.png");
        ointment->addTouchBeganAction([](ToolLayer*, Vec2) { say(voice::ointment); });
        // Each spot hit is stamped by itself; the praise and the happy face wait for the last one.
        // The callus file instead brings both at every release.
        config_tools::performOneByOneDrop(
            ointment, palm, cfg::hurtData(),
            {.hitOneCallBack = [v](engine::Node* spot, int index, Vec2, ToolLayer*) { treatBurn(*v, spot, index); },
             .allHitCallBack = praise(v, voice::fantastic)});
    }
    if (ToolLayer* file = v->tool(slot::callusFile)) {
        file->addTouchBeganAction([](ToolLayer*, Vec2) { say(voice::file); });
        stroke(file, tag::scratchHurt, true, v->brushSolidSmall);
        file->addTouchEndedAction([](ToolLayer*, Vec2) { say(voice::perfect); });
        happyOnRelease(file);
    }
}

// Tools of all five pages are wired in one pass, not as their pages open.
void configTools(const VisitPtr& v) {
    configWashingAndBurns(v);
    configPalmInjuries(v);
    configBackOfHand(v);
}

// Shared by all visits, so nothing that changes during a visit belongs here. The pose is given as
// a function, not a value, so it can follow each reloadConfig.
const spa_frame::SpaFolder kFolder{
    .sceneName = kName,
    .folder = 113,
    .backgroundPicture = {"backgrounds/bg-2-1.png", "backgrounds/bg-2-2.png", "backgrounds/bg-2-3.png"},
    .music = "sfx/bgs/246.mp3",
    .storyImage = "story/5.png",
    .storyVoice = "sfx/story/4 - Macy.mp3",
    .createSpaBench = config_bench113::createSpaBench,
    .pose = cfg::model,
    .eyes = EyesFollow{.eyeTag = tag::eye,
                       .radius = kEyeRadius,
                       .rootTouches = false,
                       .tools = {std::begin(kEyesFollow), std::end(kEyesFollow)}},
};

// Each hook that needs the visit copies the shared pointer, which keeps the Visit alive after
// create returns.
spa_frame::SpaHooks hooks(const VisitPtr& v) {
    return {
        .modelRecords = model113::faceRecords,
        .backgroundRecords =
            [] {
                // The strip picture the frame's background carries; this scene never shows it.
                return std::vector<LayoutRecord>{{.image = "113/spa/shavingcream/1.png",
                                                  .z = cfg::z::shavingCreamAnimate,
                                                  .tag = tag::shavingCreamAnimate,
                                                  .touch = 1,
                                                  .visible = false}};
            },
        .buildModel =
            [v] {
                SpriteLayer* face = v->model.get();
                model113::addViews(face);
                // happy and the face hook both act on v->face, so this has to be set before either
                // runs.
                v->face = model113::expression(face, kReactionTime);
            },
        .tapResponseHandlers = [v](SpriteLayer& layer) { layer.tapHandler = [v](Layer*) { onTapResponse(v); }; },
        .switchHandle = [v](int page) { model113::showBackView(v->model.get(), page == 4 || page == 5); },
        .doneHandle = [v] { hand_over::fromSpa(v->model.get()); },
        .afterBuild =
            [v] {
                // Samples reach the scene only while a grabbed splinter waits for them.
                engine::Accelerometer::instance().setHandler(
                    v->root.get(), [v](float x, float y, float z, double t) { onAcceleration(v, x, y, z, t); });
            },
        .overlays = [v] { model113::addTreatments(v->model.get(), v->brushSolid); },
        .configTools = [v] { configTools(v); },
        .face = [v] { spa_routines::sadAction(v->face, true); },
        .setUp =
            [v] {
                // The hand starts dry; the first release of the shower brings the water.
                watersHide(*v, true);
                setUpSplint(v);
            },
    };
}

}  // namespace

void say(const char* file) { engine::Audio::instance().playEffect(std::string("sfx/113/spa/") + file); }

// The flag means sad: the face hook passes true for the starting look, and false here turns it
// happy.
void happy(const VisitPtr& v) { spa_routines::sadAction(v->face, false); }

// Only the pointer to the line is kept, so pass a string that outlives the tool, such as a voice
// constant.
std::function<void(ToolLayer*)> praise(const VisitPtr& v, const char* line) {
    return [v, line](ToolLayer*) {
        say(line);
        happy(v);
    };
}

// The moves are relative and cancel out: a node at y 300 goes to 200 and back twice in 2 s, so it
// doesn't drift. It runs until the node's actions are stopped, as bobArrow does.
void bobForever(engine::Node* node) {
    using engine::MoveBy;
    const Vec2 down{0, -kBob}, up{0, kBob};
    node->runAction(engine::RepeatForever::create(engine::sequence(MoveBy::create(0.5f, down), MoveBy::create(0.5f, up),
                                                                   MoveBy::create(0.5f, down), MoveBy::create(0.5f, up))));
}

engine::Ptr<engine::Scene> create() {
    // Reloaded before the frame is made, so that the hooks and the pose read the current
    // configuration.
    cfg::reloadConfig();
    auto v = std::make_shared<Visit>();
    return spa_frame::create(kFolder, v, hooks(v));
}

void registerModule() { registerSceneModule(kName, [] { return create(); }); }

}  // namespace game::scene_spa113
