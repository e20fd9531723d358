#include "game/113/model113.h"

#include <string>

#include "game/113/config_spa113.h"
#include "game/base/Globals.h"
#include "game/base/PathFormat.h"
#include "game/tools/Marks.h"

namespace game::model113 {

namespace {

using engine::Vec2;
namespace tag = config_spa113::tag;
namespace z = config_spa113::z;

// Her face stands high in the model: her eyes (at 560 in her face's pictures) come just above
// the hand's fingertips, which reach 870, and her brows still below the top of the screen on
// the tablet, whose window shows the model up to about 990.
constexpr Vec2 kFace{0, 345};

// Her skin's number, 135 or 246, in the face's and hands' pictures.
std::string skinPicture(const char* format) {
    return fillPath(format, {G::CharacterValue(135, 246, 135, 246, 135, 246)});
}

// Positions are corners, in the pictures' own coordinates. An absent scale stays absent in the
// record instead of being turned into 1.
LayoutRecord record(int t, int zOrder, std::string image, Vec2 corner, bool visible = true,
                    std::optional<float> scale = std::nullopt) {
    return {.image = std::move(image), .x = corner.x, .y = corner.y, .z = zOrder, .tag = t, .visible = visible,
            .scale = scale};
}

// Takes no visibility argument, so a scale can follow the corner directly, as the X-ray clock and
// the shake hints need.
LayoutRecord hidden(int t, int zOrder, std::string image, Vec2 corner, std::optional<float> scale = std::nullopt) {
    return record(t, zOrder, std::move(image), corner, false, scale);
}

// The X-ray pictures and the plate share one centre over the palm; the splints lie on the two
// fingers the pictures show broken, the clock beside them with its hand's pivot at its centre.
std::vector<LayoutRecord> palmRecords() {
    const float hintScale = G::iOSValue(1.4f, 1.4f, 1.8f);
    // The two swelling animations take their corners from the swellings' own group, so moving a
    // swelling in the configuration moves its animation too. That group must keep at least two
    // corners.
    std::vector<LayoutRecord> r{
        modelRecord(part(Part::palm), Stage::Spa, tag::hand1, z::hand1),
        hidden(tag::water, z::water, "113/spa/water/1.png", {180, 310}),
        hidden(tag::hurt2Animate, z::hurt2Animate, "113/spa/hurt2/1.png", config_spa113::hurt2Data().xy[0]),
        hidden(tag::hurt2Animate2, z::hurt2Animate2, "113/spa/hurt2/2.png", config_spa113::hurt2Data().xy[1]),
        hidden(tag::xRay1, z::xRay, "113/spa/tools/16a.png", {295, 365}),
        hidden(tag::xRay2, z::xRay, "113/spa/xRay.png", {100, 150}),
        hidden(tag::xRay3, z::xRay, "113/spa/xRay-1.png", {100, 150}),
        hidden(tag::xRay4, z::xRay, "113/spa/xRay-4.png", {100, 150}),
        hidden(tag::xRay5, z::xRaySplint, "113/spa/xRay-5.png", {320, 640}),
        hidden(tag::xRay6, z::xRaySplint, "113/spa/xRay-6.png", {405, 620}),
        hidden(tag::xRay7, z::xRaySplint, "113/spa/xRay-7.png", {570, 670}, 1.6f),
        hidden(tag::xRay8, z::xRaySplint, "113/spa/xRay-8.png", {597, 687}, 1.8f),
        hidden(tag::deviceShake1, z::deviceShake, "113/spa/deviceShake1.png", {20, 660}, hintScale),
        hidden(tag::deviceShake2, z::deviceShake, "113/spa/deviceShake2.png", {560, 660}, hintScale),
    };
    // Each hold image shows the tweezers with their tips on its splinter.
    const DropGroup& splinters = config_spa113::sharkData();
    // Counts from 1 for the picture and from 0 for tag and corner. For i = 3 the picture is
    // 3-1.png, the tag 51 + 2 = 53 and the corner {180, 430} + {12, 40} = {192, 470}. The shark
    // tags must therefore stay consecutive and in the order of the group's corners.
    for (int i = 1; i <= splinters.cout; ++i)
        r.push_back(hidden(tag::shark1 + i - 1, z::shark, fillPath("113/spa/shark/%d-1.png", {i}),
                           splinters.xy[static_cast<std::size_t>(i - 1)] + Vec2{12, 40}));
    return r;
}

// The bite mark is visible from the start along with the hand; the wound animation and the arrow
// wait hidden until something shows them.
std::vector<LayoutRecord> backRecords() {
    return {
        modelRecord(part(Part::back), Stage::Spa, tag::hand2, z::hand2),
        record(tag::hurt5, z::hurt5, "113/spa/hurt5.png", {380, 380}),
        hidden(tag::hurt3Animate, z::hurt3Animate, "113/spa/hurt3/1/1.png", {165, 380}),
        hidden(tag::arrow2, z::arrow2, "113/spa/tools/arrow2.png", {390, 470}),
    };
}

}  // namespace

// Face parts are offset from kFace, so changing that one constant moves the whole face and leaves
// both hands at the origin. The eye, for example, lands at {0, 345} + {210, 535} = {210, 880},
// just over the fingertips at 870.
ModelPart part(Part p) {
    switch (p) {
    case Part::hair: return bothStages(characterPicture("113/model/%d/1.png"), kFace);
    case Part::eyebrow: return bothStages(characterPicture("113/model/%d/2-1.png"), kFace + Vec2{200, 610});
    case Part::eyelash: return bothStages("113/model/6.png", kFace + Vec2{200, 535});
    case Part::skin2: return bothStages(skinPicture("113/model/%d/2.png"), kFace + Vec2{240, 350});
    case Part::skin: return bothStages(skinPicture("113/model/%d/1.png"), kFace);
    case Part::eyeShadow: return bothStages("113/model/1.png", kFace + Vec2{200, 545});
    case Part::eye: return bothStages(characterPicture("113/model/%d/4.png"), kFace + Vec2{210, 535});
    case Part::eyeBall: return bothStages("113/model/3.png", kFace + Vec2{200, 530});
    case Part::palm: return bothStages(skinPicture("113/model/%d/3.png"), {0, 0});
    case Part::back: return bothStages(skinPicture("113/model/%d/4.png"), {0, 0});
    }
    // Reached only by a value outside the enumeration; every named part returns above.
    return {};
}

// Depth decides the stacking, not the order of this list: it falls by one a layer from the hair at
// 40 to the eyeball at 33, which puts the skin at 36 over the eye at 34.
std::vector<LayoutRecord> faceRecords() {
    auto face = [](Part p, int t, int zOrder) { return modelRecord(part(p), Stage::Spa, t, zOrder); };
    return {
        face(Part::hair, tag::hair, z::hair),
        face(Part::eyebrow, tag::eyebrow, z::eyebrow),
        face(Part::eyelash, tag::eyelash, z::eyelash),
        face(Part::skin2, tag::skin2, z::skin2),
        face(Part::skin, tag::skin, z::skin),
        face(Part::eyeShadow, tag::eyeShadow, z::eyeShadow),
        face(Part::eye, tag::eye, z::eye),
        face(Part::eyeBall, tag::eyeBall, z::eyeBall),
    };
}

namespace {

// What the palm and the back show only while a treatment runs: the X-ray plate and pictures,
// the splints on the fingers with their clock, the shake hints and the tweezers' hold images,
// the band-aid coming off and the syringe's arrow.
void markTransients(SpriteLayer* palm, SpriteLayer* back) {
    std::vector<engine::Node*> nodes{back->getChildByTag(tag::hurt3Animate), back->getChildByTag(tag::arrow2)};
    for (int t : {tag::xRay1, tag::xRay2, tag::xRay3, tag::xRay4, tag::xRay5, tag::xRay6, tag::xRay7, tag::xRay8,
                  tag::deviceShake1, tag::deviceShake2})
        nodes.push_back(palm->getChildByTag(t));
    for (int i = 0; i < config_spa113::sharkData().cout; ++i) nodes.push_back(palm->getChildByTag(tag::shark1 + i));
    for (engine::Node* n : nodes)
        if (n) marks(n).isTransient = true;
}

}  // namespace

void addViews(SpriteLayer* face) {
    if (!face) return;
    // Added after the face's layers, so at the hair's depth they draw above all of them.
    const engine::Size faceSize = face->getContentSize();
    auto palm = SpriteLayer::create(faceSize.width, faceSize.height);
    palm->setPosition(faceSize.width / 2, faceSize.height / 2);
    palm->layout(palmRecords());
    face->addChild(palm, z::palmView, tag::palmView);

    auto back = SpriteLayer::create(kBackViewSize.width, kBackViewSize.height);
    back->setPosition(kBackViewSize.width / 2, kBackViewSize.height / 2);
    back->layout(backRecords());
    back->setVisible(false);
    face->addChild(back, z::backView, tag::backView);
    markTransients(palm.get(), back.get());
}

// Needs addViews first. With either view missing it adds nothing at all, so the hand is never left
// half furnished.
void addTreatments(SpriteLayer* face, const Ptr<engine::Node>& brush) {
    SpriteLayer* palm = palmView(face);
    SpriteLayer* back = backView(face);
    if (!palm || !back) return;
    config_model::addScratchLayers(config_spa113::scratchData(), palm, brush);
    // The burn spots alone pass true, which starts them hidden; the other four groups keep the
    // default.
    config_model::newOneByOneLayers(config_spa113::hurtData(), palm, true);
    config_model::newOneByOneLayers(config_spa113::hurt2Data(), palm);
    config_model::newOneByOneLayers(config_spa113::sharkData(), palm);
    config_model::newOneByOneLayers(config_spa113::hurt3Data(), back);
    config_model::newOneByOneLayers(config_spa113::hurt4Data(), back);
}

// Null when there is no face or it has no such view yet, so callers check the result.
SpriteLayer* palmView(const engine::Node* face) {
    return face ? face->getChildByTag<SpriteLayer>(tag::palmView) : nullptr;
}

SpriteLayer* backView(const engine::Node* face) {
    return face ? face->getChildByTag<SpriteLayer>(tag::backView) : nullptr;
}

// Each view is switched on its own, so a missing one does not stop the other from changing.
void showBackView(const engine::Node* face, bool back) {
    if (SpriteLayer* palm = palmView(face)) palm->setVisible(!back);
    if (SpriteLayer* b = backView(face)) b->setVisible(back);
}

// The result is never null: without a face it is an expression with nothing filled in. Pictures
// are chosen for the current character at the call, so another character needs a new expression.
std::shared_ptr<spa_routines::Expression> expression(SpriteLayer* face, std::optional<float> returnAfter) {
    auto e = std::make_shared<spa_routines::Expression>();
    if (!face) return e;
    e->eyelash = face->getChildByTag<SpriteLayer>(tag::eyelash);
    e->eyebrow = face->getChildByTag<SpriteLayer>(tag::eyebrow);
    e->skin2 = face->getChildByTag(tag::skin2);
    // Held weakly, so an expression that outlives the model does not keep it alive.
    e->owner = Weak<engine::Node>(face);
    // The same picture the eyebrow part is first laid out with, so returning to the default
    // restores her opening look.
    e->defaultEyebrow = characterPicture("113/model/%d/2-1.png");
    e->defaultSkin2Shown = true;
    // The first picture holds for 2.5 and the other two for 0.08 and 0.15, so the lids rest on it
    // and pass quickly through the rest.
    e->loop = {{skinPicture("113/model/%d/5-1.png"), "", 2.5f},
               {skinPicture("113/model/%d/5-2.png"), "", 0.08f},
               {skinPicture("113/model/%d/5-3.png"), "", 0.15f}};
    e->reactionEyelash = "113/model/6.png";
    e->reactionEyebrow = characterPicture("113/model/%d/2-2.png");
    // The layer the sad face shows is hidden for the reaction, while the brows change from 2-1 to
    // 2-2 and the eyelash keeps the picture it was laid out with.
    e->reactionSkin2Shown = false;
    e->returnAfter = returnAfter;
    return e;
}

}  // namespace game::model113
