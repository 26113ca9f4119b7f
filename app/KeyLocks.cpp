#include "app/KeyLocks.h"

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

constexpr unsigned kCapsBit = 1u << 0;
constexpr unsigned kNumBit = 1u << 1;
constexpr unsigned kScrollBit = 1u << 2;

Display* X11Display() {
    if (qGuiApp == nullptr) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

}  // namespace

KeyLockState QueryKeyLocks() {
    Display* display = X11Display();
    unsigned state = 0;
    if (display == nullptr || XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) {
        return {};
    }
    return {(state & kCapsBit) != 0, (state & kNumBit) != 0, (state & kScrollBit) != 0};
}
