#include "vrml/load/WorldTally.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "vrml/text/ExpansionTally.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kTooManyNodes =
    "the world would have more than %s nodes once its USEs, PROTO instances and Inlines are "
    "expanded";
constexpr const char* kTooManyTriangles = "the world would have more than %s triangles";
constexpr const char* kTooDeep = "the world would nest deeper than %s levels";
constexpr const char* kTooManyInlines = "the world has more than %s Inlines";
constexpr const char* kIncludesItself = "it would include itself";

std::uint64_t limitOf(std::int64_t setting) {
    return setting < 0 ? 0 : static_cast<std::uint64_t>(setting);
}

}  // namespace

WorldTally::WorldTally(const LoadLimits& limits) : limits_(limits) {}

bool WorldTally::overLimit(std::uint64_t nodes, std::uint64_t triangles, int depth,
                           std::string* reason) const {
    if (nodes > limitOf(limits_.maxNodes)) {
        *reason = fillIn(kTooManyNodes, {std::to_string(limits_.maxNodes)});
    } else if (triangles > limitOf(limits_.maxTriangles)) {
        *reason = fillIn(kTooManyTriangles, {std::to_string(limits_.maxTriangles)});
    } else if (depth > limits_.maxNestingDepth) {
        *reason = fillIn(kTooDeep, {std::to_string(limits_.maxNestingDepth)});
    } else {
        return false;
    }
    return true;
}

bool WorldTally::startWorld(const std::string& address, const SceneCheck& check,
                            std::string* reason) {
    docs_.clear();
    inlines_ = 0;
    nodes_ = check.nodes;
    triangles_ = check.triangles;
    depth_ = check.depth;
    addDocument(address, check);
    docs_[address].weight = 1;
    return !overLimit(nodes_, triangles_, depth_, reason);
}

void WorldTally::addDocument(const std::string& address, const SceneCheck& check) {
    Doc& d = docs_[address];
    d.nodes = check.nodes;
    d.triangles = check.triangles;
    d.depth = check.depth;
}

bool WorldTally::knows(const std::string& address) const {
    return docs_.count(address) != 0;
}

// The documents `start` shows, itself first, each before those it inlines.
std::vector<std::string> WorldTally::reachableFrom(const std::string& start) const {
    std::vector<std::string> order;
    std::unordered_set<std::string> seen;
    std::vector<std::pair<std::string, std::size_t>> stack{{start, 0}};
    seen.insert(start);
    while (!stack.empty()) {
        auto& [doc, next] = stack.back();
        const std::vector<Link>& links = docs_.at(doc).links;
        if (next < links.size()) {
            const std::string& child = links[next++].to;
            if (seen.insert(child).second) {
                stack.emplace_back(child, 0);
            }
            continue;
        }
        order.push_back(doc);
        stack.pop_back();
    }
    std::reverse(order.begin(), order.end());
    return order;
}

bool WorldTally::link(const std::string& from, const InlineUse& place, const std::string& to,
                      std::string* reason) {
    if (docs_.count(from) == 0) {
        docs_[from].weight = 1;  // a node the host added, outside any document
    }
    docs_[to];
    const std::vector<std::string> reached = reachableFrom(to);
    if (std::find(reached.begin(), reached.end(), from) != reached.end()) {
        *reason = kIncludesItself;
        return false;
    }
    // What the new use brings: it adds to the weight of `to` and, through
    // their links, of every document below it.
    const Doc& parent = docs_.at(from);
    std::unordered_map<std::string, std::uint64_t> added{
        {to, saturatingMul(place.uses, parent.weight)}};
    std::unordered_map<std::string, int> offsets{
        {to, std::max(docs_.at(to).offset, parent.offset + place.depth + 1)}};
    std::uint64_t nodes = nodes_;
    std::uint64_t triangles = triangles_;
    int depth = depth_;
    for (const std::string& doc : reached) {
        const Doc& d = docs_.at(doc);
        const std::uint64_t more = added[doc];
        const int offset = std::max(offsets.count(doc) ? offsets[doc] : 0, d.offset);
        offsets[doc] = offset;
        nodes = saturatingAdd(nodes, saturatingMul(d.nodes, more));
        triangles = saturatingAdd(triangles, saturatingMul(d.triangles, more));
        depth = std::max(depth, offset + d.depth);
        for (const Link& l : d.links) {
            added[l.to] = saturatingAdd(added[l.to], saturatingMul(l.uses, more));
            offsets[l.to] = std::max(offsets.count(l.to) ? offsets[l.to] : 0, offset + l.depth + 1);
        }
    }
    if (overLimit(nodes, triangles, depth, reason)) {
        return false;
    }
    for (const std::string& doc : reached) {
        Doc& d = docs_.at(doc);
        d.weight = saturatingAdd(d.weight, added[doc]);
        d.offset = offsets[doc];
    }
    docs_.at(from).links.push_back(Link{to, place.uses, place.depth});
    nodes_ = nodes;
    triangles_ = triangles;
    depth_ = depth;
    return true;
}

bool WorldTally::countInline(std::string* reason) {
    if (inlines_ >= limits_.maxInlines) {
        *reason = fillIn(kTooManyInlines, {std::to_string(limits_.maxInlines)});
        return false;
    }
    ++inlines_;
    return true;
}

}  // namespace vrml
