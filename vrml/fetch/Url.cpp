#include "vrml/fetch/Url.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <cctype>

namespace vrml {
namespace {

// Characters a path segment or a fragment may hold unescaped (besides the
// unreserved ones); ':' stays escaped so that a first segment never reads as
// a scheme.
constexpr char kPathSafe[] = "/!$&'()*+,;=@";
constexpr char kFragmentSafe[] = "/?!$&'()*+,;=:@";

// The lower-case scheme of a URL, or empty for a path. One letter before the
// colon is a Windows drive, not a scheme.
std::string schemeOf(const std::string& s) {
    const auto colon = s.find(':');
    if (colon == std::string::npos || colon < 2 ||
        !std::isalpha(static_cast<unsigned char>(s[0]))) {
        return {};
    }
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool isDrivePath(const std::string& s) {
    return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

bool isHttp(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

bool isHierarchical(const std::string& scheme) {
    return isHttp(scheme) || scheme == "file";
}

QUrl toUrl(const std::string& s) {
    return QUrl(QString::fromStdString(s), QUrl::TolerantMode);
}

// Folds "." and ".." segments of an absolute URL path away.
QString removeDotSegments(const QString& path) {
    const QStringList in = path.split('/');
    QStringList out;
    for (qsizetype i = 1; i < in.size(); ++i) {
        const QString& seg = in[i];
        const bool last = i == in.size() - 1;
        if (seg == "..") {
            if (!out.isEmpty()) {
                out.removeLast();
            }
        } else if (seg != ".") {
            out.append(seg);
            continue;
        }
        if (last) {
            out.append(QString());  // "a/.." names the folder: keep its slash
        }
    }
    return "/" + out.join('/');
}

std::string normaliseUrl(QUrl url) {
    const std::string scheme = url.scheme().toStdString();
    if ((scheme == "http" && url.port() == 80) || (scheme == "https" && url.port() == 443)) {
        url.setPort(-1);
    }
    if (scheme == "file" && url.host() == "localhost") {
        url.setHost(QString());
    }
    const QString path = url.path(QUrl::FullyEncoded);
    if (path.startsWith('/')) {
        url.setPath(removeDotSegments(path), QUrl::TolerantMode);
    } else if (path.isEmpty() && isHttp(scheme)) {
        url.setPath("/");
    }
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// An absolute path with "." and ".." folded away ("/.." is "/").
std::string cleanAbsolutePath(const std::string& path) {
    QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(path)));
    while (clean.startsWith("/../") || clean == "/..") {
        clean = clean.mid(3);
        if (clean.isEmpty()) {
            clean = "/";
        }
    }
    return clean.toStdString();
}

// A resolved file: URL in the form of a path, its fragment kept.
std::string fileUrlAsPath(const QUrl& url) {
    std::string path = cleanAbsolutePath(url.toLocalFile().toStdString());
    const QString fragment = url.fragment(QUrl::FullyDecoded);
    if (!fragment.isEmpty()) {
        path += "#" + fragment.toStdString();
    }
    return path;
}

std::string resolveAgainstPath(const std::string& basePath, const std::string& ref) {
    const QUrl base = QUrl::fromLocalFile(QString::fromStdString(splitFragment(basePath).first));
    const QUrl resolved = base.resolved(toUrl(ref));
    if (resolved.isLocalFile()) {
        return fileUrlAsPath(resolved);
    }
    return normaliseUrl(resolved);  // "//host/x" names a file on another host
}

std::string firstSegment(const std::string& path) {
    const auto end = path.find('/', 1);
    return path.substr(1, end == std::string::npos ? std::string::npos : end - 1);
}

std::string encode(const std::string& text, const char* safe) {
    return QUrl::toPercentEncoding(QString::fromStdString(text), safe).toStdString();
}

std::string withFragment(const std::string& url, const std::string& fragment) {
    return fragment.empty() ? url : url + "#" + encode(fragment, kFragmentSafe);
}

}  // namespace

std::string absoluteAddress(const std::string& urlOrPath) {
    if (urlOrPath.empty() || isDrivePath(urlOrPath)) {
        return urlOrPath;
    }
    const std::string scheme = schemeOf(urlOrPath);
    if (scheme.empty()) {
        return cleanAbsolutePath(urlOrPath);
    }
    const QUrl url = toUrl(urlOrPath);
    if (!isHierarchical(scheme) || !url.isValid()) {
        return urlOrPath;
    }
    return normaliseUrl(url);
}

std::string resolveAddress(const std::string& base, const std::string& ref) {
    if (ref.empty()) {
        return absoluteAddress(splitFragment(base).first);
    }
    if (base.empty() || !schemeOf(ref).empty()) {
        return absoluteAddress(ref);
    }
    if (isDrivePath(ref)) {
        return ref;
    }
    const std::string absBase = absoluteAddress(base);
    if (schemeOf(absBase).empty()) {
        return resolveAgainstPath(absBase, ref);
    }
    return normaliseUrl(toUrl(absBase).resolved(toUrl(ref)));
}

bool isRemote(const std::string& address) {
    return isHttp(schemeOf(address));
}

std::string localPath(const std::string& address) {
    const std::string scheme = schemeOf(address);
    if (scheme.empty()) {
        return address;
    }
    if (scheme != "file") {
        return {};
    }
    QUrl url = toUrl(address);
    if (url.host() == "localhost") {
        url.setHost(QString());
    }
    return url.host().isEmpty() ? url.toLocalFile().toStdString() : std::string();
}

std::pair<std::string, std::string> splitFragment(const std::string& address) {
    if (!schemeOf(address).empty()) {
        const auto hash = address.find('#');
        if (hash == std::string::npos) {
            return {address, {}};
        }
        const QByteArray fragment = QByteArray::fromStdString(address.substr(hash + 1));
        return {address.substr(0, hash), QUrl::fromPercentEncoding(fragment).toStdString()};
    }
    const auto hash = address.rfind('#');
    if (hash == std::string::npos || address.find('/', hash) != std::string::npos) {
        return {address, {}};
    }
    return {address.substr(0, hash), address.substr(hash + 1)};
}

std::string relativeAddress(const std::string& fromDocument, const std::string& target) {
    const std::string absTarget = absoluteAddress(target);
    const auto [targetPart, fragment] = splitFragment(absTarget);
    const std::string targetPath = localPath(targetPart);
    const std::string fromPath = localPath(splitFragment(absoluteAddress(fromDocument)).first);
    if (targetPath.empty() || fromPath.empty() || fromPath[0] != '/' || targetPath[0] != '/') {
        return absTarget;
    }
    const QString fromDir = QFileInfo(QString::fromStdString(fromPath)).absolutePath();
    const std::string shared = firstSegment(fromDir.toStdString());
    if (shared.empty() || shared != firstSegment(targetPath)) {
        return withFragment(encode(targetPath, kPathSafe), fragment);
    }
    const QString relative = QDir(fromDir).relativeFilePath(QString::fromStdString(targetPath));
    return withFragment(encode(relative.toStdString(), kPathSafe), fragment);
}

}  // namespace vrml
