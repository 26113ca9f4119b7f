#pragma once
// The PROTO declarations of a file being written: each written once, before
// the first statement that needs it, at the top level. A PROTO is written
// from a fresh instance of it (its body as the instance holds it, its IS
// from the instance's interface); an EXTERNPROTO as the engine writes it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "vrml/write/ProtoFacts.h"

class SoNode;
class SoProto;

namespace vrml {

class SavedUrls;

class ProtoDeclarations {
  public:
    explicit ProtoDeclarations(const SavedUrls& urls) : urls_(urls) {}

    const SavedUrls& urls() const { return urls_; }

    // A PROTO or EXTERNPROTO that stands at the top level of the file.
    void addTopLevel(SoProto* proto);
    // Writes the declaration to out unless it was written already; PROTOs
    // its body needs come first.
    void declare(SoProto* proto, std::string& out);
    bool isDeclared(SoProto* proto) const;

    // The PROTO a node that stands for an instance is written as: its own,
    // or the file's EXTERNPROTO for the definition the engine fetched.
    SoProto* writtenProtoOf(SoProto* definition);
    const ProtoFacts& factsOf(SoProto* proto) { return facts_.of(proto); }

  private:
    const std::string& engineTextOf(SoProto* proto);
    bool isExternal(SoProto* proto);
    int match(SoProto* external, SoProto* definition);
    std::string externalText(SoProto* proto);
    std::string protoText(SoProto* proto, std::string& declarations);

    const SavedUrls& urls_;
    ProtoFactsCache facts_;
    std::set<std::string> declared_;
    std::set<std::string> topLevel_;
    std::vector<SoProto*> externals_;
    std::map<SoProto*, std::string> engineTexts_;
    std::map<SoProto*, SoProto*> writtenAs_;
};

}  // namespace vrml
