#pragma once
// A request as the services see it, and the answer they give.
#include <sys/types.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/RequestTarget.h"

namespace worlds {

struct Request {
    std::string method;  // GET or HEAD
    std::string target;  // as sent
    RequestTarget url;   // decoded path and query
    std::string range;   // the Range header, empty when none
    std::string remoteIp;
};

// A file answered with sendfile, closed when the last answer using it is done.
struct OpenFile {
    int fd = -1;
    ~OpenFile();
};

struct Response {
    int status = 200;
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;  // more header lines
    // The body: bytes in memory, or a part of an open file.
    std::shared_ptr<const std::string> bytes;
    size_t offset = 0;
    size_t length = 0;
    std::shared_ptr<OpenFile> file;
    bool close = false;  // the connection ends after this answer

    void setText(int statusCode, std::string text, const char* type);
    void setBytes(std::shared_ptr<const std::string> data, size_t from, size_t count);
    void setFile(std::shared_ptr<OpenFile> open, size_t from, size_t count);
};

// The reason phrase of a status code.
const char* reasonOf(int status);

}  // namespace worlds
