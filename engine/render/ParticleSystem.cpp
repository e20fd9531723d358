/*
 * Reads particle descriptions, simulates the emitter they describe and draws each live particle as
 * a tinted, turned and scaled quad. A property list becomes a ParticleConfig, and applyConfig()
 * derives the emission rate and finds a picture. Once the node has entered, a per-frame timer
 * feeds elapsed time to update(), which cuts it into slices; each slice emits new particles and
 * then ages, moves or removes the live ones. Particles keep offsets from the point where they were
 * born, and localPosition() turns these into present node space for both drawing and queries.
 * Random numbers come from one seeded generator, so equal seeds and equal time steps repeat the
 * same effect.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string_view>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDegToRad = kPi / 180.0f;
// A long frame is simulated in slices no longer than this, so emission and motion stay
// close to what steady frames give.
constexpr float kMaxSlice = 1.0f / 30;
// Beyond this many slices in one update the oldest time is skipped: its particles are dead.
constexpr int kMaxSlices = 1800;
// Embedded pictures larger than this once inflated are refused.
constexpr std::size_t kMaxInflated = 16u << 20;

// Keys are matched exactly first, then ignoring case: editors disagree on capitals
// ("FinishParticleSizeVariance").
const json* find(const json& dict, std::string_view key) {
    // The pointer returned leads into `dict`, so it holds only while the dictionary lives
    // unchanged. The slower scan runs only when the exact key is missing.
    if (auto it = dict.find(key); it != dict.end()) return &*it;
    for (auto it = dict.begin(); it != dict.end(); ++it) {
        const std::string& k = it.key();
        if (k.size() == key.size() &&
            std::equal(k.begin(), k.end(), key.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return &*it;
    }
    return nullptr;
}

// A finite number under any of `keys`, or `fallback`. Numbers written as strings count.
float number(const json& dict, std::initializer_list<std::string_view> keys, float fallback) {
    // The order of the keys is their priority. A value that cannot be used (text without a number,
    // a list, an infinity) does not end the search: the next key is tried, then the fallback.
    for (auto key : keys) {
        const json* v = find(dict, key);
        if (!v) continue;
        double d = fallback;
        if (v->is_number()) d = v->get<double>();
        else if (v->is_boolean()) d = v->get<bool>() ? 1 : 0;
        else if (v->is_string()) {
            const std::string& s = v->get_ref<const std::string&>();
            char* end = nullptr;
            d = std::strtod(s.c_str(), &end);
            // strtod() leaves `end` at the start when it finds no number. Trailing text is
            // tolerated, so "12px" reads as 12.
            if (end == s.c_str()) continue;
        } else continue;
        // The clamp also keeps the result inside the range of int, which matters where the caller
        // casts it.
        if (std::isfinite(d)) return static_cast<float>(std::clamp(d, -1e9, 1e9));
    }
    return fallback;
}

std::string text(const json& dict, std::string_view key) {
    const json* v = find(dict, key);
    return v && v->is_string() ? v->get<std::string>() : std::string();
}

ParticleColor color(const json& dict, const std::string& prefix) {
    // The joined names are temporaries that number() sees only as views; they live until the end
    // of the return statement, which is long enough. A missing channel counts as 0, alpha
    // included.
    return {number(dict, {prefix + "Red"}, 0), number(dict, {prefix + "Green"}, 0), number(dict, {prefix + "Blue"}, 0),
            number(dict, {prefix + "Alpha"}, 0)};
}

// --- embedded pictures ---------------------------------------------------------------------

std::string decodeBase64(std::string_view in) {
    // Takes both the standard alphabet and the URL form with '-' and '_'.
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    std::string out;
    out.reserve(in.size() * 3 / 4);
    unsigned acc = 0;
    int bits = 0;
    for (char c : in) {
        if (c == '=') break;
        int v = value(c);
        if (v < 0) continue;  // line breaks and spaces inside <data>
        // Old bits are never cleared: they leave at the top of the unsigned accumulator, and the
        // 0xff mask hides them on output. For "TWFu", T = 19 and W = 22 make 1238 with 12 bits
        // held; shifted right by 4 that is 77, or 'M', and 4 bits wait for the next character.
        acc = (acc << 6) | unsigned(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((acc >> bits) & 0xff));
        }
    }
    // Fewer than 8 bits left over are padding and are dropped.
    return out;
}

bool looksCompressed(std::string_view data) {
    if (data.size() < 2) return false;
    // A gzip stream starts with 1f 8b. A zlib header has 8 in the low nibble and is a multiple of
    // 31 as a 16-bit number: 78 9c is 30876 = 31 * 996. PNG (89) and TIFF (49 or 4d) have other
    // low nibbles, so plain pictures are not taken for compressed ones.
    auto b0 = static_cast<unsigned char>(data[0]), b1 = static_cast<unsigned char>(data[1]);
    bool gzip = b0 == 0x1f && b1 == 0x8b;
    bool zlib = (b0 & 0x0f) == 8 && ((b0 << 8) | b1) % 31 == 0;
    return gzip || zlib;
}

// gzip or zlib stream -> bytes; nullopt (with `why`) on a damaged stream or one that inflates
// past kMaxInflated.
std::optional<std::string> inflateAll(std::string_view in, std::string* why) {
    *why = "damaged compressed image data";
    // `why` already holds the damage text and keeps it after a success, so it means something only
    // when nullopt is returned.
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib tell gzip and zlib headers apart by
    // itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    std::string out;
    char buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(buf, sizeof buf - zs.avail_out);
        // Checked after each buffer, so the output passes the limit by at most one buffer before
        // the loop gives up.
        if (out.size() > kMaxInflated) {
            *why = "compressed image data too large: over " + std::to_string(kMaxInflated) + " bytes once inflated";
            rc = Z_MEM_ERROR;
            break;
        }
        // All input is used and the output buffer still has room, yet the end marker has not come:
        // the stream stops short.
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) { rc = Z_DATA_ERROR; break; }  // truncated
    }
    inflateEnd(&zs);
    // Only a stream that reached its end marker counts; a partial picture is not handed on.
    // inflateEnd() comes first so that its memory is released on this path too.
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

// The picture a description embeds: base64 of a PNG or TIFF, usually gzipped. The inflate
// limit bounds the file; the decoder's size limit bounds the texels it claims.
Ptr<Texture> textureFromEmbedded(const std::string& base64, std::string* why) {
    std::string raw = decodeBase64(base64);
    if (raw.empty()) { *why = "empty image data"; return nullptr; }
    if (looksCompressed(raw)) {
        auto inflated = inflateAll(raw, why);
        if (!inflated) return nullptr;
        raw = std::move(*inflated);
    }
    image::Decoded d = image::read(raw);
    // A damaged picture that still decoded is used and only logged; `why` is for the case where
    // there is no texture.
    if (!d.texture) *why = d.error;
    else if (!d.damage.empty()) log::write("ParticleSystem: embedded texture damaged (" + d.damage + ")");
    return d.texture;
}

// The named picture beside the description, else on the search paths; null when neither
// place has a usable one (`why` then says what was wrong with a file found, and stays empty
// when there was none). Nothing is logged: an embedded picture may do.
Ptr<Texture> textureFromFile(const std::string& name, const std::string& baseDir, std::string* why) {
    // A file that exists but cannot be read does not stop the search, so a usable one on the
    // search paths can still stand in for it.
    for (const std::string& candidate : {baseDir + name, name}) {
        if (!FileUtils::instance().isFileExist(candidate)) continue;
        Ptr<Texture> t = TextureCache::instance().tryAddImage(FileUtils::instance().fullPathForFilename(candidate), why);
        if (t) return t;
    }
    return nullptr;
}

// A white dot fading out to its rim, for emitters without a picture.
const Ptr<Texture>& softDot() {
    // Made on first use and shared by the emitters that have no picture, so its pixels must not be
    // changed afterwards.
    static const Ptr<Texture> dot = [] {
        constexpr int n = 32;
        Ptr<Texture> t = Texture::create(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
                // Distance from the centre is 0 in the middle and 1 at the rim; corners lie beyond
                // 1 and are clamped to clear. Squaring makes the edge softer: halfway out f is 0.5
                // and alpha is 255 * 0.25, rounded to 64.
                float f = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                auto a = static_cast<std::uint32_t>(std::lround(255 * f * f));
                t->pixels()[y * n + x] = (a << 24) | (a << 16) | (a << 8) | a;
            }
        t->markDirty();
        return t;
    }();
    return dot;
}

std::string directoryOf(const std::string& path) {
    // The slash is kept so that a file name can be appended directly: "fx/a.plist" gives "fx/". A
    // path without a slash gives "", and the name is then tried as it stands.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::uint32_t hashOf(const std::string& s) {
    // FNV-1a, which relies on unsigned arithmetic wrapping. The same path gives the same value in
    // each run, unlike std::hash, which makes no such promise.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// --- description --------------------------------------------------------------------------

std::optional<ParticleConfig> ParticleConfig::fromPropertyList(const json& d, std::string* error) {
    // Only a wrong top level is an error. Missing or unreadable entries take their defaults,
    // mostly 0, so a sparse description still loads. `error` may be null.
    if (!d.is_object()) {
        if (error) *error = "the top level is not a dictionary";
        return std::nullopt;
    }
    ParticleConfig c;
    // Exactly 1 selects radial motion; any other value falls back to gravity.
    c.mode = number(d, {"emitterType"}, 0) == 1 ? Mode::Radial : Mode::Gravity;
    c.gravity = {number(d, {"gravityx"}, 0), number(d, {"gravityy"}, 0)};
    c.speed = number(d, {"speed"}, 0);
    c.speedVariance = number(d, {"speedVariance"}, 0);
    c.radialAcceleration = number(d, {"radialAcceleration"}, 0);
    // Two spellings of the key are accepted here and for the tangential variance; the first one
    // wins if both are present.
    c.radialAccelerationVariance = number(d, {"radialAccelVariance", "radialAccelerationVariance"}, 0);
    c.tangentialAcceleration = number(d, {"tangentialAcceleration"}, 0);
    c.tangentialAccelerationVariance = number(d, {"tangentialAccelVariance", "tangentialAccelerationVariance"}, 0);
    c.maxRadius = number(d, {"maxRadius"}, 0);
    c.maxRadiusVariance = number(d, {"maxRadiusVariance"}, 0);
    c.minRadius = number(d, {"minRadius"}, 0);
    c.minRadiusVariance = number(d, {"minRadiusVariance"}, 0);
    c.rotatePerSecond = number(d, {"rotatePerSecond"}, 0);
    c.rotatePerSecondVariance = number(d, {"rotatePerSecondVariance"}, 0);
    c.lifespan = number(d, {"particleLifespan"}, 0);
    c.lifespanVariance = number(d, {"particleLifespanVariance"}, 0);
    c.angle = number(d, {"angle"}, 0);
    c.angleVariance = number(d, {"angleVariance"}, 0);
    c.startSize = number(d, {"startParticleSize"}, 0);
    c.startSizeVariance = number(d, {"startParticleSizeVariance"}, 0);
    c.finishSize = number(d, {"finishParticleSize"}, 0);
    c.finishSizeVariance = number(d, {"finishParticleSizeVariance"}, 0);
    c.rotationStart = number(d, {"rotationStart"}, 0);
    c.rotationStartVariance = number(d, {"rotationStartVariance"}, 0);
    c.rotationEnd = number(d, {"rotationEnd"}, 0);
    c.rotationEndVariance = number(d, {"rotationEndVariance"}, 0);
    c.startColor = color(d, "startColor");
    c.startColorVariance = color(d, "startColorVariance");
    c.finishColor = color(d, "finishColor");
    c.finishColorVariance = color(d, "finishColorVariance");
    float maxParticles = number(d, {"maxParticles"}, 0);
    // Clamped while still a float, so the cast to int cannot overflow.
    c.maxParticles = static_cast<int>(std::clamp(maxParticles, 0.0f, float(kParticleLimit)));
    // A negative duration means endless emission, see step().
    c.duration = number(d, {"duration"}, -1);
    c.sourcePosition = {number(d, {"sourcePositionx"}, 0), number(d, {"sourcePositiony"}, 0)};
    c.sourcePositionVariance = {number(d, {"sourcePositionVariancex"}, 0), number(d, {"sourcePositionVariancey"}, 0)};
    c.blendFuncSource = static_cast<int>(number(d, {"blendFuncSource"}, 1));
    c.blendFuncDestination = static_cast<int>(number(d, {"blendFuncDestination"}, 771));
    c.textureFileName = text(d, "textureFileName");
    c.textureImageData = text(d, "textureImageData");
    return c;
}

// --- life cycle ---------------------------------------------------------------------------

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// Returns an emitter in every case: on failure it is empty and inactive, so callers need no null
// check. The seed comes from the path as given, so two emitters made from the same path draw the
// same random sequence.
Ptr<ParticleSystem> ParticleSystem::create(const std::string& plistPath) {
    Ptr<ParticleSystem> ps(new ParticleSystem());
    ps->setRandomSeed(hashOf(plistPath));
    std::string full = FileUtils::instance().fullPathForFilename(plistPath);
    if (full.empty() || !FileUtils::instance().isFileExist(full)) {
        log::write("ParticleSystem: cannot find \"" + plistPath + "\"; the emitter stays empty");
        return ps;
    }
    auto tree = PropertyList::parseFile(full);
    // The reason reported if parsing yields nothing; fromPropertyList() replaces it when the list
    // parses but has the wrong shape.
    std::string why = "it is not a property list";
    std::optional<ParticleConfig> config;
    if (tree) config = ParticleConfig::fromPropertyList(*tree, &why);
    if (!config) {
        log::write("ParticleSystem: cannot read \"" + plistPath + "\" (" + why + "); the emitter stays empty");
        return ps;
    }
    // Uses the directory of the resolved file and not of the name passed in, since the picture is
    // expected beside the file actually found.
    ps->applyConfig(*config, directoryOf(full));
    if (!ps->loaded_) log::write("ParticleSystem: \"" + plistPath + "\" describes no particles; the emitter stays empty");
    return ps;
}

// With no base directory, a texture name is looked up as it stands. No seed is set here, so the
// generator starts from its default state.
Ptr<ParticleSystem> ParticleSystem::createWithConfig(const ParticleConfig& config) {
    Ptr<ParticleSystem> ps(new ParticleSystem());
    ps->applyConfig(config, "");
    return ps;
}

void ParticleSystem::applyConfig(const ParticleConfig& config, const std::string& baseDir) {
    config_ = config;
    // Clamped again because a config built in code has not been through the parser's limits.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, ParticleConfig::kParticleLimit);
    // A lifespan of 0 with a variance is how editors write a burst: an unbounded rate fills
    // every free slot at once, and each particle lives up to the variance.
    loaded_ = config_.maxParticles > 0 && config_.lifespan + std::abs(config_.lifespanVariance) > 0;
    // Chosen so that births balance deaths: 100 particles living 2 seconds give 50 a second, which
    // keeps about 100 alive. A rate of 0 makes step() skip emission.
    emissionRate_ = !loaded_                 ? 0
                    : config_.lifespan > 0 ? config_.maxParticles / config_.lifespan
                                           : std::numeric_limits<float>::infinity();
    // The source position becomes the node's own position, so emit() applies only its variance,
    // and moving the node moves the source.
    setPosition(config_.sourcePosition);
    // step() does not emit beyond this count, so adding particles during the simulation does not
    // reallocate.
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));

    // The picture: a file beside the description (or on the search paths), else the
    // embedded one, else the soft dot. Files often name a picture they do not ship and
    // embed it instead, so only a description with no usable picture is reported.
    const std::string& name = config_.textureFileName;
    const std::string& data = config_.textureImageData;
    std::string fileWhy, dataWhy;
    // `fileWhy` stays empty when no file was found, which is how the message below tells "not
    // found" from "unusable".
    if (!name.empty()) texture_ = textureFromFile(name, baseDir, &fileWhy);
    if (!texture_ && !data.empty()) texture_ = textureFromEmbedded(data, &dataWhy);
    if (!texture_ && (!name.empty() || !data.empty())) {
        std::string fault;
        if (!name.empty())
            fault = "texture \"" + name + "\" " + (fileWhy.empty() ? "not found" : "unusable (" + fileWhy + ")");
        if (!data.empty()) fault += (fault.empty() ? "" : " and ") + std::string("embedded texture unusable (") + dataWhy + ")";
        log::write("ParticleSystem: " + fault + "; drawing dots");
    }
    active_ = loaded_;
}

// A null texture is allowed and makes draw() use the soft dot.
void ParticleSystem::setTexture(const Ptr<Texture>& t) { texture_ = t; }

void ParticleSystem::didEnter() {
    // Restarts the clock on entry, so time spent off the stage is not simulated in one leap.
    lastTime_ = Director::instance().getTotalTime();
    // A timer that is still scheduled from an earlier entry is kept rather than joined by a second
    // one.
    if (!timer_ || !Director::instance().scheduler().isScheduled(timer_)) {
        // A zero interval runs once per frame; the step length comes from the clock.
        timer_ = schedule([this](float) {
            double now = Director::instance().getTotalTime();
            // No previous time, or a clock that went backwards, counts as a step of 0, which
            // update() ignores.
            double dt = lastTime_ < 0 || now < lastTime_ ? 0 : now - lastTime_;
            lastTime_ = now;
            update(static_cast<float>(dt));
        }, 0);
    }
}

// The marker for "no previous time", read by the timer callback above.
void ParticleSystem::willExit() { lastTime_ = -1; }

// --- control ------------------------------------------------------------------------------

void ParticleSystem::resetSystem() {
    // Starts the effect afresh without reseeding, so the new run continues the random sequence
    // instead of repeating the last one. An emitter that was never loaded stays inactive.
    particles_.clear();
    active_ = loaded_;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleSystem::stopSystem() {
    // Stops emission only: live particles go on moving and ageing in step() until their time runs
    // out.
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// --- simulation ---------------------------------------------------------------------------

float ParticleSystem::random11() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    // The state must not be 0, because xorshift never leaves it and would give -1 each time.
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2, so the
    // result is at least -1 and always below 1.
    return static_cast<float>(rng_ >> 8) / float(1u << 23) - 1.0f;
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    // Rounded up, then the time is shared evenly: 0.05 s makes 2 slices of 0.025 s rather than a
    // full slice and a remainder. The cap on slices equals 60 s of simulated time.
    int slices = static_cast<int>(std::ceil(dt / kMaxSlice));
    if (slices > kMaxSlices) {
        dt = kMaxSlice * kMaxSlices;
        slices = kMaxSlices;
    }
    float slice = dt / slices;
    for (int i = 0; i < slices; ++i) step(slice);
}

void ParticleSystem::step(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1.0f / emissionRate_;
        // Emission time builds up only while there is a free slot; otherwise a full emitter would
        // save it up and release a burst once particles died.
        if (getParticleCount() < config_.maxParticles) emitCounter_ += dt;
        // At 50 a second the interval is 0.02 s: a step of 0.033 emits one and carries over 0.013,
        // and the next emits two and carries over 0.006. With an infinite rate the interval is 0
        // and the counter does not shrink, so only the particle count ends the loop.
        while (getParticleCount() < config_.maxParticles && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // Checked after emission, so a duration of 0 still gets one slice of particles, and the
        // slice that crosses the end emits in full.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        // Particles emitted above are aged in this same step, so one born with no life left is
        // removed before it can be drawn.
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. i stays where it is, because the particle moved in has not been aged
            // yet.
            p = particles_.back();
            particles_.pop_back();
        }
    }
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    // Negative lives are cut to 0. With lifespan 0 and variance 2, a draw of 0.5 lives 1 s and a
    // draw of -0.5 dies in the step that made it.
    p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
    // The order of the random11() calls in this method fixes what a seed looks like; adding,
    // removing or swapping one changes all later particles.
    p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
    switch (positionType_) {
    // The origin records where the emitter stood at birth, in world space for Free and in the
    // parent's space for Relative. Grouped particles need none, as they follow the node.
    case ParticlePositionType::Free: p.origin = convertToWorldSpace({0, 0}); break;
    case ParticlePositionType::Relative: p.origin = getPosition(); break;
    case ParticlePositionType::Grouped: break;
    }

    auto colorAt = [&](const ParticleColor& base, const ParticleColor& var) {
        return ParticleColor{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                             clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    ParticleColor start = colorAt(c.startColor, c.startColorVariance);
    ParticleColor end = colorAt(c.finishColor, c.finishColorVariance);
    // Replaces a life of 0 so that the rates below do not divide by zero; such a particle is gone
    // in the same step anyway.
    float life = p.timeToLive > 0 ? p.timeToLive : 1;
    p.color = start;
    // Changes per second that reach the end colour just as the life runs out: from 1 to 0 over 2 s
    // is -0.5.
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    float startSize = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
    p.size = startSize;
    // A finish size of exactly -1 means the particle keeps its start size; no rate is set and no
    // random number is drawn.
    if (c.finishSize != -1) {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
        p.deltaSize = (endSize - startSize) / life;
    }
    float startSpin = c.rotationStart + c.rotationStartVariance * random11();
    float endSpin = c.rotationEnd + c.rotationEndVariance * random11();
    p.rotation = startSpin;
    // Degrees per second; draw() converts the rotation to radians.
    p.deltaRotation = (endSpin - startSpin) / life;

    float a = (c.angle + c.angleVariance * random11()) * kDegToRad;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float s = c.speed + c.speedVariance * random11();
        // `dir` is a velocity and not a unit vector, so speed needs no field of its own.
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * random11();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * random11();
    } else {
        // Particles start at the maximum radius and travel to the minimum one over their life, so
        // a minimum above the maximum makes them move outwards.
        float startRadius = c.maxRadius + c.maxRadiusVariance * random11();
        float endRadius = c.minRadius + c.minRadiusVariance * random11();
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = a;
        // Stored in radians per second in spite of the field's name, to match `angle`, which
        // advance() adds it to.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
        // The particle sits opposite its angle: angle 0 and radius 10 give (-10, 0). advance()
        // uses the same signs, and the two must agree or particles would jump on their first step.
        p.pos = p.pos + Vec2(-std::cos(a), -std::sin(a)) * startRadius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) {
    if (config_.mode == ParticleConfig::Mode::Gravity) {
        Vec2 radial;
        // At exactly the birth origin there is no direction and dividing by the length would fail,
        // so only gravity acts there.
        if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity is updated before position, so this step's acceleration already counts in this
        // step's movement; swapping the lines would change every path.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // Position is recomputed from angle and radius and not accumulated, so it stays on the
        // intended curve.
        p.pos = Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
    // draw() relies on channels staying within 0 to 1, since it scales them into bytes.
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

Vec2 ParticleSystem::localPosition(const Particle& p, const Affine& fromWorld, const Affine& fromParent) const {
    switch (positionType_) {
    // Takes the birthplace back into the node's present space. If the emitter has since moved 10
    // to the right, without turn or scale, the origin comes out at (-10, 0) and the particle stays
    // behind. The offset p.pos is added in node space, so it still turns and scales with the node.
    case ParticlePositionType::Free: return p.pos + fromWorld.apply(p.origin);
    case ParticlePositionType::Relative: return p.pos + fromParent.apply(p.origin);
    case ParticlePositionType::Grouped: break;
    }
    return p.pos;
}

std::vector<Vec2> ParticleSystem::particleWorldPositions() const {
    Affine toWorld = nodeToWorldTransform();
    // The inverses are the same for all particles, so they are worked out once outside the loop.
    Affine fromWorld = toWorld.inverse(), fromParent = parentToNodeTransform();
    std::vector<Vec2> out;
    out.reserve(particles_.size());
    for (const Particle& p : particles_) out.push_back(toWorld.apply(localPosition(p, fromWorld, fromParent)));
    return out;
}

// --- drawing ------------------------------------------------------------------------------

void ParticleSystem::draw(DrawContext& ctx, const Affine& world, float alpha) {
    // Leaves early before any transform is inverted.
    if (particles_.empty() || alpha <= 0) return;
    const Texture& tex = texture_ ? *texture_ : *softDot();
    float w = float(tex.width()), h = float(tex.height());
    if (w <= 0 || h <= 0) return;
    TextureQuad quad;
    quad.texture = &tex;
    quad.source = Rect(0, 0, w, h);
    // Centred on (0, 0), so the matrix below turns and scales each particle about its middle.
    quad.dest = Rect(-w / 2, -h / 2, w, h);
    // Textures are premultiplied, so SRC_ALPHA and ONE sources draw alike; only the
    // destination factor tells glow from plain.
    BlendMode blend = isAdditive() ? BlendMode::Additive : BlendMode::Normal;
    // Birth origins are undone with the node's own transforms, whereas the caller's `world` only
    // places the result on the target.
    Affine fromWorld = nodeToWorldTransform().inverse(), fromParent = parentToNodeTransform();
    Color3B nodeColor = getColor();
    float longest = std::max(w, h);
    for (const Particle& p : particles_) {
        float a = p.color.a * alpha;
        // An alpha of 0.002 is about half a step of an 8-bit channel, so skipping it is not
        // visible.
        if (a <= 0.002f || p.size <= 0) continue;
        Vec2 at = localPosition(p, fromWorld, fromParent);
        // The particle's size sets the longer side and the shape is kept: a 64 by 32 picture at
        // size 16 has scale 0.25 and is drawn 16 by 8.
        float s = p.size / longest;
        float rad = p.rotation * kDegToRad;
        float cs = std::cos(rad) * s, sn = std::sin(rad) * s;
        // Clockwise turn in the y-up node space, then scale, centred on the particle.
        Affine m{cs, -sn, sn, cs, at.x, at.y};
        // Particle and node colours multiply, so a white node leaves the particle's colour alone.
        // Alpha is passed separately in `a`.
        Color3B tint{static_cast<unsigned char>(std::lround(p.color.r * nodeColor.r)),
                     static_cast<unsigned char>(std::lround(p.color.g * nodeColor.g)),
                     static_cast<unsigned char>(std::lround(p.color.b * nodeColor.b))};
        // `m` acts first, taking the quad into node space, and `world` then places it.
        ctx.drawTexture(quad, world * m, a, tint, blend);
    }
}

}  // namespace engine
