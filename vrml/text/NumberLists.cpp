#include "vrml/text/NumberLists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr std::size_t kTokensBetweenPauses = 65536;

bool separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

bool numberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Calls take(token) for each token between separators; false as soon as
// take refuses one or a token holds anything but number characters.
template <typename Take>
bool eachToken(std::string_view text, Take take) {
    const char* p = text.data();
    const char* end = p + text.size();
    std::size_t count = 0;
    while (p < end) {
        // A sliced load lets the window answer between stretches of a long list.
        if (++count % kTokensBetweenPauses == 0 && !betweenSlices()) {
            return false;
        }
        while (p < end && separator(*p)) {
            ++p;
        }
        const char* begin = p;
        while (p < end && numberChar(*p)) {
            ++p;
        }
        if (p < end && !separator(*p)) {
            return false;  // a comment, a word, a quote: the engine reads it
        }
        if (p > begin && !take(begin, p)) {
            return false;
        }
    }
    return true;
}

// The engine reads a real number as a double and narrows it.
bool plainFloat(const char* begin, const char* end, float* out) {
    if (*begin == '+') {
        return false;
    }
    double d = 0;
    const auto [at, error] = std::from_chars(begin, end, d);
    if (error != std::errc() || at != end) {
        return false;
    }
    const auto f = static_cast<float>(d);
    if (!std::isfinite(f)) {
        return false;
    }
    *out = f;
    return true;
}

// Decimal only: the engine reads 010 as octal and 0x10 as hexadecimal.
bool plainInteger(const char* begin, const char* end, std::int32_t* out) {
    const char* digits = *begin == '-' ? begin + 1 : begin;
    if (digits == end || (*digits == '0' && end - digits > 1)) {
        return false;
    }
    std::int32_t v = 0;
    const auto [at, error] = std::from_chars(begin, end, v);
    if (error != std::errc() || at != end) {
        return false;
    }
    *out = v;
    return true;
}

// The list's body with only its line ends left.
std::size_t keepLineEnds(std::string& text, std::size_t from, std::size_t to, std::size_t out) {
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            text[out++] = text[i];
        }
    }
    return out;
}

// bytesPerValue: a guess, to reserve the values' room at once.
template <typename Value>
std::optional<std::vector<Value>> plainValues(std::string_view text, std::size_t bytesPerValue,
                                              bool (*read)(const char*, const char*, Value*)) {
    std::vector<Value> values;
    values.reserve(text.size() / bytesPerValue);
    const bool plain = eachToken(text, [&](const char* begin, const char* end) {
        Value v{};
        if (!read(begin, end, &v)) {
            return false;
        }
        values.push_back(v);
        return true;
    });
    if (!plain) {
        return std::nullopt;
    }
    return values;
}

}  // namespace

std::optional<std::vector<float>> plainFloats(std::string_view text) {
    return plainValues<float>(text, 6, &plainFloat);
}

std::optional<std::vector<std::int32_t>> plainIntegers(std::string_view text) {
    return plainValues<std::int32_t>(text, 4, &plainInteger);
}

int NumberListFinder::openFaceSet(std::size_t typeBegin) {
    faceSets_.push_back(FaceSet{typeBegin, 0});
    return static_cast<int>(faceSets_.size()) - 1;
}

void NumberListFinder::closeFaceSet(int id, int line) {
    faceSets_[static_cast<std::size_t>(id)].closeLine = line;
}

void NumberListFinder::listSeen(int faceSet, List kind, std::size_t open, std::size_t close) {
    if (enabled() && close > open && close - open >= minBytes_) {
        lists_.push_back(Seen{faceSet, kind, open, close});
    }
}

std::shared_ptr<TakenLists> NumberListFinder::take(std::string& text, std::size_t start) const {
    if (!enabled() || lists_.empty()) {
        return nullptr;
    }
    static constexpr std::string_view kFaceSet = "IndexedFaceSet";
    // The engine and the pre-pass might count lines ended by a lone return
    // apart, and the lines tie each list to its face set.
    if (text.find('\r') != std::string::npos) {
        return nullptr;
    }
    // A body blanked after it was opened is not read by the engine.
    std::vector<int> ordinal(faceSets_.size(), -1);
    auto taken = std::make_shared<TakenLists>();
    // The engine counts the lines of the header before start too.
    const auto headerLines = static_cast<int>(std::count(text.begin(), text.begin() + start, '\n'));
    for (std::size_t i = 0; i < faceSets_.size(); ++i) {
        if (text.compare(faceSets_[i].typeBegin, kFaceSet.size(), kFaceSet) == 0) {
            ordinal[i] = static_cast<int>(taken->faceSets.size());
            taken->faceSets.push_back(TakenFaceSet{faceSets_[i].closeLine + headerLines, {}, {}});
        }
    }
    // First every list is read, then the text is changed: a load cancelled
    // meanwhile leaves it whole.
    auto intact = [&](const Seen& s) {
        return ordinal[static_cast<std::size_t>(s.faceSet)] >= 0 && text[s.open] == '[' &&
               text[s.close] == ']';
    };
    // A field given twice takes its last value: both stay with the engine.
    std::vector<int> given(2 * faceSets_.size(), 0);
    auto slot = [](const Seen& s) {
        return 2 * static_cast<std::size_t>(s.faceSet) + (s.kind == List::Points ? 0 : 1);
    };
    for (const Seen& s : lists_) {
        given[slot(s)] += intact(s) ? 1 : 0;
    }
    std::vector<const Seen*> took;
    for (const Seen& s : lists_) {  // in the order of the text
        if (!intact(s) || given[slot(s)] != 1) {
            continue;
        }
        const int at = ordinal[static_cast<std::size_t>(s.faceSet)];
        if (readList(text, s, taken->faceSets[static_cast<std::size_t>(at)])) {
            took.push_back(&s);
        }
    }
    if (took.empty() || !betweenSlices()) {
        return nullptr;
    }
    removeBodies(text, took);
    return taken;
}

bool NumberListFinder::readList(const std::string& text, const Seen& s, TakenFaceSet& into) {
    const std::string_view body(text.data() + s.open + 1, s.close - s.open - 1);
    if (s.kind == List::Points) {
        auto points = plainFloats(body);
        if (!points || points->size() % 3 != 0) {
            return false;
        }
        into.points = std::move(points);
        return true;
    }
    auto index = plainIntegers(body);
    if (!index) {
        return false;
    }
    into.coordIndex = std::move(index);
    return true;
}

// Moves the text over the bodies of the lists, keeping their line ends.
void NumberListFinder::removeBodies(std::string& text, const std::vector<const Seen*>& lists) {
    std::size_t out = 0;   // where the kept text goes
    std::size_t read = 0;  // what is kept up to here
    for (const Seen* s : lists) {
        const std::size_t bodyBegin = s->open + 1;
        std::memmove(text.data() + out, text.data() + read, bodyBegin - read);
        out += bodyBegin - read;
        out = keepLineEnds(text, bodyBegin, s->close, out);
        read = s->close;
    }
    const std::size_t rest = text.size() - read;
    std::memmove(text.data() + out, text.data() + read, rest);
    text.resize(out + rest);
}

}  // namespace vrml
