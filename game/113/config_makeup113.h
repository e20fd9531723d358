#pragma once
// Folder 113's makeup configuration: the tags and depths of what her makeup stage adds to the
// face model handed over from her spa stage (the tattoo and the five nails' polish, the
// close-up's finger pictures, boards and close button, each nail's hint and button), the six
// paint-in rows, and where each nail stands in the hand view and in its close-up.
#include <vector>

#include "engine/core/Geometry.h"
#include "game/tools/config_model.h"

namespace game::config_makeup113 {

inline constexpr int kNails = 5;

// Children of the back view (tattoo, polish, finger, touchtip, tiptouch) and of the face model
// (the boards and the close button).
namespace tag {
enum Name : int {
    tattoo = 120,
    finger1 = 122, finger2 = 123, finger3 = 125, finger4 = 126, finger5 = 127,
    polish1 = 130, polish2 = 131, polish3 = 132, polish4 = 133, polish5 = 134,
    touchtip1 = 140, touchtip2 = 141, touchtip3 = 142, touchtip4 = 143, touchtip5 = 144,
    board1 = 145, board2 = 146, boardClose = 147,
    tiptouch1 = 150, tiptouch2 = 151, tiptouch3 = 152, tiptouch4 = 153, tiptouch5 = 154,
};
// Nail n's (1 to 5) polish layer, finger picture, arrow hint and nail button.
int polish(int nail);
int finger(int nail);
int touchtip(int nail);
int tiptouch(int nail);
}  // namespace tag

namespace z {
inline constexpr int tattoo = 100, polish = 100, finger = 90, touchtip = 81, tiptouch = 81;
inline constexpr int board1 = 90, board2 = 91, boardClose = 92;
// A polish layer in the hand view, under the hints and buttons.
inline constexpr int polishInHand = 80;
}  // namespace z

// In the hand view every nail's polish is drawn this small, its bottom-left corner (in the
// back view) at the nail's hand point.
inline constexpr float kHandScale = 0.17448f;
engine::Vec2 handPoint(int nail);

// Rebuilds the paint-in rows; the argument is ignored.
void reloadConfig(int characterId = 0);
// The tattoo, then the polish of nails 1 to 5, each transparent at first; a polish row's
// point is where its nail stands in the close-up, at full size.
const std::vector<ScratchRow>& scratchData();
// Nail n's close-up point: its polish row's.
engine::Vec2 closeUpPoint(int nail);

// The close-up's boards cover the back view's place on the face model; the close button
// stands at their top right, lower on the small phone, and inside the face model's own box
// (the window's size), since a touch outside that box never reaches it.
engine::Vec2 boardCorner();
engine::Vec2 closeButtonCorner();

}  // namespace game::config_makeup113
