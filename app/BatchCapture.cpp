#include "app/BatchCapture.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImageWriter>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "control/VrmlControl.h"
#include "scene/DibFile.h"
#include "scene/ScreenCapture.h"

namespace {

constexpr char kNoControl[] = "cannot start the VRML browser control";
constexpr char kTimedOut[] = "the world did not finish loading in time";
constexpr char kNoPixels[] = "the control drew no picture: ";
constexpr char kNotWritten[] = "cannot write ";
constexpr char kLoadFailed[] = "cannot load ";
constexpr int kTimeMarginMs = 5000;
constexpr char kBitmapSuffix[] = "bmp";
constexpr char kPngSuffix[] = "png";
// For PNG the writer's quality is its effort to compress: the default
// takes 90 ms on a detailed 800x600 picture, this 20 ms for a file a
// fifth larger, with the same pixels.
constexpr int kQuickPngQuality = 80;
constexpr char kCannotCreate[] = "cannot create the file";
constexpr char kCaptureOption[] = "--capture-to";
constexpr char kPlatformVariable[] = "QT_QPA_PLATFORM";
constexpr char kNoWindowsPlatform[] = "offscreen";
constexpr char kEngineVertexArrays[] = "COIN_VERTEX_ARRAYS";
constexpr char kRasteriserThreads[] = "LP_NUM_THREADS";

// A full path for a file that exists, the text as it is otherwise (a URL).
std::string WorldAddress(const std::string& world) {
    const QFileInfo info(QString::fromStdString(world));
    return info.exists() ? info.absoluteFilePath().toStdString() : world;
}

// Waits for Loaded or Failed; the failure's reason, or nothing when loaded.
std::optional<std::string> LoadAndWait(CVrmlControl& control, const std::string& url,
                                       int timeLimitMs) {
    QEventLoop loop;
    std::optional<std::string> failure = kTimedOut;
    control.SetEventCallback([&](const vrml::BrowserEvent& event) {
        if (event.kind == vrml::BrowserEvent::Kind::Loaded) {
            failure.reset();
            loop.quit();
        } else if (event.kind == vrml::BrowserEvent::Kind::Failed) {
            failure = event.text;
            loop.quit();
        }
    });
    QTimer::singleShot(timeLimitMs, &loop, &QEventLoop::quit);
    control.SetUrl(url);
    loop.exec();
    control.SetEventCallback({});
    return failure;
}

// A .bmp through the capture's own bitmap writer, anything else through Qt's;
// the reason when nothing was written.
std::optional<std::string> WriteImage(const QImage& image, const std::string& outPath) {
    const QString suffix = QFileInfo(QString::fromStdString(outPath)).suffix();
    if (suffix.compare(kBitmapSuffix, Qt::CaseInsensitive) == 0) {
        const DibBlock dib = FormDib(image, kCaptureBitCount);
        try {
            return WriteDibFile(outPath, &dib) ? std::nullopt
                                               : std::optional<std::string>(kCannotCreate);
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    QImageWriter writer(QString::fromStdString(outPath));
    if (suffix.compare(kPngSuffix, Qt::CaseInsensitive) == 0) {
        writer.setQuality(kQuickPngQuality);
    }
    if (!writer.write(image)) {
        return writer.errorString().toStdString();
    }
    return std::nullopt;
}

}  // namespace

int RunBatchCapture(const std::string& world, const std::string& outPath, QSize size,
                    std::ostream& err) {
    vrml::BrowserSettings settings;
    CVrmlControl control(settings);
    if (!control.CreateHeadless()) {
        err << kNoControl << "\n";
        return kCaptureNotLoaded;
    }
    // The drawing context is made while the world loads.
    control.PrepareOffscreen();
    const std::string url = WorldAddress(world);
    const int limit = settings.fetch.totalTimeoutMs + kTimeMarginMs;
    if (const auto failure = LoadAndWait(control, url, limit)) {
        err << kLoadFailed << world << ": " << *failure << "\n";
        return kCaptureNotLoaded;
    }
    control.MoveWindow(0, 0, size.width(), size.height());
    std::string why;
    const QImage image = control.DrawOffscreen(size.width(), size.height(), &why);
    if (image.isNull()) {
        err << kNoPixels << why << "\n";
        return kCaptureNotLoaded;
    }
    if (const auto failure = WriteImage(image, outPath)) {
        err << kNotWritten << outPath << ": " << *failure << "\n";
        return kCaptureNotWritten;
    }
    return kCaptureWritten;
}

bool IsBatchCapture(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kCaptureOption) == 0) {
            return true;
        }
    }
    return false;
}

void PrepareBatchCapture() {
    // No window is shown: the batch needs no display, and starts faster without one.
    if (std::getenv(kPlatformVariable) == nullptr) {
        setenv(kPlatformVariable, kNoWindowsPlatform, 1);
    }
    // One frame is drawn: vertex arrays and buffer objects would only copy
    // the scene once more for the driver.
    setenv(kEngineVertexArrays, "0", 0);
    // The software rasteriser draws that frame on the drawing thread: its
    // threads would hold a queue of scenes (50 MB for 2 M triangles) and
    // gain nothing on one frame.
    setenv(kRasteriserThreads, "0", 0);
}
