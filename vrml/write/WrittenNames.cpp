#include "vrml/write/WrittenNames.h"

namespace vrml {
namespace {

bool allowedInName(unsigned char c) {
    switch (c) {
        case '"':
        case '#':
        case '\'':
        case ',':
        case '.':
        case '[':
        case '\\':
        case ']':
        case '{':
        case '}':
        case '+':
        case 0x7f:
            return false;
        default:
            return c > 0x20;
    }
}

bool allowedFirst(unsigned char c) {
    return !(c >= '0' && c <= '9') && c != '-';
}

}  // namespace

std::string validName(const std::string& name) {
    std::string out;
    out.reserve(name.size() + 1);
    for (const char c : name) {
        out += allowedInName(static_cast<unsigned char>(c)) ? c : '_';
    }
    if (!out.empty() && !allowedFirst(static_cast<unsigned char>(out[0]))) {
        out.insert(out.begin(), '_');
    }
    return out;
}

void WrittenNames::reserve(const std::string& wanted) {
    const std::string name = validName(wanted);
    if (!name.empty()) {
        reserved_.insert(name);
    }
}

std::string WrittenNames::claim(const std::string& wanted) {
    const std::string name = validName(wanted);
    const std::string written = !name.empty() && held_.count(name) == 0 ? name : fresh(name);
    held_.insert(written);
    return written;
}

void WrittenNames::release(const std::string& written) {
    held_.erase(written);
}

std::string WrittenNames::fresh(const std::string& base) {
    for (unsigned n = 1;; ++n) {
        std::string candidate = (base.empty() ? "_" : base + "_") + std::to_string(n);
        if (reserved_.count(candidate) == 0 && held_.count(candidate) == 0) {
            reserved_.insert(candidate);
            return candidate;
        }
    }
}

}  // namespace vrml
