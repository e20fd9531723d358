#pragma once
// The game with no art pack: the resources are an empty folder and the stand-in pack the build
// made is all there is, as for a newcomer's first `make play`. Puts the files' settings back
// when it goes.
#include <filesystem>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/FileSettings.h"
#include "tests/support/TempDir.h"

namespace test {

class StandInPack {
public:
    StandInPack() {
        auto& files = engine::FileUtils::instance();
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
        engine::TextureCache::instance().removeAllTextures();
        engine::TextureCache::instance().setResolver(nullptr);
    }
    StandInPack(const StandInPack&) = delete;
    StandInPack& operator=(const StandInPack&) = delete;

    // The empty folder standing in for the art pack, and the game's writable folder.
    const std::string& noPack() const { return noPack_; }
    std::string writable() const { return writable_.path(); }

private:
    TempDir writable_, work_;
    std::string noPack_ = work_.path() + "no-assets";
    FileSettings saved_;  // made last, so it goes first: the settings come back before the folders go
};

}  // namespace test
