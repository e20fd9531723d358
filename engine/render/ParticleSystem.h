#pragma once
// Particle emitters described by property-list files: a gravity or radial emitter that
// spawns maxParticles / lifespan particles a second, moves them on the virtual clock and
// draws each as its tinted, scaled texture (or a soft dot) with the file's blend mode.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Node.h"

namespace engine {

class Texture;

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

// What a description file says about an emitter; angles in degrees, times in seconds.
struct ParticleConfig {
    enum class Mode { Gravity = 0, Radial = 1 };
    Mode mode = Mode::Gravity;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

    // Radial mode: particles spiral from maxRadius towards minRadius.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float lifespan = 0, lifespanVariance = 0;
    float angle = 0, angleVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float finishSize = 0, finishSizeVariance = 0;  // -1: keep the start size
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;
    ParticleColor startColor, startColorVariance, finishColor, finishColorVariance;

    int maxParticles = 0;
    float duration = -1;  // -1: emits until stopped
    Vec2 sourcePosition, sourcePositionVariance;

    // GL blend factor numbers as the files store them.
    int blendFuncSource = 1, blendFuncDestination = 771;

    std::string textureFileName;
    std::string textureImageData;  // base64 of a (usually gzipped) PNG

    // Files are trusted only this far: a larger count is cut down to it.
    static constexpr int kParticleLimit = 10000;

    // Reads the dictionary of a description file; nullopt (with `error` set) when it is
    // not a dictionary. Missing keys keep their defaults.
    static std::optional<ParticleConfig> fromPropertyList(const nlohmann::json& dict, std::string* error);
};

enum class ParticlePositionType {
    Free,      // particles stay where they were born in the world when the emitter moves
    Relative,  // they follow the emitter's parent but not the emitter's own moves
    Grouped,   // they move with the emitter
};

class ParticleSystem : public Node {
public:
    struct Particle {
        Vec2 pos;     // offset from `origin`, in emitter units
        Vec2 origin;  // where the emitter stood at birth (world or parent space, by type)
        ParticleColor color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // Radial mode.
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // Never null: a missing or corrupt file is logged and gives an emitter without particles.
    static Ptr<ParticleSystem> create(const std::string& plistPath);
    static Ptr<ParticleSystem> createWithConfig(const ParticleConfig& config);

    // Starts emitting afresh: live particles are dropped and the duration starts again.
    void resetSystem();
    void start() { resetSystem(); }
    void restart() { resetSystem(); }
    // Ends emission; particles already out live out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // False for an emitter whose file could not be read.
    bool isLoaded() const { return loaded_; }

    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    int getTotalParticles() const { return config_.maxParticles; }
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond > 0 ? perSecond : 0; }
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    ParticlePositionType getPositionType() const { return positionType_; }
    void setPositionType(ParticlePositionType t) { positionType_ = t; }
    const ParticleConfig& config() const { return config_; }

    // Additive when the destination factor is ONE.
    bool isAdditive() const { return config_.blendFuncDestination == 1; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(const Ptr<Texture>& t);

    // The generator is seeded from the file path, so a run repeats exactly; tests may pick.
    void setRandomSeed(std::uint32_t seed) { rng_ = seed ? seed : 0x9e3779b9u; }

    // Advances the simulation; the node's per-frame timer calls it while it runs.
    void update(float dt);

    const std::vector<Particle>& particles() const { return particles_; }
    // Each live particle's centre in world (design) coordinates.
    std::vector<Vec2> particleWorldPositions() const;

    void draw(DrawContext& ctx, const Affine& world, float alpha) override;

protected:
    ParticleSystem();
    ~ParticleSystem() override;
    void didEnter() override;
    void willExit() override;

private:
    void applyConfig(const ParticleConfig& config, const std::string& baseDir);
    void step(float dt);
    void emit();
    void advance(Particle& p, float dt);
    // Maps a particle's stored position to emitter space as the emitter stands now.
    Vec2 localPosition(const Particle& p, const Affine& fromWorld, const Affine& fromParent) const;
    float random11();

    ParticleConfig config_;
    bool loaded_ = false;
    bool active_ = false;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    std::vector<Particle> particles_;
    std::uint32_t rng_ = 0x9e3779b9u;
    Ptr<Texture> texture_;

    TimerId timer_ = 0;
    double lastTime_ = -1;  // the clock at the last update; -1 while off the scene
};

}  // namespace engine
