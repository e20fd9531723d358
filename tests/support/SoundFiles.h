#pragma once
// Sound files made in the test with the same codec libraries that make real ones, and the
// hostile shapes the decoder must survive, built byte by byte.
#include <string>

namespace test {

// A short mono AAC tone in an MPEG-4 audio file (.m4a), as the button clicks are stored.
// Empty when the codec library has no AAC encoder.
std::string aacTone(const std::string& scratchFile, double seconds = 0.2);

// An ADTS AAC stream at 22.05 kHz that goes from stereo to mono half-way, as two encoder runs
// joined end to end make it. Empty when the codec library has no AAC encoder.
std::string aacStereoThenMono(const std::string& scratchFile, double secondsEach = 0.1);

// MPEG audio frames of silence (all-zero side information), as many as asked, each 1152
// samples at 48 kHz (MPEG-1) or 576 at 8 kHz (MPEG-2.5, the most sound per byte).
enum class SilentFrame { Mono48k, Stereo48k, Mono32k, Mono8k };
std::string silentMpegFrames(SilentFrame kind, int count);
// Seconds of silence as an MP3 of 8 kHz frames: 432 s (about 76 MB once decoded to 44.1 kHz
// stereo) fit in 432 KB.
std::string silentMp3(double seconds);

// An MP3 of a few silent frames behind an ID3v2.4 tag whose one frame claims far more than
// the tag holds: what the mixer's tag reader reads outside its buffer for.
std::string mp3WithDamagedTag();

// A 16-bit mono WAV whose LIST chunk claims `claimed` bytes though the file ends after a few:
// decoders that believe it reserve (and zero) that much.
std::string wavWithListClaiming(unsigned claimed);

}  // namespace test
