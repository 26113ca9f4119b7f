#pragma once
// Writes engine nodes as the statements of a VRML97 file: each node with
// the fields that differ from their defaults, DEF where the scene names a
// node or refers to it again, USE for the later references, the PROTO
// declarations the instances need before them, and the ROUTEs at the end.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vrml/ProtoFacts.h"
#include "vrml/SceneRoutes.h"
#include "vrml/WrittenNames.h"

class SoField;
class SoFieldContainer;
class SoMFString;
class SoNode;
class SoProto;

namespace vrml {

class SavedUrls;

constexpr const char* kVrml97Header = "#VRML V2.0 utf8";

class Vrml97Writer {
  public:
    explicit Vrml97Writer(const SavedUrls& urls) : urls_(urls) {}

    // topLevel: the file's top-level nodes and PROTO declarations, in order.
    // False, with the reason, when a node has no VRML97 form.
    bool write(const std::vector<SoNode*>& topLevel, std::string& out, std::string& error);

  private:
    bool count(SoNode* node);
    void findRoutes();
    void statement(SoNode* node, std::string& out);
    void declare(SoProto* proto, std::string& out);
    void node(SoNode* node, int depth, std::string& out);
    void header(SoNode* node, std::string& out);
    void use(SoNode* node, std::string& out);
    void body(SoNode* node, int depth, std::string& out);
    void scriptDeclaration(SoField* field, const std::string& name, int depth, std::string& out);
    void value(SoField* field, bool url, int depth, std::string& out);
    void nodeList(SoField* field, int depth, std::string& out);
    void urlList(const SoMFString& urls, std::string& out) const;
    void routes(std::string& out) const;
    bool isUrl(const std::string& type, const std::string& field) const;
    const std::set<std::string>* instanceUrls(SoNode* node);

    const SavedUrls& urls_;
    ProtoFactsCache facts_;
    WrittenNames names_;
    std::map<SoNode*, int> refs_;       // the node's DEF and each USE
    std::map<SoNode*, int> remaining_;  // USEs still to write
    std::vector<SoNode*> order_;        // in the order they are first written
    std::set<SoNode*> routed_;
    std::map<SoNode*, std::string> written_;  // the DEF name, empty for none
    std::vector<SceneRoute> routes_;
    std::set<std::string> declared_;
    std::vector<SoProto*> needed_;  // PROTOs the statement being written needs
    std::string error_;
};

}  // namespace vrml
