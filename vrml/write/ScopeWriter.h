#pragma once
// Writes the statements of one name scope of a VRML97 file (the file
// itself, or the body of a PROTO read from a fresh instance): each node
// with the fields that differ from their defaults, DEF where the scene
// names a node or refers to it again, USE for later references, IS for the
// fields an instance's interface feeds, and the ROUTEs between its nodes.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vrml/scene/SceneRoutes.h"
#include "vrml/write/WrittenNames.h"

class SoField;
class SoFieldContainer;
class SoMFRotation;
class SoMFString;
class SoNode;
class SoNodeEngine;
class SoProto;
class SoProtoInstance;

namespace vrml {

class ProtoDeclarations;

class ScopeWriter {
  public:
    // interface: the instance whose body this scope is, or null for the file.
    ScopeWriter(ProtoDeclarations& protos, SoProtoInstance* interface, int depth)
        : protos_(protos), interface_(interface), depth_(depth) {}

    // Every statement first: how often each node is referred to, and whether
    // all have a VRML97 form (false, with the reason, if not).
    bool count(SoNode* node);
    bool countValues(SoField* field);  // the nodes in a node field
    const std::string& error() const { return error_; }
    void findRoutes();
    // One statement to text; the PROTOs it needs are declared to
    // declarations first (for the file scope both are the same text).
    void statement(SoNode* node, std::string& declarations, std::string& text);
    void routes(std::string& out) const;
    // The value of an interface field of the PROTO whose body this is.
    void interfaceValue(SoField* field, bool url, std::string& declarations, std::string& text);

  private:
    SoProtoInstance* instanceOf(SoNode* node) const;
    SoFieldContainer* fieldsOf(SoNode* node) const;
    std::string nameOf(SoNode* node) const;
    std::string isNameOf(SoField* field) const;
    void forEachChild(SoNode* node, const std::function<void(SoNode*)>& visit) const;
    SoNode* routeEnd(SoFieldContainer* c) const;
    std::string typeOf(SoNode* node) const;
    void declareNeeded(std::string& declarations);
    void node(SoNode* node, int depth, std::string& out);
    void value(SoField* field, bool url, int depth, std::string& out);
    void header(SoNode* node, std::string& out);
    void use(SoNode* node, std::string& out);
    void body(SoNode* node, int depth, std::string& out);
    void outputsIs(SoNode* node, int depth, std::string& out);
    void scriptDeclaration(SoField* field, const std::string& name, int depth, std::string& out);
    void nodeList(SoField* field, int depth, std::string& out);
    void urlList(const SoMFString& urls, std::string& out) const;
    void rotationList(const SoMFRotation& rotations, int depth, std::string& out) const;

    ProtoDeclarations& protos_;
    SoProtoInstance* interface_;
    int depth_;
    WrittenNames names_;
    std::map<SoNode*, int> refs_;       // the node's DEF and each USE
    std::map<SoNode*, int> remaining_;  // USEs still to write
    std::vector<SoNode*> order_;        // in the order they are first written
    std::set<SoNode*> routed_;
    std::map<SoNode*, std::string> written_;  // the DEF name, empty for none
    std::vector<SceneRoute> routes_;
    std::vector<SoProto*> needed_;  // PROTOs the statement being written needs
    std::string error_;
};

}  // namespace vrml
