#include "vrml/load/TextureStore.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>

#include <limits>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/load/ImageDecoder.h"

namespace vrml {
namespace {

constexpr const char* kNotAnImage = "not an image this browser can read";
constexpr const char* kNoUrl = "no image URL";

}  // namespace

// A texture node or a request waiting for the first image of its list that
// can be had; at is the one tried now.
struct TextureStore::Waiter {
    SoVRMLImageTexture* node = nullptr;  // referenced while it waits
    bool held = false;
    std::uint64_t request = 0;
    std::vector<std::string> urls;
    std::size_t at = 0;
    std::string error;  // why the last one tried could not be had
};

struct TextureStore::Entry {
    enum class State { Fetching, Ready, Failed } state = State::Fetching;
    std::unique_ptr<SbImage> image;
    std::string error;
    std::vector<Waiter> waiters;
};

TextureStore& TextureStore::instance() {
    static TextureStore* store = new TextureStore;  // lives as long as the engine
    return *store;
}

TextureStore::TextureStore() : fetcher_(std::make_unique<Fetcher>()) {}

TextureStore::~TextureStore() = default;

void TextureStore::install() {
    SoVRMLImageTexture::setDelayFetchURL(FALSE);
    SoVRMLImageTexture::setImageDataMaxAge(std::numeric_limits<uint32_t>::max());
    SoVRMLImageTexture::setPrequalifyFileCallBack(&TextureStore::prequalify, nullptr);
}

void TextureStore::setLimits(const FetchLimits& limits) {
    fetcher_->setLimits(limits);
}

// The engine names the first URL only; the node's whole list is tried.
int TextureStore::prequalify(const SbString& url, void*, SoVRMLImageTexture* node) {
    if (url.getLength() == 0) {
        return FALSE;
    }
    const std::string& base = currentParseAddress();
    Waiter w;
    for (int i = 0; i < node->url.getNum(); ++i) {
        const std::string ref = node->url[i].getString();
        if (!ref.empty()) {
            w.urls.push_back(base.empty() ? absoluteAddress(ref) : resolveAddress(base, ref));
        }
    }
    w.node = node;  // the engine may be reading it: not referenced unless it waits
    instance().advance(std::move(w));
    return TRUE;
}

// Goes down the waiter's list: hands over the first image that is in, waits
// for one being fetched, skips those that failed.
void TextureStore::advance(Waiter w) {
    for (; w.at < w.urls.size(); ++w.at) {
        const std::string& address = w.urls[w.at];
        auto it = entries_.find(address);
        if (it != entries_.end() && it->second->state == Entry::State::Ready) {
            deliver(w, it->second->image.get());
            return;
        }
        if (it != entries_.end() && it->second->state == Entry::State::Failed) {
            w.error = it->second->error;
            continue;
        }
        fetch(address);
        if (w.node != nullptr && !w.held) {
            w.node->ref();
            w.held = true;
        }
        entries_[address]->waiters.push_back(std::move(w));
        return;
    }
    if (w.error.empty()) {
        w.error = kNoUrl;
    }
    deliver(w, nullptr);
}

void TextureStore::deliver(const Waiter& w, const SbImage* image) {
    if (w.node != nullptr) {
        if (image != nullptr) {
            w.node->setImage(*image);
        }
        if (w.held) {
            w.node->unref();
        }
        return;
    }
    // Answered from the event loop, as for a fetch.
    QMetaObject::invokeMethod(
        this,
        [this, id = w.request, ok = image != nullptr, error = w.error] {
            auto it = waiting_.find(id);
            if (it == waiting_.end()) {
                return;
            }
            Done cb = std::move(it->second);
            waiting_.erase(it);
            cb(ok, ok ? std::string() : error);
        },
        Qt::QueuedConnection);
}

void TextureStore::fetch(const std::string& address) {
    auto& slot = entries_[address];
    if (slot) {
        return;
    }
    slot = std::make_unique<Entry>();
    ++fetchTotals_[address];
    fetcher_->fetch(address, [this, address](const FetchResult& r) {
        if (!r.ok) {
            arrived(address, nullptr, r.error);
            return;
        }
        std::unique_ptr<SbImage> image = decodeImage(r.data, address);
        if (!image) {
            arrived(address, nullptr, "Could not load " + address + ": " + kNotAnImage);
            return;
        }
        arrived(address, std::move(image), {});
    });
}

void TextureStore::arrived(const std::string& address, std::unique_ptr<SbImage> image,
                           const std::string& error) {
    Entry& e = *entries_[address];
    e.state = image ? Entry::State::Ready : Entry::State::Failed;
    e.image = std::move(image);
    e.error = error;
    std::vector<Waiter> waiters;
    waiters.swap(e.waiters);
    for (Waiter& w : waiters) {
        advance(std::move(w));
    }
}

std::uint64_t TextureStore::request(const ImageUrls& urls, Done done) {
    const std::uint64_t id = nextId_++;
    for (const std::string& address : urls) {
        auto it = entries_.find(address);
        if (it != entries_.end() && it->second->state == Entry::State::Failed) {
            entries_.erase(it);  // a new load tries again
        }
    }
    waiting_[id] = std::move(done);
    Waiter w;
    w.request = id;
    w.urls = urls;
    advance(std::move(w));
    return id;
}

void TextureStore::cancel(std::uint64_t id) {
    waiting_.erase(id);
}

void TextureStore::forgetImages() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->state == Entry::State::Fetching) {
            ++it;
        } else {
            it = entries_.erase(it);
        }
    }
}

bool TextureStore::has(const std::string& address) const {
    return image(address) != nullptr;
}

const SbImage* TextureStore::image(const std::string& address) const {
    auto it = entries_.find(address);
    return it != entries_.end() && it->second->state == Entry::State::Ready
               ? it->second->image.get()
               : nullptr;
}

int TextureStore::fetchCount(const std::string& address) const {
    auto it = fetchTotals_.find(address);
    return it == fetchTotals_.end() ? 0 : it->second;
}

}  // namespace vrml
