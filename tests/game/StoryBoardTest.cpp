/*
 * Drives a story board through its life on a recorded audio backend and a stepped clock: built
 * hidden, slid in by show(), hidden by its timer or its close button. The fixture puts the board
 * above a layer that counts touches, so a test can tell whether a touch was held back or fell
 * through. Times are counted from show(), and the tests add up their advances to land just before
 * or after a moment such as the hide at 6 s. What happened is read from the log lines, the audio
 * events and the card's position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "engine/render/ColorLayer.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/StoryBoard.h"
#include "tests/support/Harness.h"
#include "tests/support/Pictures.h"

using namespace engine;
using game::Layer;
using game::StoryBoard;
using game::StoryData;

namespace {

constexpr float kCardWidth = 400, kCardHeight = 300;
const char* const kVoice = "sfx/story/113.mp3";
const char* const kCloseSound = "sfx/common/share close.mp3";

// A spa scene's root with a full-screen "game" responder below, and the story board on top
// as the stage scenes put it there.
class StoryBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::setInstance(nullptr);
        // The picture sizes carry the numbers the tests expect: the card's 400 gives its starting
        // place, and the button's 60 gives the half of 30 between its corner and its centre.
        test::picture("story/card.png", static_cast<int>(kCardWidth), static_cast<int>(kCardHeight));
        test::picture("story/1.png", 60, 60);
        scene = Scene::create();
        root = Layer::create();
        scene->addChild(root);
        root->enableTouchDispatching(true);
        game = Layer::create();
        root->addChild(game);
        root->addToTouchResponders(game.get());
        game->touchBeganHandler = [this](Layer*, Vec2) -> std::optional<bool> {
            ++gameTouches;
            return std::nullopt;
        };
        W = G::canvasSize->width;
        H = G::canvasSize->height;
        h.run(scene);
    }

    // The board hangs on the root beside the game layer and gets its touches from the root, so it
    // must be added as a child and as a responder too.
    Ptr<StoryBoard> build(StoryData data) {
        auto board = StoryBoard::create(data);
        root->addChild(board, 10000, 9995);
        board->setTouchPriority(10000);
        root->addToTouchResponders(board.get());
        return board;
    }
    // The close position is the button's corner in the card's space. With a 60 point picture it
    // spans 330 to 390 by 230 to 290, inside the 400 x 300 card and away from its middle.
    static StoryData card(bool withVoice = true) {
        StoryData d;
        d.storyImage = "story/card.png";
        d.storyClosePos = {330, 230};
        if (withVoice) d.storyEffect = kVoice;
        return d;
    }

    // Goes through the button's own space, so the answer follows the sliding card. It holds for
    // the moment of the call; ask again after time has passed.
    static Vec2 closeButtonCentre(StoryBoard* board) {
        auto* button = board->storyLayer()->getChildByTag<game::ButtonLayer>(StoryBoard::kCloseButtonTag);
        return button->convertToWorldSpace({30, 30});
    }
    float cardX(StoryBoard* board) const { return board->storyLayer()->getPositionX(); }

    // Reads the whole audio record since the harness began. clearLogs() empties the log lines and
    // not this record, so earlier sounds stay in the list.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const AudioEvent& e : RecordingAudio::current()->events())
            if (e.kind == AudioEvent::Kind::Effect && e.op == AudioEvent::Op::Play) out.push_back(e.file);
        return out;
    }
    // Asks what is still sounding, where effectsPlayed() tells what was ever started; a stopped
    // voice stays in that list but leaves this one.
    bool voicePlaying() const {
        const auto& active = RecordingAudio::current()->activeEffects();
        return std::any_of(active.begin(), active.end(), [](const auto& kv) { return kv.second == kVoice; });
    }
    // Matches whole lines, so a longer line containing the same words is not counted.
    long count(const std::string& line) const {
        return std::count(h.logs().begin(), h.logs().end(), line);
    }
    // The board's own lines, in order (the audio backend logs missing sounds too).
    std::vector<std::string> boardLogs() const {
        std::vector<std::string> out;
        for (const std::string& l : h.logs())
            if (l.find("story board") != std::string::npos) out.push_back(l);
        return out;
    }

    // Declared first, so it is built before the scene pointers and destroyed after they have let
    // go of their nodes.
    test::Harness h;
    Ptr<Scene> scene;
    Ptr<Layer> root;
    Ptr<Layer> game;
    int gameTouches = 0;
    float W = 0, H = 0;
};

TEST_F(StoryBoardTest, IsBuiltHiddenWithTheCardOffScreenAndABackdrop) {
    auto board = build(card());
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(board->getPosition(), (Vec2{W / 2, H / 2}));
    // The card is placed by its centre, so at W + 400 its left edge is at W + 200, well past the
    // right side of the canvas.
    EXPECT_EQ(board->storyLayer()->getPosition(), (Vec2{W + kCardWidth, H / 2}));
    EXPECT_EQ(board->storyLayer()->getScale(), 1.0f);

    ColorLayer* dark = board->darkLayer();
    // An alpha of 153 out of 255 is 60 percent black.
    EXPECT_EQ(dark->getColor4B(), (Color4B{0, 0, 0, 153}));
    EXPECT_EQ(dark->getLocalZOrder(), -100);
    EXPECT_EQ(dark->getContentSize(), (Size{W, H}));
    // It covers the whole canvas.
    EXPECT_EQ(dark->convertToWorldSpace({0, 0}), (Vec2{0, 0}));
    EXPECT_EQ(dark->convertToWorldSpace({W, H}), (Vec2{W, H}));

    auto* close = board->storyLayer()->getChildByTag<game::ButtonLayer>(StoryBoard::kCloseButtonTag);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getLocalZOrder(), 10);
    EXPECT_EQ(close->getTouchPriority(), 1);
    // Touches come down a chain: root to board, board to card, card to button. A wrong dispatcher
    // at one link would leave the button deaf.
    EXPECT_EQ(close->getTouchDispatcher(), board->storyLayer());
    EXPECT_EQ(close->getPosition(), (Vec2{360, 260}));  // its corner at storyClosePos
    EXPECT_EQ(close->touchSound, std::optional<std::string>(kCloseSound));
    EXPECT_EQ(board->storyLayer()->getTouchDispatcher(), board.get());
}

TEST_F(StoryBoardTest, CardScaleIsTakenWhenGiven) {
    StoryData d = card();
    d.storyScale = 0.5f;
    auto board = build(d);
    EXPECT_EQ(board->storyLayer()->getScale(), 0.5f);
    // Off-screen by its unscaled width all the same.
    EXPECT_EQ(board->storyLayer()->getPositionX(), W + kCardWidth);
}

TEST_F(StoryBoardTest, TimelineOfShowAndAutomaticHide) {
    auto board = build(card());
    board->show();
    EXPECT_TRUE(h.logged("story board show and story effect"));
    EXPECT_TRUE(board->isVisible());
    // The way from W + 400 to W / 2. On a canvas 1000 wide that is 1400 to 500, so 900 of travel
    // and 950 at half-way. The tolerance of 199 at 0.5 s keeps the left edge, 200 left of the
    // centre, beyond W.
    const float start = W + kCardWidth, travel = W / 2 + kCardWidth;

    struct Mark {
        float at;      // seconds after show
        float x;       // expected card centre
        float within;  // tolerance
    };
    // Elastic in-out: barely moving in the first quarter (the card still wholly off screen),
    // half-way at 1 s, in the middle at 2 s.
    const Mark marks[] = {
        {0.0f, start, 0.01f},
        {0.5f, start, kCardWidth / 2 - 1},
        {1.0f, start - travel / 2, 1.0f},
        {2.0f, W / 2, 0.01f},
        {5.9f, W / 2, 0.01f},
    };
    float now = 0;
    for (const Mark& m : marks) {
        // The marks hold times since show, so the clock moves by the difference from the previous
        // mark.
        h.advance(m.at - now);
        now = m.at;
        EXPECT_NEAR(cardX(board.get()), m.x, m.within) << "at " << m.at << " s";
    }
    EXPECT_EQ(count("story board hide"), 0);

    h.advance(0.2f);  // 6.1 s
    EXPECT_EQ(count("story board hide"), 1);
    EXPECT_TRUE(board->isVisible());
    h.advance(0.8f);  // 6.9 s: still seen
    EXPECT_TRUE(board->isVisible());
    h.advance(0.2f);  // 7.1 s: 1 s after the hide began
    EXPECT_FALSE(board->isVisible());
    // Now 8.1 s: the board has been unseen for a while, and the card must be back at its start
    // with no second hide logged.
    h.advance(1.0f);
    EXPECT_NEAR(cardX(board.get()), start, 0.01);
    EXPECT_EQ(count("story board hide"), 1);
}

TEST_F(StoryBoardTest, ShowPutsTheCardBackWhereItStarts) {
    auto board = build(card());
    board->storyLayer()->setPosition(W / 3, H / 4);  // left somewhere by an earlier showing
    board->show();
    // Checked before a frame passes, so show() itself must set the place; the slide would
    // otherwise begin from the stray position.
    EXPECT_EQ(board->storyLayer()->getPosition(), (Vec2{W + kCardWidth, H / 2}));
    h.advance(2.0f);
    EXPECT_NEAR(cardX(board.get()), W / 2, 0.01);
}

TEST_F(StoryBoardTest, VoiceOverPlaysOnceAtShow) {
    auto board = build(card());
    EXPECT_TRUE(effectsPlayed().empty());
    board->show();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{kVoice}));
    ASSERT_TRUE(board->storyEffectAction());
    EXPECT_TRUE(voicePlaying());
    // Nothing was heard after the voice, so the last event is its start.
    const auto& events = RecordingAudio::current()->events();
    EXPECT_FALSE(events.back().loop);
}

TEST_F(StoryBoardTest, CloseButtonHidesEarlyAndStopsTheVoice) {
    auto board = build(card());
    board->show();
    // Lets the card come to rest in the middle, so that the button is on screen and its centre
    // stays put during the press.
    h.advance(2.0f);
    h.clearLogs();
    Vec2 close = closeButtonCentre(board.get());
    h.down(close);
    h.advance(0.05f);
    h.up(close);
    // The press clicks and the button's bounce delivers the click 0.2 s after it.
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{kVoice, kCloseSound}));
    // The finger is up, but the click has not been delivered yet, so neither the voice nor the
    // board has changed.
    EXPECT_TRUE(voicePlaying());
    h.advance(0.2f);
    EXPECT_EQ(boardLogs(), (std::vector<std::string>{"close story board and stop effect", "story board hide"}));
    EXPECT_FALSE(voicePlaying());
    EXPECT_TRUE(board->isVisible());
    // The early hide takes the same second to make the board unseen as the timed one.
    h.advance(1.0f);  // 3.25 s after show
    EXPECT_FALSE(board->isVisible());
    EXPECT_EQ(gameTouches, 0);

    // The timed hide still runs 6 s after show, on the hidden board.
    h.advance(2.7f);  // 5.95 s
    EXPECT_EQ(count("story board hide"), 1);
    h.advance(0.1f);
    // Closing early does not cancel the timer started by show(), so a second hide must be harmless
    // and leave the board unseen.
    EXPECT_EQ(count("story board hide"), 2);
    EXPECT_FALSE(board->isVisible());
}

TEST_F(StoryBoardTest, WithoutVoiceTheCloseButtonStopsNothing) {
    auto board = build(card(false));
    board->show();
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_FALSE(board->storyEffectAction());
    h.advance(2.0f);
    h.tap(closeButtonCentre(board.get()));
    h.advance(0.3f);
    EXPECT_TRUE(h.logged("close story board and stop effect"));
    // With no voice there is no effect to stop, though the close line is logged just the same.
    for (const AudioEvent& e : RecordingAudio::current()->events()) EXPECT_NE(e.op, AudioEvent::Op::Stop);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{kCloseSound}));
}

TEST_F(StoryBoardTest, TakesEveryTouchWhileShown) {
    auto board = build(card());
    int cardTouches = 0;
    board->storyLayer()->touchBeganHandler = [&](Layer*, Vec2) -> std::optional<bool> {
        ++cardTouches;
        return std::nullopt;
    };
    h.tap({10, 10});  // hidden: the game below gets it
    EXPECT_EQ(gameTouches, 1);

    board->show();
    h.advance(2.0f);
    // The card covers 200 points either side of the middle and 150 above and below. These points
    // miss it, so the board itself must hold the touches back from the game.
    const Vec2 outside[] = {{10, 10}, {W - 10, H - 10}, {W / 2, 20}};
    for (Vec2 p : outside) h.tap(p);
    EXPECT_EQ(gameTouches, 1);
    EXPECT_EQ(cardTouches, 0);
    // The middle is (200, 150) in the card, clear of the button that starts at (330, 230).
    h.tap({W / 2, H / 2});  // on the card, away from its close button
    EXPECT_EQ(cardTouches, 1);
    EXPECT_EQ(gameTouches, 1);
    EXPECT_FALSE(h.logged("close story board and stop effect"));

    // At least 7 s since show: 6 until the hide begins and 1 until the board is unseen. From then
    // on touches must reach the game again.
    h.advance(5.0f);  // hidden by itself
    ASSERT_FALSE(board->isVisible());
    h.tap({10, 10});
    EXPECT_EQ(gameTouches, 2);
}

TEST_F(StoryBoardTest, CloseDuringTheSlideOutStillReachesTheButton) {
    auto board = build(card());
    board->show();
    // Only 0.05 s into the slide out, where the elastic curve has hardly moved the card, so the
    // button can still be pressed.
    h.advance(6.05f);  // the timed hide has begun
    ASSERT_EQ(count("story board hide"), 1);
    ASSERT_TRUE(board->isVisible());
    h.tap(closeButtonCentre(board.get()));
    h.advance(0.25f);
    EXPECT_TRUE(h.logged("close story board and stop effect"));
    // One hide from the timer and one from the button: a hide already under way does not block the
    // close.
    EXPECT_EQ(count("story board hide"), 2);
    EXPECT_FALSE(voicePlaying());
}

}  // namespace
