#include "ProgramWindows.h"

// Xlib after Qt: its macros clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace apptest {
namespace {

// A window may go between listing it and asking for its properties.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The top-level windows of pid (by _NET_WM_PID), each passed to act.
template <class F>
void ForEachWindowOf(long long pid, const QString& name, F&& act) {
    const QByteArray named = name.toLocal8Bit();
    Display* display = XOpenDisplay(name.isEmpty() ? nullptr : named.constData());
    if (display == nullptr) {
        return;
    }
    auto* const previous = XSetErrorHandler(IgnoreXError);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &value) == Success &&
            value != nullptr) {
            const long long owner =
                static_cast<long long>(*reinterpret_cast<unsigned long*>(value));
            XFree(value);
            XWindowAttributes attributes{};
            if (owner == pid && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                act(display, children[i]);
            }
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    XSync(display, False);
    XCloseDisplay(display);
    XSetErrorHandler(previous);
}

}  // namespace

std::unique_ptr<QProcess> StartProgram(const QStringList& arguments,
                                       const QProcessEnvironment& extra) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert(extra);
    process->setProcessEnvironment(env);
    process->start(QString(QV_OUTPUT_DIR) + "/quorvane", arguments);
    return process;
}

bool HasWindow(long long pid, const QString& display) {
    bool found = false;
    ForEachWindowOf(pid, display, [&](Display*, Window) { found = true; });
    return found;
}

void CloseWindows(long long pid) {
    ForEachWindowOf(pid, QString(), [](Display* display, Window window) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    });
}

}  // namespace apptest
