/*
 * Turns a node tree into draw commands and plays them into a canvas. Recording walks the tree
 * depth first, handing transform and opacity down and appending through a DrawContext; playing
 * happens only after the walk has finished. Whole scenes and single nodes share that walk and
 * differ in their base transform, background and playback call. Command lists come from a
 * per-thread stack, so a drawing started inside another gets a list of its own.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawContext.h"
#include "engine/render/DrawList.h"
#include "engine/render/ThreadPool.h"

namespace engine {
namespace {

// `inherited` is the opacity the parent passes down (1 when it does not cascade).
void visit(Node* node, DrawContext& ctx, const Affine& parentWorld, float inherited) {
    // A hidden node hides its whole subtree, since the children are reached only from here.
    if (!node->isVisible()) return;
    Affine world = parentWorld * node->nodeToParentTransform();
    float alpha = inherited * (node->getOpacity() / 255.0f);
    // With cascading on, a node at opacity 128 passes down about 0.5, so a child at 128 draws at
    // about 0.25; with it off the child starts again from 1 and draws at about 0.5.
    float passDown = node->isCascadeOpacityEnabled() ? alpha : 1.0f;

    auto clip = node->clippingRect();
    // Pushed before the first child and popped after the last, so the clip covers the node's own
    // content and its subtree alike.
    if (clip) ctx.pushClip(*clip, world);
    // Children below zero go under the node's own content, the rest over it.
    const auto& children = node->getChildren();
    // One index runs through both loops, which relies on the children being sorted by z order: the
    // first child at zero or above ends the "under" part.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i].get(), ctx, world, passDown);
    // Only the node's own drawing is skipped at zero alpha; children are still visited because
    // they may not inherit it.
    if (alpha > 0) node->draw(ctx, world, alpha);
    for (; i < children.size(); ++i) visit(children[i].get(), ctx, world, passDown);
    if (clip) ctx.popClip();
}

// A draw list for one drawing, reused between frames so its storage is not reallocated.
// A node's draw() may itself draw into a render texture, so each nesting level has its own.
class ListLease {
public:
    ListLease() {
        // Lists are held by pointer, so an outer lease's list stays put when a nested one grows
        // the vector.
        if (lists().size() <= depth()) lists().push_back(std::make_unique<DrawList>());
        list_ = lists()[depth()++].get();
        list_->clear();
    }
    ~ListLease() {
        list_->clear();
        // Leases must end in reverse order of their creation, which holds while they are local
        // variables.
        --depth();
    }
    DrawList& list() { return *list_; }

private:
    static std::vector<std::unique_ptr<DrawList>>& lists() {
        thread_local std::vector<std::unique_ptr<DrawList>> l;
        return l;
    }
    static std::size_t& depth() {
        thread_local std::size_t d = 0;
        return d;
    }
    DrawList* list_;
};

}  // namespace

// Scales points to pixels and flips y. For 640 x 960 points on a 1280 x 1920 canvas, y = 0 lands
// on row 1920 and y = 960 on row 0. A side without length keeps scale 1 instead of dividing by
// zero.
Affine Renderer::baseTransform(const Canvas& canvas, Size points) {
    float sx = points.width > 0 ? canvas.width() / points.width : 1;
    float sy = points.height > 0 ? canvas.height() / points.height : 1;
    return {sx, 0, 0, -sy, 0, float(canvas.height())};
}

PixelBox Renderer::drawNode(Node* node, Canvas& canvas, const Affine& base) {
    if (!node) return {};
    ListLease lease;
    recordNode(node, lease.list(), canvas, base);
    playList(lease.list(), canvas, threadCount());
    PixelBox touched;
    // The result is one box around all commands, so it can include pixels between them that none
    // touched.
    for (const DrawCommand& cmd : lease.list().commands) touched = touched.united({cmd.x0, cmd.y0, cmd.x1, cmd.y1});
    return touched;
}

void Renderer::drawScene(Canvas& canvas) {
    ListLease lease;
    recordScene(lease.list(), canvas);
    // The full canvas is marked as damaged, so the frame does not depend on what the canvas held
    // before.
    DamageRegion whole;
    whole.reset(canvas.width(), canvas.height());
    whole.addAll();
    playRegion(lease.list(), canvas, threadCount(), whole, kSceneBackground);
}

void Renderer::recordNode(Node* node, DrawList& list, const Canvas& canvas, const Affine& base) {
    // The target is set before the null check, so even a list without commands describes its
    // canvas.
    list.target = canvas.pixels();
    list.width = canvas.width();
    list.height = canvas.height();
    if (!node) return;
    DrawContext ctx(list, canvas.width(), canvas.height());
    visit(node, ctx, base, 1.0f);
}

void Renderer::recordScene(DrawList& list, const Canvas& canvas) {
    list.target = canvas.pixels();
    list.width = canvas.width();
    list.height = canvas.height();
    Scene* scene = Director::instance().getDrawnScene();
    if (!scene) return;
    Affine base = baseTransform(canvas, Director::instance().getWinSize());
    DrawContext ctx(list, canvas.width(), canvas.height());
    // A fade is not visited itself: the scene it shows is recorded first, then an opaque rectangle
    // of the window's size goes over it, with the fade's progress supplied as alpha.
    if (auto* fade = dynamic_cast<TransitionFade*>(scene)) {
        if (Scene* shown = fade->shownScene()) visit(shown, ctx, base, 1.0f);
        Color3B c = fade->color();
        Size win = Director::instance().getWinSize();
        ctx.fillRect({0, 0, win.width, win.height}, base, {c.r, c.g, c.b, 255}, fade->overlayAlpha());
    } else {
        visit(scene, ctx, base, 1.0f);
    }
}

void Renderer::setThreadCount(int threads) { ThreadPool::setSharedThreads(threads); }
int Renderer::threadCount() { return ThreadPool::sharedThreads(); }

}  // namespace engine
