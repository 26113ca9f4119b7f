#include "scene/BinFolderText.h"

#include "view/BinFolder.h"

std::string BinFileReference(const std::string& binFolder, const std::string& fileName) {
    return EscapeVrmlString(LocalFileUrl(FindBinFile(binFolder, fileName)));
}
