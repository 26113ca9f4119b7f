#include "vrml/text/Vrml1Strings.h"

#include <climits>
#include <cstdint>

#include "vrml/text/TextEdits.h"
#include "vrml/text/VrmlTokenizer.h"

namespace vrml {
namespace {

constexpr std::string_view kEscapedQuote = "\\\"";

bool isLineBreak(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

void mendVrml1Strings(std::string& text, std::size_t bodyStart) {
    if (text.find(kEscapedQuote, bodyStart) == std::string::npos) {
        return;
    }
    TokenLimits unlimited;
    unlimited.maxDepth = INT_MAX;
    unlimited.maxNameBytes = SIZE_MAX;
    unlimited.maxNumberBytes = SIZE_MAX;
    unlimited.maxStringBytes = SIZE_MAX;
    unlimited.maxUnterminatedBytes = SIZE_MAX;
    TextEdits edits(text);
    VrmlTokenizer tokens(text, bodyStart, 1, unlimited);
    for (Token t = tokens.next(); !t.is(TokenKind::End) && !t.is(TokenKind::Error);
         t = tokens.next()) {
        if (!t.is(TokenKind::String)) {
            continue;
        }
        for (std::size_t i = t.begin + 1; i + 2 < t.end; ++i) {
            if (text[i] != '\\') {
                continue;
            }
            if (text[i + 1] == '"' && isLineBreak(text[i + 2])) {
                edits.replace(i, kEscapedQuote, std::string(kEscapedQuote) + " ");
            }
            ++i;  // the escaped character
        }
    }
    edits.apply();
}

}  // namespace vrml
