#pragma once
// Parses one document's text (already made safe) with the engine, with the
// document's address as the base for its relative references, the fetched
// EXTERNPROTO files at hand, and the engine's messages caught.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vrml/fetch/ByteBudget.h"
#include "vrml/load/SceneCheck.h"
#include "vrml/load/SceneResources.h"
#include "vrml/load/WorldLoader.h"
#include "vrml/text/NumberLists.h"

class SoNode;

namespace vrml {

// EXTERNPROTO files fetched before the parse, by document address.
struct ExternFile {
    std::string text;  // made safe
    int version = 2;
};
using ExternFiles = std::map<std::string, ExternFile>;

// An EXTERNPROTO declaration whose PROTO the engine asked for and did not get.
struct ExternFailure {
    std::string document;           // where it is declared
    std::vector<std::string> urls;  // its URL list as the engine read it
    bool fileFailed = false;        // the file it names is there but could not be read
};

struct ParsedDocument {
    SceneRef scene;
    std::string error;
    std::vector<std::string> warnings;
    SceneResources resources;  // of the scene, its URLs made absolute
    std::vector<ExternFailure> externFailures;
    SceneCheck check;  // its geometry mended (and watched from now on), its size
};

// What a document may do while the engine reads it.
struct ParseRules {
    bool mayReadLocal = true;  // false for a document from the web: it names no local file
    std::shared_ptr<ByteBudget> budget;  // of the world it belongs to; the images it names count
    std::shared_ptr<TakenLists> lists;   // what the pre-pass took out of the text
};

// text is taken: a large one is not kept in memory while the engine reads it.
ParsedDocument parseDocument(std::string text, int version, const std::string& address,
                             const ExternFiles& externs, const ParseRules& rules = {});

// Fragments of several nodes come back as one plain group (which does not
// shut their lights in); a single node as itself.
SoNode* unwrapFragment(SoNode* root);

// The address of the document being parsed right now, or empty.
const std::string& currentParseAddress();
// The line the parse has reached in that document; 0 outside a parse.
int currentParseLine();
// Whether the document being parsed may name local files (true outside a parse).
bool currentParseMayReadLocal();
// The budget of the world whose document is being parsed, or null.
std::shared_ptr<ByteBudget> currentParseBudget();
// The number lists taken out of the document being parsed, or null
// (FaceSetLists.h gives them to its face sets).
TakenLists* currentParseLists();
// A warning for the document being parsed (dropped outside a parse).
void noteParseWarning(const std::string& text);

}  // namespace vrml
