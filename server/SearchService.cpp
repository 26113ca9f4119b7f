#include "server/SearchService.h"

#include "server/ContentTypes.h"
#include "server/SearchQuery.h"
#include "server/SearchWorld.h"

namespace worlds {

Response SearchService::handle(const Request& req) {
    const RequestTarget& url = req.url;
    const SearchCheck check =
        checkSearch({url.param("action"), url.param("stoplimit"), url.param("q")});
    Response res;
    if (!check.query) {
        res.setText(400, check.error, "text/plain");
        return res;
    }
    const SearchQuery& q = *check.query;
    const auto list = index_.current();
    const auto found = findWorlds(*list, q.term, q.stopLimit);
    res.setText(200, found.empty() ? noMatchWorld(q.term) : searchResultsWorld(q.term, found),
                kVrmlType);
    return res;
}

}  // namespace worlds
