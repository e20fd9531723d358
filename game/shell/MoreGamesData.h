#pragma once
// The cross-promotion feed: the list of other apps fetched over HTTP, and their icons cached
// one by one as files in the writable folder. It never calls back: the More Games buttons poll
// isReady() and hasError() and ask for refresh() after an error.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

// One app of the list. Members that are missing (or not text) in the answer stay empty.
struct MoreGamesApp {
    std::string bundle_id;
    std::optional<std::string> click_callback;  // pinged when the player presses Get
    std::optional<std::string> icon;            // address of the icon picture
    std::string name;
    std::optional<std::string> url;  // opened when the player presses Get
    std::string description;
    // Full path of the cached icon, set once it is in the cache. Every app of a ready feed
    // has one: apps whose icon cannot be cached are left out of the list.
    std::optional<std::string> icon_file;
};

// The decoded answer, apps in the order they are shown and revolved.
struct MoreGamesResponse {
    std::vector<MoreGamesApp> apps;
};

// Decodes the answer body: a JSON object whose "apps" member is a list of app objects.
// Escapes (\u00e9 and surrogate pairs) come out as UTF-8. Empty, with the reason in `error`,
// for anything else; list entries that are not objects are left out. Never throws.
std::optional<MoreGamesResponse> parseMoreGamesFeed(std::string_view body, std::string* error = nullptr);

// The cache file name of an icon address: the text after its last '/'. Empty, with the reason
// in `why`, when that is no plain file name that may be written in the writable folder.
std::optional<std::string> iconCacheName(std::string_view iconAddress, std::string* why = nullptr);

class MoreGamesData : public engine::Ref {
public:
    // Made idle: nothing is fetched before the first refresh(). With an empty `url` nothing
    // is ever fetched: the first refresh() says so in the log, and the feed stays idle.
    static engine::Ptr<MoreGamesData> create(std::string url);

    const std::string& url() const { return url_; }
    bool isReady() const { return isReady_; }
    bool hasError() const { return hasError_; }
    bool isRefreshing() const { return isRefreshing_; }

    // Starts fetching the list and then its icons, unless a fetch is under way.
    void refresh();
    // The list of the last answer that decoded; null while a refresh fetches the list and
    // after the list itself failed. The handle stays valid across later refreshes.
    std::shared_ptr<const MoreGamesResponse> getData() const { return jsonTable_; }

private:
    explicit MoreGamesData(std::string url) : url_(std::move(url)) {}

    void onListAnswer(int status, const std::string& header, const std::string& body);
    // Handles apps from `next` on: cache hits at once, the first miss by a download whose
    // answer continues the chain.
    void runIconChain(std::size_t next);
    void onIconAnswer(std::size_t index, const std::string& fullPath, int status, const std::string& body);
    void finishChain();

    std::string url_;
    bool isReady_ = false;
    bool hasError_ = false;
    bool isRefreshing_ = false;
    std::shared_ptr<MoreGamesResponse> jsonTable_;
    // Apps of the present chain whose icon address gives no usable cache name.
    std::vector<std::size_t> skipped_;
    bool toldNoAddress_ = false;
};

}  // namespace game

namespace G {

// The one feed of the run, used by every More Games button and list.
inline engine::Ptr<game::MoreGamesData> moreGamesData;

// The feed's address for the host's cross-promotion address: that address with "&format=json"
// appended ("?format=json" when it has no query part); empty when the host has none.
std::string moreGamesFeedAddress(const std::string& hostAddress);

// Makes the feed for the host's address and starts its first fetch (none when the host has no
// address). Run during initialisation, after the host's utility service is usable.
void initMoreGamesData();

}  // namespace G
