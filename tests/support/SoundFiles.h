#pragma once
// Sound files made in the test with the same codec libraries that make real ones.
#include <string>

namespace test {

// A short mono AAC tone in an MPEG-4 audio file (.m4a), as the button clicks are stored.
// Empty when the codec library has no AAC encoder.
std::string aacTone(const std::string& scratchFile, double seconds = 0.2);

}  // namespace test
