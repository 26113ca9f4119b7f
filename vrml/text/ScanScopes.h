#pragma once
// Names a world declares while it is scanned: PROTO and EXTERNPROTO types,
// DEF names (each PROTO body has its own) and the ROUTEs that use them.
#include <Inventor/SoType.h>

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "vrml/text/FieldCatalog.h"
#include "vrml/text/Sanitizer.h"

namespace vrml {

// An interface field as written, with where it stands.
struct DeclaredField {
    InterfaceField field;
    std::size_t begin = 0;  // the whole declaration, value included
    std::size_t end = 0;
    std::size_t nameAt = 0;
};

struct ProtoDecl {
    std::string name;
    bool external = false;
    int line = 0;
    std::size_t begin = 0;  // the declaration's span in the text
    std::size_t end = 0;
    FieldSet fields;
    SoType firstType = SoType::badType();  // class of the body's first node
    bool firstSeen = false;
    bool open = false;             // its body is being read
    bool shadowedByProto = false;  // an EXTERNPROTO that a PROTO of the file already declares
    bool blanked = false;
    int instances = 0;
    std::vector<std::size_t> nameAt;  // where the name stands: declaration and instances
    std::vector<std::string> urls;
    std::vector<DeclaredField> declared;
    bool topLevel = true;         // among the file's own statements
    int externOrdinal = -1;       // EXTERNPROTO: its place among the file's EXTERNPROTOs
    std::size_t urlsAt = 0;       // EXTERNPROTO: where its URL list starts (it ends at end)
    std::string renamed;          // the name it was given when declared again
    bool stub = false;            // an EXTERNPROTO made an empty PROTO
    std::size_t bodyBegin = 0;    // PROTO: just inside the '{' of its body
    bool declaresNested = false;  // PROTO: its body declares PROTOs of its own
    Expansion expansion;          // of one instance
};

struct DefEntry {
    int id = -1;
    const FieldSet* fields = nullptr;  // null: not known
    SoType type = SoType::badType();
    bool removed = false;
};

struct PendingRoute {
    std::size_t begin = 0;
    std::size_t end = 0;
    int line = 0;
    std::string from, fromField, to, toField;
};

struct DefScope {
    std::unordered_map<std::string, DefEntry> names;
    std::vector<PendingRoute> routes;
};

using ProtoScope = std::unordered_map<std::string, ProtoDecl*>;

}  // namespace vrml
