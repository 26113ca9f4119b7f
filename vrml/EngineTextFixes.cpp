#include "vrml/EngineTextFixes.h"

#include <cctype>
#include <limits>
#include <map>
#include <string_view>

#include "vrml/SavedUrls.h"
#include "vrml/TextEdits.h"
#include "vrml/VrmlTokenizer.h"
#include "vrml/WrittenNames.h"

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

// A DEF or a reference (USE, ROUTE) to a name, as the engine wrote it.
struct NameEvent {
    bool def = false;
    std::string name;
    std::size_t at = 0;    // offset of the name
    std::size_t from = 0;  // DEF: offset of the keyword
    int route = -1;        // a ROUTE's end: index of the ROUTE
    int target = -1;       // a reference: index of its DEF
};

struct RouteStatement {
    std::size_t begin = 0, end = 0;
    bool dropped = false;
};

struct Scope {
    std::vector<NameEvent> events;
    std::size_t closeAt = kNone;  // a PROTO body's closing brace
};

struct UrlToken {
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

std::string unquote(std::string_view quoted) {
    std::string out;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '\\' && i + 2 < quoted.size()) {
            ++i;
        }
        out += quoted[i];
    }
    return out;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

// One pass over the text: the names of each scope (the file, each PROTO
// body), the ROUTEs, and the strings that are URLs.
class Scan {
  public:
    Scan(const std::string& text, const EngineTextFixOptions& options)
        : text_(text), options_(options), tokens_(text, 0, 1, generousLimits()) {
        scopes_.emplace_back();
        open_.push_back(0);
    }

    void run() {
        for (Token t = tokens_.next(); !t.is(TokenKind::End) && !t.is(TokenKind::Error);
             t = tokens_.next()) {
            take(t);
        }
    }

    std::vector<Scope> scopes_;
    std::vector<RouteStatement> routes_;
    std::vector<UrlToken> urls_;
    int firstBody_ = -1;

  private:
    enum class FrameKind { Node, Interface, Body };
    struct Frame {
        FrameKind kind;
        std::string type;
        std::string field;
        int brackets = 0;
    };

    Scope& scope() { return scopes_[open_.back()]; }

    void take(const Token& t) {
        switch (t.kind) {
            case TokenKind::Word:
                word(t);
                break;
            case TokenKind::String:
                string(t);
                break;
            case TokenKind::OpenBracket:
                openBracket();
                break;
            case TokenKind::CloseBracket:
                closeBracket();
                break;
            case TokenKind::OpenBrace:
                openBrace();
                break;
            case TokenKind::CloseBrace:
                closeBrace(t);
                break;
            default:
                break;
        }
    }

    void word(const Token& t) {
        if (t.isWord("DEF")) {
            const Token name = tokens_.next();
            scope().events.push_back({true, std::string(name.text), name.begin, t.begin});
        } else if (t.isWord("USE")) {
            const Token name = tokens_.next();
            scope().events.push_back({false, std::string(name.text), name.begin});
        } else if (t.isWord("IS")) {
            tokens_.next();
        } else if (t.isWord("ROUTE")) {
            route(t);
        } else if (t.isWord("PROTO")) {
            pendingProto_ = std::string(tokens_.next().text);
            expectInterface_ = true;
        } else if (t.isWord("EXTERNPROTO")) {
            externProto();
        } else if (tokens_.peek().is(TokenKind::OpenBrace)) {
            tokens_.next();
            frames_.push_back({FrameKind::Node, std::string(t.text), {}});
        } else if (!frames_.empty() && isFieldWord(t.text)) {
            frames_.back().field = std::string(t.text);
        }
    }

    void route(const Token& keyword) {
        const Token from = tokens_.next();
        tokens_.next();  // TO
        const Token to = tokens_.next();
        const int index = static_cast<int>(routes_.size());
        routes_.push_back({keyword.begin, to.end});
        for (const Token* end : {&from, &to}) {
            const std::string_view node = end->text.substr(0, end->text.find('.'));
            scope().events.push_back({false, std::string(node), end->begin, 0, index});
        }
    }

