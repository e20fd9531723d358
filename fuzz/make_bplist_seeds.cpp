// Writes the binary property-list fuzzer's seeds into a folder: lists shaped as frame sheets
// and particle descriptions (by libplist's writer, as tools save them) and the shapes only a
// hand-made list has (values shared by many places, deep nesting, a value holding itself).
#include <cstdio>
#include <fstream>
#include <string>

#include <plist/plist.h>

#include "tests/support/BinaryPlistWriter.h"

namespace {

// Takes over the tree: it is freed here together with libplist's buffer, so a caller must not
// touch its root or any node placed in it afterwards. The string is built from pointer and length
// because a binary list holds zero bytes, at which a plain C string would end.
std::string binaryOf(plist_t tree) {
    char* bytes = nullptr;
    std::uint32_t size = 0;
    plist_to_bin(tree, &bytes, &size);
    std::string out(bytes, size);
    plist_to_bin_free(bytes);
    plist_free(tree);
    return out;
}

std::string frameSheet() {
    plist_t frame = plist_new_dict();
    plist_dict_set_item(frame, "frame", plist_new_string("{{0,0},{8,8}}"));
    plist_dict_set_item(frame, "offset", plist_new_string("{0,0}"));
    plist_dict_set_item(frame, "rotated", plist_new_bool(0));
    plist_dict_set_item(frame, "sourceSize", plist_new_string("{8,8}"));
    plist_t frames = plist_new_dict();
    plist_dict_set_item(frames, "a.png", frame);
    // A dict owns the nodes set in it, and freeing the sheet frees them all. Setting the same
    // frame under both names would free it twice, so the second entry gets its own copy.
    plist_dict_set_item(frames, "b.png", plist_copy(frame));
    plist_t metadata = plist_new_dict();
    plist_dict_set_item(metadata, "format", plist_new_uint(2));
    plist_dict_set_item(metadata, "textureFileName", plist_new_string("sheet.png"));
    plist_t sheet = plist_new_dict();
    plist_dict_set_item(sheet, "frames", frames);
    plist_dict_set_item(sheet, "metadata", metadata);
    return binaryOf(sheet);
}

std::string particle() {
    plist_t d = plist_new_dict();
    plist_dict_set_item(d, "maxParticles", plist_new_real(120));
    plist_dict_set_item(d, "particleLifespan", plist_new_real(0.8));
    plist_dict_set_item(d, "textureFileName", plist_new_string("dot.png"));
    plist_dict_set_item(d, "textureImageData", plist_new_string("H4sIAAAAAAAAA2NgAAIAAAAA"));
    // The length is given because the bytes end in a zero, which belongs to the data.
    plist_dict_set_item(d, "blob", plist_new_data("\x1f\x8b\x08\x00", 4));
    plist_t list = plist_new_array();
    plist_array_append_item(list, plist_new_uint(1));
    // Text outside ASCII, which a binary list stores as UTF-16, so this seed reaches the reader's
    // other string form.
    plist_array_append_item(list, plist_new_string("caf\xc3\xa9"));
    plist_dict_set_item(d, "list", list);
    return binaryOf(d);
}

std::string sharedDict() {
    test::BinaryPlistWriter w;
    const std::size_t key = w.string("k"), leaf = w.data("\x01\x02\x03");
    std::size_t inner = w.dict({key, leaf});
    // Each round makes a dict that refers to the previous one twice, so the copies double when
    // references are followed. After four rounds the 5 stored dicts read as 1 + 2 + 4 + 8 + 16 =
    // 31, and the leaf appears 16 times.
    for (int i = 0; i < 4; ++i) inner = w.dict({key, inner, w.string("again"), inner});
    return w.bytes(inner);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-bplist-seeds FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const std::pair<const char*, std::string> seeds[] = {
        {"frames.bplist", frameSheet()},
        {"particle.bplist", particle()},
        {"shared-arrays.bplist", test::sharedReferences(4)},
        {"shared-string.bplist", test::sharedReferences(3, "leaf")},
        {"shared-dict.bplist", sharedDict()},
        {"nested.bplist", test::nestedArrays(8)},
        {"cycle.bplist", test::nestedArrays(3, true)},
    };
    for (const auto& [name, bytes] : seeds) {
        // Opening replaces a seed of the same name but does not create the folder, which must
        // exist. Binary mode keeps line-end bytes as they are.
        std::ofstream out(folder + name, std::ios::binary);
        out << bytes;
        // A file that could not be opened also ends up here. The first failure stops the run with
        // status 1, leaving the seeds already written in place; a wrong command line gives 2.
        if (!out) {
            std::fprintf(stderr, "make-bplist-seeds: cannot write %s%s\n", folder.c_str(), name);
            return 1;
        }
    }
    return 0;
}
