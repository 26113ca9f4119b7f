#pragma once
// The EXTERNPROTO declarations of one document and of the files they name.
// Each declaration's URLs are tried in order until one names a file that
// declares the PROTO (each file fetched once); a declaration that none
// satisfies, or that the engine could not be given, becomes an empty PROTO
// with the same interface, with a warning that names its URLs. The engine
// treats any of these as fatal to the whole parse.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vrml/load/DocumentParser.h"
#include "vrml/text/Sanitizer.h"

namespace vrml {

struct LinkedTexts {
    std::string text;  // the document's, made safe
    std::vector<std::string> warnings;
    ExternFiles externs;
    std::string error;  // a document, or a file it needs, over a limit: refused
};

class ExternLinker {
  public:
    // bytes: the document as fetched; first: its pre-pass, which declares
    // EXTERNPROTOs.
    ExternLinker(std::string address, std::string bytes, SanitizeResult first,
                 SanitizeOptions options);
    ~ExternLinker();

    // Files to fetch now; each is wanted once.
    std::vector<std::string> wanted();
    // A wanted file has come, or could not be fetched (then error says why).
    void arrived(const std::string& address, bool ok, std::string_view bytes,
                 const std::string& error);
    bool settled() const;  // nothing wanted or on its way

    // The texts to parse, with the declarations as decided.
    LinkedTexts link();
    // After a parse: the declarations the engine could not be given become
    // empty PROTOs. False when none of them is known, so parsing again is useless.
    bool standIn(const std::vector<ExternFailure>& failures);

  private:
    struct Doc;
    struct Decl;
    Doc& docAt(const std::string& address);
    void addDeclarations(Doc& doc);
    void advance(Decl& decl);
    bool tryUrl(Decl& decl, const std::string& url);
    const ProtoOutline* ownEarlier(const Decl& decl, const std::string& name) const;
    void choose(Decl& decl, const Doc& in, const ProtoOutline& proto, const std::string& url);
    void advanceAll();
    ExternVerdict verdictFor(const Doc& doc, const ProtoOutline& outline) const;
    std::string textOf(Doc& doc, std::vector<std::string>* warnings, std::string* error);
    SanitizeOptions optionsFor(const std::string& address) const;
    bool standInFor(const ExternFailure& failure);

    std::string address_;
    SanitizeOptions options_;
    std::map<std::string, std::unique_ptr<Doc>> docs_;
    std::vector<std::unique_ptr<Decl>> decls_;
};

}  // namespace vrml
