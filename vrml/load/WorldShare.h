#pragma once
// What the documents of one world share while they load: the budget of
// bytes for all its files, the files fetched once for all of them
// (EXTERNPROTO files, and what its scripts fetch: their code, the files
// they make nodes of), and the tally of what it adds up to. Made when a
// world starts loading, kept while it is shown.
#include <memory>

#include "vrml/fetch/ByteBudget.h"
#include "vrml/load/LoadLimits.h"
#include "vrml/load/SharedFetches.h"
#include "vrml/load/WorldTally.h"

namespace vrml {

struct WorldShare {
    explicit WorldShare(const LoadLimits& limits)
        : budget(std::make_shared<ByteBudget>(limits.maxWorldBytes)), tally(limits) {}

    std::shared_ptr<ByteBudget> budget;
    SharedFetches files;
    WorldTally tally;
    bool inlinesCapped = false;  // the Inline limit was reported
};

}  // namespace vrml
