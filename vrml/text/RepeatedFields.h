#pragma once
// A node field given more than once in one node: the last value counts. The
// engine frees the nodes of an earlier value while DEF names still point at
// them, so the pre-pass blanks the earlier value, and every USE of a name it
// defined. This keeps account of the node fields of the nodes being read
// and of where each DEF name is used.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vrml {

class RepeatedFields {
  public:
    struct Given {
        std::string name;
        std::size_t begin = 0;  // the field's name ...
        std::size_t end = 0;    // ... to where the next element of its node starts
        int firstDef = 0;       // DEF ids given inside its value: [firstDef, endDef)
        int endDef = 0;
        bool ended = false;
    };
    using Span = std::pair<std::size_t, std::size_t>;

    void openNode();
    void closeNode();
    // An element of the innermost node starts at begin; defs: the number of
    // DEF ids handed out so far. Ends the field before it.
    void element(std::size_t begin, int defs);
    // A node field of the innermost node starts at begin: its earlier value,
    // when it was given before (that one is forgotten).
    std::optional<Given> nodeField(std::string_view name, std::size_t begin, int defs);
    void used(int defId, std::size_t begin, std::size_t end);
    // The USEs of the DEF ids [firstDef, endDef) that stand outside the span.
    std::vector<Span> usesOf(const Given& g) const;

  private:
    struct Use {
        int defId;
        Span span;
    };
    std::vector<std::vector<Given>> nodes_;
    std::vector<Use> uses_;
};

}  // namespace vrml
