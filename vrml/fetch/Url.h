#pragma once
// Addresses of worlds and resources. An address is a plain std::string
// (UTF-8): an absolute file path, a file: URL or an http(s) URL. URLs are kept
// percent-encoded; paths are kept as the file system spells them.
#include <string>
#include <utility>

namespace vrml {

// A relative path becomes absolute against the current folder, with "." and
// ".." folded away; file: and http(s) URLs are normalised (lower-case scheme
// and host, default port dropped, dot segments removed, percent-encoded).
// Other URLs (mailto:, javascript:) and an empty text come back unchanged.
std::string absoluteAddress(const std::string& urlOrPath);

// Resolves ref as seen from the document at base. The result has the kind of
// the base: a path for a path base (percent-escapes decoded, any query
// dropped), a URL for a URL base. A ref with a scheme stands for itself; a
// ref of only "#name" names a place in the base document. Backslashes are
// ordinary characters, and a Windows drive path comes back unchanged.
std::string resolveAddress(const std::string& base, const std::string& ref);

bool isRemote(const std::string& address);  // http or https

// The file path of a path (returned as it is) or of a file: URL on this
// machine (decoded, without query and fragment); else empty.
std::string localPath(const std::string& address);

// "a.wrl#View" -> {"a.wrl", "View"}; no '#' -> {address, ""}. In a URL the
// first '#' starts the fragment, which comes back decoded; in a path the last
// one does, unless a '/' follows it (a '#' may be part of a folder name).
std::pair<std::string, std::string> splitFragment(const std::string& address);

// How a document saved at fromDocument refers to target: a relative URL when
// both are local and share a folder below the root, else target as an
// absolute address (a local path percent-encoded as a URL reference).
std::string relativeAddress(const std::string& fromDocument, const std::string& target);

}  // namespace vrml
