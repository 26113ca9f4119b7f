#pragma once
// Answers /search3d.cgi with a world of the matching worlds.
#include <httplib.h>

#include <string>
#include <string_view>

#include "server/WorldIndex.h"

namespace worlds {

// The search's path as the pattern the routes match.
inline constexpr const char* kSearchPattern = R"(/search3d\.cgi)";

// "http://" and the request's Host when it is a plain host[:port], else the
// address the request came in on.
std::string baseUrlFor(std::string_view hostHeader, std::string_view localIp, int localPort);

class SearchService {
  public:
    explicit SearchService(WorldIndex& index) : index_(index) {}
    void handle(const httplib::Request& req, httplib::Response& res);

  private:
    WorldIndex& index_;
};

}  // namespace worlds
