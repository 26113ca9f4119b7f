// quorvane-bench-browser: load time, peak memory and frame time of the
// browser next to the bare scene engine, on two large generated worlds or on
// the files given. Each figure is taken in a fresh child process.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "BenchOptions.h"
#include "BenchRun.h"
#include "BenchWorlds.h"
#include "Probe.h"
#include "Report.h"

namespace {

constexpr const char* kFolderTemplate = "/quorvane-bench-XXXXXX";
constexpr const char* kNoFolder = "cannot create a folder for the worlds";
constexpr const char* kNoFrames = "no frame was drawn";
constexpr const char* kGivenFiles = "(given files)";
constexpr const char* kFramesNotAsked = "not asked (--wait-only)";

int runChild(int argc, char** argv, const bench::ProbeRequest& probe) {
    if (bench::probeNeedsWindow(probe.kind)) {
        QApplication app(argc, argv);
        return bench::runProbe(probe);
    }
    QCoreApplication app(argc, argv);
    return bench::runProbe(probe);
}

// The folder the generated worlds go to, removed at the end unless kept.
class WorldFolder {
  public:
    explicit WorldFolder(const bench::BenchOptions& o) {
        if (!o.folder.empty()) {
            path_ = QDir(QString::fromStdString(o.folder)).absolutePath().toStdString();
            if (!QDir().mkpath(QString::fromStdString(path_))) {
                throw std::runtime_error(std::string(kNoFolder) + ": " + path_);
            }
            return;
        }
        temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + kFolderTemplate);
        if (!temp_->isValid()) {
            throw std::runtime_error(kNoFolder);
        }
        temp_->setAutoRemove(!o.keep);
        path_ = temp_->path().toStdString();
    }
    const std::string& path() const { return path_; }

  private:
    std::unique_ptr<QTemporaryDir> temp_;
    std::string path_;
};

std::vector<bench::BenchWorld> worldsToMeasure(const bench::BenchOptions& o,
                                               const std::string& folder) {
    std::vector<bench::BenchWorld> worlds;
    if (!o.worlds.empty()) {
        for (const std::string& path : o.worlds) {
            worlds.push_back(bench::existingWorld(path));
        }
        return worlds;
    }
    std::fprintf(stderr, "writing the worlds into %s\n", folder.c_str());
    worlds.push_back(bench::writeTerrainWorld(folder, o.scale));
    worlds.push_back(bench::writeShapesWorld(folder, o.scale));
    return worlds;
}

int runBenchmark(int argc, char** argv, const bench::BenchOptions& o) {
    QCoreApplication app(argc, argv);
    const WorldFolder folder(o);
    const std::vector<bench::BenchWorld> worlds = worldsToMeasure(o, folder.path());
    bench::FrameSetting frames{o.frames, bench::displayMissing()};
    std::string renderer;
    std::vector<bench::WorldResult> results;
    for (const bench::BenchWorld& w : worlds) {
        results.push_back(bench::measureWorld(w, o, frames, renderer));
    }
    if (renderer.empty() && o.waitOnly) {
        renderer = kFramesNotAsked;
    } else if (renderer.empty()) {
        renderer = "none: " + (frames.unavailable.empty() ? kNoFrames : frames.unavailable);
    }
    bench::ReportHeader header{renderer, o.worlds.empty() ? folder.path() : kGivenFiles, o.repeat,
                               o.defaults.frames, o.defaults.warmupFrames};
    bench::printReport(std::cout, header, results);
    return bench::reportStatus(results);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = bench::parseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), bench::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(bench::kUsage, stdout);
        return 0;
    }
    if (options->probe) {
        return runChild(argc, argv, *options->probe);
    }
    try {
        return runBenchmark(argc, argv, *options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorvane-bench-browser: %s\n", e.what());
        return 2;
    }
}
