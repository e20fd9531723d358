// Folder 113's spa scene, pages 4 and 5, on the back of her hand: band-aids on three wounds,
// a cotton ball on two abrasions, and a bite mark that the spray dims and the syringe removes
// with a push of its plunger.
#include <cmath>

#include "engine/actions/Actions.h"
#include "game/113/scene_spa113.h"
#include "game/113/scene_spa113_visit.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/ToolHold.h"
#include "game/tools/config_tools.h"

namespace game::scene_spa113 {

namespace {

using engine::Weak;
namespace cfg = config_spa113;
namespace tag = config_spa113::tag;


// Each band-aid's corner, from its wound's: the band-aid is a little wider than the wound.
constexpr Vec2 kBandAidShift{-5, 0};
constexpr float kBandAidStays = 2.08f;
constexpr float kBandAidFrame = 0.08f;
constexpr float kSprayMargin = 20;
constexpr std::uint8_t kSprayedOpacity = 128;
// The syringe's travel per unit of its vertical scale, and the dose left that ends the push.
constexpr float kSyringeTravel = 50;
constexpr float kDoseDone = 0.25f;

// ---- band-aid ----------------------------------------------------------------------------

void bandage(const Visit& v, engine::Node* wound, int index, Vec2 point, ToolLayer* tool) {
    auto* aid = v.backChild<SpriteLayer>(tag::hurt3Animate);
    if (!aid) return;
    aid->setSprite(fillPath("113/spa/hurt3/%d/1.png", {index}));
    const Vec2 corner = cfg::hurt3Data().xy[static_cast<std::size_t>(index - 1)] + kBandAidShift;
    const engine::Size s = aid->getContentSize();
    aid->setPosition(corner.x + s.width / 2, corner.y + s.height / 2);
    // Put down at once, as if let go; it glides home.
    tool->onTouchEnded(point);
    // One band-aid layer serves all three wounds; a hit leaves an earlier hit's sequence running.
    aid->setVisible(true);
    wound->setVisible(false);
    Weak<SpriteLayer> weak(aid);
    auto frame = [weak, index](int n) {
        return engine::CallFunc::create([weak, index, n] {
            if (SpriteLayer* a = weak.get()) a->setSprite(fillPath("113/spa/hurt3/%d/%d.png", {index, n}));
        });
    };
    // The last picture and the hiding come in one step, so it never shows.
    auto last = engine::CallFunc::create([weak, index] {
        if (SpriteLayer* a = weak.get()) {
            a->setSprite(fillPath("113/spa/hurt3/%d/%d.png", {index, 5}));
            a->setVisible(false);
        }
    });
    aid->runAction(engine::sequence(engine::DelayTime::create(kBandAidStays), frame(2),
                                    engine::DelayTime::create(kBandAidFrame), frame(3),
                                    engine::DelayTime::create(kBandAidFrame), frame(4),
                                    engine::DelayTime::create(kBandAidFrame), last));
}

void configBandAid(const VisitPtr& v, ToolLayer* bandAid) {
    pictureWhileHeld(bandAid, "113/spa/tools/15b.png", "113/spa/tools/15f.png");
    SpriteLayer* back = v->back();
    if (!back) return;
    config_tools::performOneByOneDrop(
        bandAid, back, cfg::hurt3Data(),
        {.hitOneCallBack = [v](engine::Node* wound, int index, Vec2 point, ToolLayer* t) {
             bandage(*v, wound, index, point, t);
         },
         .allHitCallBack = praise(v, voice::perfect)});
}

// ---- cotton ball -------------------------------------------------------------------------

void configCottonBall(const VisitPtr& v, ToolLayer* cotton) {
    cotton->addTouchBeganAction([](ToolLayer*, Vec2) { say(voice::ouch); });
    SpriteLayer* back = v->back();
    if (!back) return;
    // A wiped abrasion stays shown, at opacity 0: the makeup stage shows it again as it is.
    config_tools::performOneByOneDrop(
        cotton, back, cfg::hurt4Data(),
        {.hitOneCallBack = [](engine::Node* abrasion, int, Vec2, ToolLayer*) {
             abrasion->runAction(engine::FadeOut::create(1.0f));
         },
         .allHitCallBack = [](ToolLayer*) { say(voice::amazing); }});
}

// ---- medicine spray ----------------------------------------------------------------------

engine::Sprite* bitePicture(const Visit& v) {
    auto* bite = v.backChild<SpriteLayer>(tag::hurt5);
    return bite ? bite->getSprite() : nullptr;
}

void configSpray(const VisitPtr& v, ToolLayer* spray) {
    SpaBench* bench = v->bench.get();
    spa_tools::spray(spray, bench, "particles/woud.plist", "particles/woud-ipad.plist", Vec2{-24, 204});
    pictureWhileHeld(spray, "113/spa/tools/18b.png", "113/spa/tools/18a.png");
    std::weak_ptr<Visit> weak(v);
    spray->addTouchMovedAction([weak](ToolLayer* t, Vec2) {
        VisitPtr visit = weak.lock();
        if (!visit || visit->biteSprayed || visit->biteInjected || !t->toolPoint) return;
        if (!tool_hold::inGrownBox(visit->backChild(tag::hurt5), *t->toolPoint, kSprayMargin)) return;
        if (engine::Sprite* picture = bitePicture(*visit)) picture->runAction(engine::FadeTo::create(0.5f, kSprayedOpacity));
        visit->biteSprayed = true;
    });
    spray->addTouchEndedAction([](ToolLayer*, Vec2) { say(voice::cool); });
}

// ---- syringe -----------------------------------------------------------------------------

void bobArrow(engine::Node* arrow, bool on) {
    if (!arrow) return;
    arrow->stopAllActions();
    arrow->setVisible(on);
    if (on) bobForever(arrow);
}

float parentY(const ToolLayer* tool, Vec2 worldPoint) {
    const engine::Node* parent = tool->getParent();
    return parent ? parent->convertToNodeSpace(worldPoint).y : worldPoint.y;
}

void inject(Visit& v, ToolLayer* syringe, Vec2 point) {
    v.syringe.isFinish = true;
    syringe->moveOnTouch = true;
    syringe->restoreOnTouchEnded = true;
    if (engine::Sprite* picture = bitePicture(v)) picture->runAction(engine::FadeTo::create(0.5f, 0));
    v.biteInjected = true;
    syringe->onTouchEnded(point);
    say(voice::fantastic);
    bobArrow(v.backChild(tag::arrow2), false);
}

// Fixed on the bite, the syringe rises with the finger while its plunger stays where it is on
// the screen; the dose left shrinks with the rise, and below a quarter the bite is gone.
void pushPlunger(const VisitPtr& v, ToolLayer* syringe, Vec2 point) {
    Visit::Syringe& s = v->syringe;
    if (s.isFinish) return;
    const float touchY = parentY(syringe, point);
    const float dy = touchY - s.touchY;
    s.touchY = touchY;
    if (std::fabs(dy) < 1 || s.y + dy < s.minY || s.y + dy > s.maxY) return;
    engine::Node* tube = syringe->getChildByTag(kSyringeTubeTag);
    engine::Node* liquid = syringe->getChildByTag(kSyringeLiquidTag);
    const float inTool = dy / syringe->getScaleY();
    s.y += dy;
    s.tubeY -= inTool;
    s.liquidY -= inTool;
    syringe->setPositionY(s.y);
    if (tube) tube->setPositionY(s.tubeY);
    if (!liquid) return;
    liquid->setPositionY(s.liquidY);
    const float dose = (s.maxY - s.y) / (s.maxY - s.minY);
    liquid->setScaleY(dose);
    liquid->setVisible(dose >= kDoseDone);
    if (dose < kDoseDone) inject(*v, syringe, point);
}

void fixOnBite(const VisitPtr& v, ToolLayer* syringe) {
    syringe->moveOnTouch = false;
    syringe->restoreOnTouchEnded = false;
    bobArrow(v->backChild(tag::arrow2), true);
    Visit::Syringe& s = v->syringe;
    s.minY = syringe->getPositionY();
    s.maxY = s.minY + kSyringeTravel * syringe->getScaleY();
    std::weak_ptr<Visit> weak(v);
    syringe->touchBeganHandler = [weak](Layer* sender, Vec2 p) -> std::optional<bool> {
        auto* t = static_cast<ToolLayer*>(sender);
        VisitPtr visit = weak.lock();
        if (!visit) return true;
        Visit::Syringe& st = visit->syringe;
        st.y = t->getPositionY();
        st.touchY = parentY(t, p);
        if (engine::Node* tube = t->getChildByTag(kSyringeTubeTag)) st.tubeY = tube->getPositionY();
        if (engine::Node* liquid = t->getChildByTag(kSyringeLiquidTag)) st.liquidY = liquid->getPositionY();
        return true;
    };
    syringe->touchMovedHandler = [weak](Layer* sender, Vec2 p) {
        if (VisitPtr visit = weak.lock()) pushPlunger(visit, static_cast<ToolLayer*>(sender), p);
    };
}

void configSyringe(const VisitPtr& v, ToolLayer* syringe) {
    if (!syringe->getChildByTag(kSyringeTubeTag)) {
        auto tube = SpriteLayer::create("113/spa/tools/20b.png");
        const engine::Sprite* picture = syringe->getSprite();
        tube->setPosition((picture ? picture->getPosition() : Vec2{}) + Vec2{0, 50});
        syringe->addChild(tube, 2, kSyringeTubeTag);
        auto liquid = SpriteLayer::create("113/spa/tools/20c.png");
        liquid->setAnchorPoint({0, 1});
        liquid->setPosition(10, 260);
        syringe->addChild(liquid, 2, kSyringeLiquidTag);
    }
    std::weak_ptr<Visit> weak(v);
    syringe->addTouchEndedAction([weak](ToolLayer* t, Vec2) {
        VisitPtr visit = weak.lock();
        if (!visit || visit->biteInjected || !t->moveOnTouch || !t->toolPoint) return;
        // The working point, taken into the mark's own space like every hit test here.
        if (tool_hold::inGrownBox(visit->backChild(tag::hurt5), *t->toolPoint, 0)) fixOnBite(visit, t);
    });
}

}  // namespace

void configBackOfHand(const VisitPtr& v) {
    if (ToolLayer* bandAid = v->tool(slot::bandAid)) configBandAid(v, bandAid);
    if (ToolLayer* cotton = v->tool(slot::cottonBall)) configCottonBall(v, cotton);
    if (ToolLayer* spray = v->tool(slot::spray)) configSpray(v, spray);
    if (ToolLayer* syringe = v->tool(slot::syringe)) configSyringe(v, syringe);
}

}  // namespace game::scene_spa113
