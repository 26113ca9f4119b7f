#include "server/SearchService.h"

#include <regex>

#include "server/ContentTypes.h"
#include "server/SearchQuery.h"
#include "server/SearchWorld.h"

namespace worlds {
namespace {

constexpr size_t kMaxHostBytes = 255;

std::optional<std::string> param(const httplib::Request& req, const char* name) {
    if (!req.has_param(name)) {
        return std::nullopt;
    }
    return req.get_param_value(name);
}

bool plainHost(std::string_view host) {
    static const std::regex kHost(
        R"(^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?|\[[0-9A-Fa-f:.]+\])(:[0-9]{1,5})?$)");
    return !host.empty() && host.size() <= kMaxHostBytes &&
           std::regex_match(host.begin(), host.end(), kHost);
}

}  // namespace

std::string baseUrlFor(std::string_view hostHeader, std::string_view localIp, int localPort) {
    if (plainHost(hostHeader)) {
        return "http://" + std::string(hostHeader);
    }
    const bool v6 = localIp.find(':') != std::string_view::npos;
    const std::string host = v6 ? "[" + std::string(localIp) + "]" : std::string(localIp);
    return "http://" + host + ":" + std::to_string(localPort);
}

void SearchService::handle(const httplib::Request& req, httplib::Response& res) {
    const SearchCheck check =
        checkSearch({param(req, "action"), param(req, "stoplimit"), param(req, "q")});
    if (!check.query) {
        res.status = 400;
        res.set_content(check.error, "text/plain");
        return;
    }
    const SearchQuery& q = *check.query;
    const auto list = index_.current();
    const auto found = findWorlds(*list, q.term, q.stopLimit);
    const std::string base =
        baseUrlFor(req.get_header_value("Host"), req.local_addr, req.local_port);
    res.set_content(found.empty() ? noMatchWorld(q.term) : searchResultsWorld(q.term, found, base),
                    kVrmlType);
}

}  // namespace worlds
