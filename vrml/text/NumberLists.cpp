#include "vrml/text/NumberLists.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "vrml/text/LoadSlices.h"

namespace vrml {
namespace {

constexpr std::size_t kTokensBetweenPauses = 65536;
constexpr std::size_t kBytesBetweenPauses = 1024 * 1024;

bool separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

bool numberChar(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// Calls take(token) for each token between separators; false as soon as
// take refuses one or a token holds anything but number characters.
// Consumed, if given, hears at each pause how many bytes were read.
template <typename Take>
bool eachToken(std::string_view text, Take take, const Consumed* consumed) {
    const char* p = text.data();
    const char* end = p + text.size();
    std::size_t count = 0;
    while (p < end) {
        // A sliced load lets the window answer between stretches of a long list.
        if (++count % kTokensBetweenPauses == 0) {
            if (!betweenSlices()) {
                return false;
            }
            if (consumed != nullptr) {
                (*consumed)(static_cast<std::size_t>(p - text.data()));
            }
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

struct BodySurvey {
    std::size_t tokens = 0;
    std::size_t newlines = 0;
};

// Only a body of numbers and separators is worth reading: its tokens (the
// room their values take, made at once) and its line ends (counted before
// its pages go), or nothing.
std::optional<BodySurvey> surveyBody(std::string_view body) {
    BodySurvey survey;
    bool inToken = false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool sep = separator(c);
        if (!sep && !numberChar(c)) {
            return std::nullopt;
        }
        survey.tokens += !sep && !inToken ? 1 : 0;
        survey.newlines += c == '\n' ? 1 : 0;
        inToken = !sep;
        if (i % kBytesBetweenPauses == kBytesBetweenPauses - 1 && !betweenSlices()) {
            return std::nullopt;
        }
    }
    return survey;
}

// Gives the pages wholly inside [from, to) of text back to the system: the
// values read from there are kept elsewhere, and the bytes are not read again.
void releasePages(std::string& text, std::size_t from, std::size_t to) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto base = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (base + from + page - 1) & ~(page - 1);
    const std::uintptr_t last = (base + to) & ~(page - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
    }
}

template <typename Value>
std::optional<std::vector<Value>> plainValues(std::string_view text,
                                              bool (*read)(const char*, const char*, Value*),
                                              std::size_t expected, const Consumed* consumed) {
    std::vector<Value> values;
    values.reserve(expected);
    const bool plain = eachToken(
        text,
        [&](const char* begin, const char* end) {
            Value v{};
            if (!read(begin, end, &v)) {
                return false;
            }
            values.push_back(v);
            return true;
        },
        consumed);
    if (!plain) {
        return std::nullopt;
    }
    return values;
}

}  // namespace

std::optional<std::vector<float>> plainFloats(std::string_view text, std::size_t expected,
                                              const Consumed* consumed) {
    return plainValues<float>(text, &plainFloat, expected, consumed);
}

std::optional<std::vector<std::int32_t>> plainIntegers(std::string_view text, std::size_t expected,
                                                       const Consumed* consumed) {
    return plainValues<std::int32_t>(text, &plainInteger, expected, consumed);
}

int NumberListFinder::openFaceSet(std::size_t typeBegin) {
    faceSets_.push_back(FaceSet{typeBegin, 0});
    return static_cast<int>(faceSets_.size()) - 1;
}

void NumberListFinder::closeFaceSet(int id, int line) {
    faceSets_[static_cast<std::size_t>(id)].closeLine = line;
}

void NumberListFinder::listSeen(int faceSet, List kind, std::size_t open, std::size_t close) {
    if (enabled() && close > open) {  // short ones too: a field given twice is seen
        lists_.push_back(Seen{faceSet, kind, open, close});
    }
}

std::shared_ptr<TakenLists> NumberListFinder::take(std::string& text, std::size_t start) {
    const bool anyLong = std::any_of(lists_.begin(), lists_.end(), [this](const Seen& s) {
        return s.close - s.open >= minBytes_;
    });
    if (!enabled() || !anyLong) {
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
    // A list read is gone from the text at once (its pages too); one the
    // load was cancelled in stays whole, and so do those after it.
    std::vector<Took> took;
    for (const Seen& s : lists_) {  // in the order of the text
        if (!intact(s) || given[slot(s)] != 1 || s.close - s.open < minBytes_) {
            continue;
        }
        const int at = ordinal[static_cast<std::size_t>(s.faceSet)];
        std::size_t newlines = 0;
        if (readList(text, s, taken->faceSets[static_cast<std::size_t>(at)], &newlines)) {
            took.push_back(Took{&s, newlines});
            releasePages(text, s.open + 1, s.close);
        }
    }
    if (took.empty()) {
        return nullptr;
    }
    removeBodies(text, took);
    return taken;
}

std::string_view NumberListFinder::originalOf(const std::string& text, std::size_t from,
                                              std::size_t to) const {
    const auto at = static_cast<std::ptrdiff_t>(from) + originalShift_;
    if (original_.empty() || at < 0 ||
        static_cast<std::size_t>(at) + (to - from) > original_.size()) {
        return {};
    }
    const std::string_view same = original_.substr(static_cast<std::size_t>(at), to - from);
    return same == std::string_view(text).substr(from, to - from) ? same : std::string_view();
}

bool NumberListFinder::readList(std::string& text, const Seen& s, TakenFaceSet& into,
                                std::size_t* newlines) const {
    const std::size_t from = s.open + 1;
    const std::size_t to = s.close;
    const std::string_view body(text.data() + from, to - from);
    const std::optional<BodySurvey> survey = surveyBody(body);
    if (!survey) {
        return false;
    }
    // Where the body is also in the fetched bytes, its pages go as it is
    // read, and come back from there if a value is not plain after all.
    const std::string_view original = originalOf(text, from, to);
    const Consumed release = [&](std::size_t bytes) { releasePages(text, from, from + bytes); };
    const Consumed* consumed = original.empty() ? nullptr : &release;
    bool plain = false;
    if (s.kind == List::Points) {
        auto points = plainFloats(body, survey->tokens, consumed);
        plain = points && points->size() % 3 == 0;
        if (plain) {
            into.points = std::move(points);
        }
    } else {
        auto index = plainIntegers(body, survey->tokens, consumed);
        plain = index.has_value();
        if (plain) {
            into.coordIndex = std::move(index);
        }
    }
    if (!plain) {
        if (consumed != nullptr) {
            std::memcpy(text.data() + from, original.data(), original.size());
        }
        return false;
    }
    *newlines = survey->newlines;
    return true;
}

// Moves the text over the bodies of the lists, leaving their line ends (a
// text with returns has none taken).
void NumberListFinder::removeBodies(std::string& text, const std::vector<Took>& lists) {
    std::size_t out = 0;   // where the kept text goes
    std::size_t read = 0;  // what is kept up to here
    for (const Took& t : lists) {
        const std::size_t bodyBegin = t.seen->open + 1;
        std::memmove(text.data() + out, text.data() + read, bodyBegin - read);
        out += bodyBegin - read;
        std::memset(text.data() + out, '\n', t.newlines);
        out += t.newlines;
        read = t.seen->close;
    }
    const std::size_t rest = text.size() - read;
    std::memmove(text.data() + out, text.data() + read, rest);
    text.resize(out + rest);
    // The room of what was taken goes back at once, not after the parse.
    text.shrink_to_fit();
}

}  // namespace vrml
