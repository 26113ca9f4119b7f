#pragma once
// Splits VRML text into words, strings and brackets, counting lines and
// nesting, and refuses tokens and nesting the engine cannot survive.
#include <cstddef>
#include <string>
#include <string_view>

namespace vrml {

enum class TokenKind { Word, String, OpenBrace, CloseBrace, OpenBracket, CloseBracket, End, Error };

struct Token {
    TokenKind kind = TokenKind::End;
    std::size_t begin = 0;  // offsets into the text
    std::size_t end = 0;
    int line = 0;
    int depth = 0;  // nesting after this token
    std::string_view text;

    bool is(TokenKind k) const { return kind == k; }
    bool isWord(std::string_view w) const { return kind == TokenKind::Word && text == w; }
};

struct TokenLimits {
    int maxDepth = 0;
    std::size_t maxNameBytes = 0;
    std::size_t maxNumberBytes = 0;
    std::size_t maxStringBytes = 0;
    std::size_t maxUnterminatedBytes = 0;
};

// "nan", "inf", "infinity" with or without a sign, in any case: numbers the
// engine cannot read.
bool isNonFiniteNumber(std::string_view word);

class VrmlTokenizer {
  public:
    // Reads text from offset start on; line is the line number at start.
    VrmlTokenizer(std::string_view text, std::size_t start, int line, TokenLimits limits);

    Token next();
    const Token& peek();                              // the next token, left unread
    const Token& peekSecond();                        // the one after it
    std::size_t lastEnd() const { return lastEnd_; }  // end of the last token read or skipped
    // After an opening '[': skips words and strings up to and including the
    // matching ']'. Returns false, leaving the token unread, at anything else.
    bool skipPlainList();
    // After reading opener: skips everything up to and including its match.
    // Returns false at the end of the text or an error.
    bool skipBalanced(const Token& opener);

    int depth() const { return depth_; }
    // Whether a list skipped since the last call held a non-finite number.
    bool takeNonFinite();
    const std::string& error() const { return error_; }

  private:
    Token scan();
    bool skipPlainBytes();
    void skipBlanks();
    Token scanString(std::size_t begin);
    Token scanWord(std::size_t begin);
    Token bracket(TokenKind kind, std::size_t begin);
    Token fail(std::string reason);
    bool sliceOver(std::size_t at);
    Token make(TokenKind kind, std::size_t begin, std::size_t end, int line);

    std::string_view text_;
    std::size_t pos_;
    int line_;
    int depth_ = 0;
    TokenLimits limits_;
    Token peeked_[2];
    int peekedCount_ = 0;
    std::size_t lastEnd_ = 0;
    bool nonFinite_ = false;
    std::size_t sliceMark_ = 0;  // where the last slice check was
    std::string error_;
};

}  // namespace vrml
