#pragma once
// Binary property lists ("bplist00", as editors and tools may save frame sheets and particle
// descriptions), read with libplist and handed on in their XML form, so that one reader
// decides what every value becomes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::binary_plist {

// Whether the bytes claim to be a binary list (of any version).
bool looksBinary(std::string_view bytes);

// What a list may grow to once read. A binary list refers to values by number, so one value
// may stand in many places; each place counts, as it will once copied out.
struct Limits {
    int maxDepth;                // values nested in one another
    std::uint64_t maxValues;     // every value, dictionary keys included
    std::uint64_t maxTextBytes;  // string and data bytes (UTF-16 strings at two a unit)
};

// The XML form of a binary list within the limits, measured before anything is converted;
// nullopt (with `error`) when it is malformed or beyond them.
std::optional<std::string> toXml(std::string_view bytes, const Limits& limits, std::string* error);

}  // namespace engine::binary_plist
