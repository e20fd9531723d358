#pragma once
// A text label in a named system font. The text is laid out (wrapped to the box width when
// a box is given) and rendered into a texture whenever the text or style changes; drawing
// only places that texture, tinted by the node's colour.
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // `dimensions` (0, 0) sizes the label to its text; a width alone wraps the text to it
    // and the height follows the lines.
    static Ptr<Label> create(const std::string& text, const std::string& fontName, float fontSize,
                             Size dimensions = {0, 0}, TextHAlignment hAlign = TextHAlignment::Left,
                             TextVAlignment vAlign = TextVAlignment::Top);

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& name);
    float getFontSize() const { return fontSize_; }
    void setFontSize(float size);
    Size getDimensions() const { return dimensions_; }
    void setDimensions(Size dimensions);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    void setVerticalAlignment(TextVAlignment a);

    // The text colour (the text is rendered white and tinted with it when drawn).
    void setColor(Color3B c) override { Node::setColor(c); }

    // The file a font name stands for: the bold face for "Marker Felt", the regular face
    // for everything else; a name that is itself a font file is used as it is.
    static std::string fontFileFor(const std::string& fontName);
    // Where the system fonts are looked for (ends with '/'); for set-ups without them.
    static void setFontDirectory(const std::string& dir);
    static std::string fontDirectory();

    // Null while there is nothing to draw (empty text, missing font).
    Texture* getTexture() const { return texture_.get(); }
    // The laid-out lines (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    Label();
    ~Label() override;

private:
    void refresh();

    std::string text_, fontName_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    std::vector<std::string> lines_;
    Ptr<Texture> texture_;
};

}  // namespace engine
