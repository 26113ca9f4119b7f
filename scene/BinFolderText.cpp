#include "scene/BinFolderText.h"

std::string BinFileReference(const std::string& binFolder, const std::string& fileName) {
    return EscapeVrmlString(LocalFileUrl(binFolder + "/" + fileName));
}
