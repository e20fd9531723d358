/*
 * Builds the shell's popups as detached layers for the popup opener to place and own. They start
 * from the same dark canvas-sized base and fill it through layout records, whose click handlers
 * end in the close function they were given. The save popup also nests a scaled preview that can
 * be written to a file, and the More Games popup turns the feed's current apps into a list of
 * cells. Work that outlives a click, such as album saving or a delayed page opening, carries its
 * own copies of what it needs.
 */
#include "game/shell/config_popup.h"

#include "engine/core/Director.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/Label.h"
#include "game/framework/ButtonLayer.h"
#include "game/framework/LayoutRecord.h"
#include "game/base/Globals.h"
#include "game/shell/config_sidebar.h"
#include "host/UrlOpener.h"
#include "host/Utils.h"

namespace game::config_popup {

namespace {

// Returns the one stored string for writing; storeHost passes it on read-only.
std::string& storeHostSetting() {
    static std::string host = "store.example.com";
    return host;
}

// The window size serves while no canvas size has been set.
engine::Size canvas() { return G::canvasSize.value_or(engine::Director::instance().getWinSize()); }

// The store id comes from the configuration file: anything but the characters an address
// may carry as they are is percent-encoded, so it can only ever be the id's value.
std::string encodeQueryValue(const std::string& value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned keeps the table index within 0 to 15 for values from 0x80 up. A
    // space, 0x20, gives the digits 2 and 0 and so %20; the two bytes C3 A9 become %C3%A9.
    for (unsigned char c : value) {
        bool plain = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A button record: picture, corner, z, priority 1, its sound and what a click does.
LayoutRecord button(std::string image, float x, float y, int z, std::string sound,
                    std::function<void(ButtonLayer*)> click) {
    // The sound and handler move into the attribute function, which sets them on the button it is
    // given; the record itself can then be passed around by value.
    return LayoutRecord{.cls = LayoutClass::ButtonLayer,
                        .image = std::move(image),
                        .x = x,
                        .y = y,
                        .z = z,
                        .tag = 0,
                        .touch = 1,
                        .attributes = attributesOf<ButtonLayer>([sound = std::move(sound), click = std::move(click)](
                                                                     ButtonLayer& b) {
                            b.touchSound = sound;
                            b.clickHandler = click;
                        })};
}

LayoutRecord picture(std::string image, float x, float y) {
    // At z 1 the picture lies under the buttons of the same popup, which start at z 2.
    return LayoutRecord{.image = std::move(image), .x = x, .y = y, .z = 1, .tag = 0, .touch = -1};
}

std::function<void(ButtonLayer*)> closing(const CloseCallback& closeCallback) {
    return [closeCallback](ButtonLayer*) {
        // Calling an empty std::function throws, so a popup built without a close function gets a
        // button that does nothing.
        if (closeCallback) closeCallback();
    };
}

// A transparent, centre-anchored layer of the popup's size.
Ptr<SpriteLayer> group(engine::Size size) { return SpriteLayer::create(size.width, size.height); }

void saveToAlbum(const Weak<SpriteLayer>& previewHandle, const CloseCallback& closeCallback) {
    // Saving goes from node to file to album to message, and the popup closes only when the
    // message is confirmed. A failure on the way is logged and leaves the popup open for another
    // try.
    Ptr<SpriteLayer> preview = previewHandle.lock();
    if (!preview) return;
    std::string path = G::saveImageFile(preview.get(), kScreenshotFile);
    if (path.empty()) {
        applog("save photo: the picture could not be written, nothing handed to the album");
        return;
    }
    // The answer may come after the popup has gone, so the callback holds only the close function
    // and touches no node.
    host::Utils::sharedUtils()->saveToPhotosAlbum(path, [closeCallback](const std::string& event) {
        if (event != host::Utils::kPhotoSaved) {
            applog("save photo: the album answered %s, the popup stays open", event.c_str());
            return;
        }
        host::Utils::sharedUtils()->messageBox("Photo Saved!", "Your image was saved to your Camera Roll!", "Ok",
                                               [closeCallback] {
                                                   if (closeCallback) closeCallback();
                                               });
    });
}

// --- More Games ---------------------------------------------------------------------------

// Addresses from the feed are network data: control characters never reach the log as such.
std::string printable(const std::string& text) {
    // Each control byte becomes one question mark, so the length stays the same. The unsigned
    // comparison leaves bytes from 0x80 up alone, which keeps UTF-8 text whole.
    std::string out = text;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

// The orientation's pictures and places of the list popup.
struct MoreGamesLook {
    // Places are in canvas units for the current orientation and device class; listOffset moves
    // the list away from the background's centre.
    std::string prefix;
    Vec2 background, close;
    engine::Size list;
    Vec2 listOffset;
};

MoreGamesLook moreGamesLook() {
    // The three values of each iOSValue stand in the order i4, i5, ipad, as in devicePicture, so a
    // number and its picture must be changed in the same slot.
    if (G::isOrientationLandscape)
        return {"moregames/landscape/",
                {G::iOSValue(126.f, 169.5f, 115.f), G::iOSValue(80.f, 80.f, 115.f)},
                {G::iOSValue(95.f, 138.5f, 92.f), G::iOSValue(510.f, 510.f, 613.f)},
                {G::iOSValue(639.f, 719.f, 717.f), G::iOSValue(430.f, 430.f, 500.f)},
                {0, 0}};
    return {"moregames/",
            {G::iOSValue(37.f, 20.f, 55.f), G::iOSValue(32.f, 38.f, 5.f)},
            {G::iOSValue(24.f, 9.f, 45.f), G::iOSValue(819.f, 978.f, 915.f)},
            {G::iOSValue(505.f, 522.f, 588.f), G::iOSValue(690.f, 828.f, 850.f)},
            {-7, 25}};
}

std::string devicePicture(const std::string& prefix, const std::string& name) {
    // For the second device class in landscape, "bg.png" becomes "moregames/landscape/i5/bg.png".
    return prefix + G::iOSValue<std::string>("i4/", "i5/", "ipad/") + name;
}

// Get: ping the app's click address (answer ignored), open its page 0.2 s later.
void getApp(ButtonLayer* button, int position, const MoreGamesApp& app) {
    applog("button %d clicked", position);
    // The ping comes before the address checks, so a click is reported even when the app has no
    // page that can be opened.
    if (app.click_callback) {
        // One request object per request; the callback holds it and lets it go.
        Ptr<host::Utils> request = host::Utils::create();
        // The lambda is mutable so that it can drop its own reference once the answer is in.
        request->httpGet(*app.click_callback, [request](int, const std::string&, const std::string&) mutable {
            request.reset();
        });
    }
    if (!app.url) return;
    // A copy, because the delayed opening runs after this call has returned.
    const std::string url = *app.url;
    // The address comes from the network, so it must pass this test before it is handed to the
    // platform.
    if (!host::UrlOpener::isOpenable(url)) {
        applog("More Games: app %d has no web or store address to open (%s), nothing opened", position,
               printable(url).c_str());
        return;
    }
    // The timer sits on the button, so closing the popup within the delay also drops the opening.
    button->scheduleOnce([url] { host::Utils::sharedUtils()->openURL(url); }, kGetOpenDelay);
}

Ptr<SpriteLayer> moreGamesCell(const std::string& prefix, int position, const MoreGamesApp& app) {
    // The cell takes its size from its picture, and the places below are worked out from that
    // size.
    auto cell = SpriteLayer::create(devicePicture(prefix, "1.png"));
    const engine::Size size = cell->getContentSize();

    // Every app of a ready feed has its icon in the cache; the button's own picture stands in
    // for one that has not.
    auto icon = engine::Sprite::create(app.icon_file ? *app.icon_file : std::string("moregames/mg.png"));
    const engine::Size iconSize = icon->getContentSize();
    icon->ignoreAnchorPointForPosition(false);
    icon->setAnchorPoint({0, 0});
    // The position is the icon's lower-left corner, 20 in from the left and from the top: in a
    // cell 200 high, an icon 120 high stands at y 60 and ends at 180.
    icon->setPosition(20, size.height - iconSize.height - 20);
    auto shadow = engine::Sprite::create("moregames/6.png");
    // The shadow is a child of the icon, so its centre is given in the icon's own coordinates.
    shadow->setPosition(iconSize.width / 2, iconSize.height / 2);
    icon->addChild(shadow);
    cell->addChild(icon, 1, kCellIconTag);

    // The 60 is three gaps of 20: before the icon, after it and at the right edge. A 480 wide cell
    // with a 120 wide icon leaves 300 for the name, from x 160 to 460.
    auto name = engine::Label::create(app.name, "Helvetica", 32, {size.width - iconSize.width - 60, 96},
                                      engine::TextHAlignment::Left, engine::TextVAlignment::Top);
    name->setColor({0, 0, 0});
    name->ignoreAnchorPointForPosition(false);
    name->setAnchorPoint({0, 0});
    // Subtracting the label's height of 96 lines its top edge up with the icon's: for an icon at y
    // 60 and 120 high, y is 84 and the top is 180.
    name->setPosition(icon->getPositionX() + iconSize.width + 20, icon->getPositionY() + iconSize.height - 96);
    cell->addChild(name, 2, kCellNameTag);

    auto get = ButtonLayer::create(devicePicture(prefix, "3.png"));
    get->touchSound = "sfx/common/bottom icon click.m4a";
    get->setAnchorPoint({0, 0});
    get->setPosition(size.width - get->getContentSize().width - 20, 20);
    // The handler keeps its own copy of the app, so it still works after the feed's list has been
    // replaced.
    get->clickHandler = [position, app](ButtonLayer* button) { getApp(button, position, app); };
    cell->addChild(get, 3, kCellGetTag);
    return cell;
}

// A tap on a cell presses its Get button when it lands on it.
void cellTapped(Layer* cell, Vec2 p) {
    Ptr<ButtonLayer> get(cell->getChildByTag<ButtonLayer>(kCellGetTag));
    if (!get) return;
    // The button is no responder: switched on here only so it can be hit-tested.
    get->isTouchEnabled = true;
    if (!get->touchHit(p)) return;
    // Both halves of a press are sent at the same point. Each reads the handler anew and calls a
    // copy, since the first call may change or clear it.
    if (auto touch = get->onTouch) touch(TouchEventType::Began, p);
    if (auto touch = get->onTouch) touch(TouchEventType::Ended, p);
}

}  // namespace

// Reaches only the addresses built after this call.
void setStoreHost(std::string host) { storeHostSetting() = std::move(host); }
const std::string& storeHost() { return storeHostSetting(); }

std::string reviewAddress() {
    return "itms-apps://" + storeHost() +
           "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + encodeQueryValue(G::AppStoreID);
}

Ptr<SpriteLayer> createFullScreenDarkLayer() {
    const engine::Size size = canvas();
    auto base = SpriteLayer::create(size.width, size.height);
    auto dark = engine::ColorLayer::create({0, 0, 0, kBackdropOpacity}, size.width, size.height);
    // The anchor must count for placing here, or the centre position set below would not centre
    // the backdrop.
    dark->ignoreAnchorPointForPosition(false);
    dark->setAnchorPoint({0.5f, 0.5f});
    dark->setPosition(size.width / 2, size.height / 2);
    // The negative z keeps the backdrop behind what the popups add later at z 1 and above.
    base->addChild(dark, kBackdropZ);
    return base;
}

Ptr<SpriteLayer> createRateUs(const CloseCallback& closeCallback) {
    // Fixed now: a later change of the store id does not reach an open popup.
    const std::string address = reviewAddress();
    auto popup = createFullScreenDarkLayer();
    popup->layout({
        picture(G::iOSValue<std::string>("menu/rateus/i4.png", "menu/rateus/i5.png", "menu/rateus/i4.png"),
                G::iOSValue(14.f, 15.f, 80.f), G::iOSValue(56.f, 96.f, 60.f)),
        button("menu/rateus/3.png", G::iOSValue(20.f, 20.f, 80.f), G::iOSValue(849.f, 979.f, 840.f), 2,
               "sfx/common/share close.mp3", closing(closeCallback)),
        button("menu/rateus/1.png", G::iOSValue(198.f, 194.f, 250.f), G::iOSValue(158.f, 211.f, 160.f), 3,
               "sfx/common/bottom icon click.mp3",
               [address, closeCallback](ButtonLayer*) {
                   // The page is asked for first, and the popup then closes without waiting for an
                   // outcome.
                   host::Utils::sharedUtils()->openURL(address);
                   if (closeCallback) closeCallback();
               }),
    });
    return popup;
}

Ptr<SpriteLayer> createSaveImage(const Ptr<engine::Node>& texture, const CloseCallback& closeCallback) {
    auto popup = createFullScreenDarkLayer();
    const engine::Size size = popup->getContentSize();

    // The preview holds the picture and the watermark at full canvas size, and a separate holder
    // around it carries the scale. The saved node therefore has no scale of its own, while the
    // player sees a reduced copy inside the frame.
    auto preview = group(size);
    if (texture) {
        texture->setPosition(size.width / 2, size.height / 2);
        preview->addChild(texture, 1, kSaveTextureTag);
    } else {
        applog("save photo: no picture was given, the preview is empty");
    }
    auto watermark = SpriteLayer::create("menu/share/3.png");
    const engine::Size mark = watermark->getContentSize();
    // The numbers give the watermark's lower-left corner, and half its size turns that into the
    // centre: a 100 x 40 mark at 350, 18 is placed at 400, 38.
    watermark->setPosition(G::iOSValue(350.f, 350.f, 450.f) + mark.width / 2, G::iOSValue(18.f, 12.f, 19.f) + mark.height / 2);
    preview->addChild(watermark, 2, kSaveWatermarkTag);

    auto holder = group(size);
    preview->setPosition(size.width / 2, size.height / 2);
    holder->addChild(preview, 0, kSavePreviewTag);
    // On a canvas 640 wide, the preview is shown 540 wide, or 477 wide on the second device class.
    holder->setScale(G::iOSValue(540.f / 640, 477.f / 640, 540.f / 640));
    holder->setPosition(size.width / 2, size.height / 2 + 20.5f);

    // The save button must not keep the preview alive; saveToAlbum returns at once when it is
    // gone.
    Weak<SpriteLayer> previewHandle(preview.get());
    popup->layout({
        picture(G::iOSValue<std::string>("menu/share/i4.png", "menu/share/i5.png", "menu/share/ipad.png"),
                G::iOSValue(24.f, 53.f, 30.f), G::iOSValue(23.f, 83.f, 23.f)),
        button("menu/share/2.png", G::iOSValue(457.f, 405.f, 544.f), G::iOSValue(41.f, 100.f, 30.f), 2,
               "sfx/common/bottom icon click.mp3",
               [previewHandle, closeCallback](ButtonLayer*) { saveToAlbum(previewHandle, closeCallback); }),
        button("menu/share/1.png", G::iOSValue(17.f, 42.f, 20.f), G::iOSValue(885.f, 998.f, 945.f), 1000,
               "sfx/common/share close.mp3", closing(closeCallback)),
    });
    // Above the frame picture and the save button, below the close button.
    popup->addChild(holder, 10, kSaveHolderTag);
    return popup;
}

Ptr<SpriteLayer> createMoreGames(const CloseCallback& closeCallback, const Ptr<MoreGamesData>& moreGamesData) {
    const MoreGamesLook look = moreGamesLook();
    auto popup = createFullScreenDarkLayer();
    popup->layout({
        LayoutRecord{.image = devicePicture(look.prefix, "bg.png"),
                     .x = look.background.x,
                     .y = look.background.y,
                     .z = 1,
                     .tag = kMoreGamesBackgroundTag,
                     .touch = 1},
        LayoutRecord{.cls = LayoutClass::ButtonLayer,
                     .image = devicePicture(look.prefix, "2.png"),
                     .x = look.close.x,
                     .y = look.close.y,
                     .z = 2,
                     .tag = kMoreGamesCloseTag,
                     .touch = 10,
                     .attributes = attributesOf<ButtonLayer>([closeCallback](ButtonLayer& b) {
                         b.touchSound = "sfx/common/share close.m4a";
                         b.clickHandler = closing(closeCallback);
                     })},
    });
    // The layout call made the background from its record, so it is fetched back by tag, and the
    // tag there and here must stay the same.
    auto* background = popup->getChildByTag<SpriteLayer>(kMoreGamesBackgroundTag);
    const engine::Size bg = background->getContentSize();

    // Read once: an open popup keeps showing this list even if the feed refreshes.
    std::shared_ptr<const MoreGamesResponse> data = moreGamesData ? moreGamesData->getData() : nullptr;
    if (!data || data->apps.empty()) {
        auto soon = engine::Label::create("Coming Soon...", "Marker Felt", G::iOSValue2(70.f, 90.f));
        soon->setColor({255, 255, 255});
        soon->ignoreAnchorPointForPosition(false);
        soon->setAnchorPoint({0.5f, 0.5f});
        soon->setPosition(bg.width / 2, bg.height / 2);
        background->addChild(soon, 1, kMoreGamesComingSoonTag);
        // The close button is already in place, so the empty popup can still be dismissed; it has
        // no child with the list's tag.
        return popup;
    }

    // Cells are numbered from 1 and cell i shows apps[i - 1]; three apps are added in the order 3,
    // 2, 1.
    auto list = config_sidebar::createSidebar(look.list.width, look.list.height, 0, 30);
    // The first app is added last: it stands on top, in view.
    for (int i = static_cast<int>(data->apps.size()); i >= 1; --i)
        list->addSubLayer(moreGamesCell(look.prefix, i, data->apps[static_cast<std::size_t>(i - 1)]), i, cellTapped);
    list->setPosition(bg.width / 2 + look.listOffset.x, bg.height / 2 + look.listOffset.y);
    background->addChild(list, 1, kMoreGamesListTag);
    // The list hangs on the background, so it is the background that must pass touches on to it.
    background->addToTouchResponders(list.get());
    return popup;
}

}  // namespace game::config_popup
