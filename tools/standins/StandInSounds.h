#pragma once
// The commands that make a stand-in sound: a voice line spoken by espeak-ng, an effect or a
// tune made by sox, first into a wave file and then written in the format the file name asks
// for (by sox where it can write that format, else by ffmpeg).
#include <string>
#include <vector>

#include "tools/standins/StandInManifest.h"

namespace engine::standin {

using Command = std::vector<std::string>;

// In order; `wave` is a scratch file, `out` the sound to make.
std::vector<Command> soundCommands(const SoundEntry& sound, const std::vector<std::string>& voiceArguments,
                                   const std::string& wave, const std::string& out);

}  // namespace engine::standin
