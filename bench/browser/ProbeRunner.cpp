#include "ProbeRunner.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

namespace bench {
namespace {

constexpr const char* kCouldNotStart = "could not start the measuring process";
constexpr const char* kCrashed = "the measuring process crashed";
constexpr int kGraceMs = 5000;

std::string lastLine(const QByteArray& text) {
    const QList<QByteArray> lines = text.trimmed().split('\n');
    return lines.isEmpty() ? std::string() : lines.last().trimmed().toStdString();
}

std::string withDetail(const std::string& what, const QByteArray& stderrText) {
    const std::string detail = lastLine(stderrText);
    return detail.empty() ? what : what + " (" + detail + ")";
}

std::string timedOut(int seconds) {
    return "timed out after " + std::to_string(seconds) + " s";
}

ProbeRun finished(QProcess& child) {
    ProbeRun run;
    run.answer = parseAnswer(child.readAllStandardOutput().toStdString());
    const QByteArray errors = child.readAllStandardError();
    if (child.exitStatus() == QProcess::CrashExit) {
        run.error = withDetail(kCrashed, errors);
        return run;
    }
    run.ok = child.exitCode() == kProbeOk;
    run.noOpenGL = child.exitCode() == kProbeNoOpenGL;
    if (!run.ok) {
        const auto reason = run.answer.find(kKeyError);
        run.error = reason != run.answer.end()
                        ? reason->second
                        : withDetail("exit code " + std::to_string(child.exitCode()), errors);
    }
    return run;
}

}  // namespace

std::vector<std::string> probeArguments(const ProbeRequest& request) {
    return {"--probe",      probeName(request.kind),
            "--warmup",     std::to_string(request.warmupFrames),
            "--frames",     std::to_string(request.frames),
            "--time-limit", std::to_string(request.timeLimitSec),
            request.world};
}

ProbeRun runInChild(const ProbeRequest& request) {
    QStringList args;
    for (const std::string& a : probeArguments(request)) {
        args << QString::fromStdString(a);
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted()) {
        ProbeRun run;
        run.error = kCouldNotStart;
        return run;
    }
    // The child keeps to the limit itself; the grace covers its start and end.
    if (!child.waitForFinished(request.timeLimitSec * 1000 + kGraceMs)) {
        child.kill();
        child.waitForFinished();
        ProbeRun run;
        run.error = timedOut(request.timeLimitSec);
        return run;
    }
    return finished(child);
}

}  // namespace bench
