#pragma once
// Binary property lists ("bplist00") written by hand, object by object, for the shapes no
// editor writes and libplist's own writer cannot (it recurses, and copies shared values out):
// lists nested hundreds of thousands deep, values that hold themselves, one value referred to
// from many places. Header-only, so the fuzz targets' seed maker uses it too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

class BinaryPlistWriter {
public:
    // Each adds an object and answers its number, for others to refer to. References may
    // name objects added later (or the object itself).
    std::size_t array(std::vector<std::size_t> refs) { return add(0xA, {}, std::move(refs)); }
    // Keys and values in turn: key, value, key, value...
    std::size_t dict(std::vector<std::size_t> keysThenValues) {
        std::vector<std::size_t> refs;
        const std::size_t n = keysThenValues.size() / 2;
        for (std::size_t i = 0; i < n; ++i) refs.push_back(keysThenValues[2 * i]);
        for (std::size_t i = 0; i < n; ++i) refs.push_back(keysThenValues[2 * i + 1]);
        return add(0xD, {}, std::move(refs), n);
    }
    std::size_t string(std::string_view ascii) { return add(0x5, std::string(ascii), {}, ascii.size()); }
    std::size_t data(std::string_view bytes) { return add(0x4, std::string(bytes), {}, bytes.size()); }
    std::size_t integer(std::uint8_t v) { return add(0x1, std::string(1, char(v)), {}, 0, false); }
    std::size_t uid(std::uint8_t v) { return add(0x8, std::string(1, char(v)), {}, 0, false); }
    // A number not yet used, for a reference the objects' own count does not reach.
    std::size_t count() const { return objects_.size(); }

    // The whole list, `root` at its top; offsets and references as narrow as they can be.
    std::string bytes(std::size_t root = 0) const {
        const int refSize = widthOf(objects_.size());
        std::string out = "bplist00";
        std::vector<std::uint64_t> offsets;
        for (const Object& o : objects_) {
            offsets.push_back(out.size());
            const std::size_t count = o.counted ? o.count : 0;
            if (!o.counted) {
                out.push_back(static_cast<char>(o.type << 4));
            } else if (count < 15) {
                out.push_back(static_cast<char>((o.type << 4) | count));
            } else {
                out.push_back(static_cast<char>((o.type << 4) | 0x0f));
                out.push_back(static_cast<char>(0x13));  // an 8-byte integer follows
                put(out, count, 8);
            }
            out += o.payload;
            for (std::size_t r : o.refs) put(out, r, refSize);
        }
        const std::uint64_t table = out.size();
        const int offsetSize = widthOf(table);
        for (std::uint64_t at : offsets) put(out, at, offsetSize);
        out += std::string(6, '\0');
        out.push_back(static_cast<char>(offsetSize));
        out.push_back(static_cast<char>(refSize));
        put(out, objects_.size(), 8);
        put(out, root, 8);
        put(out, table, 8);
        return out;
    }

private:
    struct Object {
        unsigned type;
        std::string payload;
        std::vector<std::size_t> refs;
        std::size_t count;
        bool counted;
    };
    std::size_t add(unsigned type, std::string payload, std::vector<std::size_t> refs, std::size_t count = SIZE_MAX,
                    bool counted = true) {
        if (count == SIZE_MAX) count = refs.size();
        objects_.push_back({type, std::move(payload), std::move(refs), count, counted});
        return objects_.size() - 1;
    }
    static int widthOf(std::uint64_t v) {
        int w = 1;
        while (w < 8 && (v >> (8 * w)) != 0) ++w;
        return w;
    }
    static void put(std::string& out, std::uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }

    std::vector<Object> objects_;
};

// Object k is the array [k-1, k-1], down to `leaf` (object 0): `levels` arrays in a few
// hundred bytes that copy out to 2^levels leaves.
inline std::string sharedReferences(int levels, std::string_view leafText = {}) {
    BinaryPlistWriter w;
    if (leafText.empty()) w.integer(1);
    else w.string(leafText);
    for (int k = 1; k <= levels; ++k) w.array({std::size_t(k - 1), std::size_t(k - 1)});
    return w.bytes(std::size_t(levels));
}

// `depth` arrays, each holding the next. With `cycle`, the innermost holds the outermost
// instead of being empty.
inline std::string nestedArrays(int depth, bool cycle = false) {
    BinaryPlistWriter w;
    for (int i = 0; i < depth; ++i) {
        const bool last = i == depth - 1;
        if (last && !cycle) w.array({});
        else w.array({last ? 0 : std::size_t(i + 1)});
    }
    return w.bytes(0);
}

}  // namespace test
