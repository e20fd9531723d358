/*
 * Turns a label's text and style into a white picture and keeps it as a texture, so that drawing
 * is one tinted quad. Creation and each setter that changes a value end in refresh(), which picks
 * a font file, gets the open font from one shared cache, breaks the text into lines, works out the
 * content size and lays the rendered lines into a pixel buffer. That buffer is then either written
 * over the old texture, where sizes match, or made into a new one. draw() reads only the finished
 * texture and the content size, so the two must be set together.
 */
#include "engine/render/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Returned by reference because setFontDirectory() writes through it. The static is built on first
// use, so a call made during program start-up already finds the default.
std::string& fontDir() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu/";
    return dir;
}
// Hostile sizes and texts stay within one reasonable texture.
constexpr int kMaxFontSize = 512;
// Caps the texture only: the content size may be larger, and draw() then lines the picture up with
// the top of the box.
constexpr int kMaxTextureSide = 4096;

// Open fonts by (file, size), kept for the program's life; the one place that talks to
// the font library, on the engine thread.
class Fonts {
public:
    static Fonts& instance() {
        static Fonts fonts;
        return fonts;
    }

    // Failures are cached too: a null is stored under its key, so a missing font costs one attempt
    // per size and not one per refresh. The caller must not close the font, because the cache owns
    // it.
    TTF_Font* get(const std::string& file, int size) {
        auto key = std::make_pair(file, size);
        if (auto it = open_.find(key); it != open_.end()) return it->second;
        TTF_Font* font = nullptr;
        if (ready_) {
            std::string full = FileUtils::isAbsolutePath(file) ? file : FileUtils::instance().fullPathForFilename(file);
            if (!full.empty()) font = TTF_OpenFont(full.c_str(), size);
        }
        // insert() reports whether the file is new to the set, so a bad font is logged once
        // however many sizes are asked for.
        if (!font && failed_.insert(file).second)
            log::write("Label: cannot open font \"" + file + "\" (" + (ready_ ? TTF_GetError() : "no font library") +
                       "); text in it is not drawn");
        open_[key] = font;
        return font;
    }

private:
    Fonts() : ready_(TTF_WasInit() || TTF_Init() == 0) {}
    // Fonts must be closed before TTF_Quit(), since closing one afterwards would use a library
    // that is already shut down.
    ~Fonts() {
        for (auto& [key, font] : open_)
            if (font) TTF_CloseFont(font);
        if (ready_) TTF_Quit();
    }
    bool ready_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::set<std::string> failed_;
};

