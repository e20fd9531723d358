#pragma once
// Binary property lists ("bplist00", as editors and tools may save frame sheets and particle
// descriptions), read with libplist and handed on in their XML form, so that one reader
// decides what every value becomes.
#include <optional>
#include <string>
#include <string_view>

namespace engine::binary_plist {

// Whether the bytes claim to be a binary list (of any version).
bool looksBinary(std::string_view bytes);

// The XML form of a binary list nested at most `maxDepth` values deep; nullopt (with `error`)
// when it is malformed or deeper.
std::optional<std::string> toXml(std::string_view bytes, int maxDepth, std::string* error);

}  // namespace engine::binary_plist
