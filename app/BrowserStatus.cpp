#include "app/BrowserStatus.h"

#include "app/FrameworkTexts.h"

namespace {

using Kind = vrml::BrowserEvent::Kind;

constexpr char kOpening[] = "Opening ";
constexpr char kLoading[] = "Loading ";
constexpr char kLoaded[] = "Loaded ";
constexpr char kFailed[] = "Could not load";
constexpr char kWarning[] = "Warning: ";
constexpr long long kKilobyte = 1024;

std::string Kilobytes(long long bytes) {
    return std::to_string((bytes + kKilobyte - 1) / kKilobyte);
}

std::string ProgressText(const vrml::BrowserEvent& event) {
    std::string text = kLoading + event.url + " (" + Kilobytes(event.received);
    if (event.total >= 0) {
        text += " of " + Kilobytes(event.total);
    }
    return text + " KB)";
}

// The control's failure texts may already be whole sentences with the head.
std::string WithDetail(const std::string& head, const std::string& detail) {
    if (detail.empty()) {
        return head;
    }
    return detail.rfind(head, 0) == 0 ? detail : head + ": " + detail;
}

}  // namespace

std::optional<std::string> StatusTextOf(const vrml::BrowserEvent& event) {
    switch (event.kind) {
        case Kind::LoadStarted:
            return kOpening + event.url;
        case Kind::Progress:
            return ProgressText(event);
        case Kind::Loaded:
            return event.text.empty() ? kLoaded + event.url : event.text;
        case Kind::Failed:
            return WithDetail(event.url.empty() ? kFailed : kFailed + (" " + event.url),
                              event.text);
        case Kind::Warning:
            return kWarning + event.text;
        case Kind::LinkHover:
            return event.url.empty() ? std::string(kIdleMessage) : event.url;
        case Kind::UrlChanged:
            return std::nullopt;
        case Kind::Message:
            return event.text;
    }
    return std::nullopt;
}

bool FetchGoesOn(const vrml::BrowserEvent& event) {
    return event.kind == Kind::LoadStarted || event.kind == Kind::Progress;
}

bool FetchEnds(const vrml::BrowserEvent& event) {
    return event.kind == Kind::Loaded || event.kind == Kind::Failed;
}
