#pragma once
// The scene engine never runs Script nodes itself (it could, unsandboxed,
// through a JavaScript library of the system): the browser runs them.

#include <string>

class SoNode;

namespace vrml {

// Once, after the engine has started.
void takeOverScripts();

// Where the parser made a Script node: the document and its line; an empty
// address when the node was not read from a document.
struct ScriptPlace {
    std::string address;
    int line = 0;
};
ScriptPlace scriptPlace(const SoNode* script);

}  // namespace vrml
