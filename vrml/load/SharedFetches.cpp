#include "vrml/load/SharedFetches.h"

#include <QMetaObject>
#include <QTimer>

namespace vrml {

void SharedFetches::fetch(Fetcher& fetcher, const std::string& address,
                          std::shared_ptr<ByteBudget> budget, Done done) {
    std::shared_ptr<Entry>& slot = entries_[address];
    if (slot) {
        slot->waiting.push_back(std::move(done));
        if (slot->done) {
            // Answered from the event loop, as a fetch is.
            QTimer::singleShot(0, &fetcher, [weak = std::weak_ptr<Entry>(slot)] {
                if (auto entry = weak.lock()) {
                    deliver(entry);
                }
            });
        }
        return;
    }
    slot = std::make_shared<Entry>();
    slot->waiting.push_back(std::move(done));
    fetcher.fetch(
        address,
        [weak = std::weak_ptr<Entry>(slot)](const FetchResult& r) {
            if (auto entry = weak.lock()) {
                entry->done = true;
                entry->result = r;
                deliver(entry);
            }
        },
        {}, std::move(budget));
}

void SharedFetches::deliver(const std::shared_ptr<Entry>& entry) {
    std::vector<Done> waiting;
    waiting.swap(entry->waiting);
    for (Done& done : waiting) {
        done(entry->result);
    }
}

void SharedFetches::clear() {
    entries_.clear();
}

}  // namespace vrml
