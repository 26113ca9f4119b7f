#pragma once
// The Browser object of scripts: the browser's name and version, the world's
// URL, speed and frame rate, nodes from VRML text or a URL, routes added and
// deleted, another world, and print.
#include "vrml/script/JsHeap.h"

namespace vrml {

void pushBrowserObject(duk_context* ctx);
void pushPrintFunction(duk_context* ctx);

}  // namespace vrml
