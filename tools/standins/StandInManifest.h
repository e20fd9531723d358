#pragma once
// The stand-in pack's manifest: for every picture, frame sheet, particle description and sound
// the game names, how its stand-in looks or sounds. It is the one place a stand-in's look is
// decided; the pack writer only carries it out. Paths may hold %d tokens, filled from the
// entry's "each" ranges, so one entry covers a numbered series.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::standin {

// What a picture is for; it decides how the painter draws it.
enum class PictureKind {
    Backdrop,  // a screen's background: a soft gradient with its role at the top
    Figure,    // a layer of the patient (face, eyes, hair, body, hands): drawn from its shapes
    Overlay,   // dirt, foam, hair, rash, water, marks, make-up: a see-through texture
    Brush,     // a painting brush: a solid disc
    Tool,      // a bench tool: a body with its working point marked
    Button,    // a button: its role's sign
    Node,      // a map node, open or locked
    Swatch,    // an item or category icon: a colour tile
    Card,      // a card with words on it: story, tip, popup, loading
};

struct Shape {
    enum class Type { Ellipse, Rect, Polygon, Line };
    Type type = Type::Rect;
    // Ellipse: centre, radii. Rect: corner, size. Polygon and line: the points.
    std::vector<Vec2> points;
    float radius = 0;  // a rect's corner radius
    float width = 1;   // a line's width
    std::optional<Color4B> colour;  // absent: the picture's colour
    bool cut = false;               // makes its pixels transparent instead (an eye hole)
};

struct PictureLook {
    PictureKind kind = PictureKind::Card;
    Size size{100, 100};
    Color4B colour{200, 200, 210, 255};
    std::string role;                // the words on it; may be empty (figure parts, brushes)
    std::optional<Vec2> point;       // a tool's working point, from its bottom-left corner; where a
                                     // backdrop's words go
    std::string glyph;               // a button's sign: next, back, done, map, reset, ...
    bool locked = false;             // a map node not yet open
    std::vector<Shape> shapes;       // drawn over the kind's own drawing, in order
};

struct PictureEntry {
    std::string path;
    PictureLook look;
};

// A frame sheet: a property list naming its frames, laid side by side on one atlas.
struct SheetEntry {
    std::string path;     // the property list
    std::string texture;  // the atlas picture
    std::vector<std::string> frames;
    PictureLook look;     // each frame's look; the frame's number is shown on it
};

// A particle description; `keys` are written into it as they are (numbers and strings).
struct EmitterEntry {
    std::string path;
    std::map<std::string, double> numbers;
    std::map<std::string, std::string> strings;
};

struct SoundEntry {
    enum class Kind { Voice, Effect, Music };
    std::string path;
    Kind kind = Kind::Effect;
    std::string say;                // voice: the words spoken
    std::vector<std::string> sox;   // effect: the arguments after "sox -n FILE"
    std::vector<std::string> notes; // music: note names played in turn, one a beat
    double beat = 0.3;
};

class Manifest {
public:
    // Reads the manifest file; problems are listed in errors() (an empty manifest when the
    // file cannot be read at all).
    static Manifest load(const std::string& file);
    static Manifest parse(const std::string& text, const std::string& name = "manifest");

    const std::vector<std::string>& errors() const { return errors_; }

    const std::vector<PictureEntry>& pictures() const { return pictures_; }
    const std::vector<SheetEntry>& sheets() const { return sheets_; }
    const std::vector<EmitterEntry>& emitters() const { return emitters_; }
    const std::vector<SoundEntry>& sounds() const { return sounds_; }
    // How espeak-ng speaks the voice lines (arguments before the words).
    const std::vector<std::string>& voiceArguments() const { return voice_; }

    // The entry for a picture path, or null.
    const PictureEntry* picture(const std::string& path) const;
    const SoundEntry* sound(const std::string& path) const;
    // Every path the pack holds, each once.
    std::vector<std::string> allPaths() const;

private:
    std::vector<std::string> errors_;
    std::vector<PictureEntry> pictures_;
    std::vector<SheetEntry> sheets_;
    std::vector<EmitterEntry> emitters_;
    std::vector<SoundEntry> sounds_;
    std::vector<std::string> voice_;
    std::map<std::string, std::size_t> pictureIndex_, soundIndex_;
};

// The words of a voice line's file name: the leading number and its dash, and the extension,
// left out ("sfx/111/spa/2 - Please help me clean my nose..mp3" -> "Please help me clean my nose.").
std::string sentenceOf(const std::string& path);

// The path with its %d tokens filled from `numbers`, in order.
std::string fillNumbers(const std::string& pattern, const std::vector<int>& numbers);

}  // namespace engine::standin
