#include "FrameTimer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>

namespace bench {
namespace {

void finishDrawing() {
    if (QOpenGLContext* context = QOpenGLContext::currentContext()) {
        context->functions()->glFinish();
    }
}

}  // namespace

void FrameTimer::begin() {
    finishDrawing();
    clock_.start();
}

void FrameTimer::end() {
    finishDrawing();
    millis_.push_back(static_cast<double>(clock_.nsecsElapsed()) / 1e6);
}

double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace bench
