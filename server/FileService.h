#pragma once
// Answers a request for a file of the root folder, whole or one byte range.
#include "server/FileCache.h"
#include "server/HttpMessage.h"
#include "server/PathResolver.h"

namespace worlds {

class FileService {
  public:
    explicit FileService(const PathResolver& resolver);
    Response handle(const Request& req);

  private:
    const PathResolver& resolver_;
    FileCache cache_;
};

}  // namespace worlds
