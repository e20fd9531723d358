#pragma once
// Stand-in pictures for files that are missing or cannot be decoded: a flat light card
// with a border and the file's name, sized by a small rule table (assets/placeholders.json).
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace engine {

class PlaceholderRules {
public:
    struct Rule {
        std::vector<std::string> words;  // lower case; any one matches
        bool canvas = false;             // the canvas size instead of `size`
        Size size;
    };

    // The built-in table (the same as the shipped file).
    PlaceholderRules();
    // Replaces the table with a JSON file's; false (table kept, one log line) when unreadable.
    bool load(const std::string& jsonFile);
    void setCanvasSize(Size s) { canvas_ = s; }
    Size canvasSize() const { return canvas_; }

    // The size for a picture path (matched on its lower-case file name).
    Size sizeFor(const std::string& path) const;

private:
    std::vector<Rule> rules_;
    Size default_{100, 100};
    Size canvas_{640, 960};
};

// Draws the card for `path` at `size` (labelled when the system font is there).
Ptr<Texture> makePlaceholder(const std::string& path, Size size);

}  // namespace engine
