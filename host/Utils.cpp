/*
 * Gives the game one front for host services: files, pausing, message boxes, links, photos, HTTP
 * and the dimming of nodes. Calls are handed on to the director or the service that does the work,
 * and several report to the host recorders first, so a recorder hears of the request before its
 * effect. Apart from the shared instance, the state kept here is the more-games address and the
 * list of dimmed nodes.
 */
#include "host/Utils.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Error.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "host/HostRecorder.h"
#include "host/PhotoAlbum.h"

namespace host {

using engine::Director;
using engine::Ptr;

namespace {

std::string& moreGamesAddress() {
    static std::string url;
    return url;
}

// The colour each dimmed node had, so that undimming gives exactly that back.
struct Dimmed {
    // Weak, so being listed here does not keep a removed node alive.
    engine::Weak<engine::Node> owner;   // the node setColorDim was called with
    engine::Weak<engine::Node> target;  // the owner itself or its picture
    engine::Color3B original;
};

std::vector<Dimmed>& dimmed() {
    static std::vector<Dimmed> list;
    return list;
}

engine::Color3B darker(engine::Color3B c) {
    // Each channel drops to 166/255, rounded down: 255 becomes 166 and 90 becomes 58. The product
    // is an int, so it does not wrap before the division.
    auto f = [](unsigned char v) { return static_cast<unsigned char>(v * 166 / 255); };
    return {f(c.r), f(c.g), f(c.b)};
}

}  // namespace

// --- class operations --------------------------------------------------------------------

bool Utils::isFileExist(const std::string& path) { return engine::FileUtils::instance().isFileExist(path); }

FileData Utils::getFileData(const std::string& path, std::size_t maxBytes) {
    auto data = engine::FileUtils::instance().getFileData(path, maxBytes);
    // A failed read reaches the caller as a default-built FileData, not as an empty optional.
    return data ? FileData(std::move(*data)) : FileData();
}

std::string Utils::moreGamesURL() { return moreGamesAddress(); }
void Utils::setMoreGamesURL(std::string url) { moreGamesAddress() = std::move(url); }

void Utils::pauseGame() {
    recordHostCall("pauseGame");
    Director::instance().pause();
}

void Utils::resumeGame() {
    recordHostCall("resumeGame");
    Director::instance().resume();
}

// --- instances ---------------------------------------------------------------------------

Utils* Utils::sharedUtils() {
    // Kept for the whole run; never destroyed, like the director it works with.
    static Utils* shared = [] {
        auto* u = new Utils();
        u->retain();
        return u;
    }();
    return shared;
}

Ptr<Utils> Utils::create() { return Ptr<Utils>(new Utils()); }

void Utils::setColorDim(engine::Node* node, bool on) {
    if (!node) return;
    recordHostCall("setColorDim", {std::to_string(node->getTag()), on ? "true" : "false"});
    auto& list = dimmed();
    // Entries with a dead owner or target go first; the restore loop below dereferences the target
    // unchecked and relies on this.
    std::erase_if(list, [](const Dimmed& d) { return d.owner.expired() || d.target.expired(); });
    if (on) {
        engine::Node* targets[] = {node, node->getChildByTag(kPictureTag)};
        for (engine::Node* t : targets) {
            if (!t) continue;
            // Dimming twice must not store the darkened colour as the original: a 255 channel
            // would come back as 166. A picture already dimmed through another owner is skipped
            // too and stays with that entry.
            bool already = std::any_of(list.begin(), list.end(), [&](const Dimmed& d) { return d.target.get() == t; });
            if (already) continue;
            list.push_back({engine::Weak<engine::Node>(node), engine::Weak<engine::Node>(t), t->getColor()});
            t->setColor(darker(t->getColor()));
        }
        return;
    }
    for (auto& d : list)
        if (d.owner.get() == node) d.target.get()->setColor(d.original);
    // With its entries gone, a second undim changes nothing, and a later dim records the colour of
    // that moment.
    std::erase_if(list, [&](const Dimmed& d) { return d.owner.get() == node; });
}

void Utils::messageBox(const std::string& title, const std::string& message, const std::string& button,
                       std::function<void()> callback) {
    MessageBox::instance().show({title, message, button}, std::move(callback));
}

void Utils::openURL(const std::string& url) {
    recordHostCall("openURL", {url});
    UrlOpener::open(url);
}

void Utils::saveToPhotosAlbum(const std::string& path, std::function<void(const std::string&)> callback) {
    recordHostCall("saveToPhotosAlbum", {path});
    // The copy is made before this method returns; only the answer waits. An empty result means
    // failure and selects the event below.
    auto saved = PhotoAlbum::save(path);
    if (!saved.empty()) engine::log::write("saveToPhotosAlbum: saved " + path + " as " + saved);
    std::string event = saved.empty() ? kPhotoFailed : kPhotoSaved;
    // Answered between two deliveries, as a real album would, never inside the caller.
    Director::instance().post([callback = std::move(callback), event] {
        if (callback) callback(event);
    });
}

void Utils::httpGet(const std::string& url, HttpCallback callback, bool raw, const std::string& rawName) {
    std::vector<std::string> args{url};
    // A raw download is recorded with three arguments (address, "raw", file name), a plain one
    // with the address alone.
    if (raw) args.insert(args.end(), {"raw", rawName});
    recordHostCall("httpGet", args);
    HttpClient::instance().get(url, std::move(callback), raw, rawName);
}

// --- harness hooks -----------------------------------------------------------------------

std::optional<MessageBoxRequest> Utils::pendingMessageBox() { return MessageBox::instance().pending(); }
bool Utils::answerMessageBox() { return MessageBox::instance().answer(); }
void Utils::setMessageBoxMode(MessageBoxMode mode) { MessageBox::instance().setMode(mode); }
void Utils::setOpenURLMode(UrlOpenMode mode) { UrlOpener::setMode(mode); }
void Utils::setAlbumFolder(std::string folder) { PhotoAlbum::setFolder(std::move(folder)); }
void Utils::setHttpOptions(const HttpOptions& options) { HttpClient::instance().setOptions(options); }

}  // namespace host
