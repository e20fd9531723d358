#pragma once
// A node showing a texture region: 1 texel = 1 point, centred on its position by default.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    static Ptr<Sprite> create();
    // A missing picture shows its placeholder.
    static Ptr<Sprite> create(const std::string& path);
    static Ptr<Sprite> createWithTexture(const Ptr<Texture>& texture);
    static Ptr<Sprite> createWithTexture(const Ptr<Texture>& texture, const Rect& rect);
    static Ptr<Sprite> createWithSpriteFrame(const Ptr<SpriteFrame>& frame);
    // An unknown frame name shows a placeholder labelled with the name.
    static Ptr<Sprite> createWithSpriteFrameName(const std::string& name);

    // The whole texture; the content size follows.
    void setTexture(const Ptr<Texture>& texture);
    void setTexture(const std::string& path);
    Texture* getTexture() const { return texture_.get(); }

    // A region of the present texture, in texels; the content size becomes `untrimmed`
    // (the rect's own size when empty).
    void setTextureRect(const Rect& rect, bool rotated = false, Size untrimmed = {});
    Rect getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(const Ptr<SpriteFrame>& frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made from the present texture and rect).
    Ptr<SpriteFrame> getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlippedX(bool on) { flipX_ = on; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }
    void setFlipX(bool on) { flipX_ = on; }
    void setFlipY(bool on) { flipY_ = on; }

    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    Sprite();

private:
    Ptr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size original_;
    bool flipX_ = false, flipY_ = false;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
