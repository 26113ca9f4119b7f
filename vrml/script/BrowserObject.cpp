#include "vrml/script/BrowserObject.h"

#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoMFNode.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/nodes/SoNode.h>
#include <duktape.h>

#include <memory>

#include "vrml/script/ChildrenEvents.h"
#include "vrml/script/FieldValues.h"
#include "vrml/script/NodeObjects.h"
#include "vrml/script/RunningScript.h"

namespace vrml {
namespace {

constexpr const char* kBrowserName = "Quorvane";
constexpr const char* kBrowserVersion = "0.1";
constexpr const char* kNoField = "%s: the node has no %s %s";
constexpr const char* kTypesDiffer = "addRoute: %s and %s are of different types";

RunningScript& scriptOf(duk_context* ctx) {
    RunningScript* script = RunningScript::of(ctx);
    if (script == nullptr) {
        throwError(ctx, DUK_ERR_ERROR, "no script");
    }
    return *script;
}

// The strings of an MFString, a single string or an array at idx.
std::vector<std::string> stringsAt(duk_context* ctx, int idx) {
    std::vector<std::string> out;
    if (duk_is_array(ctx, idx)) {
        const auto n = static_cast<duk_uarridx_t>(duk_get_length(ctx, idx));
        for (duk_uarridx_t i = 0; i < n; ++i) {
            duk_get_prop_index(ctx, idx, i);
            out.emplace_back(duk_safe_to_string(ctx, -1));
            duk_pop(ctx);
        }
    } else if (!duk_is_null_or_undefined(ctx, idx)) {
        out.emplace_back(duk_safe_to_string(ctx, idx));
    }
    return out;
}

std::vector<SoNode*> nodesAt(duk_context* ctx, int idx) {
    std::vector<SoNode*> out;
    if (!duk_is_array(ctx, idx)) {
        if (SoNode* n = nodeOf(ctx, idx)) {
            out.push_back(n);
        }
        return out;
    }
    const auto n = static_cast<duk_uarridx_t>(duk_get_length(ctx, idx));
    for (duk_uarridx_t i = 0; i < n; ++i) {
        duk_get_prop_index(ctx, idx, i);
        if (SoNode* node = nodeOf(ctx, -1)) {
            out.push_back(node);
        }
        duk_pop(ctx);
    }
    return out;
}

void pushNodes(duk_context* ctx, const std::vector<SoNode*>& nodes) {
    duk_push_array(ctx);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        pushNode(ctx, nodes[i]);
        duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i));
    }
    pushClassPrototype(ctx, "MFNode");
    duk_set_prototype(ctx, -2);
}

duk_ret_t getName(duk_context* ctx) {
    duk_push_string(ctx, kBrowserName);
    return 1;
}

duk_ret_t getVersion(duk_context* ctx) {
    duk_push_string(ctx, kBrowserVersion);
    return 1;
}

duk_ret_t getCurrentSpeed(duk_context* ctx) {
    duk_push_number(ctx, scriptOf(ctx).services().currentSpeed());
    return 1;
}

duk_ret_t getCurrentFrameRate(duk_context* ctx) {
    duk_push_number(ctx, scriptOf(ctx).services().currentFrameRate());
    return 1;
}

duk_ret_t getWorldURL(duk_context* ctx) {
    duk_push_string(ctx, scriptOf(ctx).services().worldUrl().c_str());
    return 1;
}

// Every argument, joined by blanks, like print() of other hosts.
std::string joinedArguments(duk_context* ctx) {
    std::string text;
    const int n = duk_get_top(ctx);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += duk_safe_to_string(ctx, i);
    }
    return text;
}

duk_ret_t print(duk_context* ctx) {
    scriptOf(ctx).services().message(joinedArguments(ctx));
    return 0;
}

duk_ret_t setDescription(duk_context* ctx) {
    scriptOf(ctx).services().setDescription(duk_safe_to_string(ctx, 0));
    return 0;
}

duk_ret_t replaceWorld(duk_context* ctx) {
    scriptOf(ctx).services().replaceWorld(nodesAt(ctx, 0));
    return 0;
}

duk_ret_t loadURL(duk_context* ctx) {
    RunningScript& script = scriptOf(ctx);
    script.services().loadUrl(stringsAt(ctx, 0), script.origin());
    return 0;
}

duk_ret_t createVrmlFromString(duk_context* ctx) {
    RunningScript& script = scriptOf(ctx);
    CreatedNodes made = script.services().createNodes(duk_safe_to_string(ctx, 0), script.origin());
    const ReleaseNodes release{made.nodes};
    if (!made.ok) {
        return throwError(ctx, DUK_ERR_SYNTAX_ERROR, "createVrmlFromString: %s",
                          made.error.c_str());
    }
    pushNodes(ctx, made.nodes);
    return 1;
}

