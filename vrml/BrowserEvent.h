#pragma once
// What the browser tells its host: one callback for everything that happens.
#include <cstdint>
#include <functional>
#include <string>

namespace vrml {

struct BrowserEvent {
    enum class Kind {
        LoadStarted,  // url: what is being loaded
        Progress,     // url, received, total (-1 when unknown)
        Loaded,       // url, text: a short summary; everything the world needs has arrived
        Failed,       // url, text: the reason in plain words; the previous world stays
        Warning,      // url, text: something of the world was skipped or could not be fetched
        LinkHover,    // url: an Anchor's address under the pointer; empty when it leaves
        UrlChanged,   // url: the world now shown (after a load or a followed link)
        Message,      // text: what a script of the world says (print, setDescription)
    };
    Kind kind = Kind::LoadStarted;
    std::string url;
    std::string text;
    std::int64_t received = 0;
    std::int64_t total = -1;
};

using BrowserEventCallback = std::function<void(const BrowserEvent&)>;

}  // namespace vrml
