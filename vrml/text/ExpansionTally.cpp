#include "vrml/text/ExpansionTally.h"

#include <algorithm>
#include <limits>

namespace vrml {
namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
constexpr int kDeepest = 1 << 30;

int addDepth(int a, int b) {
    return static_cast<int>(std::min<std::int64_t>(std::int64_t{a} + b, kDeepest));
}

}  // namespace

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b) {
    return a > kMost - b ? kMost : a + b;
}

std::uint64_t saturatingMul(std::uint64_t a, std::uint64_t b) {
    return (a != 0 && b > kMost / a) ? kMost : a * b;
}

void ExpansionTally::beginNode(int depth, const Expansion* protoBody) {
    Open o;
    o.base = depth;
    o.sum.nodes = 1;
    o.sum.depth = 1;  // its braces
    o.sum.made = 1;
    o.body = protoBody;
    open_.push_back(o);
}

Expansion ExpansionTally::endNode(int defId) {
    Open o = open_.back();
    open_.pop_back();
    if (o.body != nullptr) {
        // Where the body takes the instance's node values in is not known:
        // they count as if they stood below its deepest point.
        o.sum.nodes = saturatingAdd(o.sum.nodes, o.body->nodes);
        o.sum.depth = addDepth(o.sum.depth, o.body->depth);
        o.sum.made = saturatingAdd(o.sum.made, o.body->made);
        o.sum.copies = saturatingAdd(o.sum.copies, o.body->made);
    }
    if (defId >= 0) {
        if (static_cast<std::size_t>(defId) >= defs_.size()) {
            defs_.resize(static_cast<std::size_t>(defId) + 1);
        }
        defs_[static_cast<std::size_t>(defId)] = o.sum;
    }
    addInto(open_.empty() ? top_ : open_.back(), o.base, o.sum);
    return o.sum;
}

void ExpansionTally::use(int defId, int depth) {
    if (defId < 0 || static_cast<std::size_t>(defId) >= defs_.size()) {
        return;
    }
    Expansion walked = defs_[static_cast<std::size_t>(defId)];
    walked.made = 0;  // the same nodes again
    walked.copies = 0;
    addInto(open_.empty() ? top_ : open_.back(), depth, walked);
}

void ExpansionTally::beginBody(int depth) {
    Open o;
    o.base = depth;
    o.isBody = true;
    open_.push_back(o);
    ++bodies_;
}

Expansion ExpansionTally::endBody() {
    const Open o = open_.back();
    open_.pop_back();
    --bodies_;
    declaredCopies_ = saturatingAdd(declaredCopies_, o.sum.copies);
    return o.sum;
}

bool ExpansionTally::insideBody() const {
    return bodies_ > 0;
}

Expansion ExpansionTally::openTotal() const {
    Expansion total = top_.sum;
    total.copies = saturatingAdd(total.copies, declaredCopies_);
    for (const Open& o : open_) {
        total.nodes = saturatingAdd(total.nodes, o.sum.nodes);
        total.copies = saturatingAdd(total.copies, o.sum.copies);
    }
    if (!open_.empty()) {
        total.depth = std::max(total.depth, addDepth(open_.back().base, open_.back().sum.depth));
    }
    return total;
}

void ExpansionTally::addInto(Open& parent, int at, const Expansion& part) {
    parent.sum.nodes = saturatingAdd(parent.sum.nodes, part.nodes);
    parent.sum.made = saturatingAdd(parent.sum.made, part.made);
    parent.sum.copies = saturatingAdd(parent.sum.copies, part.copies);
    parent.sum.depth = std::max(parent.sum.depth, addDepth(at - parent.base, part.depth));
}

}  // namespace vrml
