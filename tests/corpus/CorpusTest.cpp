// Every scene file of the shared corpus through the pre-pass and the engine:
// no crash, and either a scene or a reason. Each file is its own test.
#include <gtest/gtest.h>

#include <iostream>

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

class CorpusWorld : public ::testing::TestWithParam<qvtest::CorpusFile> {};

TEST_P(CorpusWorld, LoadsOrGivesAReason) {
    const qvtest::CorpusFile& file = GetParam();
    if (file.path.empty()) {
        GTEST_SKIP() << kNoCorpus;
    }
    const qvtest::CorpusOutcome out =
        qvtest::runCorpusCase(qvtest::corpusFolder() + "/" + file.path);
    EXPECT_TRUE(out.scene || !out.reason.empty()) << file.path;
    if (!out.reason.empty()) {
        std::cout << file.path << ": " << out.reason << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusWorld, ::testing::ValuesIn(casesOrPlaceholder()),
                         [](const auto& info) { return info.param.testName; });

// The figures to set against the bare engine's: files, non-empty scenes,
// empty scenes, refused with a reason.
TEST(CorpusTotals, PrintsTheFigures) {
    const std::vector<qvtest::CorpusFile> files = qvtest::corpusSceneFiles();
    if (files.empty()) {
        GTEST_SKIP() << kNoCorpus;
    }
    int nonEmpty = 0, empty = 0, refused = 0;
    std::size_t warnings = 0;
    for (const qvtest::CorpusFile& file : files) {
        const qvtest::CorpusOutcome out =
            qvtest::runCorpusCase(qvtest::corpusFolder() + "/" + file.path);
        nonEmpty += out.nonEmpty;
        empty += out.scene && !out.nonEmpty;
        refused += !out.scene;
        warnings += out.warnings;
        EXPECT_TRUE(out.scene || !out.reason.empty()) << file.path;
    }
    std::cout << "corpus: " << files.size() << " files, " << nonEmpty << " non-empty scenes, "
              << empty << " empty scenes, " << refused << " refused with a reason, " << warnings
              << " warnings\n";
    RecordProperty("files", static_cast<int>(files.size()));
    RecordProperty("nonEmpty", nonEmpty);
    RecordProperty("refused", refused);
}

}  // namespace
