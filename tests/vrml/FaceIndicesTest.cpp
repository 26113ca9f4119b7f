// Which faces of an indexed geometry name only entries their nodes hold, and
// what the index lists become without the others.
#include <gtest/gtest.h>

#include <vector>

#include "vrml/load/FaceIndices.h"

namespace {

using Ints = std::vector<std::int32_t>;

vrml::IndexSpan span(const Ints& v) {
    return vrml::IndexSpan{v.data(), v.size()};
}

struct Attribute {
    Ints index;
    std::int64_t count;
    bool perVertex;
};

struct FaceCase {
    const char* name;
    Ints coordIndex;
    std::int64_t points;
    std::vector<Attribute> attributes;
    Ints keptCoordIndex;
    std::vector<Ints> keptAttributeIndex;  // one for each attribute
    std::size_t dropped;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.name;
}

class Faces : public ::testing::TestWithParam<FaceCase> {};

TEST_P(Faces, KeepOnlyWhatTheirNodesHold) {
    const FaceCase& c = GetParam();
    std::vector<vrml::FaceAttribute> attributes;
    for (const Attribute& a : c.attributes) {
        attributes.push_back({span(a.index), a.count, a.perVertex});
    }
    EXPECT_EQ(vrml::facesValid(span(c.coordIndex), c.points, attributes), c.dropped == 0);
    const vrml::FaceRepair r = vrml::keepValidFaces(span(c.coordIndex), c.points, attributes);
    EXPECT_EQ(r.dropped, c.dropped);
    EXPECT_EQ(r.coordIndex, c.keptCoordIndex);
    for (std::size_t k = 0; k < c.keptAttributeIndex.size(); ++k) {
        EXPECT_EQ(r.attributeIndex[k], c.keptAttributeIndex[k]) << "attribute " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Index, Faces,
    ::testing::Values(
        FaceCase{"AllThere", {0, 1, 2, -1, 2, 1, 0}, 3, {}, {0, 1, 2, -1, 2, 1, 0, -1}, {}, 0},
        FaceCase{
            "PointFarPastTheEnd", {0, 1, 2, -1, 0, 1, 99999999, -1}, 3, {}, {0, 1, 2, -1}, {}, 1},
        FaceCase{"NegativeBelowMinusOne", {0, 1, -7, -1, 2, 1, 0, -1}, 3, {}, {2, 1, 0, -1}, {}, 1},
        FaceCase{"NoPointsAtAll", {0, 1, 2, -1}, 0, {}, {}, {}, 1},
        // Colours through coordIndex: the face that names point 3 has no colour.
        FaceCase{"ColourPerVertexThroughCoords",
                 {0, 1, 2, -1, 1, 2, 3, -1},
                 4,
                 {{{}, 3, true}},
                 {0, 1, 2, -1},
                 {{}},
                 1},
        FaceCase{"ColourIndexPerVertexShort",
                 {0, 1, 2, -1, 1, 2, 3, -1},
                 4,
                 {{{0, 0, 0, -1, 0}, 1, true}},
                 {0, 1, 2, -1},
                 {{0, 0, 0, -1}},
                 1},
        FaceCase{"NormalIndexFarOut",
                 {0, 1, 2, -1, 0, 2, 3, -1},
                 4,
                 {{{0, 50000000, 0, -1, 0, 0, 0, -1}, 1, true}},
                 {0, 2, 3, -1},
                 {{0, 0, 0, -1}},
                 1},
        // Per face in order: the second of three faces loses its point, and
        // the faces kept take their colours by number from then on.
        FaceCase{"ColourPerFaceInOrder",
                 {0, 1, 2, -1, 0, 1, 9, -1, 2, 1, 0, -1},
                 3,
                 {{{}, 3, false}},
                 {0, 1, 2, -1, 2, 1, 0, -1},
                 {{0, 2}},
                 1},
        FaceCase{"ColourPerFaceTooFew",
                 {0, 1, 2, -1, 2, 1, 0, -1},
                 3,
                 {{{}, 1, false}},
                 {0, 1, 2, -1},
                 {{0}},
                 1},
        FaceCase{"ColourIndexPerFace",
                 {0, 1, 2, -1, 2, 1, 0, -1, 1, 2, 0, -1},
                 3,
                 {{{1, 7, 0}, 2, false}},
                 {0, 1, 2, -1, 1, 2, 0, -1},
                 {{1, 0}},
                 1},
        // Empty runs take a face number, as the engine counts them.
        FaceCase{
            "EmptyRunsKeepTheirNumber", {-1, -1, 0, 1, 2, -1}, 3, {{{}, 2, false}}, {}, {{}}, 1},
        FaceCase{"AbsentAttributeIgnored",
                 {0, 1, 2},
                 3,
                 {{{5, 5, 5}, -1, true}},
                 {0, 1, 2, -1},
                 {{}},
                 0}),
    [](const auto& info) { return info.param.name; });

struct CoverCase {
    const char* name;
    Ints coordIndex;
    std::int64_t points;
    Attribute attribute;
    bool covers;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class Covers : public ::testing::TestWithParam<CoverCase> {};

TEST_P(Covers, AnAttributeCoversTheFacesWhosePointsAreThere) {
    const CoverCase& c = GetParam();
    const vrml::FaceAttribute a{span(c.attribute.index), c.attribute.count, c.attribute.perVertex};
    EXPECT_EQ(vrml::attributeCovers(span(c.coordIndex), c.points, a), c.covers);
}

INSTANTIATE_TEST_SUITE_P(
    Index, Covers,
    ::testing::Values(
        CoverCase{"PerVertexThroughCoords", {0, 1, 2, 3, -1}, 4, {{}, 4, true}, true},
        CoverCase{"FewerThanThePoints", {0, 1, 2, 3, -1}, 4, {{}, 2, true}, false},
        CoverCase{"IndexShorterThanCoordIndex", {0, 1, 2, 3, -1}, 4, {{0}, 1, true}, false},
        CoverCase{"LoneMinusOneIndex", {0, 1, 2, -1}, 3, {{-1}, 2, true}, false},
        CoverCase{"PerFaceInOrder", {0, 1, 2, -1, 2, 1, 0}, 3, {{}, 2, false}, true},
        CoverCase{"PerFaceTooFew", {0, 1, 2, -1, 2, 1, 0}, 3, {{}, 1, false}, false},
        // A face that names a point not there goes anyway: what it lacks
        // of the attribute does not count.
        CoverCase{"OnlyOnAFaceThatGoes", {0, 1, 2, -1, 0, 1, 7, -1}, 3, {{}, 3, true}, true},
        CoverCase{"NoNode", {0, 1, 2}, 3, {{9}, -1, true}, true}),
    [](const auto& info) { return info.param.name; });

TEST(FaceCounts, TrianglesAndSegments) {
    const Ints faces = {0, 1, 2, 3, -1, 0, 1, -1, -1, 4, 5, 6};
    EXPECT_EQ(vrml::triangleCount(span(faces)), 3u);
    EXPECT_EQ(vrml::segmentCount(span(faces)), 6u);
    EXPECT_EQ(vrml::triangleCount(span({})), 0u);
}

}  // namespace
