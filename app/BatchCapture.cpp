#include "app/BatchCapture.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QImageWriter>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "control/VrmlControl.h"
#include "scene/DibFile.h"
#include "scene/ScreenCapture.h"

namespace {

constexpr char kNoControl[] = "cannot start the VRML browser control (no OpenGL?)";
constexpr char kTimedOut[] = "the world did not finish loading in time";
constexpr char kNoPixels[] = "the control drew no picture";
constexpr char kNotWritten[] = "cannot write ";
constexpr char kLoadFailed[] = "cannot load ";
constexpr int kTimeMarginMs = 5000;
constexpr char kBitmapSuffix[] = "bmp";
constexpr char kCannotCreate[] = "cannot create the file";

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
    if (QFileInfo(QString::fromStdString(outPath))
            .suffix()
            .compare(kBitmapSuffix, Qt::CaseInsensitive) == 0) {
        const DibBlock dib = FormDib(image, kCaptureBitCount);
        try {
            return WriteDibFile(outPath, &dib) ? std::nullopt
                                               : std::optional<std::string>(kCannotCreate);
        } catch (const std::exception& error) {
            return error.what();
        }
    }
    QImageWriter writer(QString::fromStdString(outPath));
    if (!writer.write(image)) {
        return writer.errorString().toStdString();
    }
    return std::nullopt;
}

}  // namespace

int RunBatchCapture(const std::string& world, const std::string& outPath, QSize size,
                    std::ostream& err) {
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.resize(size);
    host.show();
    vrml::BrowserSettings settings;
    CVrmlControl control(settings);
    if (!control.Create(&host, QRect(QPoint(0, 0), size))) {
        err << kNoControl << "\n";
        return kCaptureNotLoaded;
    }
    const std::string url = WorldAddress(world);
    const int limit = settings.fetch.totalTimeoutMs + kTimeMarginMs;
    if (const auto failure = LoadAndWait(control, url, limit)) {
        err << kLoadFailed << world << ": " << *failure << "\n";
        return kCaptureNotLoaded;
    }
    control.MoveWindow(0, 0, size.width(), size.height());
    const QImage image = control.GrabPixels();
    if (image.isNull()) {
        err << kNoPixels << "\n";
        return kCaptureNotLoaded;
    }
    if (const auto failure = WriteImage(image, outPath)) {
        err << kNotWritten << outPath << ": " << *failure << "\n";
        return kCaptureNotWritten;
    }
    return kCaptureWritten;
}