    void externProto() {
        tokens_.next();  // name
        const Token interface = tokens_.next();
        if (!interface.is(TokenKind::OpenBracket) || !tokens_.skipBalanced(interface)) {
            return;
        }
        if (tokens_.peek().is(TokenKind::String)) {
            url(tokens_.next());
            return;
        }
        if (tokens_.peek().is(TokenKind::OpenBracket)) {
            tokens_.next();
            while (tokens_.peek().is(TokenKind::String)) {
                url(tokens_.next());
            }
        }
    }

    void string(const Token& t) {
        if (frames_.empty() || frames_.back().kind == FrameKind::Body) {
            return;
        }
        const Frame& f = frames_.back();
        if (options_.isUrl && options_.isUrl(f.type, f.field)) {
            url(t);
        }
    }

    void url(const Token& t) { urls_.push_back({t.begin, t.end}); }

    void openBracket() {
        if (expectInterface_) {
            expectInterface_ = false;
            frames_.push_back({FrameKind::Interface, pendingProto_, {}, 1});
        } else if (!frames_.empty() && frames_.back().kind == FrameKind::Interface) {
            ++frames_.back().brackets;
        }
        // Lists of numbers are the bulk of a large world: skip them whole.
        if (tokens_.peek().is(TokenKind::Word) && startsNumber(tokens_.peek().text)) {
            if (tokens_.skipPlainList()) {
                closeBracket();
            }
        }
    }

    void closeBracket() {
        if (!frames_.empty() && frames_.back().kind == FrameKind::Interface &&
            --frames_.back().brackets == 0) {
            frames_.pop_back();
        }
    }

    void openBrace() {
        if (pendingProto_.empty()) {
            frames_.push_back({FrameKind::Node, {}, {}});
            return;
        }
        pendingProto_.clear();
        frames_.push_back({FrameKind::Body, {}, {}});
        open_.push_back(static_cast<int>(scopes_.size()));
        if (firstBody_ < 0) {
            firstBody_ = open_.back();
        }
        scopes_.emplace_back();
    }

    void closeBrace(const Token& t) {
        if (frames_.empty()) {
            return;
        }
        if (frames_.back().kind == FrameKind::Body && open_.size() > 1) {
            scope().closeAt = t.begin;
            open_.pop_back();
        }
        frames_.pop_back();
    }

    const std::string& text_;
    const EngineTextFixOptions& options_;
    VrmlTokenizer tokens_;
    std::vector<Frame> frames_;
    std::vector<int> open_;
    std::string pendingProto_;
    bool expectInterface_ = false;
};

// Gives the names of one scope their written form, in the order of the text.
class ScopeNames {
  public:
    ScopeNames(Scope& scope, std::vector<RouteStatement>& routes)
        : scope_(scope), routes_(routes) {}

    // ROUTEs added at the end of the scope, by the scene names of their nodes.
    void addRoutes(const std::vector<NamedRoute>& named) {
        for (const NamedRoute& r : named) {
            const int from = lastDefOf(r.fromNode);
            const int to = lastDefOf(r.toNode);
            if (from < 0 || to < 0) {
                continue;
            }
            added_.push_back({r, from, to});
            for (const int def : {from, to}) {
                NameEvent ref;
                ref.name = scope_.events[def].name;
                ref.at = scope_.closeAt;
                ref.target = def;
                ref.route = kAddedRoute;
                scope_.events.push_back(ref);
            }
        }
    }

    void apply(TextEdits& edits, std::string& inserted) {
        link();
        count();
        for (NameEvent& e : scope_.events) {
            e.def ? define(e, edits) : refer(e, edits);
        }
        for (const AddedRoute& r : added_) {
            inserted += "\nROUTE " + written_[r.from] + "." + r.route.fromField + " TO " +
                        written_[r.to] + "." + r.route.toField;
        }
    }

