/*
 * Fetches a list of apps, then makes sure each usable icon is a file on disk, and publishes the
 * outcome through flags that callers poll. refresh() requests the list, onListAnswer() checks and
 * decodes it, and runIconChain() walks the apps, pausing at each download until onIconAnswer()
 * resumes it one app further. finishChain() drops the apps without a usable icon name and settles
 * the flags. isRefreshing_ stays set from the request to the end of the chain and keeps a second
 * refresh from replacing the list that pending answers index into.
 */
#include "game/shell/MoreGamesData.h"

#include <algorithm>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Json.h"
#include "game/base/Globals.h"
#include "host/Http.h"
#include "host/Utils.h"

namespace game {

namespace {

// Expects an object. A missing member, a null and a value of another type all give the same empty
// result, so one odd member does not spoil the whole feed.
std::optional<std::string> text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// Serves the log dump in finishChain(); optional members that are unset are left out, not written
// as null.
nlohmann::json toJson(const MoreGamesResponse& response) {
    nlohmann::json apps = nlohmann::json::array();
    for (const auto& a : response.apps) {
        nlohmann::json o = {{"bundle_id", a.bundle_id}, {"name", a.name}, {"description", a.description}};
        if (a.click_callback) o["click_callback"] = *a.click_callback;
        if (a.icon) o["icon"] = *a.icon;
        if (a.url) o["url"] = *a.url;
        if (a.icon_file) o["icon_file"] = *a.icon_file;
        apps.push_back(std::move(o));
    }
    return {{"apps", std::move(apps)}};
}

}  // namespace

// The JSON reader turns every escape into UTF-8 inside strings only, so an escaped quote or
// backslash stays part of its text and a surrogate pair becomes one character; substituting
// escapes over the raw text would break the document's structure instead.
std::optional<MoreGamesResponse> parseMoreGamesFeed(std::string_view body, std::string* error) {
    // The error pointer may be null, so the reason is stored only when the caller asked for it.
    auto fail = [&](std::string why) -> std::optional<MoreGamesResponse> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    auto document = engine::Json::parse(body, &why);
    if (!document) return fail("not JSON: " + why);
    if (!document->is_object()) return fail("the answer is not a JSON object");
    auto apps = document->find("apps");
    if (apps == document->end() || !apps->is_array()) return fail("the answer has no apps list");
    MoreGamesResponse response;
    int position = 0;
    for (const auto& entry : *apps) {
        // Counted before the type check, so the logged position is the entry's place in the
        // answer, starting at 1.
        ++position;
        if (!entry.is_object()) {
            applog("More Games app %d is not an object; left out.", position);
            continue;
        }
        MoreGamesApp app;
        app.bundle_id = text(entry, "bundle_id").value_or("");
        app.click_callback = text(entry, "click_callback");
        app.icon = text(entry, "icon");
        app.name = text(entry, "name").value_or("");
        app.url = text(entry, "url");
        app.description = text(entry, "description").value_or("");
        response.apps.push_back(std::move(app));
    }
    // An empty apps list is a valid answer and still gives a response.
    return response;
}

std::optional<std::string> iconCacheName(std::string_view iconAddress, std::string* why) {
    const std::size_t slash = iconAddress.rfind('/');
    if (slash == iconAddress.npos) {
        if (why) *why = "the address holds no '/'";
        return std::nullopt;
    }
    // For "a/b/icon.png" this is "icon.png". It is later joined straight onto the writable folder,
    // so anything but a plain file name is turned down below.
    std::string name(iconAddress.substr(slash + 1));
    std::string reason;
    if (!host::isPlainFileName(name, &reason)) {
        if (why) *why = reason;
        return std::nullopt;
    }
    return name;
}

// ------------------------------------------------------------------------------------------

engine::Ptr<MoreGamesData> MoreGamesData::create(std::string url) {
    return engine::Ptr<MoreGamesData>(new MoreGamesData(std::move(url)));
}

void MoreGamesData::refresh() {
    if (url_.empty()) {
        // Nothing to fetch from: the feed stays as made (never ready, never failed), so no
        // button asks again.
        if (!toldNoAddress_) applog("More Games: no feed address is set; nothing is fetched.");
        toldNoAddress_ = true;
        return;
    }
    if (isRefreshing_) {
        applog("More Games is already fetching data.");
        return;
    }
    // Set before the request goes out. The lines below return the feed to its unfetched state;
    // resetting jsonTable_ drops only this hold, so lists handed out by getData() live on, and old
    // skipped_ indexes must not be applied to the new list.
    isRefreshing_ = true;
    isReady_ = false;
    hasError_ = false;
    jsonTable_.reset();
    skipped_.clear();

    // A fresh request object, given back in its own answer; the answer does nothing once the
    // feed is gone.
    auto request = host::Utils::create();
    // The callback holds the feed weakly, so a pending request does not keep it alive. It holds
    // the request itself strongly until the answer, and is mutable so that it can reset that
    // captured handle.
    engine::Weak<MoreGamesData> self(this);
    request->httpGet(url_, [self, request](int status, const std::string& header, const std::string& body) mutable {
        if (auto feed = self.lock()) feed->onListAnswer(status, header, body);
        request.reset();
    });
    applog("HTTP request to %s sent, waiting for response...", url_.c_str());
}

// The answer must pass three checks in turn: status 200, a header containing "application/json" in
// exactly that spelling, and a body that decodes. Failing any of them sets hasError_ and leaves
// jsonTable_ null.
void MoreGamesData::onListAnswer(int status, const std::string& header, const std::string& body) {
    applog("More Games HTTP code: %d", status);
    applog("More Games HTTP response header:\n%s", header.c_str());
    if (status != 200) {
        applog("non-200 HTTP code error.");
        hasError_ = true;
    } else if (header.find("application/json") == std::string::npos) {
        applog("not application/json Content-Type error.");
        hasError_ = true;
    } else {
        std::string why;
        auto response = parseMoreGamesFeed(body, &why);
        if (response) {
            jsonTable_ = std::make_shared<MoreGamesResponse>(std::move(*response));
        } else {
            applog("JSON data parse error.");
            applog("More Games data refused: %s", why.c_str());
            jsonTable_.reset();
            hasError_ = true;
        }
    }
    // The list failed, so the fetch ends here and a later refresh() can start anew. On success
    // isRefreshing_ stays set until finishChain().
    if (!jsonTable_) {
        isRefreshing_ = false;
        return;
    }
    runIconChain(0);
}

// Needs jsonTable_ to be set. With three apps of which only the second is not cached, the first
// call handles index 0, starts a download for 1 and returns; the answer calls again with 2, which
// is a hit, and the loop then runs out into finishChain(). A start at or past the end finishes at
// once.
void MoreGamesData::runIconChain(std::size_t next) {
    auto& apps = jsonTable_->apps;
    const std::string folder = engine::FileUtils::instance().getWritablePath();
    // A loop, not recursion: a long list of cached icons completes in this one delivery.
    for (std::size_t i = next; i < apps.size(); ++i) {
        MoreGamesApp& app = apps[i];
        if (!app.icon) {
            applog("More Games app \"%s\" has no icon address; left out.", app.name.c_str());
            // Only noted, not erased: removing the app now would shift the indexes the loop and
            // the download answers use.
            skipped_.push_back(i);
            continue;
        }
        const std::string& address = *app.icon;
        std::string why;
        auto name = iconCacheName(address, &why);
        if (!name) {
            applog("More Games icon %s gives no usable file name (%s); app left out.", address.c_str(), why.c_str());
            skipped_.push_back(i);
            continue;
        }
        // Joined without a separator, so the folder path has to end with one.
        const std::string fullPath = folder + *name;
        // A file already there is taken as it is, without a new download.
        if (host::Utils::isFileExist(fullPath)) {
            applog("file cache for URL %s is found, no download required", address.c_str());
            applog("URL %s saved to file %s", address.c_str(), fullPath.c_str());
            app.icon_file = fullPath;
            continue;
        }
        applog("downloading %s as ... %s", address.c_str(), name->c_str());
        // The answer comes after this call has returned, so its callback keeps the index and path
        // as copies of its own.
        auto request = host::Utils::create();
        engine::Weak<MoreGamesData> self(this);
        request->httpGet(
            address,
            [self, request, i, fullPath](int status, const std::string&, const std::string& body) mutable {
                if (auto feed = self.lock()) feed->onIconAnswer(i, fullPath, status, body);
                request.reset();
            },
            true, *name);
        return;  // one download at a time: its answer goes on with the next app
    }
    finishChain();
}

void MoreGamesData::onIconAnswer(std::size_t index, const std::string& fullPath, int status, const std::string& body) {
    if (!jsonTable_ || index >= jsonTable_->apps.size()) return;
    MoreGamesApp& app = jsonTable_->apps[index];
    // Set for certain, since the chain starts downloads only for apps that have an icon address.
    const std::string& address = *app.icon;
    // Only a written file is reported; a failure reports no path to compare.
    if (!body.empty() && body != fullPath)
        applog("warn: the full path of downloaded file (%s) doesn't match the one we calculated before.", body.c_str());
    if (status == 200) {
        applog("URL %s saved to file %s", address.c_str(), fullPath.c_str());
        app.icon_file = fullPath;
    } else {
        // One failed icon marks the whole feed as failed, yet the chain goes on, so the remaining
        // icons still reach the cache. The next refresh() then finds those files and downloads
        // only what is missing.
        hasError_ = true;
        applog("download failed for URL %s", address.c_str());
    }
    runIconChain(index + 1);
}

// skipped_ was filled in rising order and is walked backwards, so each erase leaves the indexes
// still to come valid. With 1 and 3 noted, 3 goes first; erasing 1 first would move that app to 2.
void MoreGamesData::finishChain() {
    auto& apps = jsonTable_->apps;
    // The buttons and the list show an icon for every app of a ready feed.
    for (auto it = skipped_.rbegin(); it != skipped_.rend(); ++it) apps.erase(apps.begin() + static_cast<std::ptrdiff_t>(*it));
    skipped_.clear();
    // Skipped apps do not count as errors; only a failed download keeps the feed from being ready
    // here. The list stays available through getData() either way.
    isReady_ = !hasError_;
    if (isReady_) {
        const std::string dump = engine::Json::dump(toJson(*jsonTable_));
        applog("More Games data is ready:\n%s", dump.c_str());
    } else {
        applog("More Games data done with error, may initiate a refresh call to resolve the problem.");
    }
    isRefreshing_ = false;
}

}  // namespace game

namespace G {

std::string moreGamesFeedAddress(const std::string& hostAddress) {
    // Empty has to stay empty, because refresh() recognises a missing address by it; with the
    // suffix added it would try to fetch.
    if (hostAddress.empty()) return {};
    // The host's address normally holds a query part already; one given without gets its own.
    return hostAddress + (hostAddress.find('?') == std::string::npos ? "?" : "&") + "format=json";
}

void initMoreGamesData() {
    // The global is set before the fetch starts. Calling this again puts a new feed in place, and
    // the answers of a former one do nothing once its last handle is gone.
    moreGamesData = game::MoreGamesData::create(moreGamesFeedAddress(host::Utils::moreGamesURL()));
    moreGamesData->refresh();
}

}  // namespace G
