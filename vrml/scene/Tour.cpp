#include "vrml/scene/Tour.h"

namespace vrml {

Tour::Tour(Count count, Visit visit, QObject* parent)
    : QObject(parent), count_(std::move(count)), visit_(std::move(visit)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { next(); });
}

void Tour::play() {
    if (playing_) {
        return;
    }
    playing_ = true;
    index_ = -1;
    next();
}

void Tour::stop() {
    playing_ = false;
    timer_.stop();
}

void Tour::next() {
    ++index_;
    if (index_ >= count_()) {
        stop();
        return;
    }
    visit_(index_);
    timer_.start(stayMs_);
}

}  // namespace vrml
