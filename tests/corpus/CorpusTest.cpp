// Every scene file of the shared corpus loaded by the browser: no crash, no
// hang, and either loaded or failed with a reason. Each file is its own test.
#include <gtest/gtest.h>

#include <iostream>
#include <map>

#include "corpus/CorpusCase.h"

namespace {

constexpr const char* kNoCorpus = "no corpus (set QUORVANE_CORPUS or put it in ../shared/corpus)";

std::vector<qvtest::CorpusFile> casesOrPlaceholder() {
    std::vector<qvtest::CorpusFile> files = qvtest::corpusSceneFiles();
    if (files.empty()) {
        files.push_back({"", "NoCorpus"});
    }
    return files;
}

// The kind of a failure: its reason without the address and the details.
std::string category(const std::string& reason) {
    const std::string marker = ": ";
    std::string kind =
        reason.rfind("Could not load ", 0) == 0 && reason.find(marker) != std::string::npos
            ? reason.substr(reason.find(marker) + marker.size())
            : reason;
    const auto cut = kind.find_first_of("\"\t");
    return cut == std::string::npos ? kind : kind.substr(0, cut);
}

class CorpusWorld : public ::testing::TestWithParam<qvtest::CorpusFile> {};

TEST_P(CorpusWorld, LoadsOrGivesAReason) {
    const qvtest::CorpusFile& file = GetParam();
    if (file.path.empty()) {
        GTEST_SKIP() << kNoCorpus;
    }
    const qvtest::CorpusOutcome out =
        qvtest::runCorpusCase(qvtest::corpusFolder() + "/" + file.path);
    EXPECT_FALSE(out.timedOut) << file.path;
    EXPECT_TRUE(out.scene || !out.reason.empty()) << file.path;
    if (!out.reason.empty()) {
        std::cout << file.path << ": " << out.reason << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusWorld, ::testing::ValuesIn(casesOrPlaceholder()),
                         [](const auto& info) { return info.param.testName; });

// The figures to set against the bare engine's: files, non-empty scenes,
// empty scenes, failed with a reason.
TEST(CorpusTotals, PrintsTheFigures) {
    const std::vector<qvtest::CorpusFile> files = qvtest::corpusSceneFiles();
    if (files.empty()) {
        GTEST_SKIP() << kNoCorpus;
    }
    int nonEmpty = 0, empty = 0, refused = 0;
    std::size_t warnings = 0;
    std::map<std::string, int> kinds;
    for (const qvtest::CorpusFile& file : files) {
        const qvtest::CorpusOutcome out =
            qvtest::runCorpusCase(qvtest::corpusFolder() + "/" + file.path);
        nonEmpty += out.nonEmpty;
        empty += out.scene && !out.nonEmpty;
        refused += !out.scene;
        warnings += out.warnings;
        if (!out.scene) {
            ++kinds[category(out.reason)];
        }
        EXPECT_FALSE(out.timedOut) << file.path;
        EXPECT_TRUE(out.scene || !out.reason.empty()) << file.path;
    }
    std::cout << "corpus: " << files.size() << " files, " << nonEmpty << " non-empty scenes, "
              << empty << " empty scenes, " << refused << " failed with a reason, " << warnings
              << " warnings\n";
    for (const auto& [kind, n] : kinds) {
        std::cout << "  " << n << " x " << kind << "\n";
    }
    RecordProperty("files", static_cast<int>(files.size()));
    RecordProperty("nonEmpty", nonEmpty);
    RecordProperty("refused", refused);
}

}  // namespace
