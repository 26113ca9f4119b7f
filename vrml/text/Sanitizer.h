#pragma once
// Stage text (vrml/text/): takes a world's text, gives it safe and readable
// for the engine, with warnings, or refuses it with a reason.
//
// The text pre-pass that makes a VRML world safe and loadable before the
// engine parses it: the header is normalised, input that would crash the
// engine is refused, and what the engine does not know is blanked out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vrml/text/ExpansionTally.h"
#include "vrml/text/NumberLists.h"

namespace vrml {

// One field of a PROTO or EXTERNPROTO interface.
struct InterfaceField {
    std::string access;  // "field", "exposedField", "eventIn" or "eventOut"
    std::string type;    // "SFVec3f"
    std::string name;
};

// A PROTO or EXTERNPROTO declaration as the engine will read it.
struct ProtoOutline {
    std::string name;        // after any renaming
    bool external = false;   // still an EXTERNPROTO
    bool topLevel = true;    // not inside a PROTO body
    int externOrdinal = -1;  // among the file's EXTERNPROTO declarations, in file order
    std::vector<InterfaceField> fields;
    std::vector<std::string> urls;  // as written
    Expansion expansion;            // of one instance: its body expanded
};

// How an EXTERNPROTO declaration is to be read, decided by the loader once
// the files it names are in.
struct ExternVerdict {
    enum class Kind {
        Keep,     // as it is
        Relink,   // with url as its only URL
        Stub,     // as a PROTO of the same interface (default values) whose body is an empty Group
        BuiltIn,  // as the built-in node url names (its URN named it)
    };
    Kind kind = Kind::Keep;
    std::string url;
    std::vector<std::string> dropFields;  // Keep, Relink: interface fields the PROTO lacks
    std::string warning;                  // reported on the declaration's line
    Expansion expansion;                  // Keep, Relink: of the PROTO the URL names
};

// Asked at the end of each EXTERNPROTO declaration that names URLs.
using ExternResolver = std::function<ExternVerdict(const ProtoOutline& declaration)>;

struct SanitizeOptions {
    int maxDepth = 4000;  // nesting of { and [, also once USE and PROTO instances are expanded
    std::uint64_t maxNodes = 1'000'000;      // nodes once USE and PROTO instances are expanded
    std::uint64_t maxProtoCopies = 250'000;  // nodes copied from PROTO bodies for their instances
    std::size_t maxTokenBytes = 64 * 1024;  // a longer identifier or unterminated string is refused
    std::size_t maxStringBytes = 16 * 1024 * 1024;  // a longer terminated string is refused
    std::size_t maxNumberBytes = 256;               // a longer number is refused
    std::size_t maxWarnings = 200;                  // further warnings are only counted
    ExternResolver externs;                         // none: EXTERNPROTOs stay as written
    bool readHeaderless = false;  // a file without a header that starts as a VRML97 scene is one
    // When set, the URLs of images, Inlines, Anchors and sounds are rewritten
    // through it: an EXTERNPROTO file's URLs start at its own address, not at
    // that of the world whose nodes its PROTOs become.
    std::function<std::string(const std::string& url)> rebaseUrl;
    // Number lists of face sets at least this long (in bytes of text) are
    // read here and taken out of the text (NumberLists.h); 0: none is.
    std::size_t takeListsFrom = 0;
};

struct SanitizeResult {
    bool ok = false;
    std::string text;                          // what the engine should parse
    std::string error;                         // when !ok: the reason in plain words
    std::vector<std::string> warnings;         // each skipped node, field or route with its line
    int version = 0;                           // 1 for VRML 1.0, 2 for VRML97
    std::vector<std::string> externProtoUrls;  // url strings of every EXTERNPROTO kept, in order
    std::vector<ProtoOutline> protos;          // every PROTO and EXTERNPROTO kept, in file order
    Expansion expansion;                       // the world's, once USEs and PROTOs are expanded
    std::shared_ptr<TakenLists> lists;         // taken out of text; the parse must have them

    bool declaresExterns() const {
        for (const ProtoOutline& p : protos) {
            if (p.external) {
                return true;
            }
        }
        return false;
    }
};

// bytes: the whole file, already decompressed. Needs the engine started
// (vrml::initEngine()); call it from the thread that runs the engine.
SanitizeResult sanitizeVrml(std::string_view bytes, const SanitizeOptions& options = {});

}  // namespace vrml