// Empty text and a failed measurement both give 0, so such a string counts as fitting any box.
int widthOf(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length of the UTF-8 sequence starting at s[i] (a stray byte counts as one).
std::size_t charLength(const std::string& s, std::size_t i) {
    // Continuation bytes have the form 10xxxxxx, which the mask tests. The result is at least 1,
    // so a caller stepping by it moves on even through malformed text.
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// Greedy wrapping at spaces; a word wider than the box is broken between characters.
void wrapParagraph(TTF_Font* font, const std::string& para, int width, std::vector<std::string>& out) {
    // `line` collects what fits so far. With room for 7 characters of equal width, "one two three"
    // gives "one two" and then "three". A space met while `line` is empty is dropped, so leading
    // spaces vanish here, though they survive in a label without a width.
    std::string line;
    std::size_t i = 0;
    while (i < para.size()) {
        std::size_t space = para.find(' ', i);
        std::string word = para.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? para.size() : space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (widthOf(font, candidate) <= width) {
            line = std::move(candidate);
            continue;
        }
        // The full line goes out before the long word is looked at, so a word too wide for the
        // rest of the line starts on a fresh one.
        if (!line.empty()) out.push_back(std::move(line));
        line.clear();
        // The word alone: split it where it stops fitting.
        std::size_t j = 0;
        while (j < word.size()) {
            std::size_t n = charLength(word, j);
            std::string next = line + word.substr(j, n);
            // The test for an empty line lets one character through even if it is wider than the
            // box; without it, blank lines would be pushed out ahead of such characters. What is
            // left of the word stays in `line`, so the next word can join it.
            if (!line.empty() && widthOf(font, next) > width) {
                out.push_back(std::move(line));
                line = word.substr(j, n);
            } else {
                line = std::move(next);
            }
            j += n;
        }
    }
    // Runs for an empty paragraph as well, which is how blank lines in the text keep their height.
    out.push_back(std::move(line));
}

// Each '\n' ends a paragraph and the last piece is added even if empty: "a\r\nb" gives "a" and
// "b", "a\n" gives "a" and "". The result therefore has at least one line, even for empty text.
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (width > 0) wrapParagraph(font, para, width, lines);
        else lines.push_back(std::move(para));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Lays one rendered line's coverage into the premultiplied white picture at (x0, y0).
void blitLine(SDL_Surface* line, std::vector<std::uint32_t>& dst, int width, int height, int x0, int y0) {
    // Converting first puts alpha in the top byte whatever format the font library returned, which
    // the shift by 24 below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = y0 + y;
        // Rows and columns outside the picture are skipped one by one, so a line may hang over an
        // edge and is cut there.
        if (ty < 0 || ty >= height) continue;
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= width) continue;
            std::uint32_t a = row[x] >> 24;
            if (!a) continue;
            std::uint32_t& d = dst[std::size_t(ty) * width + tx];
            std::uint32_t da = d >> 24;
            // "Over" blending of coverage, needed where closed-up lines overlap: 128 on top of 128
            // gives 128 + 128 * 127 / 255 = 191. White premultiplied by alpha has the same value
            // in all four bytes.
            std::uint32_t out = std::min<std::uint32_t>(255, a + da * (255 - a) / 255);
            d = (out << 24) | (out << 16) | (out << 8) | out;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace

Label::Label() = default;
Label::~Label() = default;

Ptr<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                         TextHAlignment hAlign, TextVAlignment vAlign) {
    // The fields are set directly and not through the setters, so the text is laid out and
    // rendered once.
    Ptr<Label> label(new Label());
    label->text_ = text;
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = hAlign;
    label->vAlign_ = vAlign;
    label->refresh();
    return label;
}

std::string Label::fontFileFor(const std::string& fontName) {
    auto endsWith = [&](const char* ext) {
        std::string e = ext;
        return fontName.size() > e.size() && fontName.compare(fontName.size() - e.size(), e.size(), e) == 0;
    };
    // The ending must be lower case and have something before it, and the file must exist;
    // otherwise the name falls through to the stock faces.
    if ((endsWith(".ttf") || endsWith(".otf")) && FileUtils::instance().isFileExist(fontName)) return fontName;
    // The rounded hand-lettered face has no free twin here; the bold face carries its weight.
    if (fontName == "Marker Felt") return fontDir() + "DejaVuSans-Bold.ttf";
    return fontDir() + "DejaVuSans.ttf";
}

void Label::setFontDirectory(const std::string& dir) {
    // Labels already made keep their picture until something next refreshes them. The font cache
    // is keyed by the whole path, so fonts from the former directory do not answer for the new
    // one.
    fontDir() = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

std::string Label::fontDirectory() { return fontDir(); }

// Like the setters below, returns early on an equal value because refresh() renders everything
// again. The field must be stored first, as refresh() reads the members.
void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontName(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    refresh();
}

void Label::setFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    refresh();
}

void Label::setDimensions(Size dimensions) {
    if (dimensions == dimensions_) return;
    dimensions_ = dimensions;
    refresh();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    refresh();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    if (a == vAlign_) return;
    vAlign_ = a;
    refresh();
}

void Label::refresh() {
    // Kept until the new text is made: a text of the same size is written into it, so a
    // frame kept by damage draws again only the letters that changed.
    Ptr<Texture> old = std::move(texture_);
    // From here texture_ is null and the lines are empty, so each early return below leaves a
    // label that draws nothing.
    lines_.clear();
    int size = std::clamp(static_cast<int>(std::lround(fontSize_)), 1, kMaxFontSize);
    TTF_Font* font = Fonts::instance().get(fontFileFor(fontName_), size);
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    // The width is rounded up and the height further down is rounded down, so wrapping gets the
    // whole last pixel while the fit test counts only full rows.
    int boxW = std::max(0, static_cast<int>(std::ceil(dimensions_.width)));
    lines_ = layoutLines(font, text_, boxW);
    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int textW = 0;
    for (auto& l : lines_) textW = std::max(textW, widthOf(font, l));
    int count = static_cast<int>(lines_.size());
    int textH = count * lineSkip;
    // Boxes are drawn up as "n lines of the font size"; our faces run taller, so lines
    // close up (to no less than 0.85 of the size) before the last one is cut.
    float advance = float(lineSkip);
    int boxH = static_cast<int>(std::floor(dimensions_.height));
    if (boxH > 0 && count > 1 && textH > boxH) {
        // Spreads the line tops so that the last line ends at the box's bottom. With size 20, skip
        // and height 24, three lines and a box of 66, fit is (66 - 24) / 2 = 21 and textH becomes
        // 66. A box of 50 would need 13, is held at 17, and its last line is cut.
        float fit = float(boxH - TTF_FontHeight(font)) / float(count - 1);
        advance = std::clamp(fit, 0.85f * size, float(lineSkip));
        textH = static_cast<int>(std::ceil(advance * (count - 1))) + TTF_FontHeight(font);
    }

    // A given dimension wins over the measured one, each side on its own. Empty text without a box
    // height has height 0, although it still counts as one line.
    Size content(boxW > 0 ? dimensions_.width : float(textW),
                 dimensions_.height > 0 ? dimensions_.height : (text_.empty() ? 0.0f : float(textH)));
    if (text_.empty()) content.width = dimensions_.width;
    setContentSize(content);
    if (text_.empty() || textW == 0) return;

    int w = std::min(kMaxTextureSide, static_cast<int>(std::ceil(content.width)));
    int h = std::min(kMaxTextureSide, static_cast<int>(std::ceil(content.height)));
    if (w <= 0 || h <= 0) return;
    std::vector<std::uint32_t> pixels(std::size_t(w) * h, 0);
    int top = 0;
    if (vAlign_ == TextVAlignment::Center) top = (h - textH) / 2;
    else if (vAlign_ == TextVAlignment::Bottom) top = h - textH;
    // Text taller than its box keeps its first lines.
    top = std::max(top, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& line = lines_[i];
        // Rounded from the product and not summed line by line, so a fractional advance does not
        // drift.
        int y = top + static_cast<int>(std::lround(advance * float(i)));
        if (line.empty() || y >= h) continue;
        int lw = widthOf(font, line);
        int x = hAlign_ == TextHAlignment::Left ? 0 : hAlign_ == TextHAlignment::Center ? (w - lw) / 2 : w - lw;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (!surface) continue;
        // A line wider than the picture would get a negative x when centred or right-aligned;
        // starting it at 0 keeps its beginning and cuts its end.
        blitLine(surface, pixels, w, h, std::max(0, x), y);
        SDL_FreeSurface(surface);
    }
    if (old && old->width() == w && old->height() == h) {
        texture_ = std::move(old);
        PixelBox changed;
        for (int y = 0; y < h; ++y) {
            // `was` steps by the texture's stride, counted in pixels, while the new buffer is
            // packed at w per row.
            const std::uint32_t* now = pixels.data() + std::size_t(y) * w;
            std::uint32_t* was = texture_->pixels() + std::size_t(y) * texture_->stride();
            int x0 = 0, x1 = w;
            while (x0 < w && now[x0] == was[x0]) ++x0;
            // Must come before the scan from the right, which has no bound of its own: it stops
            // because the pixel at x0 is known to differ.
            if (x0 == w) continue;
            while (now[x1 - 1] == was[x1 - 1]) --x1;
            std::copy(now + x0, now + x1, was + x0);
            // The box's right and bottom edges are exclusive. Rows without a change add nothing,
            // so an identical picture is not marked dirty at all.
            changed = changed.united({x0, y, x1, y + 1});
        }
        if (!changed.empty()) texture_->markDirty(changed);
        return;
    }
    texture_ = Texture::createWithPremultiplied(pixels.data(), w, h, w);
}

void Label::draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (!texture_ || alpha <= 0) return;
    TextureQuad quad;
    quad.texture = texture_.get();
    // The texture's own size is used, not the content size. For content 5000 high the picture is
    // 4096 high and is placed at y = 904, which puts its top row at the top of the box.
    float w = float(texture_->width()), h = float(texture_->height());
    quad.source = Rect(0, 0, w, h);
    // The picture's top row lies at the top of the content box.
    quad.dest = Rect(0, getContentSize().height - h, w, h);
    ctx.drawTexture(quad, world, alpha, getColor());
}

}  // namespace engine
