#include "vrml/text/LoadSlices.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vrml {
namespace {

// Short enough that the window answers well within a tenth of a second.
constexpr qint64 kSliceNs = 25'000'000;

SlicedLoad* active = nullptr;  // the innermost sliced load; null: none
int pauses = 0;                // event loops running inside a slice's pause

QElapsedTimer& sliceClock() {
    static QElapsedTimer clock;
    return clock;
}

}  // namespace

SlicedLoad::SlicedLoad(std::function<bool()> wanted, std::function<void(double)> progress)
    : outer_(active), wanted_(std::move(wanted)), progress_(std::move(progress)) {
    // Work begun inside another load's pause is small (a fragment): it is
    // not sliced, so pauses never nest.
    if (pauses == 0) {
        active = this;
        sliceClock().start();
    }
}

SlicedLoad::~SlicedLoad() {
    if (active == this) {
        active = outer_;
    }
}

bool betweenSlices(double done) {
    SlicedLoad* load = active;
    if (load == nullptr || pauses > 0) {
        return true;
    }
    if (sliceClock().nsecsElapsed() < kSliceNs) {
        return true;
    }
    load->done_ = done;
    if (load->progress_) {
        load->progress_(done);
    }
    ++pauses;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A load runs inside the delivery of a queued call; the event loop run
    // from there does not always deliver what other threads queued since
    // (the window then stops answering until the load ends): deliver it.
    QCoreApplication::sendPostedEvents();
    --pauses;
    sliceClock().start();
    return !load->wanted_ || load->wanted_();
}

bool betweenSlices() {
    return betweenSlices(active != nullptr ? active->done_ : 0.0);
}

bool insideSlicedLoad() {
    return active != nullptr;
}

bool insideSlicePause() {
    return pauses > 0;
}

}  // namespace vrml
