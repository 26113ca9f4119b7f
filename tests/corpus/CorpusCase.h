#pragma once
// One world of the shared corpus, read as a load would read it.
#include <ostream>
#include <string>
#include <vector>

namespace qvtest {

struct CorpusFile {
    std::string path;      // relative to the corpus folder, as the manifest lists it
    std::string testName;  // the path in letters, digits and underscores
};

inline void PrintTo(const CorpusFile& f, std::ostream* os) {
    *os << f.path;
}

struct CorpusOutcome {
    bool scene = false;     // the engine gave a scene
    bool nonEmpty = false;  // with a non-empty bounding box
    std::string reason;     // why there is none: refused by the pre-pass or the engine
    std::size_t warnings = 0;
};

// The corpus folder ($QUORVANE_CORPUS, else shared/corpus beside the source
// tree), or empty when there is none.
std::string corpusFolder();

// The scene files the manifest lists (images left out), in its order.
std::vector<CorpusFile> corpusSceneFiles();

// Reads the file (gzip or plain), runs the pre-pass and parses the result.
CorpusOutcome runCorpusCase(const std::string& fullPath);

}  // namespace qvtest
