#pragma once
// Long work of a load (the text pre-pass, the engine's parse) runs on the
// window's thread in slices: between two slices the event loop runs, so the
// window keeps answering, the progress moves and a new request can cancel
// the load. The engine cannot read a world on another thread while this one
// uses it (its queues and names are not guarded), so the work stays here.
#include <functional>

namespace vrml {

// While it lives, the load it stands for is sliced. Loads started during a
// slice (a fragment, a small Inline) run unsliced inside it.
class SlicedLoad {
  public:
    // wanted: false once the load was cancelled. progress: the share done, 0..1.
    SlicedLoad(std::function<bool()> wanted, std::function<void(double)> progress);
    ~SlicedLoad();
    SlicedLoad(const SlicedLoad&) = delete;
    SlicedLoad& operator=(const SlicedLoad&) = delete;

  private:
    SlicedLoad* outer_;
    std::function<bool()> wanted_;
    std::function<void(double)> progress_;
    double done_ = 0;  // the share last reported
    friend bool betweenSlices(double);
    friend bool betweenSlices();
};

// Called often by the sliced work, with the share done so far: when a slice
// is over, reports progress and runs the event loop once. False when the
// load is no longer wanted: the work then stops.
bool betweenSlices(double done);
// The same, for work that cannot tell its share: the progress stays where it was.
bool betweenSlices();

// Whether a sliced load is under way (its work, or a pause between slices).
bool insideSlicedLoad();

// Whether the event loop is running inside a slice's pause right now:
// a document parse must then wait for the sliced one to end.
bool insideSlicePause();

}  // namespace vrml
