#include "engine/platform/BinaryPropertyList.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <plist/plist.h>

namespace engine::binary_plist {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUnreadable = "not a readable binary property list";

std::uint64_t bigEndian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// libplist reads containers recursively with no bound on depth: a few hundred kilobytes of
// nested arrays overflow the stack. And it copies a value out at every place that refers to
// it: a few hundred bytes whose object k is the array [k-1, k-1] expand to gigabytes. So the
// object graph is measured first, without recursion and without copying: depth, and the
// values and text the tree would hold once copied out. The layout is the trailer (last 32
// bytes: offset size, reference size, object count, root, offset table position), the offset
// table, and objects whose marker's high nibble says array (0xA), set (0xC) or dictionary
// (0xD) with a count and that many references (twice for a dictionary), or data (0x4), an
// ASCII (0x5) or UTF-16 (0x6, two bytes a unit) string with a count of bytes or units, and
// UIDs (0x8), which become a dictionary each.
// A list this walk cannot follow is refused here: libplist follows more than an honest file
// holds (objects inside the header, for one), and what it follows unmeasured could expand.
class GraphCheck {
public:
    explicit GraphCheck(std::string_view bytes) : data_(reinterpret_cast<const unsigned char*>(bytes.data())), size_(bytes.size()) {}

    // False with `error` when the graph is deeper than the limit, holds itself, would expand
    // past the limits, or cannot be laid out at all.
    bool check(const Limits& limits, std::string* error) {
        if (!readTrailer()) return fail(error, std::string(kUnreadable));
        const std::string tooMany = "more than " + std::to_string(limits.maxValues) + " values once shared ones are copied out";
        const std::string tooMuchText =
            "more than " + std::to_string(limits.maxTextBytes) + " bytes of text once shared values are copied out";
        // Every object of an honest file is part of the tree.
        if (objects_ > limits.maxValues) return fail(error, tooMany);
        enum : unsigned char { Unseen, Open, Done };
        std::vector<unsigned char> state(objects_, Unseen);
        std::vector<std::uint16_t> height(objects_, 0);  // longest path down, counting the object
        std::vector<std::uint64_t> values(objects_, 0);  // in the copied-out tree, counting the object
        std::vector<std::uint64_t> text(objects_, 0);    // string and data bytes, likewise
        struct Frame {
            std::uint64_t object;
            Contents contents;
            std::size_t next = 0;
        };
        std::vector<Frame> stack;
        auto open = [&](std::uint64_t object) {
            std::optional<Contents> contents = contentsOf(object);
            if (!contents) return false;
            state[object] = Open;
            stack.push_back({object, std::move(*contents)});
            return true;
        };
        if (!open(root_)) return fail(error, std::string(kUnreadable));
        while (!stack.empty()) {
            if (int(stack.size()) > limits.maxDepth) return fail(error, "nesting deeper than " + std::to_string(limits.maxDepth));
            Frame& top = stack.back();
            if (top.next == top.contents.children.size()) {
                std::uint16_t h = 0;
                std::uint64_t n = top.contents.values, t = std::min(top.contents.textBytes, limits.maxTextBytes + 1);
                // The sums stop just past their limits, so they never overflow.
                for (std::uint64_t c : top.contents.children) {
                    h = std::max(h, height[c]);
                    n = std::min(n + values[c], limits.maxValues + 1);
                    t = std::min(t + text[c], limits.maxTextBytes + 1);
                }
                if (n > limits.maxValues) return fail(error, tooMany);
                if (t > limits.maxTextBytes) return fail(error, tooMuchText);
                height[top.object] = static_cast<std::uint16_t>(h + 1);
                values[top.object] = n;
                text[top.object] = t;
                state[top.object] = Done;
                stack.pop_back();
                continue;
            }
            std::uint64_t child = top.contents.children[top.next++];
            if (state[child] == Open) return fail(error, "a value contains itself");
            if (state[child] == Done) {
                if (int(stack.size()) + height[child] > limits.maxDepth)
                    return fail(error, "nesting deeper than " + std::to_string(limits.maxDepth));
                continue;
            }
            if (!open(child)) return fail(error, std::string(kUnreadable));
        }
        return true;
    }

private:
    static bool fail(std::string* error, std::string why) {
        if (error) *error = std::move(why);
        return false;
    }

