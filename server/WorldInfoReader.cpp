#include "server/WorldInfoReader.h"

#include <cctype>

namespace worlds {
namespace {

struct Token {
    enum Kind { End, Word, String, Punct } kind = End;
    std::string text;
};

// Splits VRML text into names, string literals and brackets.
class Tokenizer {
  public:
    explicit Tokenizer(std::string_view text) : s_(text) {}

    Token next() {
        skipBlanksAndComments();
        if (i_ >= s_.size()) {
            return {};
        }
        const char c = s_[i_];
        if (c == '"') {
            return {Token::String, readString()};
        }
        if (c == '{' || c == '}' || c == '[' || c == ']') {
            ++i_;
            return {Token::Punct, std::string(1, c)};
        }
        return {Token::Word, readWord()};
    }

  private:
    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',';
    }

    void skipBlanksAndComments() {
        while (i_ < s_.size()) {
            if (isBlank(s_[i_])) {
                ++i_;
            } else if (s_[i_] == '#') {
                while (i_ < s_.size() && s_[i_] != '\n') {
                    ++i_;
                }
            } else {
                return;
            }
        }
    }

    std::string readString() {
        std::string out;
        ++i_;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                ++i_;
            }
            out += s_[i_++];
        }
        ++i_;
        return out;
    }

    std::string readWord() {
        const size_t start = i_;
        while (i_ < s_.size() && !isBlank(s_[i_]) && s_[i_] != '#' && s_[i_] != '"' &&
               s_[i_] != '{' && s_[i_] != '}' && s_[i_] != '[' && s_[i_] != ']') {
            ++i_;
        }
        return std::string(s_.substr(start, i_ - start));
    }

    std::string_view s_;
    size_t i_ = 0;
};

// Reads one string or a bracketed list of strings into out.
void readStrings(Tokenizer& tokens, std::vector<std::string>& out) {
    Token t = tokens.next();
    if (t.kind == Token::String) {
        out.push_back(t.text);
        return;
    }
    if (t.kind != Token::Punct || t.text != "[") {
        return;
    }
    for (t = tokens.next(); t.kind == Token::String; t = tokens.next()) {
        out.push_back(t.text);
    }
}

// Reads the fields of a WorldInfo body up to its closing brace.
WorldInfoText readBody(Tokenizer& tokens) {
    WorldInfoText info;
    for (Token t = tokens.next(); t.kind != Token::End; t = tokens.next()) {
        if (t.kind == Token::Punct && t.text == "}") {
            break;
        }
        if (t.kind == Token::Word && t.text == "title") {
            std::vector<std::string> title;
            readStrings(tokens, title);
            info.title = title.empty() ? std::string() : title.front();
        } else if (t.kind == Token::Word && t.text == "info") {
            readStrings(tokens, info.info);
        }
    }
    return info;
}

}  // namespace

WorldInfoText readWorldInfo(std::string_view vrml) {
    Tokenizer tokens(vrml);
    bool afterName = false;
    for (Token t = tokens.next(); t.kind != Token::End; t = tokens.next()) {
        if (afterName && t.kind == Token::Punct && t.text == "{") {
            return readBody(tokens);
        }
        afterName = t.kind == Token::Word && t.text == "WorldInfo";
    }
    return {};
}

}  // namespace worlds
