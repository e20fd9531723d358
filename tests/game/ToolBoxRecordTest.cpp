// The record check every routine makes, and routines given a tool and nothing else.
#include <functional>

#include "engine/core/Error.h"
#include "tests/game/ToolBoxFixture.h"

namespace toolbox_test {
namespace {

// One row of the table below. The name only labels failures through SCOPED_TRACE; the pointer lets
// both tests call every listed routine in the same way.
struct Routine {
    const char* name;
    void (*perform)(const ToolBoxData&);
};

// Both tests walk this list, and the first also takes its expected number of reports from it. A
// new routine is covered only once it has a row here.
const Routine kRoutines[] = {
    {"performShower", ToolBox::performShower},
    {"performTowel", ToolBox::performTowel},
    {"performBlackEye", ToolBox::performBlackEye},
    {"performSpeck", ToolBox::performSpeck},
    {"performSoapForDirt", ToolBox::performSoapForDirt},
    {"performSoap", ToolBox::performSoap},
    {"performBlower", ToolBox::performBlower},
    {"performComb", ToolBox::performComb},
    {"performTonicWater", ToolBox::performTonicWater},
    {"performIcePacks", ToolBox::performIcePacks},
    {"performShampoo", ToolBox::performShampoo},
    {"performNoseBlackhead", ToolBox::performNoseBlackhead},
    {"performBathCap", ToolBox::performBathCap},
    {"performOintment", ToolBox::performOintment},
    {"performMisHair", ToolBox::performMisHair},
    {"performSpray", ToolBox::performSpray},
    {"performAnce", ToolBox::performAnce},
    {"performBandAid", ToolBox::performBandAid},
    {"performForcepsForHair", ToolBox::performForcepsForHair},
    {"performSyringe", ToolBox::performSyringe},
    {"performPerfume", ToolBox::performPerfume},
};

using ToolBoxRecordTest = ToolBoxTest;

TEST_F(ToolBoxRecordTest, ARecordWithoutItsToolIsRefusedAndTheDeliveryReportsIt) {
    std::vector<std::string> reported;
    // The handler holds a reference to the local list, so it has to be taken off before the test
    // returns.
    setErrorHandler([&](const std::string& message, const std::string&) { reported.push_back(message); });
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        // Everything but the tool: still not a record a routine can take.
        ToolBoxData data{.brush = brush, .parenLayer = model, .beganImg = "held.png", .endCallBack = [] {}};
        // Called directly, the routine throws to its caller and the handler hears nothing. Only
        // the guarded call further down adds a report, which makes exactly one for each routine.
        try {
            r.perform(data);
            ADD_FAILURE() << "no error raised";
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), "the input parameter is not a table");
            EXPECT_FALSE(e.stackTrace().empty());
        }
        // Raised inside a delivery, it is reported and goes no further.
        EXPECT_FALSE(guarded([&] { r.perform(ToolBoxData{}); }));
    }
    setErrorHandler(nullptr);
    EXPECT_EQ(reported, std::vector<std::string>(std::size(kRoutines), "the input parameter is not a table"));
}

TEST_F(ToolBoxRecordTest, ARoutineGivenOnlyItsToolSurvivesEveryTouchAndTimer) {
    std::vector<std::string> reported;
    setErrorHandler([&](const std::string& message, const std::string&) { reported.push_back(message); });
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.name);
        auto tool = benchTool({320, 900});
        r.perform({.tool = tool});
        const Vec2 home = tool->getPosition();
        // The second round shows that the first one left the tool in a state where it can be
        // picked up again.
        for (int round = 0; round < 2; ++round) {
            h.down(tool->getPosition());
            moveTo({300, 300});
            moveTo({320, 500});
            h.up({320, 500});
            // Outlasts the routines' delayed steps, such as a plaster's 2.8 s, so a timer that
            // needs a missing layer or group would fail inside the loop.
            h.advance(6.0f);
        }
        EXPECT_EQ(tool->getPosition(), home) << "back on its stand";
        // The next routine's tool stands on the same spot, and a leftover one could catch its
        // touches.
        tool->removeFromParent();
    }
    setErrorHandler(nullptr);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(reported.empty()) << reported.front();
}

}  // namespace
}  // namespace toolbox_test
