#pragma once
// The popups of the shell, all on one base: a canvas-sized layer darkened by a translucent
// black backdrop. The rate popup sends the player to the store's review page; the save popup
// previews the finished character with a watermark and saves it to the photo album.
#include <string>

#include "game/shell/MoreGamesData.h"
#include "game/shell/Popup.h"

namespace game::config_popup {

inline constexpr unsigned char kBackdropOpacity = 153;  // 60 % black
inline constexpr int kBackdropZ = -100;
inline constexpr const char* kScreenshotFile = "screenshot.png";

// The host name of the store's review page (a setting; the scheme, path and query are fixed).
void setStoreHost(std::string host);
const std::string& storeHost();
// "itms-apps://" + host + the review path + the store id, as it is when called.
std::string reviewAddress();

// A SpriteLayer of the canvas size with the backdrop at z -100, centred on it.
Ptr<SpriteLayer> createFullScreenDarkLayer();

Ptr<SpriteLayer> createRateUs(const CloseCallback& closeCallback);
// `texture`: a canvas-sized node (a render texture) showing the picture centred on its
// position; the popup takes it over as a child.
Ptr<SpriteLayer> createSaveImage(const Ptr<engine::Node>& texture, const CloseCallback& closeCallback);

// The More Games list over the feed's data as it is now: one cell per app (icon, name and a
// Get button), or "Coming Soon..." when the feed lists no app.
Ptr<SpriteLayer> createMoreGames(const CloseCallback& closeCallback, const Ptr<MoreGamesData>& moreGamesData);

// Children of the More Games popup: background and close button on the popup, the list or
// the "Coming Soon..." label on the background, the Get button on each cell.
inline constexpr int kMoreGamesBackgroundTag = 1;
inline constexpr int kMoreGamesCloseTag = 2;
inline constexpr int kMoreGamesListTag = 3;
inline constexpr int kMoreGamesComingSoonTag = 4;
inline constexpr int kCellIconTag = 1;
inline constexpr int kCellNameTag = 2;
inline constexpr int kCellGetTag = 3;
inline constexpr float kGetOpenDelay = 0.2f;

// Children of the save popup, found again by tag.
inline constexpr int kSaveHolderTag = 10;
inline constexpr int kSavePreviewTag = 11;
inline constexpr int kSaveTextureTag = 12;
inline constexpr int kSaveWatermarkTag = 13;

}  // namespace game::config_popup
