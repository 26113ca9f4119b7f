#pragma once
// Files one world fetches for several of its documents (EXTERNPROTO files
// that many Inlines name): each address is fetched once, and every document
// that asks gets the same answer.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vrml/fetch/Fetcher.h"

namespace vrml {

class SharedFetches {
  public:
    using Done = std::function<void(const FetchResult&)>;

    // done is called later, from the event loop, unless clear() comes first.
    void fetch(Fetcher& fetcher, const std::string& address, std::shared_ptr<ByteBudget> budget,
               Done done);
    void clear();  // a new world: answers still on their way are dropped

  private:
    struct Entry {
        bool done = false;
        FetchResult result;
        std::vector<Done> waiting;
    };
    static void deliver(const std::shared_ptr<Entry>& entry);

    std::map<std::string, std::shared_ptr<Entry>> entries_;
};

}  // namespace vrml
