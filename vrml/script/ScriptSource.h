#pragma once
// Where a Script's code is: inline in its url (javascript:, ecmascript:,
// vrmlscript:), or in the files its url names.
#include <optional>
#include <string>
#include <vector>

class SoMFString;

namespace vrml {

struct ScriptSource {
    std::optional<std::string> inlineCode;  // the first inline entry
    std::vector<std::string> urls;          // else: the entries to fetch, in order
};

ScriptSource scriptSource(const SoMFString& url);
ScriptSource scriptSource(const std::vector<std::string>& url);

}  // namespace vrml
