#include "level/content/ContentReader.h"

#include "platform/services/FileIO.h"

namespace sprout {

bool ContentReader::ReadArtPath(const Json& obj, std::string_view key, const std::string& where, std::string& out) {
    std::string path;
    if (!ReadString(obj, key, where, path, false)) return false;
    // Paths come from data: keep them inside the art folder.
    bool bad = path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos;
    size_t start = 0;
    while (!bad && start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        std::string_view part(path.data() + start, (end == std::string::npos ? path.size() : end) - start);
        if (part == ".." || part.empty()) bad = true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (bad) {
        Error(Key(where, key), "art path \"" + path + "\" must be a relative path inside content/art (no \"..\")");
        return false;
    }
    if (!art_dir_.empty() && !FileExists(art_dir_ + "/" + path)) {
        Error(Key(where, key), "art \"" + path + "\" does not exist in content/art");
        return false;
    }
    out = path;
    return true;
}

}  // namespace sprout
