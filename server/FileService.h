#pragma once
// Answers a request for a file of the root folder.
#include <httplib.h>

#include "server/FileCache.h"
#include "server/PathResolver.h"

namespace worlds {

class FileService {
  public:
    explicit FileService(const PathResolver& resolver);
    void handle(const httplib::Request& req, httplib::Response& res);

  private:
    void streamLarge(const std::filesystem::path& file, httplib::Response& res);

    const PathResolver& resolver_;
    FileCache cache_;
};

}  // namespace worlds
