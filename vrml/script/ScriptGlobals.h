#pragma once
// What a script's global object holds besides its own fields: the field
// types, Browser, print, TRUE and FALSE; and what it does not hold: the
// engine's own object, which reaches its garbage collector and finalizers.
#include "vrml/script/JsHeap.h"

namespace vrml {

void installScriptGlobals(duk_context* ctx);

}  // namespace vrml
