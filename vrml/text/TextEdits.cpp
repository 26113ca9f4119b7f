#include "vrml/text/TextEdits.h"

#include <algorithm>

namespace vrml {

void TextEdits::blank(std::size_t begin, std::size_t end) {
    end = std::min(end, text_.size());
    for (std::size_t i = begin; i < end; ++i) {
        if (text_[i] != '\n' && text_[i] != '\r') {
            text_[i] = ' ';
        }
    }
}

void TextEdits::replace(std::size_t begin, std::string_view expected, std::string with) {
    pending_.push_back({begin, std::string(expected), std::move(with)});
}

void TextEdits::apply() {
    if (pending_.empty()) {
        return;
    }
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Replacement& a, const Replacement& b) { return a.begin < b.begin; });
    std::string out;
    out.reserve(text_.size() + pending_.size() * 8);
    std::size_t copied = 0;
    for (const Replacement& r : pending_) {
        if (r.begin < copied || text_.compare(r.begin, r.expected.size(), r.expected) != 0) {
            continue;
        }
        out.append(text_, copied, r.begin - copied);
        out += r.with;
        copied = r.begin + r.expected.size();
    }
    out.append(text_, copied, std::string::npos);
    text_.swap(out);
    pending_.clear();
}

}  // namespace vrml
