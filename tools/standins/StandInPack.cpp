#include "tools/standins/StandInPack.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/render/Canvas.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ThreadPool.h"
#include "tools/standins/Command.h"
#include "tools/standins/StandInPainter.h"
#include "tools/standins/StandInSounds.h"

namespace engine::standin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Raised whenever the painter draws anything differently, so every picture is made again.
constexpr const char* kPainterVersion = "painter 2";

class Hash {
public:
    Hash& add(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
        return *this;
    }
    Hash& add(const std::string& s) { return add(s.data(), s.size()).add("\0", 1); }
    std::string hex() const {
        char buf[17];
        std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h_));
        return buf;
    }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

std::string pixelHash(const Texture& t) {
    Hash h;
    h.add(kPainterVersion).add(std::to_string(t.width()) + "x" + std::to_string(t.height()));
    h.add(t.pixels(), std::size_t(t.width()) * std::size_t(t.height()) * 4);
    return h.hex();
}

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// Through the engine's checked, crash-safe write, as the pictures are: a full disk is told,
// and a file cut short never stands in the pack. "" or what went wrong.
std::string writeText(const std::string& file, const std::string& text) {
    std::string why;
    if (FileUtils::instance().writeFileAtomic(FileUtils::absolutePath(file), text, &why)) return {};
    return why.empty() ? std::string("cannot be written") : why;
}

// One file to make. `source` works out what the file is made from (for a picture that means
// drawing it) and says so as a hash; `make` writes the file from it, only when that differs
// from what the index says the file was made from; `drop` lets go of what `source` kept, made
// or not.
struct Job {
    std::string path;
    std::function<std::string()> source;
    std::function<std::string(const std::string& file)> make;  // "" or what went wrong
    std::function<void()> drop;
};

// Where a sheet's frames sit on its atlas, in rows up to 4096 wide. It hangs on the frame size
// and count alone, so the property list is written without painting the frames.
struct AtlasLayout {
    int width = 0, height = 0;
    std::vector<Rect> frames;
};

AtlasLayout sheetLayout(const SheetEntry& sheet) {
    const int w = int(sheet.look.size.width), h = int(sheet.look.size.height), n = int(sheet.frames.size());
    const int columns = std::clamp(4096 / std::max(1, w), 1, n);
    const int rows = (n + columns - 1) / columns;
    AtlasLayout layout{columns * w, rows * h, {}};
    for (int i = 0; i < n; ++i)
        layout.frames.push_back(Rect(float((i % columns) * w), float((i / columns) * h), float(w), float(h)));
    return layout;
}

Ptr<Texture> sheetAtlas(const SheetEntry& sheet) {
    const AtlasLayout layout = sheetLayout(sheet);
    const int n = int(layout.frames.size());
    Ptr<Texture> atlas = Texture::create(layout.width, layout.height);
    Canvas target(atlas->pixels(), atlas->width(), atlas->height(), atlas->stride());
    for (int i = 0; i < n; ++i) {
        Ptr<Texture> frame = paintFrame(sheet.look, sheet.frames[std::size_t(i)], i + 1, n);
        const Rect& r = layout.frames[std::size_t(i)];
        pixman_image_composite32(PIXMAN_OP_SRC, frame->image(), nullptr, target.image(), 0, 0, 0, 0, int(r.origin.x),
                                 int(r.origin.y), int(r.size.width), int(r.size.height));
    }
    atlas->markDirty();
    return atlas;
}

std::string sheetText(const SheetEntry& sheet, const std::string& textureName, const std::vector<Rect>& frames) {
    std::ostringstream o;
    o << kPlistHead << "<dict>\n  <key>frames</key>\n  <dict>\n";
    for (std::size_t i = 0; i < sheet.frames.size() && i < frames.size(); ++i) {
        const Rect& r = frames[i];
        const int x = int(r.origin.x), y = int(r.origin.y), w = int(r.size.width), h = int(r.size.height);
        o << "    <key>" << xmlEscape(sheet.frames[i]) << "</key>\n    <dict>\n"
          << "      <key>frame</key><string>{{" << x << "," << y << "},{" << w << "," << h << "}}</string>\n"
          << "      <key>offset</key><string>{0,0}</string>\n"
          << "      <key>rotated</key><false/>\n"
          << "      <key>sourceSize</key><string>{" << w << "," << h << "}</string>\n"
          << "    </dict>\n";
    }
    o << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
      << "    <key>format</key><integer>2</integer>\n"
      << "    <key>textureFileName</key><string>" << xmlEscape(textureName) << "</string>\n"
      << "  </dict>\n</dict>\n</plist>\n";
    return o.str();
}

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::map<std::string, std::string> readIndex(const fs::path& file) {
    std::map<std::string, std::string> index;
    // None yet (a first run) or unreadable: every file is made.
    FileUtils::ReadFailure quiet;
    const std::optional<std::string> text = FileUtils::readFile(file.string(), FileUtils::kDefaultMaxBytes, &quiet);
    if (!text) return index;
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object()) return index;
    for (const auto& [path, hash] : doc.items())
        if (hash.is_string()) index[path] = hash.get<std::string>();
    return index;
}

std::string emitterPropertyList(const EmitterEntry& emitter) {
    std::ostringstream o;
    o << kPlistHead << "<dict>\n";
    for (const auto& [key, value] : emitter.numbers) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6g", value);
        o << "  <key>" << xmlEscape(key) << "</key><real>" << buf << "</real>\n";
    }
    for (const auto& [key, value] : emitter.strings)
        o << "  <key>" << xmlEscape(key) << "</key><string>" << xmlEscape(value) << "</string>\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

