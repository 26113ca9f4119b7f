#pragma once
// What the scripts of a world may ask of the browser that runs them; the
// browser implements it. Every request names the document the asking script
// came from, so the fetcher's rules for that document apply.
#include <functional>
#include <string>
#include <vector>

class SoNode;

namespace vrml {

// Where a script came from: its relative URLs start there, and a document
// from the web may not name local files.
struct ScriptOrigin {
    std::string address;
    bool mayReadLocal = true;
    bool made = false;  // nodes a script made from text, not the document's own
};

// Nodes made from VRML text, or why none could be made.
struct CreatedNodes {
    bool ok = false;
    std::vector<SoNode*> nodes;  // referenced by the caller while it keeps them
    std::string error;
};

class ScriptServices {
  public:
    virtual ~ScriptServices() = default;

    virtual std::string worldUrl() const = 0;
    virtual float currentSpeed() const = 0;      // metres a second of the navigation
    virtual float currentFrameRate() const = 0;  // frames a second drawn lately

    // Text of VRML nodes, parsed at once; their own scripts start, their
    // Inlines and images load by the origin's rules.
    virtual CreatedNodes createNodes(const std::string& text, const ScriptOrigin& origin) = 0;
    // The same for the document at a URL; done is called later, unless the
    // world is left first.
    virtual void createNodesFromUrl(const std::vector<std::string>& urls,
                                    const ScriptOrigin& origin,
                                    std::function<void(CreatedNodes)> done) = 0;
    // The text of a script file (a .js url), later.
    virtual void fetchScript(
        const std::vector<std::string>& urls, const ScriptOrigin& origin,
        std::function<void(bool ok, std::string text, std::string error)> done) = 0;

    // Leaving the world; both happen after the running script returns.
    virtual void replaceWorld(const std::vector<SoNode*>& nodes) = 0;
    virtual void loadUrl(const std::vector<std::string>& urls, const ScriptOrigin& origin) = 0;

    // Text for the user: the status bar and standard error.
    virtual void setDescription(const std::string& text) = 0;
    virtual void message(const std::string& text) = 0;
    // A script failed or was switched off: a warning of the world.
    virtual void warn(const std::string& text) = 0;

    // Sensors were queued inside a queue of the engine's own: run them soon.
    virtual void wakeEngine() = 0;
};

}  // namespace vrml
