#pragma once
// The long number lists of a world's face sets (the points of a Coordinate
// written in an IndexedFaceSet's coord field, and its coordIndex), read by
// the pre-pass instead of the engine, which reads numbers a character at a
// time: the lists are taken out of the text (their line ends stay, so the
// engine's line numbers hold) and given to each face set as the engine
// reads it. A list is taken only when every value in it is plainly written;
// any other stays in the text for the engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vrml {

// What was taken from one IndexedFaceSet body, in the order of the text
// (the order in which the engine reads the bodies).
struct TakenFaceSet {
    int closeLine = 0;                         // the line of its closing brace
    std::optional<std::vector<float>> points;  // x y z of each point
    std::optional<std::vector<std::int32_t>> coordIndex;
};

struct TakenLists {
    std::vector<TakenFaceSet> faceSets;
    std::size_t nextFaceSet = 0;  // the body the engine reads next
    bool outOfStep = false;       // a body did not match its record: the parse is void
};

// Told, now and then, how many bytes of a list's text were read.
using Consumed = std::function<void(std::size_t bytes)>;

// The values of a list's text (between its brackets), or nothing when one
// of them is not a plain decimal number the engine would read alike.
// expected: how many values to make room for at once.
std::optional<std::vector<float>> plainFloats(std::string_view text, std::size_t expected = 0,
                                              const Consumed* consumed = nullptr);
std::optional<std::vector<std::int32_t>> plainIntegers(std::string_view text,
                                                       std::size_t expected = 0,
                                                       const Consumed* consumed = nullptr);

// Collects the face sets and their lists while the pre-pass scans.
class NumberListFinder {
  public:
    enum class List { Points, CoordIndex };

    // minBytes: shorter lists stay in the text; 0 takes none.
    explicit NumberListFinder(std::size_t minBytes) : minBytes_(minBytes) {}

    bool enabled() const { return minBytes_ > 0 && !disabled_; }
    // A PROTO of a face set's own name makes the order unsure: none is taken.
    void disable() { disabled_ = true; }
    // An IndexedFaceSet body opens at the type name at typeBegin; its id.
    int openFaceSet(std::size_t typeBegin);
    void closeFaceSet(int id, int line);
    // A list of the face set's, from its [ at open to its ] at close.
    void listSeen(int faceSet, List kind, std::size_t open, std::size_t close);

    // The fetched bytes the text was made from: text[i] is original[i + shift]
    // where they were not changed. Lets the text's pages go as lists are read.
    void setOriginal(std::string_view original, std::ptrdiff_t shift) {
        original_ = original;
        originalShift_ = shift;
    }
    // After the scan, with every blank in place: takes the lists whose body
    // and brackets are intact out of text, whose scan began at start (its
    // line 1). Null when none was taken.
    std::shared_ptr<TakenLists> take(std::string& text, std::size_t start);

  private:
    struct FaceSet {
        std::size_t typeBegin = 0;
        int closeLine = 0;
    };
    struct Seen {
        int faceSet = 0;
        List kind = List::Points;
        std::size_t open = 0;
        std::size_t close = 0;
    };
    std::string_view originalOf(const std::string& text, std::size_t from, std::size_t to) const;
    bool readList(std::string& text, const Seen& s, TakenFaceSet& into,
                  std::size_t* newlines) const;
    struct Took {
        const Seen* seen;
        std::size_t newlines;  // in its body
    };
    static void removeBodies(std::string& text, const std::vector<Took>& lists);

    std::size_t minBytes_;
    bool disabled_ = false;
    std::string_view original_;
    std::ptrdiff_t originalShift_ = 0;
    std::vector<FaceSet> faceSets_;
    std::vector<Seen> lists_;
};

}  // namespace vrml
