#pragma once
// The desktop's photo album: a folder the saved pictures are copied into.
#include <string>

namespace host {

class PhotoAlbum {
public:
    // Where pictures go; empty (the default) means "album/" in the writable folder.
    static void setFolder(std::string folder);
    static std::string folder();

    // Copies the image file at `path` (a relative one is taken in the writable folder) into
    // the album under its own name (numbered when that name is taken) and returns the copy's
    // full path, or "" with a log line. Engine thread.
    static std::string save(const std::string& path);
};

}  // namespace host
