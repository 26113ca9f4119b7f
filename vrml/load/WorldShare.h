#pragma once
// What the documents of one world share while they load: the budget of
// bytes for all its files, the EXTERNPROTO files fetched once, and the
// tally of what it adds up to. Made when a world starts loading, kept while
// it is shown.
#include <memory>

#include "vrml/BrowserSettings.h"
#include "vrml/fetch/ByteBudget.h"
#include "vrml/load/SharedFetches.h"
#include "vrml/load/WorldTally.h"

namespace vrml {

struct WorldShare {
    explicit WorldShare(const BrowserSettings& settings)
        : budget(std::make_shared<ByteBudget>(settings.maxWorldBytes)), tally(settings) {}

    std::shared_ptr<ByteBudget> budget;
    SharedFetches externFiles;
    WorldTally tally;
    bool inlinesCapped = false;  // the Inline limit was reported
};

}  // namespace vrml
