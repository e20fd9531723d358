/*
 * Turns one manifest look into a texture. Both entry points go through canvasTexture, which wraps
 * the texture's own pixels in a Canvas and lets draw pick a routine by the look's kind. The
 * routines paint back to front through a Pen, so the order of calls decides what covers what. Most
 * of them draw a plain default body when the look has no shapes, and drawShapes in its place when
 * it has. Pen coordinates have y growing upwards from the bottom edge. The speckles come from a
 * generator seeded with the path, so a rerun gives the same picture.
 */
#include "tools/standins/StandInPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "engine/render/Canvas.h"
#include "tools/standins/Pen.h"

namespace engine::standin {
namespace {

constexpr Color4B kMarkRed{225, 40, 60, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// A small deterministic generator, so the same manifest always draws the same pixels.
class Dice {
public:
    // Folds the seed in byte by byte, xor then multiply, so the order of the characters counts as
    // well as their values. The arithmetic is unsigned, so overflow simply wraps.
    explicit Dice(const std::string& seed) {
        for (unsigned char c : seed) state_ = (state_ ^ c) * 16777619u;
    }
    // Gives a value from 0 up to 0.99999, never 1, so a result scaled by a width stays below that
    // width. Each call moves the state on: adding, dropping or reordering calls changes what is
    // drawn afterwards.
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_ % 100000u) / 100000.0f;
    }

private:
    std::uint32_t state_ = 2166136261u;
};

Color4B withAlpha(Color4B c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

// Allows 4.5 units of width for each character: "108/spa/soap.png" has 16, so it is kept whole
// from a width of 72 and becomes "soap.png" below that.
std::string shortName(const std::string& path, float width) {
    // A narrow picture keeps only the file's own name.
    if (float(path.size()) * 4.5f <= width) return path;
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows the shorter side: 120 gives 18, while 60 or less gives the floor of 9 and anything from
// about 187 the ceiling of 28.
float roleSize(Size s) { return std::clamp(std::min(s.width, s.height) * 0.15f, 9.0f, 28.0f); }

// The role in bold with the file name small beneath, centred on `centre`.
void caption(Pen& pen, const PictureLook& look, const std::string& path, Vec2 centre, Color4B ink, float size) {
    // As wide as the picture lets the words stay on it either side of their centre.
    const float box = std::max(40.0f, 2 * std::min(centre.x, float(pen.width()) - centre.x) - 6);
    const float small = std::max(7.0f, size * 0.5f);
    // Without a role the file name alone takes the centre, in the small size.
    if (look.role.empty()) {
        pen.text(shortName(path, box), centre, small, ink, box);
        return;
    }
    // Laid out once to learn the role's height, then placed so the pair is centred.
    Canvas probe(1, 1);
    Pen measure(probe);
    // Size, box and bold flag must match the real call below, or the height learnt here is not the
    // height drawn. The one-pixel canvas keeps this trial out of the picture.
    const float roleHeight = measure.text(look.role, {0, 0}, size, ink, box, true);
    // The name is given a line of 1.3 times its size. With a role 24 high and small at 10 the
    // total is 37, so the role is centred 6.5 above the middle and the name 12 below it.
    const float total = roleHeight + small * 1.3f;
    pen.text(look.role, {centre.x, centre.y + total / 2 - roleHeight / 2}, size, ink, box, true);
    pen.text(shortName(path, box), {centre.x, centre.y - total / 2 + small * 0.65f}, small, withAlpha(ink, 200), box);
}

// Shapes go down in list order, so a cut removes what was painted before it and a later shape can
// fill the hole again. An ellipse takes its centre from points[0] and its two radii from
// points[1]; a rectangle takes its corner and its size. Both need at least two points, which are
// not checked here.
void drawShapes(Pen& pen, const PictureLook& look) {
    for (const Shape& s : look.shapes) {
        const Color4B c = s.colour.value_or(look.colour);
        if (s.cut) {
            switch (s.type) {
                case Shape::Type::Ellipse: pen.eraseEllipse(s.points[0], s.points[1].x, s.points[1].y); break;
                case Shape::Type::Rect: pen.eraseRect({s.points[0], Size{s.points[1].x, s.points[1].y}}, s.radius); break;
                case Shape::Type::Polygon: pen.erasePolygon(s.points); break;
                case Shape::Type::Line: break;
            }
            continue;
        }
        switch (s.type) {
            case Shape::Type::Ellipse: pen.ellipse(s.points[0], s.points[1].x, s.points[1].y, c); break;
            case Shape::Type::Rect:
                pen.rect({s.points[0], Size{s.points[1].x, s.points[1].y}}, s.radius, c);
                break;
            case Shape::Type::Polygon: pen.polygon(s.points, c); break;
            case Shape::Type::Line: pen.line(s.points, s.width, c); break;
        }
    }
}

// A red ring with a cross: where the tool works. A point outside the picture (a spray that
// works at a distance) is marked by a ring near the nearest edge with an arrow out of the
// picture towards it, so nobody takes the edge for the place it works.
void workingPoint(Pen& pen, Vec2 p) {
    const float w = float(pen.width()), h = float(pen.height());
    const float r = std::clamp(std::min(w, h) * 0.12f, 5.0f, 10.0f);
    // For a point inside the picture this equals the point itself, so `away` is 0 and the arrow is
    // skipped, which also avoids dividing by zero below.
    const Vec2 edge{std::clamp(p.x, 0.0f, w), std::clamp(p.y, 0.0f, h)};
    const float dx = p.x - edge.x, dy = p.y - edge.y, away = std::hypot(dx, dy);
    if (away > 0) {
        // `d` is the unit direction out of the picture and `across` is at right angles to it. In a
        // 100 by 200 picture with the point at (130, 50), r is 10, the arrow's tip is (100, 50),
        // its base is centred on (87, 50) and the ring moves to (74, 50).
        const Vec2 d{dx / away, dy / away}, across{-d.y, d.x};
        p = {edge.x - d.x * r * 2.6f, edge.y - d.y * r * 2.6f};
        const Vec2 base{edge.x - d.x * r * 1.3f, edge.y - d.y * r * 1.3f};
        pen.line({{p.x, p.y}, base}, 3, kMarkRed);
        pen.polygon({edge, {base.x + across.x * r * 0.8f, base.y + across.y * r * 0.8f},
                     {base.x - across.x * r * 0.8f, base.y - across.y * r * 0.8f}},
                    kMarkRed);
    }
    // Keeps the ring off the border. The inner max stops the upper limit from falling below the
    // lower one, which std::clamp does not allow: a width of 8 gives r = 5 and limits of 5 and 5.
    p = {std::clamp(p.x, r, std::max(r, w - r)), std::clamp(p.y, r, std::max(r, h - r))};
    pen.disc(p, r + 1.5f, withAlpha(kWhite, 220));
    pen.ring(p, r - 1, 3, kMarkRed);
    pen.line({{p.x - r * 0.6f, p.y}, {p.x + r * 0.6f, p.y}}, 2, kMarkRed);
    pen.line({{p.x, p.y - r * 0.6f}, {p.x, p.y + r * 0.6f}}, 2, kMarkRed);
}

void backdrop(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    pen.verticalGradient(shade(look.colour, 0.55f), look.colour);
    pen.rect({0, 0, w, h * 0.22f}, 0, withAlpha(shade(look.colour, -0.12f), 160));
    // Seeded with the path, so two backdrops with the same look still get their own pattern of
    // discs.
    Dice dice(path);
    for (int i = 0; i < 14; ++i) {
        const float r = 12 + dice.next() * std::min(w, h) * 0.06f;
        // Braces evaluate their items left to right, so x is always rolled before y; as plain
        // function arguments the order could differ between compilers. The centres start at a
        // quarter of the height, just above the darker band along the bottom.
        pen.disc({dice.next() * w, h * 0.25f + dice.next() * h * 0.75f}, r, withAlpha(kWhite, 45));
    }
    drawShapes(pen, look);
    // At the top unless the look says where (a point clear of the banner and the figure).
    const Vec2 at = look.point.value_or(Vec2{w / 2, h - std::min(60.0f, h * 0.2f)});
    // A caption with a point of its own is bolder and larger: at a width of 468 it is 26 high
    // instead of 18.
    caption(pen, look, path, at, withAlpha(inkOn(look.colour), look.point ? 220 : 150),
            std::clamp(w / (look.point ? 18 : 26), 10.0f, 36.0f));
}

// Unlike the kinds that always call caption, a figure without a role gets no words at all, not
// even its file name.
void figure(Pen& pen, const PictureLook& look, const std::string& path) {
    drawShapes(pen, look);
    if (!look.role.empty()) caption(pen, look, path, {float(pen.width()) / 2, 16}, {60, 50, 60, 200}, 10);
}

// A see-through coat speckled with darker grains, only where the coat is.
void overlay(Pen& pen, Canvas& canvas, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    // The coat has to be down before the grains, because the loop below reads the canvas to find
    // where it is.
    if (look.shapes.empty()) pen.ellipse({w / 2, h / 2}, w / 2 - 0.5f, h / 2 - 0.5f, look.colour);
    else drawShapes(pen, look);
    Dice dice(path);
    // About one grain for each 220 square pixels: 256 by 256 gives 297. The limits keep a tiny
    // picture speckled and a huge one affordable.
    const int grains = std::clamp(int(w * h / 220), 4, 3000);
    // The sum is made as an int and capped before it is narrowed; an alpha of 220 plus 60 would
    // otherwise wrap round to 24.
    const Color4B grain = withAlpha(shade(look.colour, -0.4f), std::uint8_t(std::min(255, look.colour.a + 60)));
    for (int i = 0; i < grains; ++i) {
        const Vec2 p{dice.next() * w, dice.next() * h};
        const float r = 1.2f + dice.next() * std::clamp(std::min(w, h) * 0.04f, 1.0f, 4.0f);
        // The canvas counts rows from the top, so y is flipped for the lookup. Only the grain's
        // centre is tested, so its rim may reach a little past the coat. Position and radius are
        // rolled before the test, so a skipped grain does not shift the later ones.
        if (canvas.colorAt(int(p.x), int(h - p.y)).a > 0) pen.disc(p, r, grain);
    }
    if (w >= 50 && h >= 22 && !look.role.empty())
        pen.text(look.role, {w / 2, h / 2}, std::clamp(std::min(w, h) * 0.22f, 8.0f, 20.0f),
                 withAlpha(inkOn(look.colour), 170), w - 4, true);
}

void tool(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    if (look.shapes.empty()) {
        const float radius = std::min(w, h) * 0.22f;
        pen.rect({0, 0, w, h}, radius, shade(look.colour, -0.3f));
        // The face is inset by 3 and its corner radius shrinks by as much to keep the rim even.
        // The max stops the radius going negative on a small tool, where 10 across gives only 2.2.
        pen.rect({3, 3, w - 6, h - 6}, std::max(0.0f, radius - 3), look.colour);
        pen.rect({w * 0.12f, h * 0.08f, std::max(2.0f, w * 0.1f), h * 0.84f}, w * 0.05f, withAlpha(kWhite, 70));
    } else {
        drawShapes(pen, look);
    }
    // Tall tools stand partly below the screen: their words go near the top.
    const float y = h <= 220 ? h / 2 : h - std::min(h / 2, 110.0f);
    // Up to a height of 220 the words sit in the middle; a tool 400 high has them at 290, which is
    // 110 below its top.
    caption(pen, look, path, {w / 2, y}, inkOn(look.colour), roleSize({w, std::min(h, 200.0f)}));
    // Drawn last so that neither the shapes nor the caption can hide the mark.
    if (look.point) workingPoint(pen, *look.point);
}

// The sign a button shows: a character of the label font, or a small drawing.
void sign(Pen& pen, const std::string& glyph, Vec2 c, float r, Color4B ink) {
    if (glyph == "photo") {
        pen.rect({c.x - r * 0.8f, c.y - r * 0.5f, r * 1.6f, r * 1.05f}, r * 0.15f, ink);
        pen.rect({c.x - r * 0.3f, c.y + r * 0.45f, r * 0.6f, r * 0.25f}, r * 0.05f, ink);
        pen.disc({c.x, c.y}, r * 0.38f, shade(ink, -0.7f));
        pen.disc({c.x, c.y}, r * 0.24f, ink);
        return;
    }
    if (glyph == "map") {
        pen.polygon({{c.x - r * 0.45f, c.y + r * 0.15f}, {c.x, c.y - r * 0.85f}, {c.x + r * 0.45f, c.y + r * 0.15f}}, ink);
        pen.disc({c.x, c.y + r * 0.25f}, r * 0.5f, ink);
        pen.disc({c.x, c.y + r * 0.25f}, r * 0.2f, shade(ink, -0.7f));
        return;
    }
    // Names found here become their character; any other glyph is written as it stands, so the
    // manifest can give a digit or a letter directly.
    static const std::map<std::string, std::string> signs{
        {"next", "\u2192"},   {"back", "\u2190"},  {"done", "\u2713"},  {"ok", "\u2713"},    {"reset", "\u21BA"},
        {"clear", "\u2715"},  {"close", "\u2715"}, {"rate", "\u2605"},  {"home", "\u2302"},  {"play", "\u25B6"},
        {"spa", "\u2668"},    {"makeup", "\u273F"}, {"more", "\u2726"}, {"about", "i"},      {"switch", "\u21C4"},
        {"save", "\u2193"},   {"get", "\u2193"},   {"tap", "\u261D"}};
    auto it = signs.find(glyph);
    pen.text(it == signs.end() ? glyph : it->second, c, r * 1.15f, ink, 0, true);
}

void button(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    // Half the shorter side makes the ends fully round. The face is inset by 4 with a radius 4
    // smaller, which keeps the border the same width round the curve.
    const float r = std::min(w, h) / 2 - 1;
    const Vec2 c{w / 2, h / 2};
    pen.rect({0, 0, w, h}, r, shade(look.colour, -0.3f));
    pen.rect({4, 4, w - 8, h - 8}, r - 4, look.colour);
    pen.ellipse({c.x, c.y + h * 0.2f}, w * 0.34f, h * 0.16f, withAlpha(kWhite, 60));
    const Color4B ink = inkOn(look.colour);
    const bool roomForWords = h >= 64 && !look.role.empty();
    // With words beneath, the sign moves up and shrinks: on a button 200 by 80 its centre is at 48
    // and its radius 23.4, leaving the role at 16. Below 64 high the role is dropped and the sign
    // stays centred.
    sign(pen, look.glyph, {c.x, roomForWords ? c.y + h * 0.1f : c.y}, r * (roomForWords ? 0.6f : 0.75f), ink);
    drawShapes(pen, look);
    if (roomForWords) pen.text(look.role, {c.x, h * 0.2f}, std::clamp(h * 0.13f, 8.0f, 16.0f), ink, w - 8, true);
    (void)path;
}

void padlock(Pen& pen, Vec2 c, float r, Color4B ink) {
    // The body drawn next covers the lower half of this ring, so only the arch shows above it.
    pen.ring({c.x, c.y + r * 0.15f}, r * 0.32f, r * 0.12f, ink);
    pen.rect({c.x - r * 0.45f, c.y - r * 0.55f, r * 0.9f, r * 0.65f}, r * 0.1f, ink);
    pen.disc({c.x, c.y - r * 0.25f}, r * 0.09f, shade(ink, -0.6f));
}

void node(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    const float r = std::min(w, h) / 2 - 1;
    const Vec2 c{w / 2, h / 2};
    // A locked node ignores the look's colour and is painted in greys. Its glyph moves to the
    // upper left, out of the way of the padlock.
    if (look.locked) {
        pen.disc(c, r, {120, 120, 128, 255});
        pen.disc(c, r - 5, {175, 175, 182, 255});
        pen.text(look.glyph, {c.x - r * 0.5f, c.y + r * 0.45f}, r * 0.42f, {110, 110, 118, 255}, 0, true);
        padlock(pen, {c.x, c.y + r * 0.08f}, r * 0.75f, {90, 90, 98, 255});
    } else {
        pen.disc(c, r, kWhite);
        pen.disc(c, r - 5, shade(look.colour, -0.25f));
        pen.disc(c, r - 10, look.colour);
        pen.ellipse({c.x, c.y + r * 0.35f}, r * 0.55f, r * 0.25f, withAlpha(kWhite, 70));
        pen.text(look.glyph, {c.x, c.y + r * 0.1f}, r * 0.8f, inkOn(look.colour), 0, true);
    }
    drawShapes(pen, look);
    pen.text(look.role, {c.x, c.y - r * (look.locked ? 0.66f : 0.55f)}, std::clamp(r * 0.22f, 8.0f, 16.0f),
             look.locked ? Color4B{80, 80, 88, 255} : inkOn(look.colour), w - 10, true);
    (void)path;
}

void swatch(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    const float radius = std::min(w, h) * 0.2f;
    if (look.shapes.empty()) {
        pen.rect({0, 0, w, h}, radius, kWhite);
        pen.rect({3, 3, w - 6, h - 6}, std::max(0.0f, radius - 3), look.colour);
    } else {
        drawShapes(pen, look);
    }
    // Runs for shaped swatches too, and picks the ink from the look's colour even where the shapes
    // have colours of their own.
    caption(pen, look, path, {w / 2, h / 2}, inkOn(look.colour), roleSize({w, h}) * 1.2f);
}

void card(Pen& pen, const PictureLook& look, const std::string& path) {
    const float w = float(pen.width()), h = float(pen.height());
    const float radius = std::clamp(std::min(w, h) * 0.12f, 4.0f, 28.0f);
    if (look.shapes.empty()) {
        pen.rect({0, 0, w, h}, radius, shade(look.colour, -0.3f));
        pen.rect({4, 4, w - 8, h - 8}, std::max(0.0f, radius - 4), look.colour);
    } else {
        drawShapes(pen, look);
    }
    // Whichever side is tighter sets the size: a card 300 by 80 allows 30 by width and 25 by
    // height, so it gets 25.
    caption(pen, look, path, {w / 2, h / 2}, inkOn(look.colour), std::clamp(std::min(w / 10, h / 3.2f), 10.0f, 36.0f));
}

void draw(Canvas& canvas, const PictureLook& look, const std::string& path) {
    Pen pen(canvas);
    switch (look.kind) {
        case PictureKind::Backdrop: backdrop(pen, look, path); break;
        case PictureKind::Figure: figure(pen, look, path); break;
        case PictureKind::Overlay: overlay(pen, canvas, look, path); break;
        // One ellipse filling the canvas and nothing else: role, shapes and path are not used for
        // a brush.
        case PictureKind::Brush: {
            const float w = float(canvas.width()), h = float(canvas.height());
            pen.ellipse({w / 2, h / 2}, w / 2, h / 2, look.colour);
            break;
        }
        case PictureKind::Tool: tool(pen, look, path); break;
        case PictureKind::Button: button(pen, look, path); break;
        case PictureKind::Node: node(pen, look, path); break;
        case PictureKind::Swatch: swatch(pen, look, path); break;
        case PictureKind::Card: card(pen, look, path); break;
    }
}

// `extra` may be empty; otherwise it paints over the finished picture. The canvas writes straight
// into the texture's memory, so markDirty has to follow the last drawing, that of `extra`
// included.
Ptr<Texture> canvasTexture(const PictureLook& look, const std::string& path, const std::function<void(Canvas&)>& extra) {
    const int w = int(look.size.width), h = int(look.size.height);
    Ptr<Texture> t = Texture::create(w, h);
    Canvas canvas(t->pixels(), w, h, t->stride());
    draw(canvas, look, path);
    if (extra) extra(canvas);
    t->markDirty();
    return t;
}

}  // namespace

Ptr<Texture> paint(const PictureLook& look, const std::string& path) { return canvasTexture(look, path, nullptr); }

// `frame` counts from 1. The look is copied so the caller's role stays as it was; a role "Soap"
// becomes "Soap 2/4", and an empty one still yields the number.
Ptr<Texture> paintFrame(const PictureLook& look, const std::string& name, int frame, int count) {
    PictureLook framed = look;
    // A figure's frames go by without words; the others say which frame they are.
    if (look.kind != PictureKind::Figure) framed.role = look.role + " " + std::to_string(frame) + "/" + std::to_string(count);
    // Capturing by reference is fine because canvasTexture calls this before it returns and does
    // not keep it.
    return canvasTexture(framed, name, [&](Canvas& canvas) {
        // A row of dots, the current one filled, so the animation is seen to run.
        Pen pen(canvas);
        // The dots shrink as the frames grow in number. With 4 frames at a width of 200, r is 6
        // and the centres are 18 apart, at 73, 91, 109 and 127, even about the middle.
        const float w = float(canvas.width()), r = std::clamp(w / float(4 * count), 2.0f, 6.0f);
        for (int i = 1; i <= count; ++i) {
            const Vec2 c{w / 2 + (float(i) - (float(count) + 1) / 2) * r * 3, r + 3};
            pen.disc(c, r, i == frame ? kMarkRed : withAlpha(kWhite, 200));
        }
    });
}

}  // namespace engine::standin
