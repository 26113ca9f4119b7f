#pragma once
// Well-formed UTF-8 for texts that go into a world declared utf8.
#include <string>
#include <string_view>

namespace worlds {

// The text with every ill-formed sequence (stray or truncated bytes,
// overlong forms, surrogates, values past U+10FFFF) replaced by U+FFFD, one
// for each maximal ill-formed part.
std::string validUtf8(std::string_view text);

}  // namespace worlds
