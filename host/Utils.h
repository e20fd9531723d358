#pragma once
// The host's utility service as the game sees it. Class operations need no instance; the
// shared instance serves the node and screen operations; a fresh instance from create()
// carries one HTTP request. Nothing here needs a running scene, so the shared globals may
// use it while they load.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/platform/FileUtils.h"
#include "host/Http.h"
#include "host/MessageBox.h"
#include "host/UrlOpener.h"

namespace host {

// A whole file read at once; empty when the file was missing (that is logged).
class FileData {
public:
    FileData() = default;
    explicit FileData(std::string data) : data_(std::move(data)) {}
    const std::string& getData() const { return data_; }
    std::size_t getSize() const { return data_.size(); }
    bool empty() const { return data_.empty(); }

private:
    std::string data_;
};

class Utils : public engine::Ref {
public:
    // --- class operations ----------------------------------------------------------------
    // A relative path is looked up on the resource search paths; a full path as it is.
    static bool isFileExist(const std::string& path);
    // A file larger than `maxBytes` is refused from its size (empty, with a log line).
    static FileData getFileData(const std::string& path,
                                std::size_t maxBytes = engine::FileUtils::kDefaultMaxBytes);
    // The cross-promotion list's address, already holding a query part (empty unless set).
    static std::string moreGamesURL();
    static void setMoreGamesURL(std::string url);
    // Pause and resume the running game while an advert covers it.
    static void pauseGame();
    static void resumeGame();

    // --- instances -------------------------------------------------------------------------
    static Utils* sharedUtils();
    // A fresh instance for one HTTP request.
    static engine::Ptr<Utils> create();

    // Darkens the node (and its picture, the child sprite tagged 10086) while on; off gives
    // each its own colour back.
    void setColorDim(engine::Node* node, bool on);
    // A modal box over the running scene; the callback runs on the engine thread when its
    // button is pressed.
    void messageBox(const std::string& title, const std::string& message, const std::string& button,
                    std::function<void()> callback);
    // Opens an http, https or store address outside the game; anything else is refused.
    void openURL(const std::string& url);
    // Copies the picture into the album; the callback gets "saveToPhotosAlbumSuccess", or
    // "saveToPhotosAlbumFailed", later on the engine thread.
    void saveToPhotosAlbum(const std::string& path, std::function<void(const std::string& event)> callback);
    // Asynchronous GET (see HttpClient::get): the callback runs exactly once, later, on the
    // engine thread.
    void httpGet(const std::string& url, HttpCallback callback, bool raw = false, const std::string& rawName = "");

    // --- harness hooks -------------------------------------------------------------------
    static std::optional<MessageBoxRequest> pendingMessageBox();
    // Presses the button of the box that is up; false when none is.
    static bool answerMessageBox();
    static void setMessageBoxMode(MessageBoxMode mode);
    static void setOpenURLMode(UrlOpenMode mode);
    static void setAlbumFolder(std::string folder);
    static void setHttpOptions(const HttpOptions& options);

    static constexpr int kPictureTag = 10086;
    static constexpr const char* kPhotoSaved = "saveToPhotosAlbumSuccess";
    static constexpr const char* kPhotoFailed = "saveToPhotosAlbumFailed";

protected:
    Utils() = default;
};

}  // namespace host
