#pragma once
// One pass over the body of a VRML world that follows its structure (nodes,
// fields, PROTOs, ROUTEs) and blanks or refuses what the engine cannot take.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vrml/text/ExpansionTally.h"
#include "vrml/text/FieldCatalog.h"
#include "vrml/text/NumberLists.h"
#include "vrml/text/RepeatedFields.h"
#include "vrml/text/Sanitizer.h"
#include "vrml/text/ScanScopes.h"
#include "vrml/text/TextEdits.h"
#include "vrml/text/VrmlTokenizer.h"

namespace vrml {

class SceneScanner {
  public:
    // Scans text from offset start (line 1) on and edits it in place.
    SceneScanner(std::string& text, std::size_t start, int version, const SanitizeOptions& options,
                 FieldCatalog& catalog);

    bool run();  // false: refused, see error()
    const std::string& error() const { return error_; }
    std::vector<std::string> takeWarnings();
    std::vector<std::string> externProtoUrls() const;
    Expansion expansion() const { return tally_.openTotal(); }
    std::vector<ProtoOutline> protoOutlines() const;
    // The bytes text was made from (text[i] is bytes[i + shift] where unchanged).
    void keepOriginal(std::string_view bytes, std::ptrdiff_t shift) {
        lists_.setOriginal(bytes, shift);
    }
    // The number lists taken out of the text (SanitizeOptions::takeListsFrom).
    std::shared_ptr<TakenLists> takenLists() const { return taken_; }

  private:
    enum class FrameKind { Statements, NodeBody, NodeList, Interface };
    struct Frame {
        FrameKind kind = FrameKind::Statements;
        int line = 0;
        const FieldSet* fields = nullptr;  // NodeBody: the node's fields
        FieldSet* ownFields = nullptr;     // NodeBody of a Script: where its declarations go
        std::string typeName;
        bool inlineChildren = false;
        int defId = -1;
        const NodeSlot* slot = nullptr;  // NodeList: what its nodes must be
        ProtoDecl* proto = nullptr;      // Interface, or Statements of a PROTO body
        int faceSet = -1;                // NodeBody of an IndexedFaceSet: its id in lists_
        int coordOf = -1;                // NodeBody of a Coordinate in a face set's coord
    };
    // Where a node statement stands, and what to blank when it is dropped.
    struct NodeSite {
        std::size_t blankFrom = 0;
        const NodeSlot* slot = nullptr;
        std::string field;
    };
    struct ResolvedType {
        bool known = false;
        const NodeTypeInfo* engine = nullptr;
        ProtoDecl* proto = nullptr;
        SoType type = SoType::badType();
        const FieldSet* fields = nullptr;
    };

    Token take();
    void dispatch(const Token& t);
    bool finish();
    bool refuse(std::string reason);
    void warn(int line, std::string text);

    // Statements, node bodies, node lists, interfaces.
    void onStatement(const Token& t);
    void onBodyElement(const Token& t);
    void onListElement(const Token& t);
    void onInterfaceElement(const Token& t);
    void closeProtoBody(const Token& t);
    void closeInterface(const Token& t);
    void closeNode(int line);

    // Nodes.
    void nodeStatement(const Token& t, const NodeSite& site);
    void useNode(const Token& name, const NodeSite& site, std::size_t useBegin);
    void dropNode(const Token& typeTok, const NodeSite& site, const std::string& defName,
                  std::string why);
    void openNode(const Token& typeTok, const ResolvedType& r, const std::string& defName,
                  const NodeSite& site);
    void noteFaceSet(Frame& f, const Token& typeTok, const ResolvedType& r, const NodeSite& site);
    void noteNumberList(const Token& name, std::size_t open);
    ResolvedType resolveType(std::string_view name);
    void noteFirstNode(SoType type);

    // Fields.
    void fieldValue(const Token& name, const FieldInfo& info);
    void nodeFieldValue(const FieldInfo& info, const NodeSite& site);
    bool skipTypedValue(const FieldInfo& info);  // true: it held a non-finite number
    void dropEarlierValue(const RepeatedFields::Given& earlier, const Token& again);
    void checkExpansion();
    void closeNodelessBody(ProtoDecl& proto, const Token& close);
    void rebaseUrls();
    bool lacksStringValue(const FieldInfo& info);
    void skipUntypedValue();
    void unknownField(const Token& name);
    void isMapping(const Token& name, const FieldInfo& info, std::size_t blankFrom);
    void fixIsBlanks(const Token& is);
    void declaration(const Token& keyword, FieldSet& into, bool external,
                     ProtoDecl* owner = nullptr);
    const FieldInfo* bodyField(const Frame& f, std::string_view name);

    // Names.
    void beginProto(const Token& keyword);
    void redeclared(ProtoDecl& earlier, const ProtoDecl& later);
    void consultExterns(ProtoDecl& proto);
    void finishProto(ProtoDecl& proto);
    ProtoDecl* findProto(std::string_view name);
    DefEntry* findDef(std::string_view name);
    int bindDef(const std::string& name, const FieldSet* fields, SoType type, bool removed);
    void route(const Token& keyword);
    void finishDefScope();
    void checkRoute(const PendingRoute& r);
    void blankJunk(const Token& t);
    void skipRest(const Token& opener);  // to the match of opener, noting a missing one

    std::string& text_;
    std::size_t start_;
    int version_;
    SanitizeOptions options_;
    FieldCatalog& catalog_;
    VrmlTokenizer tok_;
    TextEdits edits_;
    NumberListFinder lists_;
    std::shared_ptr<TakenLists> taken_;
    std::size_t lastEnd_ = 0;
    std::vector<Frame> frames_;
    std::vector<DefScope> defScopes_;
    std::vector<ProtoScope> protoScopes_;
    std::vector<ProtoDecl*> openProtos_;
    std::vector<std::unique_ptr<ProtoDecl>> protos_;  // in file order
    std::vector<std::unique_ptr<FieldSet>> scriptFields_;
    std::vector<char> openDefs_;  // by DEF id: its node is still being read
    ExpansionTally tally_;
    RepeatedFields repeated_;
    std::vector<std::string> warnings_;
    std::size_t droppedWarnings_ = 0;
    std::string error_;
    int renames_ = 0;
    int externCount_ = 0;
    int unclosedLine_ = 0;
    bool unclosedBracket_ = false;
};

}  // namespace vrml
