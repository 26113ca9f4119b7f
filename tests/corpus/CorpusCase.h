#pragma once
// One world of the shared corpus, loaded as the browser loads it.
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
    bool scene = false;     // the browser reported the world loaded
    bool nonEmpty = false;  // with a non-empty bounding box
    bool timedOut = false;  // neither loaded nor failed in time
    std::string reason;     // why it failed
    std::size_t warnings = 0;
};

// The corpus folder ($QUORVANE_CORPUS, else shared/corpus beside the source
// tree), or empty when there is none.
std::string corpusFolder();

// The scene files the manifest lists (images left out), in its order.
std::vector<CorpusFile> corpusSceneFiles();

// Loads the file through a browser of its own and waits, up to timeoutMs,
// for it to be loaded (with everything it needs) or to fail.
CorpusOutcome runCorpusCase(const std::string& fullPath, int timeoutMs = 20000);

}  // namespace qvtest
