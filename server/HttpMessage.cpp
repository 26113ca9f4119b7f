#include "server/HttpMessage.h"

#include <unistd.h>

namespace worlds {

OpenFile::~OpenFile() {
    if (fd >= 0) {
        ::close(fd);
    }
}

void Response::setText(int statusCode, std::string text, const char* type) {
    status = statusCode;
    contentType = type;
    const size_t n = text.size();
    setBytes(std::make_shared<const std::string>(std::move(text)), 0, n);
}

void Response::setBytes(std::shared_ptr<const std::string> data, size_t from, size_t count) {
    bytes = std::move(data);
    file.reset();
    offset = from;
    length = count;
}

void Response::setFile(std::shared_ptr<OpenFile> open, size_t from, size_t count) {
    file = std::move(open);
    bytes.reset();
    offset = from;
    length = count;
}

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 416:
            return "Range Not Satisfiable";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Error";
    }
}

}  // namespace worlds
