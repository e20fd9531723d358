#include "host/PhotoAlbum.h"

#include <sys/stat.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageCodec.h"

namespace host {
namespace {

std::string& configured() {
    static std::string folder;
    return folder;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// "name.ext" -> "name"; a hidden file's leading dot is no extension.
std::string stemOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// "name.ext" -> "name-2.ext", "name-3.ext", ... until one is free.
std::string freeName(const std::string& dir, const std::string& name) {
    if (!exists(dir + name)) return dir + name;
    const std::string stem = stemOf(name), ext = name.substr(stem.size());
    for (int n = 2;; ++n) {
        auto candidate = dir + stem + "-" + std::to_string(n) + ext;
        if (!exists(candidate)) return candidate;
    }
}

// The copy is named after what it holds, whatever the given file's name says.
std::string nameFor(const std::string& name, engine::ImageFormat format) {
    return stemOf(name) + (format == engine::ImageFormat::PNG ? ".png" : ".jpg");
}

}  // namespace

void PhotoAlbum::setFolder(std::string folder) {
    // File names are appended directly to the folder, so it must end in a slash.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    configured() = std::move(folder);
}

std::string PhotoAlbum::folder() {
    if (!configured().empty()) return configured();
    return engine::FileUtils::instance().getWritablePath() + "album/";
}

std::string PhotoAlbum::save(const std::string& path) {
    auto& files = engine::FileUtils::instance();
    // The pictures handed over are the game's own, saved in the writable folder: never
    // looked up among the resources.
    const bool asGiven = path.empty() || engine::FileUtils::isAbsolutePath(path);
    const std::string full = asGiven ? path : files.getWritablePath() + path;
    if (full.empty() || !exists(full)) {
        engine::log::write("saveToPhotosAlbum: no picture at \"" + path + "\"");
        return {};
    }
    auto data = engine::FileUtils::readFile(full);
    if (!data) return {};
    // An empty or foreign file (what a failed save leaves) is no photo.
    auto format = engine::image::formatOf(*data);
    if (!format) {
        engine::log::write("saveToPhotosAlbum: \"" + path + "\" holds no PNG or JPEG picture (" +
                           std::to_string(data->size()) + " bytes)");
        return {};
    }
    auto dir = folder();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    auto target = freeName(dir, nameFor(full.substr(full.rfind('/') + 1), *format));
    if (!files.writeFileAtomic(target, *data)) return {};
    return target;
}

}  // namespace host