// A picture is drawn on the worker that writes it, and dropped there once written or found
// current, so no more drawings are held at once than there are workers.
Job pictureJob(const std::string& path, std::function<Ptr<Texture>()> draw) {
    auto drawn = std::make_shared<Ptr<Texture>>();
    return Job{path,
               [draw = std::move(draw), drawn] {
                   *drawn = draw();
                   return pixelHash(**drawn);
               },
               [drawn, path](const std::string& file) {
                   const Texture& t = **drawn;
                   const bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
                   std::string why;
                   const bool ok = image::encode(t.pixels(), t.width(), t.height(), t.stride(), file,
                                                 jpeg ? ImageFormat::JPEG : ImageFormat::PNG, &why);
                   return ok ? std::string() : why.empty() ? std::string("cannot be written") : why;
               },
               [drawn] { drawn->reset(); }};
}

Job textJob(const std::string& path, std::function<std::string()> compose) {
    auto text = std::make_shared<std::string>();
    return Job{path,
               [compose = std::move(compose), text] {
                   *text = compose();
                   return Hash().add(*text).hex();
               },
               [text](const std::string& file) { return writeText(file, *text); },
               [text] { std::string().swap(*text); }};
}

// A sound is made by its commands, through a wave file of its own in `scratch`.
Job soundJob(const Manifest& manifest, const SoundEntry& s, const fs::path& scratch, const std::string& scratchName) {
    return Job{s.path,
               [&manifest, &s] {
                   // The commands with stand-in file names say all the sound is made from.
                   Hash h;
                   for (const Command& c : soundCommands(s, manifest.voiceArguments(), "WAVE", "OUT"))
                       for (const std::string& word : c) h.add(word);
                   return h.hex();
               },
               [&manifest, scratch, &s, scratchName](const std::string& file) {
                   const std::string wave = (scratch / (scratchName + ".wav")).string();
                   const std::string errors = (scratch / (scratchName + ".err")).string();
                   std::string why;
                   for (const Command& c : soundCommands(s, manifest.voiceArguments(), wave, file)) {
                       CommandResult r = runCommand(c, errors);
                       if (!r.ok()) {
                           why = c.front() + " failed (" + std::to_string(r.exitCode) + "): " + r.output;
                           std::error_code ignored;
                           fs::remove(file, ignored);
                           break;
                       }
                   }
                   std::error_code ignored;
                   fs::remove(wave, ignored);
                   return why;
               },
               [] {}};
}

// Every file the manifest names, as a job.
std::vector<Job> packJobs(const Manifest& manifest, const fs::path& scratch) {
    std::vector<Job> todo;
    for (const PictureEntry& p : manifest.pictures())
        todo.push_back(pictureJob(p.path, [&p] { return paint(p.look, p.path); }));
    for (const SheetEntry& s : manifest.sheets()) {
        todo.push_back(pictureJob(s.texture, [&s] { return sheetAtlas(s); }));
        todo.push_back(textJob(s.path, [&s] { return sheetText(s, baseName(s.texture), sheetLayout(s).frames); }));
    }
    for (const EmitterEntry& e : manifest.emitters())
        todo.push_back(textJob(e.path, [&e] { return emitterPropertyList(e); }));
    for (const SoundEntry& s : manifest.sounds())
        todo.push_back(soundJob(manifest, s, scratch, std::to_string(todo.size())));
    return todo;
}

// Makes each job's file unless the index says it is current; answers the new index.
std::map<std::string, std::string> runJobs(const std::vector<Job>& todo, const fs::path& folder,
                                           const std::map<std::string, std::string>& before, int jobs,
                                           PackReport& report) {
    std::map<std::string, std::string> after;
    std::mutex mutex;  // guards `after` and `report` while jobs run
    ThreadPool pool(std::max(1, jobs));
    pool.run(int(todo.size()), [&](int i) {
        const Job& job = todo[std::size_t(i)];
        const std::string hash = job.source();
        const fs::path file = folder / job.path;
        auto it = before.find(job.path);
        std::error_code fileError;
        const bool current = it != before.end() && it->second == hash && fs::exists(file, fileError);
        std::string why;
        if (!current) {
            fs::create_directories(file.parent_path(), fileError);
            why = fileError ? fileError.message() : job.make(file.string());
        }
        job.drop();
        std::lock_guard lock(mutex);
        if (!why.empty()) {
            report.problems.push_back(job.path + ": " + why);
            return;
        }
        after[job.path] = hash;
        ++(current ? report.kept : report.made);
    });
    return after;
}

}  // namespace

PackReport writePack(const Manifest& manifest, const std::string& folderName, int jobs) {
    PackReport report;
    const fs::path folder(folderName);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path scratch = folder / ".scratch";
    fs::create_directories(scratch, ec);
    if (ec) {
        report.problems.push_back("cannot make the folder " + folderName + ": " + ec.message());
        return report;
    }
    const std::map<std::string, std::string> before = readIndex(folder / kIndexFile);
    const std::map<std::string, std::string> after = runJobs(packJobs(manifest, scratch), folder, before, jobs, report);

    // What the manifest no longer names goes, so a real pack's absence is never hidden by it.
    for (const auto& [path, hash] : before) {
        if (after.count(path)) continue;
        std::error_code ignored;
        if (fs::remove(folder / path, ignored)) ++report.removed;
    }
    fs::remove_all(scratch, ec);

    json index = json::object();
    for (const auto& [path, hash] : after) index[path] = hash;
    if (std::string why = writeText((folder / kIndexFile).string(), index.dump(1)); !why.empty())
        report.problems.push_back(std::string(kIndexFile) + ": " + why);
    return report;
}

}  // namespace engine::standin
