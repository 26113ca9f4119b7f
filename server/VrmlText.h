#pragma once
// Texts that go into generated worlds and URLs.
#include <string>
#include <string_view>

namespace worlds {

// A VRML string literal with its quotes: backslash and double quote escaped,
// control characters turned into blanks, ill-formed UTF-8 replaced.
std::string vrmlString(std::string_view text);

// Percent-encodes every byte of a URL path that is not unreserved or '/'.
std::string encodeUrlPath(std::string_view path);

// ASCII lower case; other bytes are kept.
std::string lowerAscii(std::string_view text);

}  // namespace worlds
