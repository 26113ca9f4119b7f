#include "vrml/write/SavedUrls.h"

#include <QUrl>

#include "vrml/fetch/Url.h"

namespace vrml {
namespace {

// "http", "file", ... or empty for a path (one letter is a Windows drive).
std::string schemeOf(const std::string& url) {
    const QString scheme = QUrl(QString::fromStdString(url)).scheme().toLower();
    return scheme.size() > 1 ? scheme.toStdString() : std::string();
}

bool isAddressScheme(const std::string& scheme) {
    return scheme.empty() || scheme == "http" || scheme == "https" || scheme == "file";
}

}  // namespace

SavedUrls::SavedUrls(std::string source, std::string savedPath)
    : source_(std::move(source)),
      saved_(absoluteAddress(savedPath)),
      remoteSource_(isRemote(source_)) {}

std::string SavedUrls::rewrite(const std::string& url) const {
    if (url.empty() || url[0] == '#' || !isAddressScheme(schemeOf(url))) {
        return url;
    }
    const std::string absolute = target(url);
    if (absolute.empty()) {
        return url;
    }
    if (remoteSource_ && !isRemote(absolute)) {
        return absolute;  // a local file named by a world from the web stays absolute
    }
    return relativeAddress(saved_, absolute);
}

// The absolute address url stands for. A local path the loader resolved is
// taken as it is spelled; '#' and '%' may be part of its file names.
std::string SavedUrls::target(const std::string& url) const {
    const bool path = url[0] == '/';
    if (path && !remoteSource_) {
        return url;
    }
    if (!schemeOf(url).empty()) {
        return absoluteAddress(url);
    }
    return source_.empty() ? std::string() : resolveAddress(source_, url);
}

}  // namespace vrml