// The nodes arrive later as an MFNode event to the named eventIn of a node.
duk_ret_t createVrmlFromURL(duk_context* ctx) {
    RunningScript& script = scriptOf(ctx);
    SoNode* target = nodeOf(ctx, 1);
    const std::string eventIn = duk_safe_to_string(ctx, 2);
    SoField* field = target != nullptr ? findNodeField(target, eventIn) : nullptr;
    if (field == nullptr || field->getTypeId() != SoMFNode::getClassTypeId()) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, kNoField, "createVrmlFromURL", "MFNode eventIn",
                          eventIn.c_str());
    }
    target->ref();
    std::shared_ptr<SoNode> held(target, [](SoNode* n) { n->unref(); });
    script.services().createNodesFromUrl(stringsAt(ctx, 0), script.origin(),
                                         [held, eventIn](CreatedNodes made) {
                                             const ReleaseNodes release{made.nodes};
                                             SoField* into = findNodeField(held.get(), eventIn);
                                             if (!made.ok || into == nullptr) {
                                                 return;
                                             }
                                             auto& nodes = static_cast<SoMFNode&>(*into);
                                             SoMFNode value;
                                             for (SoNode* n : made.nodes) {
                                                 value.addNode(n);
                                             }
                                             if (!sendChildrenEvent(held.get(), *into, value)) {
                                                 nodes.copyFrom(value);
                                             }
                                         });
    return 0;
}

bool connected(SoField* to, SoField* from, SoEngineOutput* output) {
    if (from != nullptr) {
        SoFieldList masters;
        to->getConnections(masters);
        return masters.find(from) >= 0;
    }
    SoEngineOutput* master = nullptr;
    return to->getConnectedEngine(master) && master == output;
}

// One end of a route: a field, or the output of a node that computes it.
struct RouteEnds {
    SoField* from = nullptr;
    SoEngineOutput* output = nullptr;
    SoField* to = nullptr;
};

// [ fromNode fromEventOut toNode toEventIn ] -> the ends.
RouteEnds routeEnds(duk_context* ctx, const char* what) {
    SoNode* from = nodeOf(ctx, 0);
    SoNode* to = nodeOf(ctx, 2);
    const std::string out = duk_safe_to_string(ctx, 1);
    const std::string in = duk_safe_to_string(ctx, 3);
    RouteEnds ends;
    ends.output = findNodeOutput(from, out);
    ends.from = ends.output == nullptr && from != nullptr ? findNodeField(from, out) : nullptr;
    ends.to = to != nullptr ? findNodeField(to, in) : nullptr;
    if (ends.from == nullptr && ends.output == nullptr) {
        throwError(ctx, DUK_ERR_TYPE_ERROR, kNoField, what, "eventOut", out.c_str());
    }
    if (ends.to == nullptr) {
        throwError(ctx, DUK_ERR_TYPE_ERROR, kNoField, what, "eventIn", in.c_str());
    }
    return ends;
}

duk_ret_t addRoute(duk_context* ctx) {
    const RouteEnds e = routeEnds(ctx, "addRoute");
    const SoType type = e.from != nullptr ? e.from->getTypeId() : e.output->getConnectionType();
    if (type != e.to->getTypeId()) {
        return throwError(ctx, DUK_ERR_TYPE_ERROR, kTypesDiffer, duk_safe_to_string(ctx, 1),
                          duk_safe_to_string(ctx, 3));
    }
    if (connected(e.to, e.from, e.output)) {
        return 0;
    }
    // No event now: the next one goes through.
    if (e.from != nullptr) {
        e.to->connectFrom(e.from, TRUE, TRUE);
    } else {
        e.to->connectFrom(e.output, TRUE, TRUE);
    }
    return 0;
}

duk_ret_t deleteRoute(duk_context* ctx) {
    const RouteEnds e = routeEnds(ctx, "deleteRoute");
    if (!connected(e.to, e.from, e.output)) {
        return 0;
    }
    if (e.from != nullptr) {
        e.to->disconnect(e.from);
    } else {
        e.to->disconnect(e.output);
    }
    return 0;
}

}  // namespace

void pushBrowserObject(duk_context* ctx) {
    duk_push_object(ctx);
    putFunctions(ctx, {{"getName", &getName, 0},
                       {"getVersion", &getVersion, 0},
                       {"getCurrentSpeed", &getCurrentSpeed, 0},
                       {"getCurrentFrameRate", &getCurrentFrameRate, 0},
                       {"getWorldURL", &getWorldURL, 0},
                       {"replaceWorld", &replaceWorld, 1},
                       {"loadURL", &loadURL, 2},
                       {"setDescription", &setDescription, 1},
                       {"createVrmlFromString", &createVrmlFromString, 1},
                       {"createVrmlFromURL", &createVrmlFromURL, 3},
                       {"addRoute", &addRoute, 4},
                       {"deleteRoute", &deleteRoute, 4},
                       {"print", &print, -1},
                       {"println", &print, -1}});
}

void pushPrintFunction(duk_context* ctx) {
    duk_push_c_function(ctx, &print, DUK_VARARGS);
}

}  // namespace vrml
