#pragma once
// The desktop's photo album: a folder the saved pictures are copied into.
#include <string>

namespace host {

class PhotoAlbum {
public:
    // Where pictures go; empty (the default) means "album/" in the writable folder.
    static void setFolder(std::string folder);
    static std::string folder();

    // Copies the PNG or JPEG picture at `path` (a relative one is taken in the writable
    // folder) into the album under its own name with the extension of what it holds (".png"
    // or ".jpg"), numbered when that name is taken, and returns the copy's full path; "" with
    // a log line when the file holds no picture or the copy cannot be written. Engine thread.
    static std::string save(const std::string& path);
};

}  // namespace host
