#include "vrml/text/VrmlTokenizer.h"

#include <array>
#include <cstring>

#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr std::size_t kSliceBytes = 256 * 1024;  // text read between two slice checks
constexpr const char* kCancelled = "the load was cancelled";

enum CharClass : unsigned char { kWordChar, kBlank, kNewline, kComment, kQuote, kBracket };

constexpr std::array<unsigned char, 256> makeClasses() {
    std::array<unsigned char, 256> c{};
    c.fill(kWordChar);
    c[' '] = c['\t'] = c['\r'] = c[','] = c['\0'] = kBlank;
    c['\n'] = kNewline;
    c['#'] = kComment;
    c['"'] = kQuote;
    c['{'] = c['}'] = c['['] = c[']'] = kBracket;
    return c;
}
constexpr std::array<unsigned char, 256> kClasses = makeClasses();

unsigned char classOf(char c) {
    return kClasses[static_cast<unsigned char>(c)];
}

bool startsNumber(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

bool startsNonFinite(char c) {
    return c == 'n' || c == 'N' || c == 'i' || c == 'I';
}

bool equalsIgnoringCase(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

std::string lineText(int line) {
    return "line " + std::to_string(line) + ": ";
}

}  // namespace

bool isNonFiniteNumber(std::string_view word) {
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
        word.remove_prefix(1);
    }
    if (word.empty() || !startsNonFinite(word[0])) {
        return false;
    }
    if (const std::size_t paren = word.find('('); paren != std::string_view::npos) {
        word = word.substr(0, paren);  // nan(0x1)
    }
    return equalsIgnoringCase(word, "nan") || equalsIgnoringCase(word, "inf") ||
           equalsIgnoringCase(word, "infinity");
}

bool VrmlTokenizer::takeNonFinite() {
    const bool seen = nonFinite_;
    nonFinite_ = false;
    return seen;
}

VrmlTokenizer::VrmlTokenizer(std::string_view text, std::size_t start, int line, TokenLimits limits)
    : text_(text), pos_(start), line_(line), limits_(limits) {}

Token VrmlTokenizer::next() {
    Token t;
    if (peekedCount_ == 0) {
        t = scan();
    } else {
        t = peeked_[0];
        peeked_[0] = peeked_[1];
        --peekedCount_;
    }
    if (t.kind != TokenKind::End && t.kind != TokenKind::Error) {
        lastEnd_ = t.end;
    }
    return t;
}

const Token& VrmlTokenizer::peek() {
    if (peekedCount_ == 0) {
        peeked_[0] = scan();
        peekedCount_ = 1;
    }
    return peeked_[0];
}

const Token& VrmlTokenizer::peekSecond() {
    peek();
    if (peekedCount_ == 1) {
        peeked_[1] = scan();
        peekedCount_ = 2;
    }
    return peeked_[1];
}

void VrmlTokenizer::skipBlanks() {
    while (pos_ < text_.size()) {
        const unsigned char cls = classOf(text_[pos_]);
        if (cls == kBlank) {
            ++pos_;
        } else if (cls == kNewline) {
            ++line_;
            ++pos_;
        } else if (cls == kComment) {
            const void* nl = std::memchr(text_.data() + pos_, '\n', text_.size() - pos_);
            pos_ = nl ? static_cast<const char*>(nl) - text_.data() : text_.size();
        } else {
            return;
        }
    }
}

// Between slices of a long pre-pass the window's events run; a cancelled
// load ends the scan as an error.
bool VrmlTokenizer::sliceOver(std::size_t at) {
    if (at - sliceMark_ < kSliceBytes) {
        return false;
    }
    sliceMark_ = at;
    if (!betweenSlices(static_cast<double>(at) / static_cast<double>(text_.size()))) {
        error_ = kCancelled;
        return true;
    }
    return false;
}

Token VrmlTokenizer::scan() {
    if (!error_.empty() || sliceOver(pos_)) {
        return make(TokenKind::Error, pos_, pos_, line_);
    }
    skipBlanks();
    if (pos_ >= text_.size()) {
        return make(TokenKind::End, pos_, pos_, line_);
    }
    const std::size_t begin = pos_;
    switch (text_[pos_]) {
        case '"':
            return scanString(begin);
        case '{':
            return bracket(TokenKind::OpenBrace, begin);
        case '[':
            return bracket(TokenKind::OpenBracket, begin);
        case '}':
            return bracket(TokenKind::CloseBrace, begin);
        case ']':
            return bracket(TokenKind::CloseBracket, begin);
        default:
            return scanWord(begin);
    }
}

Token VrmlTokenizer::bracket(TokenKind kind, std::size_t begin) {
    ++pos_;
    if (kind == TokenKind::OpenBrace || kind == TokenKind::OpenBracket) {
        if (++depth_ > limits_.maxDepth) {
            return fail("world nests deeper than " + std::to_string(limits_.maxDepth) + " levels");
        }
    } else if (depth_ > 0) {
        --depth_;
    }
    return make(kind, begin, pos_, line_);
}

