#pragma once
// The game with no art pack: the resources are an empty folder and the stand-in pack the build
// made is all there is, as for a newcomer's first `make play`. Puts the files' settings back
// when it goes.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/TempDir.h"

namespace test {

class StandInPack {
public:
    StandInPack() {
        auto& files = engine::FileUtils::instance();
        saved_ = {files.getResourceRoot(), files.getSearchPaths(), files.getFallbackFolder(),
                  files.writablePathSetting()};
        std::filesystem::create_directories(noPack_);
        files.setResourceRoot(noPack_);
        files.setSearchPaths({});
        files.setFallbackFolder(PARLOUR_STANDINS_DIR);
        files.setWritablePath(writable_.path());
        engine::TextureCache::instance().removeAllTextures();
        engine::TextureCache::instance().setResolver(
            [](const std::string& p) { return engine::FileUtils::instance().fullPathForFilename(p); });
    }
    ~StandInPack() {
        auto& files = engine::FileUtils::instance();
        engine::TextureCache::instance().removeAllTextures();
        engine::TextureCache::instance().setResolver(nullptr);
        files.setResourceRoot(saved_.root);
        files.setSearchPaths(saved_.paths);
        files.setFallbackFolder(saved_.fallback);
        files.setWritablePath(saved_.writable);
    }
    StandInPack(const StandInPack&) = delete;
    StandInPack& operator=(const StandInPack&) = delete;

    // The empty folder standing in for the art pack, and the game's writable folder.
    const std::string& noPack() const { return noPack_; }
    std::string writable() const { return writable_.path(); }

private:
    struct Saved {
        std::string root;
        std::vector<std::string> paths;
        std::string fallback, writable;
    } saved_;
    TempDir writable_, work_;
    std::string noPack_ = work_.path() + "no-assets";
};

}  // namespace test
