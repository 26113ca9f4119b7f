#include "server/ContentTypes.h"

#include "server/VrmlText.h"

namespace worlds {
namespace {

struct TypeEntry {
    std::string_view suffix;
    const char* type;
};

// Longer suffixes first, so ".wrl.gz" wins over ".gz".
constexpr TypeEntry kTypes[] = {
    {".wrl.gz", kVrmlType},
    {".wrl", kVrmlType},
    {".wrz", kVrmlType},
    {".vrml", kVrmlType},
    {".x3dv", "model/x3d+vrml"},
    {".x3d", "model/x3d+xml"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".png", "image/png"},
    {".gif", "image/gif"},
    {".bmp", "image/bmp"},
    {".rgb", "image/x-rgb"},
    {".wav", "audio/wav"},
    {".mid", "audio/midi"},
    {".mp3", "audio/mpeg"},
    {".mpg", "video/mpeg"},
    {".mpeg", "video/mpeg"},
    {".txt", "text/plain; charset=utf-8"},
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".css", "text/css"},
    {".js", "text/javascript"},
    {".json", "application/json"},
    {".gz", "application/gzip"},
};

constexpr const char* kDefaultType = "application/octet-stream";

}  // namespace

std::string contentTypeFor(std::string_view fileName) {
    const std::string name = lowerAscii(fileName);
    for (const TypeEntry& t : kTypes) {
        if (name.size() >= t.suffix.size() &&
            std::string_view(name).substr(name.size() - t.suffix.size()) == t.suffix) {
            return t.type;
        }
    }
    return kDefaultType;
}

}  // namespace worlds
