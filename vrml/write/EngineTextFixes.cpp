#include "vrml/write/EngineTextFixes.h"

#include <cctype>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

#include "vrml/text/TextEdits.h"
#include "vrml/text/VrmlStrings.h"
#include "vrml/text/VrmlTokenizer.h"
#include "vrml/write/SavedUrls.h"
#include "vrml/write/WrittenNames.h"

namespace vrml {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

TokenLimits generousLimits() {
    TokenLimits l;
    l.maxDepth = std::numeric_limits<int>::max();
    l.maxNameBytes = l.maxNumberBytes = l.maxStringBytes = l.maxUnterminatedBytes =
        std::numeric_limits<std::size_t>::max();
    return l;
}

// A DEF or a USE, with the name as the engine wrote it.
struct NameEvent {
    bool def = false;
    std::string name;
    std::size_t at = 0;    // offset of the name
    std::size_t from = 0;  // DEF: offset of the keyword
    int target = -1;       // USE: index of its DEF
};

struct Span {
    std::size_t begin = 0, end = 0;
};

bool startsNumber(std::string_view w) {
    const char c = w.empty() ? ' ' : w[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

bool isFieldWord(std::string_view w) {
    const auto c = static_cast<unsigned char>(w.empty() ? ' ' : w[0]);
    return (std::isalpha(c) || c == '_') && w != "TRUE" && w != "FALSE" && w != "NULL";
}

// The engine names an unnamed node "+N" ("_+N" in VRML97) and the second of
// two nodes with one name "name+N".
std::string_view stripSuffix(std::string_view name) {
    const auto plus = name.rfind('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) {
        return name;
    }
    for (std::size_t i = plus + 1; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return name;
        }
    }
    return name.substr(0, plus);
}

bool isUnnamed(std::string_view name) {
    const std::string_view base = stripSuffix(name);
    return base != name && (base.empty() || base == "_");
}

// One pass over the text: its DEFs and USEs, the strings that are URLs, and
// closing brackets glued to a word (the engine reads a name up to a blank).
class Scan {
  public:
    Scan(const std::string& text, const EngineTextFixOptions& options)
        : options_(options), tokens_(text, 0, 1, generousLimits()) {}

    void run() {
        for (Token t = tokens_.next(); !t.is(TokenKind::End) && !t.is(TokenKind::Error);
             t = tokens_.next()) {
            take(t);
        }
    }

    std::vector<NameEvent> names_;
    std::vector<Span> urls_;
    std::vector<std::size_t> glued_;

  private:
    struct Frame {
        std::string type;
        std::string field;
    };

    void noteGlue(const Token& t) {
        const bool closing = t.is(TokenKind::CloseBracket) || t.is(TokenKind::CloseBrace);
        if (closing && t.begin == lastWordEnd_) {
            glued_.push_back(t.begin);
        }
        if (t.is(TokenKind::Word)) {
            lastWordEnd_ = t.end;
        }
    }

    void take(const Token& t) {
        noteGlue(t);
        if (t.is(TokenKind::Word)) {
            word(t);
        } else if (t.is(TokenKind::String)) {
            string(t);
        } else if (t.is(TokenKind::OpenBracket)) {
            skipNumbers();
        } else if (t.is(TokenKind::CloseBrace) && !frames_.empty()) {
            frames_.pop_back();
        }
    }

    void word(const Token& t) {
        if (t.isWord("DEF") || t.isWord("USE")) {
            const Token name = tokens_.next();
            names_.push_back({t.isWord("DEF"), std::string(name.text), name.begin, t.begin});
        } else if (t.isWord("EXTERNPROTO")) {
            externProto();
        } else if (tokens_.peek().is(TokenKind::OpenBrace)) {
            tokens_.next();
            frames_.push_back({std::string(t.text), {}});
        } else if (!frames_.empty() && isFieldWord(t.text)) {
            frames_.back().field = std::string(t.text);
        }
    }

    void externProto() {
        tokens_.next();  // name
        if (!tokens_.peek().is(TokenKind::OpenBracket)) {
            return;
        }
        tokens_.next();
        // The interface: kinds, types and names, up to its bracket.
        for (Token t = tokens_.next();; t = tokens_.next()) {
            if (t.is(TokenKind::End) || t.is(TokenKind::Error)) {
                return;
            }
            noteGlue(t);
            if (t.is(TokenKind::CloseBracket)) {
                break;
            }
        }
        if (tokens_.peek().is(TokenKind::OpenBracket)) {
            tokens_.next();
        }
        while (tokens_.peek().is(TokenKind::String)) {
            url(tokens_.next());
        }
    }

    void string(const Token& t) {
        if (!frames_.empty() && options_.isUrl &&
            options_.isUrl(frames_.back().type, frames_.back().field)) {
            url(t);
        }
    }

    void url(const Token& t) { urls_.push_back({t.begin, t.end}); }

    // Lists of numbers are the bulk of a large world: skip them whole.
    void skipNumbers() {
        if (tokens_.peek().is(TokenKind::Word) && startsNumber(tokens_.peek().text)) {
            tokens_.skipPlainList();
        }
    }

    const EngineTextFixOptions& options_;
    VrmlTokenizer tokens_;
    std::vector<Frame> frames_;
    std::size_t lastWordEnd_ = kNone;
};

// Gives the names their written form, in the order of the text: each USE
// refers to the DEF of its name before it.
class Names {
  public:
    explicit Names(std::vector<NameEvent>& events) : events_(events) {}

    void apply(TextEdits& edits) {
        link();
        for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
            events_[i].def ? define(i, edits) : refer(events_[i], edits);
        }
    }

  private:
    void link() {
        std::map<std::string, int> current;
        for (int i = 0; i < static_cast<int>(events_.size()); ++i) {
            NameEvent& e = events_[i];
            if (e.def) {
                current[e.name] = i;
                if (!isUnnamed(e.name)) {
                    names_.reserve(std::string(stripSuffix(e.name)));
                }
            } else if (auto it = current.find(e.name); it != current.end()) {
                e.target = it->second;
                ++pending_[e.target];
            }
        }
    }

    void define(int index, TextEdits& edits) {
        const NameEvent& e = events_[index];
        const bool needed = pending_[index] > 0;
        if (isUnnamed(e.name) && !needed) {
            edits.blank(e.from, e.at + e.name.size());
            return;
        }
        const std::string written =
            names_.claim(isUnnamed(e.name) ? std::string() : std::string(stripSuffix(e.name)));
        written_[index] = written;
        if (!needed) {
            names_.release(written);
        }
        if (written != e.name) {
            edits.replace(e.at, e.name, written);
        }
    }

    void refer(const NameEvent& e, TextEdits& edits) {
        if (e.target < 0) {
            return;
        }
        const std::string& written = written_[e.target];
        if (written != e.name) {
            edits.replace(e.at, e.name, written);
        }
        if (--pending_[e.target] == 0) {
            names_.release(written);
        }
    }

    std::vector<NameEvent>& events_;
    std::map<int, int> pending_;
    std::map<int, std::string> written_;
    WrittenNames names_;
};

void fixUrls(const std::string& text, const std::vector<Span>& urls, const SavedUrls& saved,
             TextEdits& edits) {
    for (const Span& u : urls) {
        const std::string_view quoted(text.data() + u.begin, u.end - u.begin);
        const std::string value = unquoteVrml(quoted);
        const std::string rewritten = saved.rewrite(value);
        if (rewritten != value) {
            edits.replace(u.begin, quoted, quoteVrml(rewritten));
        }
    }
}

}  // namespace

std::string fixEngineText(std::string text, const EngineTextFixOptions& options) {
    Scan scan(text, options);
    scan.run();
    TextEdits edits(text);
    Names(scan.names_).apply(edits);
    if (options.urls != nullptr) {
        fixUrls(text, scan.urls_, *options.urls, edits);
    }
    for (const std::size_t at : scan.glued_) {
        edits.replace(at, "", " ");
    }
    edits.apply();
    return text;
}

}  // namespace vrml