Token VrmlTokenizer::scanString(std::size_t begin) {
    const int startLine = line_;
    std::size_t p = begin + 1;
    while (p < text_.size()) {
        const char c = text_[p];
        if (c == '"') {
            break;
        }
        if (c == '\n') {
            ++line_;
        } else if (c == '\\' && p + 1 < text_.size()) {
            if (text_[p + 1] == '\n') {
                ++line_;
            }
            ++p;
        }
        ++p;
    }
    if (p >= text_.size()) {
        pos_ = p;
        if (p - begin > limits_.maxUnterminatedBytes) {
            return fail(lineText(startLine) + "unterminated string longer than " +
                        std::to_string(limits_.maxUnterminatedBytes) + " bytes");
        }
        return fail(lineText(startLine) + "the world ends inside a string");
    }
    pos_ = p + 1;
    if (pos_ - begin > limits_.maxStringBytes) {
        return fail(lineText(startLine) + "string longer than " +
                    std::to_string(limits_.maxStringBytes) + " bytes");
    }
    return make(TokenKind::String, begin, pos_, startLine);
}

Token VrmlTokenizer::scanWord(std::size_t begin) {
    std::size_t p = begin;
    while (p < text_.size() && classOf(text_[p]) == kWordChar) {
        ++p;
    }
    pos_ = p;
    const std::size_t length = p - begin;
    const bool number = startsNumber(text_[begin]);
    const std::size_t limit = number ? limits_.maxNumberBytes : limits_.maxNameBytes;
    if (length > limit) {
        return fail(lineText(line_) + (number ? "number" : "name") + " longer than " +
                    std::to_string(limit) + " bytes");
    }
    return make(TokenKind::Word, begin, p, line_);
}

bool VrmlTokenizer::skipPlainList() {
    while (peekedCount_ != 0) {
        const TokenKind kind = peek().kind;
        if (kind != TokenKind::Word && kind != TokenKind::String &&
            kind != TokenKind::CloseBracket) {
            return false;
        }
        const Token t = next();
        if (t.kind == TokenKind::CloseBracket) {
            return true;
        }
        nonFinite_ |= t.kind == TokenKind::Word && isNonFiniteNumber(t.text);
    }
    return skipPlainBytes();
}

// The hot loop of large worlds: numbers and strings inside a value list.
bool VrmlTokenizer::skipPlainBytes() {
    const std::size_t size = text_.size();
    const char* data = text_.data();
    std::size_t p = pos_;
    while (p < size) {
        const unsigned char cls = classOf(data[p]);
        if (cls == kWordChar) {
            if (sliceOver(p)) {
                pos_ = p;
                return false;
            }
            const std::size_t begin = p;
            while (p < size && classOf(data[p]) == kWordChar) {
                ++p;
            }
            if (p - begin > limits_.maxNumberBytes && scanWord(begin).kind == TokenKind::Error) {
                return false;
            }
            const bool signed_ = (data[begin] == '-' || data[begin] == '+') && p - begin > 1;
            const char first = signed_ ? data[begin + 1] : data[begin];
            if (startsNonFinite(first)) {
                nonFinite_ |= isNonFiniteNumber(std::string_view(data + begin, p - begin));
            }
        } else if (cls == kBlank) {
            ++p;
        } else if (cls == kNewline) {
            ++line_;
            ++p;
        } else if (cls == kComment) {
            const void* nl = std::memchr(data + p, '\n', size - p);
            p = nl ? static_cast<const char*>(nl) - data : size;
        } else if (cls == kQuote) {
            if (scanString(p).kind == TokenKind::Error) {
                return false;
            }
            p = pos_;
        } else if (data[p] == ']') {
            pos_ = p;
            bracket(TokenKind::CloseBracket, p);
            lastEnd_ = pos_;
            return true;
        } else {
            break;
        }
    }
    pos_ = p;
    return false;
}

bool VrmlTokenizer::skipBalanced(const Token& opener) {
    const int target = opener.depth - 1;
    while (true) {
        const Token t = next();
        if (t.kind == TokenKind::End || t.kind == TokenKind::Error) {
            return false;
        }
        if ((t.kind == TokenKind::CloseBrace || t.kind == TokenKind::CloseBracket) &&
            t.depth <= target) {
            return true;
        }
    }
}

Token VrmlTokenizer::fail(std::string reason) {
    if (error_.empty()) {
        error_ = std::move(reason);
    }
    return make(TokenKind::Error, pos_, pos_, line_);
}

Token VrmlTokenizer::make(TokenKind kind, std::size_t begin, std::size_t end, int line) {
    Token t;
    t.kind = kind;
    t.begin = begin;
    t.end = end;
    t.line = line;
    t.depth = depth_;
    t.text = text_.substr(begin, end - begin);
    return t;
}

}  // namespace vrml
