// The corpus through the program's batch capture, each world in its own
// process: how many are drawn (a picture that is not one flat colour), and
// that none crashes, hangs or is refused without a reason. Runs when
// QUORVANE_CAPTURE names the program to run (a release build's quorvane).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "corpus/CorpusCapture.h"
#include "corpus/CorpusCase.h"

namespace {

constexpr const char* kHowToRun =
    "set QUORVANE_CAPTURE to the program to run (e.g. build/out/quorvane); "
    "QUORVANE_CAPTURE_JOBS processes at once (default 4)";
constexpr int kTimeoutMs = 60000;

int jobsFromEnvironment() {
    const char* jobs = std::getenv("QUORVANE_CAPTURE_JOBS");
    const int n = jobs != nullptr ? std::atoi(jobs) : 0;
    return n > 0 ? n : 4;
}

TEST(CorpusCapture, PrintsTheFigure) {
    const char* program = std::getenv("QUORVANE_CAPTURE");
    const std::vector<qvtest::CorpusFile> files = qvtest::corpusSceneFiles();
    if (program == nullptr || files.empty()) {
        GTEST_SKIP() << kHowToRun;
    }
    std::vector<std::string> paths;
    for (const qvtest::CorpusFile& f : files) {
        paths.push_back(qvtest::corpusFolder() + "/" + f.path);
    }
    const std::vector<qvtest::CaptureOutcome> outcomes =
        qvtest::captureCorpus(program, paths, jobsFromEnvironment(), kTimeoutMs);
    int drawn = 0, blank = 0, refused = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const qvtest::CaptureOutcome& o = outcomes[i];
        const std::string& name = files[i].path;
        EXPECT_FALSE(o.crashed) << name << " crashed";
        EXPECT_FALSE(o.timedOut) << name << " did not finish";
        drawn += o.drawn;
        blank += o.exitCode == 0 && !o.drawn;
        if (o.exitCode != 0 && !o.crashed && !o.timedOut) {
            ++refused;
            EXPECT_FALSE(o.reason.empty()) << name << " refused without a reason";
            std::cout << "refused " << name << ": " << o.reason << "\n";
        } else if (o.exitCode == 0 && !o.drawn) {
            std::cout << "blank " << name << "\n";
        }
    }
    std::cout << "capture: " << files.size() << " files, " << drawn << " drawn, " << blank
              << " one flat colour, " << refused << " refused with a reason\n";
    RecordProperty("drawn", drawn);
}

}  // namespace
