#pragma once
// Rewrites an EXTERNPROTO declaration of a text being scanned as the loader
// decided: another URL, fewer fields, or an empty PROTO in its place.
#include <Inventor/SoType.h>

#include <string>

#include "vrml/text/Sanitizer.h"
#include "vrml/text/ScanScopes.h"
#include "vrml/text/TextEdits.h"

namespace vrml {

// The declaration as the loader sees it.
ProtoOutline outlineOf(const ProtoDecl& proto);

// groupType: the class a stub's instances have (they are empty Groups).
void applyExternVerdict(const ExternVerdict& verdict, ProtoDecl& proto, const std::string& text,
                        TextEdits& edits, SoType groupType);

// The value a field of that type has when nothing is said ("0 0 0", "[ ]").
std::string defaultFieldValue(const std::string& type);

}  // namespace vrml
