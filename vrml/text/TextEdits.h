#pragma once
// Changes to a text that keep its line numbers: blanking in place at once,
// and replacements that change lengths, applied together at the end.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vrml {

class TextEdits {
  public:
    explicit TextEdits(std::string& text) : text_(text) {}

    // Overwrites [begin, end) with blanks, keeping line ends.
    void blank(std::size_t begin, std::size_t end);
    // Replaces the bytes at begin, which must still read `expected` when the
    // edits are applied (they are dropped if that text was blanked since).
    void replace(std::size_t begin, std::string_view expected, std::string with);
    bool replacing() const { return !pending_.empty(); }
    // Applies the replacements in one pass.
    void apply();

  private:
    struct Replacement {
        std::size_t begin;
        std::string expected;
        std::string with;
    };
    std::string& text_;
    std::vector<Replacement> pending_;
};

}  // namespace vrml
