// The largest figure of each world limit that a corpus file reaches on its
// own, to set against the limits' defaults.
#include <gtest/gtest.h>

#include <QByteArray>
#include <iostream>

#include "corpus/CorpusCase.h"
#include "support/TempDir.h"
#include "vrml/BrowserSettings.h"
#include "vrml/Engine.h"
#include "vrml/fetch/Decompress.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/text/Sanitizer.h"

namespace {

struct Largest {
    std::uint64_t value = 0;
    std::string file;

    void take(std::uint64_t v, const std::string& f) {
        if (v > value) {
            value = v;
            file = f;
        }
    }
};

void print(const char* what, const Largest& l, std::int64_t limit) {
    std::cout << "  " << what << ": " << l.value << " (" << l.file << "), limit " << limit << "\n";
}

TEST(CorpusTotals, PrintsTheLargestMeasures) {
    const std::vector<qvtest::CorpusFile> files = qvtest::corpusSceneFiles();
    if (files.empty()) {
        GTEST_SKIP() << "no corpus";
    }
    vrml::initEngine();
    const vrml::BrowserSettings limits;
    Largest bytes, expanded, copies, nesting, nodes, triangles, depth, inlines;
    for (const qvtest::CorpusFile& file : files) {
        const std::string path = qvtest::corpusFolder() + "/" + file.path;
        QByteArray data = QByteArray::fromStdString(qvtest::readFile(path));
        std::string error;
        if (!vrml::decompressIfNeeded(data, limits.fetch.maxBytes, &error)) {
            continue;
        }
        bytes.take(static_cast<std::uint64_t>(data.size()), file.path);
        vrml::SanitizeOptions options;
        options.readHeaderless = true;
        vrml::SanitizeResult s = vrml::sanitizeVrml(data.toStdString(), options);
        if (!s.ok) {
            continue;
        }
        expanded.take(s.expansion.nodes, file.path);
        copies.take(s.expansion.copies, file.path);
        nesting.take(static_cast<std::uint64_t>(s.expansion.depth), file.path);
        const vrml::ParsedDocument parsed =
            vrml::parseDocument(std::move(s.text), s.version, path, {});
        nodes.take(parsed.check.nodes, file.path);
        triangles.take(parsed.check.triangles, file.path);
        depth.take(static_cast<std::uint64_t>(parsed.check.depth), file.path);
        inlines.take(parsed.check.inlines.size(), file.path);
    }
    std::cout << "largest of one corpus file:\n";
    print("bytes", bytes, limits.maxWorldBytes);
    print("nodes expanded in the text", expanded, limits.maxNodes);
    print("nodes copied for PROTO instances", copies, limits.maxProtoCopies);
    print("nesting expanded in the text", nesting, limits.maxNestingDepth);
    print("nodes of the scene", nodes, limits.maxNodes);
    print("triangles", triangles, limits.maxTriangles);
    print("node levels", depth, limits.maxNestingDepth);
    print("Inlines", inlines, limits.maxInlines);
}

}  // namespace
