#include "corpus/CorpusCapture.h"

#include <QEventLoop>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <memory>

#include "support/TempDir.h"

namespace qvtest {

bool notOneFlatColour(const std::string& pngPath) {
    const QImage img =
        QImage(QString::fromStdString(pngPath)).convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) {
        return false;
    }
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (row[x] != first) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The capture draws in a real window: the display's platform, not the
// offscreen one the test program itself may run on; a runtime folder of its
// own keeps Qt's note about a missing one out of the reasons.
QProcessEnvironment childEnvironment(const std::string& runtimeFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeFolder));
    return env;
}

class CaptureRunner {
  public:
    CaptureRunner(const std::string& program, const std::vector<std::string>& paths, int jobs,
                  int timeoutMs)
        : program_(QString::fromStdString(program)),
          paths_(paths),
          jobs_(std::max(jobs, 1)),
          timeoutMs_(timeoutMs),
          out_(paths.size()) {}

    std::vector<CaptureOutcome> run() {
        for (int i = 0; i < jobs_; ++i) {
            startNext();
        }
        if (running_ > 0) {
            loop_.exec();
        }
        return std::move(out_);
    }

  private:
    void startNext() {
        if (next_ >= paths_.size()) {
            if (running_ == 0) {
                loop_.quit();
            }
            return;
        }
        const std::size_t index = next_++;
        ++running_;
        out_[index].path = paths_[index];
        const std::string png = dir_.file(std::to_string(index) + ".png");
        auto* process = new QProcess;
        process->setProcessEnvironment(childEnvironment(dir_.path()));
        process->setProcessChannelMode(QProcess::SeparateChannels);
        auto* timer = new QTimer(process);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, process, [this, process, index] {
            out_[index].timedOut = true;
            process->kill();
        });
        QObject::connect(
            process, &QProcess::finished, process,
            [this, process, index, png](int code, QProcess::ExitStatus status) {
                CaptureOutcome& o = out_[index];
                o.exitCode = code;
                o.crashed = status == QProcess::CrashExit && !o.timedOut;
                o.reason =
                    process->readAllStandardError().trimmed().replace('\n', " / ").toStdString();
                o.drawn = code == 0 && notOneFlatColour(png);
                process->deleteLater();
                --running_;
                startNext();
            });
        process->start(program_, {"--capture-to", QString::fromStdString(png), "--size", "400x300",
                                  QString::fromStdString(paths_[index])});
        timer->start(timeoutMs_);
    }

    QString program_;
    const std::vector<std::string>& paths_;
    int jobs_;
    int timeoutMs_;
    std::vector<CaptureOutcome> out_;
    std::size_t next_ = 0;
    int running_ = 0;
    TempDir dir_;
    QEventLoop loop_;
};

}  // namespace

std::vector<CaptureOutcome> captureCorpus(const std::string& program,
                                          const std::vector<std::string>& paths, int jobs,
                                          int timeoutMs) {
    return CaptureRunner(program, paths, jobs, timeoutMs).run();
}

}  // namespace qvtest
