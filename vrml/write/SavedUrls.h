#pragma once
// How a saved file refers to the images, sounds, Inlines, links and
// EXTERNPROTO files of its world: relative to its own place when both are
// local files, absolute otherwise, so they resolve from the new place.
#include <string>

namespace vrml {

class SavedUrls {
  public:
    // source: the address the world came from; savedPath: the new file.
    SavedUrls(std::string source, std::string savedPath);

    // url as the scene holds it: absolute (as the loader resolved it) or
    // relative to the source document (PROTO bodies, VRML 1.0). Links to a
    // place in the same world ("#name") and other schemes stay as they are.
    std::string rewrite(const std::string& url) const;

  private:
    std::string target(const std::string& url) const;

    std::string source_;
    std::string saved_;
    bool remoteSource_;
};

}  // namespace vrml
