/*
 * Builds the command lines for one sound without running them. soundCommands first adds the
 * command that fills the scratch wave, chosen by the sound's kind, then one that turns that wave
 * into the wanted format. The second reads what the first wrote, so they must run in order.
 */
#include "tools/standins/StandInSounds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace engine::standin {
namespace {

constexpr const char* kRate = "22050";

// Lower case, so "A.MP3" matches "mp3"; a path without a dot gives an empty string and so goes to
// ffmpeg.
std::string extensionOf(const std::string& path) {
    auto dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// A plucked note a beat long, quieter than the voices over it.
Command tune(const SoundEntry& s, const std::string& wave) {
    Command c{"sox", "-n", "-r", kRate, "-c", "1", wave};
    // A ":" starts a new sox effects chain once the one before has ended, so the notes follow each
    // other in one file.
    for (std::size_t i = 0; i < s.notes.size(); ++i) {
        if (i) c.push_back(":");
        const std::string beat = number(s.beat);
        if (s.notes[i] == "-") {
            // A rest is a near-silent beat, which keeps the later notes in time.
            c.insert(c.end(), {"synth", beat, "sine", "0", "gain", "-60"});
        } else {
            // The last 30% of the beat fades out: a beat of 0.5 gives "0.500" and "0.150".
            c.insert(c.end(), {"synth", beat, "pluck", s.notes[i], "fade", "0", beat, number(s.beat * 0.3), "gain", "-9"});
        }
    }
    return c;
}

}  // namespace

std::vector<Command> soundCommands(const SoundEntry& sound, const std::vector<std::string>& voiceArguments,
                                   const std::string& wave, const std::string& out) {
    std::vector<Command> commands;
    switch (sound.kind) {
        case SoundEntry::Kind::Voice: {
            Command c{"espeak-ng"};
            c.insert(c.end(), voiceArguments.begin(), voiceArguments.end());
            // "--" ends the options, so a line that begins with a dash is still spoken.
            c.insert(c.end(), {"-w", wave, "--", sound.say});
            commands.push_back(std::move(c));
            break;
        }
        case SoundEntry::Kind::Effect: {
            Command c{"sox", "-n", "-r", kRate, "-c", "1", wave};
            c.insert(c.end(), sound.sox.begin(), sound.sox.end());
            commands.push_back(std::move(c));
            break;
        }
        case SoundEntry::Kind::Music: commands.push_back(tune(sound, wave)); break;
    }
    // The formats sox writes itself; the others (the AAC of .m4a among them) go through ffmpeg.
    static const std::set<std::string> soxFormats{"wav", "mp3", "ogg", "flac", "aiff", "aif", "au", "caf"};
    if (soxFormats.count(extensionOf(out))) commands.push_back({"sox", wave, "-r", kRate, out});
    else commands.push_back({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i", wave, out});
    return commands;
}

}  // namespace engine::standin
