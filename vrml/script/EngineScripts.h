#pragma once
// The scene engine never runs Script nodes itself (it could, unsandboxed,
// through a JavaScript library of the system): the browser runs them.

namespace vrml {

// Once, after the engine has started.
void takeOverScripts();

}  // namespace vrml
