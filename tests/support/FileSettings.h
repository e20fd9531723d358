#pragma once
// Keeps the file services' settings (the resource root, the search paths, the stand-in folder
// and the writable folder) and puts them back when it goes, however the test ends.
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"

namespace test {

class FileSettings {
public:
    FileSettings() {
        auto& files = engine::FileUtils::instance();
        root_ = files.getResourceRoot();
        paths_ = files.getSearchPaths();
        fallback_ = files.getFallbackFolder();
        writable_ = files.writablePathSetting();
    }
    ~FileSettings() {
        auto& files = engine::FileUtils::instance();
        files.setResourceRoot(root_);
        files.setSearchPaths(paths_);
        files.setFallbackFolder(fallback_);
        files.setWritablePath(writable_);
    }
    FileSettings(const FileSettings&) = delete;
    FileSettings& operator=(const FileSettings&) = delete;

private:
    std::string root_;
    std::vector<std::string> paths_;
    std::string fallback_, writable_;
};

}  // namespace test
