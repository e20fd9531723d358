// Feeds arbitrary binary property lists to the property-list reader: it must answer a value or
// nothing, never crash, hang or leak, and never answer more than a list may hold. A list that
// refers to one value from many places is the danger: a few hundred bytes that copy out to
// gigabytes. The converter is also run with limits small enough for a fuzzer's inputs to pass
// them, and what it makes is measured: values and text within those limits, or nothing.
// Seeds: the build's make-bplist-seeds writes them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/BinaryPropertyList.h"
#include "engine/platform/PropertyList.h"

namespace {

using engine::PropertyList;

// Values (keys included) and bytes of text in the tree, walked without recursion.
struct Size {
    std::uint64_t values = 0, textBytes = 0;
};

Size sizeOf(const nlohmann::json& root) {
    Size size;
    std::vector<const nlohmann::json*> pending{&root};
    while (!pending.empty()) {
        const nlohmann::json* v = pending.back();
        pending.pop_back();
        ++size.values;
        if (v->is_string()) size.textBytes += v->get_ref<const std::string&>().size();
        if (v->is_object())
            for (auto it = v->begin(); it != v->end(); ++it) {
                ++size.values;
                size.textBytes += it.key().size();
                pending.push_back(&*it);
            }
        if (v->is_array())
            for (const auto& item : *v) pending.push_back(&item);
    }
    return size;
}

// The same measures of the XML form: every element but the <plist> wrapper is a value or a
// key; text is what <string>, <key> and <data> hold, less the line breaks <data> is cut into.
Size sizeOfXml(std::string_view xml) {
    Size size;
    bool inText = false;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '<') {
            std::string_view tag = xml.substr(i + 1, 8);
            inText = tag.starts_with("string>") || tag.starts_with("key>") || tag.starts_with("data>");
            const char next = i + 1 < xml.size() ? xml[i + 1] : '\0';
            if (next >= 'a' && next <= 'z' && !tag.starts_with("plist")) ++size.values;
        } else if (inText && xml[i] != '\n' && xml[i] != '\t' && xml[i] != ' ') {
            ++size.textBytes;
        }
    }
    return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::log::setConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.starts_with("bplist00")) return 0;  // the XML reader has its own target

    // Text grows as it becomes XML and then JSON: UTF-16 to UTF-8 by half, data to base64 by a
    // third, '&' to "&amp;" five times.
    if (auto value = PropertyList::parseString(bytes, "fuzz")) {
        const Size s = sizeOf(*value);
        if (s.values > PropertyList::kMaxValues || s.textBytes > 6 * PropertyList::kMaxFileBytes) __builtin_trap();
    }
    constexpr engine::binary_plist::Limits kSmall{.maxDepth = 8, .maxValues = 24, .maxTextBytes = 64};
    if (auto xml = engine::binary_plist::toXml(bytes, kSmall, nullptr)) {
        const Size s = sizeOfXml(*xml);
        if (s.values > kSmall.maxValues || s.textBytes > 6 * kSmall.maxTextBytes) __builtin_trap();
    }
    return 0;
}
