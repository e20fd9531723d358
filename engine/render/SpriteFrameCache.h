#pragma once
// Named frames from frame sheets (an XML property list beside its texture).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Reads a sheet once (later calls with the same path do nothing). The texture named in
    // its metadata (else the sheet's name with .png) is looked up beside the sheet.
    // False, with a log line and no frames added, when the sheet or its texture is unusable.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
    bool isLoaded(const std::string& plistPath) const { return loaded_.count(plistPath) > 0; }

    void addSpriteFrame(const Ptr<SpriteFrame>& frame, const std::string& name);
    // Null for an unknown name.
    Ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& plistPath, const std::string* texturePath);

    std::map<std::string, Ptr<SpriteFrame>> frames_;
    std::set<std::string> loaded_;
    std::map<std::string, std::vector<std::string>> namesBySheet_;
};

}  // namespace engine
