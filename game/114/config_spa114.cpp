/*
 * Holds the spa stage's layout in one static store and hands it out through read-only getters.
 * reloadConfig fills the store for the current character, and until its first run the getters
 * return empty tables. The pictures shared with makeup come from model114, while the scalp's
 * problems and the washing layers are placed here. Later reloads replace the contents behind the
 * references already handed out, so copy what must survive a change of character.
 */
#include "game/114/config_spa114.h"

#include "game/114/model114.h"
#include "game/base/Globals.h"

namespace game::config_spa114 {

namespace {

struct Data {
    std::vector<LayoutRecord> model;
    std::vector<ScratchRow> rows;
    DropGroup misHair, lice, ointment;
};

// Built on first use, so no other static object can reach it too early.
Data& data() {
    static Data d;
    return d;
}

// A position that differs per variant, as the art of each variant was drawn.
Vec2 perVariant(Vec2 c1, Vec2 c2, Vec2 c3, Vec2 c4, Vec2 c5, Vec2 c6) { return G::CharacterValue(c1, c2, c3, c4, c5, c6); }

}  // namespace

const Sounds& sounds() {
    static const Sounds s{};
    return s;
}

ModelPose model() {
    return {.offsetX1 = G::iOSValue(-40.f, -64.f, 0.f), .offsetY1 = G::iOSValue(40.f, 120.f, 80.f),
            .scale1 = G::iOSValue(0.86f, 1.0f, 1.0f)};
}

// Each table is assigned whole, never appended to, so running it again for another character
// leaves nothing of the last one behind.
void reloadConfig() {
    using model114::Part;
    Data& d = data();
    auto shared = [](Part p, int t, int zOrder, bool visible = true) {
        return modelRecord(model114::part(p), Stage::Spa, t, zOrder, visible);
    };
    auto rec = [](int t, int zOrder, std::string image, Vec2 at, bool visible = true) {
        return LayoutRecord{.image = std::move(image), .x = at.x, .y = at.y, .z = zOrder, .tag = t, .visible = visible};
    };
    // The animated hair takes the same corner as the hair, at the same depth, and starts hidden,
    // so swapping the two does not make her hair jump.
    const ModelPart hair = model114::part(Part::hair);
    // The scalp's targets all lie below the advert banner on every device class.
    const Vec2 baldAt = perVariant({300, 785}, {300, 785}, {290, 775}, {300, 785}, {300, 785}, {300, 785});
    const Vec2 swollenAt = perVariant({440, 760}, {440, 760}, {430, 750}, {440, 760}, {440, 760}, {440, 760});
    // Used twice, for the shampoo layer and the soap scratch row, as waterAt is for the two water
    // layers. Moving one point keeps each pair aligned.
    const Vec2 shampooAt = perVariant({180, 640}, {180, 640}, {170, 630}, {180, 640}, {180, 640}, {180, 640});
    const Vec2 waterAt = perVariant({200, 600}, {200, 600}, {190, 590}, {200, 600}, {200, 600}, {200, 600});
    const Vec2 eggAt = perVariant({220, 690}, {220, 690}, {210, 680}, {220, 690}, {220, 690}, {220, 690});
    d.model = {
        shared(Part::hair, tag::hair, z::hair),
        rec(tag::hairAnimate, z::hairAnimate, hair.spaImage, hair.corner, false),
        shared(Part::eyebrow, tag::eyebrow, z::eyebrow),
        shared(Part::eyelash, tag::eyelash, z::eyelash),
        shared(Part::skin, tag::skin, z::skin),
        shared(Part::skin2, tag::skin2, z::skin2),
        shared(Part::eyeShadow, tag::eyeShadow, z::eyeShadow),
        shared(Part::eye, tag::eye, z::eye),
        shared(Part::eyeBall, tag::eyeBall, z::eyeBall),
        shared(Part::eyeboard, tag::eyeboard, z::eyeboard),
        shared(Part::eyeBallShadow, tag::eyeBallShadow, z::eyeBallShadow),
        shared(Part::cloth, tag::cloth, z::cloth),
        rec(tag::bathCap, z::bathCap, "114/spa/bathCap.png", {140, 700}, false),
        rec(tag::bald, z::bald, characterPicture("114/spa/bald/%d.png"), baldAt),
        rec(tag::swollen, z::swollen, characterPicture("114/spa/swollen/%d.png"), swollenAt),
        rec(tag::shampoo, z::shampoo, characterPicture("114/spa/shampoo/%d.png"), shampooAt, false),
        rec(tag::waterAnimate, z::waterAnimate, characterPicture("114/spa/water/%d.png"), waterAt, false),
        rec(tag::liceEgg, z::liceEgg, characterPicture("114/spa/lice/egg%d.png"), eggAt),
    };
    d.rows = {
        {.image = characterPicture("114/spa/soap/%d.png"), .scratchOut = false, .x = shampooAt.x, .y = shampooAt.y,
         .z = z::soap, .tag = tag::soap},
        {.image = characterPicture("114/spa/water/%d.png"), .scratchOut = true, .x = waterAt.x, .y = waterAt.y,
         .z = z::water, .tag = tag::water},
    };
    const int v = G::characterId;
    // The path is filled in two steps: the variant now, the item later. For character 3 it becomes
    // 114/spa/misHair/3/%d.png, and item 2 is then 114/spa/misHair/3/2.png.
    const std::string group = "114/spa/misHair/" + std::to_string(v) + "/%d.png";
    // cout has to equal the number of corners, here 5. The base tags of the three groups lie 100
    // apart, which keeps their children's tags from meeting.
    d.misHair = {.image = group,
                 .xy = {{160, 740}, {250, 785}, {420, 700}, {530, 700}, {150, 640}},
                 .z = z::misHair, .baseTag = kMisHairBase, .cout = 5};
    // Each blob is drawn over its louse, so both groups share their corners.
    const std::vector<Vec2> lice{{170, 690}, {460, 700}, {200, 800}};
    d.lice = {.image = "114/spa/lice/" + std::to_string(v) + "/lice%d-1.png", .xy = lice, .z = z::lice,
              .baseTag = kLiceBase, .cout = 3};
    // Depth 43 against the lice's 42 puts the ointment on top.
    d.ointment = {.image = "114/spa/lice/" + std::to_string(v) + "/ointment%d.png", .xy = lice, .z = z::ointment,
                  .baseTag = kOintmentBase, .cout = 3};
}

const std::vector<LayoutRecord>& modelData() { return data().model; }
const std::vector<ScratchRow>& scratchData() { return data().rows; }
const DropGroup& misHairData() { return data().misHair; }
const DropGroup& liceData() { return data().lice; }
const DropGroup& ointmentData() { return data().ointment; }

}  // namespace game::config_spa114
