#include "vrml/text/RepeatedFields.h"

#include <algorithm>

namespace vrml {

void RepeatedFields::openNode() {
    nodes_.emplace_back();
}

void RepeatedFields::closeNode() {
    if (!nodes_.empty()) {
        nodes_.pop_back();
    }
}

void RepeatedFields::element(std::size_t begin, int defs) {
    if (nodes_.empty() || nodes_.back().empty() || nodes_.back().back().ended) {
        return;
    }
    Given& last = nodes_.back().back();
    last.end = begin;
    last.endDef = defs;
    last.ended = true;
}

std::optional<RepeatedFields::Given> RepeatedFields::nodeField(std::string_view name,
                                                               std::size_t begin, int defs) {
    if (nodes_.empty()) {
        return std::nullopt;
    }
    std::vector<Given>& given = nodes_.back();
    std::optional<Given> earlier;
    const auto it =
        std::find_if(given.begin(), given.end(), [&](const Given& g) { return g.name == name; });
    if (it != given.end()) {
        earlier = *it;
        given.erase(it);
    }
    Given g;
    g.name = std::string(name);
    g.begin = begin;
    g.firstDef = defs;
    given.push_back(std::move(g));
    return earlier;
}

void RepeatedFields::used(int defId, std::size_t begin, std::size_t end) {
    uses_.push_back(Use{defId, {begin, end}});
}

std::vector<RepeatedFields::Span> RepeatedFields::usesOf(const Given& g) const {
    std::vector<Span> out;
    for (const Use& u : uses_) {
        const bool inside = u.span.first >= g.begin && u.span.second <= g.end;
        if (u.defId >= g.firstDef && u.defId < g.endDef && !inside) {
            out.push_back(u.span);
        }
    }
    return out;
}

}  // namespace vrml
