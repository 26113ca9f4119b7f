// The browser's load path under libFuzzer: the bytes of a world as a file,
// through decompression, the text pre-pass, EXTERNPROTO linking, the parse
// and the geometry check; then what the engine does with a shown world:
// the inventory, the bounding box, picking under a moving pointer, a walk
// over every triangle, line and point, and a search.
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoShape.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QThread>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/EngineWalk.h"
#include "vrml/Browser.h"
#include "vrml/Engine.h"

namespace {

// Nothing goes out to the network: every http address meets a closed port.
constexpr quint16 kClosedPort = 9;
constexpr int kGiveUpMs = 60000;  // libFuzzer reports a slow input long before

std::string& worldPath() {
    static std::string path;
    return path;
}

// Lower limits than a user's: an input within them never takes seconds,
// so a slow one points at a fault, not at a world that is merely large.
vrml::BrowserSettings fuzzSettings() {
    vrml::BrowserSettings s;
    s.fetch.maxBytes = 32 * 1024 * 1024;
    s.maxWorldBytes = 64 * 1024 * 1024;
    s.maxNodes = 250'000;
    s.maxProtoCopies = 50'000;
    s.maxTriangles = 5'000'000;
    s.fetch.connectTimeoutMs = 1000;
    return s;
}

void searchShapes(SoNode* root) {
    SoSearchAction search;
    search.setType(SoShape::getClassTypeId());
    search.setInterest(SoSearchAction::LAST);
    search.setSearchingAll(TRUE);
    search.apply(root);
}

void exercise(vrml::Browser& browser) {
    browser.boundingBox();
    browser.setViewportSize(64, 48);
    browser.mouseMove(QPoint(32, 24), Qt::NoButton, Qt::NoModifier);
    browser.mouseMove(QPoint(8, 40), Qt::NoButton, Qt::NoModifier);
    qvtest::walkPrimitives(browser.renderRoot());
    searchShapes(browser.renderRoot());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text is laid out with the window system's fonts: an application of
    // the GUI kind, on the platform that needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", kClosedPort));
    vrml::initEngine();
    const QString folder =
        QDir::tempPath() + "/quorvane-fuzz-" + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    worldPath() = (folder + "/world.wrl").toStdString();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(QString::fromStdString(worldPath()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::abort();
    }
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    // The flags outlive the browser: its Scripts' shutdown() report as it goes.
    bool loaded = false;
    bool done = false;
    vrml::Browser browser(fuzzSettings());
    browser.setEventCallback([&](const vrml::BrowserEvent& e) {
        loaded |= e.kind == vrml::BrowserEvent::Kind::Loaded;
        done |= e.kind == vrml::BrowserEvent::Kind::Loaded ||
                e.kind == vrml::BrowserEvent::Kind::Failed;
    });
    browser.load(worldPath());
    for (int waited = 0; !done && waited < kGiveUpMs; ++waited) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (!done) {
            QThread::usleep(200);
        }
    }
    if (loaded) {
        exercise(browser);
    }
    return 0;
}
