#pragma once
// Answers /search3d.cgi with a world of the matching worlds.
#include "server/HttpMessage.h"
#include "server/WorldIndex.h"

namespace worlds {

// The decoded path of the search.
inline constexpr const char* kSearchPath = "/search3d.cgi";

class SearchService {
  public:
    explicit SearchService(WorldIndex& index) : index_(index) {}
    Response handle(const Request& req);

  private:
    WorldIndex& index_;
};

}  // namespace worlds
