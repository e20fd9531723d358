#pragma once
// What one visit of folder 113's spa scene keeps, shared by the scene's files: the frame's
// parts, her face, and the waits her treatments hold. Callbacks hold the visit shared and
// reach its nodes only through weak handles.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/113/config_spa113.h"
#include "game/113/model113.h"
#include "game/framework/NodeVisibility.h"
#include "game/stages/SpaFrame.h"
#include "game/stages/SpaRoutines.h"
#include "game/stages/SpaToolWiring.h"
#include "game/tools/ToolLayer.h"

namespace game::scene_spa113 {

struct Visit : spa_frame::SpaStage {
    std::shared_ptr<spa_routines::Expression> face;

    // Tweezers: a grabbed splinter waits for a shake (willShark), and then for its release.
    bool willShark = false;
    std::optional<int> sharkHandle;  // the splinter the tweezers hold
    double shakeWaitSince = 0;       // scene time of the grab
    Vec2 tweezersPoint;              // the touch point of the grab
    std::array<bool, 4> isPlayEffect{};
    // Where the bobbing shake hint stands between grabs; taken at the first grab.
    std::optional<Vec2> shakeHintHome;

    // Splint: the take that waits now (0: none) and the latest take's number, so the end of
    // an earlier wait that an X-ray already ended lets a later take be.
    int splintWait = 0;
    int splintTakes = 0;
    Weak<engine::Node> splintFinger;
    Vec2 splintPoint;

    // Syringe, once fixed on the bite mark: where the drag started and its travel.
    struct Syringe {
        float y = 0, touchY = 0, tubeY = 0, liquidY = 0;
        float minY = 0, maxY = 0;
        bool isFinish = false;
    } syringe;
    // The bite mark: sprayed; injected.
    bool biteSprayed = false;
    bool biteInjected = false;

    SpriteLayer* palm() const { return model113::palmView(model.get()); }
    SpriteLayer* back() const { return model113::backView(model.get()); }
    template <class T = engine::Node>
    T* palmChild(int t) const {
        SpriteLayer* p = palm();
        return p ? dynamic_cast<T*>(p->getChildByTag(t)) : nullptr;
    }
    template <class T = engine::Node>
    T* backChild(int t) const {
        SpriteLayer* b = back();
        return b ? dynamic_cast<T*>(b->getChildByTag(t)) : nullptr;
    }
};

using VisitPtr = std::shared_ptr<Visit>;

// Her voice lines at this stage.
namespace voice {
inline constexpr const char* wash = "2 - Let's wash my hands first.mp3";
inline constexpr const char* ice = "3 - I need an Ice bag in a hurry!.mp3";
inline constexpr const char* ointment = "4 - Hope the burn ointment quickly take effect.mp3";
inline constexpr const char* file = "5 - That's tickle.mp3";
inline constexpr const char* fingers = "6 - Oh no, my fingers.mp3";
inline constexpr const char* cool = "8 - Cool!.mp3";
inline constexpr const char* fantastic = "9 - Fantastic!.mp3";
inline constexpr const char* perfect = "10 - Perfect.mp3";
inline constexpr const char* thanks = "11 - Thanks.mp3";
inline constexpr const char* amazing = "12 - Amazing.mp3";
inline constexpr const char* tweezers = "13 - Oh, need sessiors.mp3";
inline constexpr const char* ouch = "14-Ouch! it hurts!.mp3";
inline constexpr const char* splinterOut = "tweezers_arrow_pick_up.mp3";
}  // namespace voice

// Her voice line `file` of this stage, played once.
void say(const char* file);
using spa_tools::pictureWhileHeld;
using spa_tools::setPicture;
// The happy face, for 1.7 s.
void happy(const VisitPtr& v);
// What she does when a treatment is complete: says `line` and is happy.
std::function<void(ToolLayer*)> praise(const VisitPtr& v, const char* line);
// Down 100 points and back, 0.5 s each way, for ever, from where the node stands now.
void bobForever(engine::Node* node);

// Page 3, the palm's injuries: tweezers, X-ray plate, ice pack and splint.
void configPalmInjuries(const VisitPtr& v);
// An accelerometer sample, registered on the root (delivered while a splinter waits).
void onAcceleration(const VisitPtr& v, float x, float y, float z, double timestamp);
// A tap on the tap-response layer.
void onTapResponse(const VisitPtr& v);
// The splint clock's hand turns about its top-left corner; the splint tool's home is where it
// stands, so ending its touch before any pick-up leaves it there.
void setUpSplint(const VisitPtr& v);

// Pages 4 and 5, the back of the hand: band-aid, cotton ball, medicine spray and syringe.
void configBackOfHand(const VisitPtr& v);

}  // namespace game::scene_spa113
