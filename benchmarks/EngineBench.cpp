// One frame's update of many nodes running actions, and one touch through many responders.
#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/framework/Layer.h"

using namespace engine;

namespace {

// Every node runs two endless actions, so the 10000-node run has 20000 of them going, while the
// item count below counts nodes.
void BM_FrameUpdate10kNodesWithActions(benchmark::State& state) {
    auto& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    director.runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        scene->addChild(node);
        // The second move undoes the first, so a node swings 10 points out and back every two
        // seconds and doesn't drift, however many iterations run.
        node->runAction(RepeatForever::create(sequence(MoveBy::create(1, {10, 0}), MoveBy::create(1, {-10, 0}))));
        node->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    }
    for (auto _ : state) director.step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    director.reset();
}
BENCHMARK(BM_FrameUpdate10kNodesWithActions)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TouchThrough1000Responders(benchmark::State& state) {
    auto& director = Director::instance();
    director.reset();
    auto scene = Scene::create();
    auto root = game::Layer::create();
    scene->addChild(root);
    root->enableTouchDispatching(true);
    director.runWithScene(scene);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto l = game::Layer::create();
        l->setContentSize({10, 10});
        // Positions make a grid of 60 to a row, spaced by the layers' own 10 x 10 size so that
        // neighbours don't overlap: number 999 goes to (390, 160).
        l->setPosition(static_cast<float>(i % 60) * 10, static_cast<float>(i / 60) * 10);
        root->addChild(l);
        l->setTouchPriority(i);
        root->addToTouchResponders(l.get());
    }
    // The lowest-priority responder is hit: the walk tests every member before it.
    auto& input = director.touchInput();
    // An iteration is one whole touch with id 0, ended before the next begins, so an item is a
    // touch and not an event.
    for (auto _ : state) {
        input.handle(0, TouchEventType::Began, {5, 5});
        input.handle(0, TouchEventType::Moved, {6, 6});
        input.handle(0, TouchEventType::Ended, {6, 6});
    }
    state.SetItemsProcessed(state.iterations());
    director.reset();
}
BENCHMARK(BM_TouchThrough1000Responders)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
