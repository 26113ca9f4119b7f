#include "vrml/write/EngineText.h"

#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoNode.h>

#include <cstdlib>

namespace vrml {
namespace {

constexpr std::size_t kFirstBuffer = 4096;

}  // namespace

std::string engineText(SoNode* node, const char* header) {
    SoOutput out;
    out.setHeaderString(header);
    out.setBuffer(std::malloc(kFirstBuffer), kFirstBuffer, &std::realloc);
    SoWriteAction write(&out);
    write.apply(node);
    void* buffer = nullptr;
    std::size_t size = 0;
    out.getBuffer(buffer, size);
    std::string text(static_cast<const char*>(buffer), size);
    std::free(buffer);
    const auto lineEnd = text.find('\n');
    return lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
}

}  // namespace vrml
