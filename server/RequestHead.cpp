#include "server/RequestHead.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

namespace worlds {
namespace http = boost::beast::http;
namespace {

constexpr std::string_view kHeadEnd = "\r\n\r\n";

std::string str(boost::beast::string_view s) {
    return std::string(s.data(), s.size());
}

// The parts of a whole head that the server uses.
HeadParse parseWhole(std::string_view head, const HeadLimits& limits) {
    http::request_parser<http::empty_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.maxHeadBytes));
    parser.eager(false);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(head.data(), head.size()), ec);
    if (ec || !parser.is_header_done()) {
        return {HeadStatus::Malformed, 0, {}};
    }
    const auto& msg = parser.get();
    HeadParse out{HeadStatus::Complete, head.size(), {}};
    out.head.method = str(msg.method_string());
    out.head.knownMethod = msg.method() != http::verb::unknown;
    out.head.target = str(msg.target());
    out.head.version = msg.version() == 10 ? 10 : 11;
    out.head.keepAlive = msg.keep_alive();
    out.head.hasBody =
        parser.chunked() || (parser.content_length() && *parser.content_length() > 0);
    out.head.range = str(msg[http::field::range]);
    return out;
}

}  // namespace

std::string_view firstLineOf(std::string_view bytes) {
    const size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

HeadParse parseRequestHead(std::string_view bytes, const HeadLimits& limits) {
    const size_t lineEnd = bytes.find('\n');
    const size_t lineBytes = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    if (lineBytes > limits.maxRequestLine) {
        return {HeadStatus::LineTooLong, 0, {}};
    }
    const size_t end = bytes.find(kHeadEnd);
    const size_t headBytes = end == std::string_view::npos ? bytes.size() : end + kHeadEnd.size();
    if (headBytes > limits.maxHeadBytes) {
        return {HeadStatus::HeadTooBig, 0, {}};
    }
    if (end == std::string_view::npos) {
        return {HeadStatus::NeedMore, 0, {}};
    }
    return parseWhole(bytes.substr(0, headBytes), limits);
}

}  // namespace worlds
