/*
 * Keeps a texture and a canvas over the same pixels, so what is drawn through the canvas is what
 * the node later shows. Visiting a node runs the renderer on that canvas at once and reports the
 * touched box to the texture; clearing reports the whole texture. Saving encodes the same pixels
 * into a folder that a process-wide hook can replace.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Function-local static, so the hook exists whenever it is first asked for, even during static
// initialisation elsewhere.
std::function<std::string()>& folderHook() {
    static std::function<std::string()> hook;
    return hook;
}

// Clamps before scaling, so out-of-range input cannot wrap in the byte: 0.5 gives 128, 1.2 gives
// 255.
unsigned char unit(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// The canvas borrows the texture's pixels, so texture_ has to be initialised first, which follows
// from its place before canvas_ in the class. Sides below 1 are raised to 1.
RenderTexture::RenderTexture(int width, int height)
    : texture_(Texture::create(std::max(width, 1), std::max(height, 1))),
      canvas_(texture_->pixels(), texture_->width(), texture_->height(), texture_->stride()) {
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(texture_->getContentSize());
}

Ptr<RenderTexture> RenderTexture::create(int width, int height) {
    return Ptr<RenderTexture>(new RenderTexture(width, height));
}

// Drawing happens in visit() at once, which marks the part it drew changed; begin and end
// change nothing themselves.
void RenderTexture::begin() {}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

void RenderTexture::visit(Node* node) {
    if (!node) return;
    // The base is built from this node's content size, not from where the node stands on screen.
    PixelBox drawn = Renderer::drawNode(node, canvas_, Renderer::baseTransform(canvas_, getContentSize()));
    if (!drawn.empty()) texture_->markDirty(drawn);
}

void RenderTexture::end() {}

void RenderTexture::clear(float r, float g, float b, float a) {
    canvas_.clear({unit(r), unit(g), unit(b), unit(a)});
    texture_->markDirty();
}

void RenderTexture::setWritableFolder(std::function<std::string()> folder) { folderHook() = std::move(folder); }

std::string RenderTexture::writableFolder() {
    if (folderHook()) {
        std::string f = folderHook()();
        // An empty answer from the hook becomes the current directory, which also gives saveToFile
        // a last character to look at.
        return f.empty() ? "." : f;
    }
    return FileUtils::instance().getWritablePath();
}

bool RenderTexture::saveToFile(const std::string& name, ImageFormat format) {
    // Any name containing ".." is refused, even a harmless one such as "a..b".
    if (name.empty() || name.find("..") != std::string::npos) {
        log::write("render texture: refusing to save to \"" + name + "\"");
        return false;
    }
    std::string folder = writableFolder();
    std::string file = folder + (folder.back() == '/' ? "" : "/") + name;
    std::string error;
    if (!image::encode(pixels(), width(), height(), stride(), file, format, &error)) {
        log::write("render texture: cannot save " + file + ": " + error);
        return false;
    }
    return true;
}

void RenderTexture::draw(DrawContext& ctx, const Affine& world, float alpha) {
    Size s = getContentSize();
    TextureQuad q;
    q.texture = texture_.get();
    // The source is in texels and the destination in node units, so a changed content size
    // stretches the picture.
    q.source = {0, 0, float(texture_->width()), float(texture_->height())};
    q.dest = {0, 0, s.width, s.height};
    ctx.drawTexture(q, world, alpha, getColor());
}

}  // namespace engine