    bool readTrailer() {
        if (size_ < 8 + 32) return false;
        const unsigned char* t = data_ + size_ - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        objects_ = bigEndian(t + 8, 8);
        root_ = bigEndian(t + 16, 8);
        table_ = bigEndian(t + 24, 8);
        auto sizeOk = [](int s) { return s >= 1 && s <= 8; };
        return sizeOk(offsetSize_) && sizeOk(refSize_) && objects_ > 0 && objects_ <= size_ && root_ < objects_ &&
               table_ >= 8 && table_ < size_ - 32 && objects_ <= (size_ - 32 - table_) / offsetSize_;
    }

    // What an object holds: the objects it refers to (a container's), the string or data
    // bytes it stores, and the values it becomes itself (a UID becomes a dictionary of one
    // key and its integer).
    struct Contents {
        std::vector<std::uint64_t> children;
        std::uint64_t textBytes = 0;
        std::uint64_t values = 1;
    };

    // Nullopt when the object cannot be followed: outside the object area, a count that is
    // not an integer of up to 8 bytes, references past the table or to no object.
    std::optional<Contents> contentsOf(std::uint64_t object) const {
        const std::uint64_t at = bigEndian(data_ + table_ + object * offsetSize_, offsetSize_);
        if (at < 8 || at >= table_) return std::nullopt;
        const unsigned type = data_[at] >> 4;
        std::uint64_t count = data_[at] & 0x0f, pos = at + 1;
        const bool counted = type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
        if (counted && count == 0x0f) {  // the count follows as an integer object: 0x1n, then 2^n bytes
            if (pos >= table_ || (data_[pos] >> 4) != 0x1 || (data_[pos] & 0x0f) > 3) return std::nullopt;
            const int bytes = 1 << (data_[pos] & 0x0f);
            if (pos + 1 + bytes > table_) return std::nullopt;
            count = bigEndian(data_ + pos + 1, bytes);
            pos += 1 + bytes;
        }
        Contents contents;
        if (type == 0x4 || type == 0x5 || type == 0x6) {
            // A count past the file's end is libplist's to refuse; it can hold no more than that.
            const std::uint64_t units = std::min<std::uint64_t>(count, size_);
            contents.textBytes = type == 0x6 ? 2 * units : units;
            return contents;
        }
        if (type == 0x8) contents.values = 3;
        if (type != 0xA && type != 0xC && type != 0xD) return contents;
        if (type == 0xD) {
            if (count > std::numeric_limits<std::uint64_t>::max() / 2) return std::nullopt;
            count *= 2;
        }
        if (count > (table_ - pos) / refSize_) return std::nullopt;
        contents.children.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t ref = bigEndian(data_ + pos + i * refSize_, refSize_);
            if (ref >= objects_) return std::nullopt;
            contents.children.push_back(ref);
        }
        return contents;
    }

    const unsigned char* data_;
    std::size_t size_;
    int offsetSize_ = 0, refSize_ = 0;
    std::uint64_t objects_ = 0, root_ = 0, table_ = 0;
};

}  // namespace

bool looksBinary(std::string_view bytes) { return bytes.starts_with("bplist"sv); }

std::optional<std::string> toXml(std::string_view bytes, const Limits& limits, std::string* error) {
    if (!bytes.starts_with("bplist00"sv)) {
        if (error) *error = std::string(kUnreadable) + " (only version 00 is read)";
        return std::nullopt;
    }
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        if (error) *error = std::string(kUnreadable) + " (over 4 GB)";
        return std::nullopt;
    }
    if (!GraphCheck(bytes).check(limits, error)) return std::nullopt;
    plist_t tree = nullptr;
    plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &tree);
    if (!tree) {
        if (error) *error = std::string(kUnreadable);
        return std::nullopt;
    }
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(tree, &xml, &length);
    plist_free(tree);
    if (!xml) {
        if (error) *error = std::string(kUnreadable);
        return std::nullopt;
    }
    std::string out(xml, length);
    plist_to_xml_free(xml);
    return out;
}

}  // namespace engine::binary_plist