  private:
    static constexpr int kAddedRoute = -2;

    struct AddedRoute {
        NamedRoute route;
        int from, to;
    };

    int lastDefOf(const std::string& sceneName) const {
        for (int i = static_cast<int>(scope_.events.size()) - 1; i >= 0; --i) {
            const NameEvent& e = scope_.events[i];
            if (e.def && (e.name == sceneName || stripSuffix(e.name) == sceneName)) {
                return i;
            }
        }
        return -1;
    }

    // Each reference to the DEF before it of that name; ROUTEs to names
    // that were never defined are dropped.
    void link() {
        std::map<std::string, int> current;
        for (int i = 0; i < static_cast<int>(scope_.events.size()); ++i) {
            NameEvent& e = scope_.events[i];
            if (e.def) {
                current[e.name] = i;
            } else if (e.target < 0) {
                auto it = current.find(e.name);
                e.target = it == current.end() ? -1 : it->second;
                if (e.target < 0 && e.route >= 0) {
                    routes_[e.route].dropped = true;
                }
            }
        }
        for (NameEvent& e : scope_.events) {
            if (!e.def && e.route >= 0 && routes_[e.route].dropped) {
                e.target = -1;
            }
        }
    }

    void count() {
        for (const NameEvent& e : scope_.events) {
            if (e.def && !isUnnamed(e.name)) {
                names_.reserve(std::string(stripSuffix(e.name)));
            }
            if (!e.def && e.target >= 0) {
                ++pending_[e.target];
            }
        }
    }

    void define(const NameEvent& e, TextEdits& edits) {
        const int index = static_cast<int>(&e - scope_.events.data());
        const bool needed = pending_[index] > 0;
        if (isUnnamed(e.name) && !needed) {
            edits.blank(e.from, e.at + e.name.size());
            return;
        }
        const std::string wanted = isUnnamed(e.name) ? "" : std::string(stripSuffix(e.name));
        const std::string written = names_.claim(wanted);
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
        if (e.route != kAddedRoute && written != e.name) {
            edits.replace(e.at, e.name, written);
        }
        if (--pending_[e.target] == 0) {
            names_.release(written);
        }
    }

    Scope& scope_;
    std::vector<RouteStatement>& routes_;
    std::vector<AddedRoute> added_;
    std::map<int, int> pending_;
    std::map<int, std::string> written_;
    WrittenNames names_;
};

void fixUrls(const std::string& text, const std::vector<UrlToken>& urls, const SavedUrls& saved,
             TextEdits& edits) {
    for (const UrlToken& u : urls) {
        const std::string_view quoted(text.data() + u.begin, u.end - u.begin);
        const std::string value = unquote(quoted);
        const std::string rewritten = saved.rewrite(value);
        if (rewritten != value) {
            edits.replace(u.begin, quoted, quote(rewritten));
        }
    }
}

}  // namespace

std::string fixEngineText(std::string text, const EngineTextFixOptions& options) {
    Scan scan(text, options);
    scan.run();
    TextEdits edits(text);
    for (int i = 0; i < static_cast<int>(scan.scopes_.size()); ++i) {
        Scope& scope = scan.scopes_[i];
        ScopeNames names(scope, scan.routes_);
        if (i == scan.firstBody_) {
            names.addRoutes(options.bodyRoutes);
        }
        std::string inserted;
        names.apply(edits, inserted);
        if (!inserted.empty() && scope.closeAt != kNone) {
            edits.replace(scope.closeAt, "", inserted);
        }
    }
    for (const RouteStatement& r : scan.routes_) {
        if (r.dropped) {
            edits.blank(r.begin, r.end);
        }
    }
    if (options.urls != nullptr) {
        fixUrls(text, scan.urls_, *options.urls, edits);
    }
    edits.apply();
    return text;
}

}  // namespace vrml
