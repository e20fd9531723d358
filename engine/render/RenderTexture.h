#pragma once
// A canvas node: its own pixels, drawn into with the same visit as the screen and shown
// like a sprite of its content (centred on its position). One pixel per point.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Node {
public:
    static Ptr<RenderTexture> create(int width, int height);

    // The pixels, premultiplied 0xAARRGGBB, top row first. Call markDirty() after
    // writing them directly.
    std::uint32_t* pixels() { return texture_->pixels(); }
    const std::uint32_t* pixels() const { return texture_->pixels(); }
    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    int stride() const { return texture_->stride(); }
    void markDirty() { texture_->markDirty(); }
    Texture* getTexture() const { return texture_.get(); }
    Canvas& canvas() { return canvas_; }

    // Drawing nodes in: begin (optionally clearing), visit each, end. A visited node is
    // drawn with its own transform from the canvas's bottom-left corner (y up).
    void begin();
    // Components 0..1, straight alpha.
    void beginWithClear(float r, float g, float b, float a);
    void visit(Node* node);
    void end();
    void clear(float r, float g, float b, float a);

    // Writes the content into the writable folder; false (logged) on failure.
    bool saveToFile(const std::string& name, ImageFormat format = ImageFormat::PNG);
    // Where saveToFile writes; the default is the game's writable folder.
    static void setWritableFolder(std::function<std::string()> folder);
    static std::string writableFolder();

    // The node that shows the content: this one.
    Node* getSprite() { return this; }

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    RenderTexture(int width, int height);

private:
    Ptr<Texture> texture_;
    Canvas canvas_;
};

}  // namespace engine
