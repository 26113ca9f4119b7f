#include "vrml/load/TextureStore.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>

#include <QImage>
#include <QImageReader>
#include <limits>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/load/ImageDecoder.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kNotAnImage = "not an image this browser can read";
constexpr const char* kNoUrl = "no image URL";
constexpr const char* kLocalImage = "Image %s: a world from the web may not read local files";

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
    std::shared_ptr<ByteBudget> budget;
};

struct TextureStore::Entry {
    enum class State { Fetching, Ready, Failed } state = State::Fetching;
    std::unique_ptr<SbImage> image;
    std::string error;  // why it failed, or a note on the image (scaled down)
    bool told = false;  // the note reached a request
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
    SbImage::addReadImageCB(&TextureStore::readImage, nullptr);
}

void TextureStore::setLimits(const FetchLimits& limits) {
    fetcher_->setLimits(limits);
}

// The engine names the first URL only; the node's whole list is tried, but
// never a local file for a world from the web.
int TextureStore::prequalify(const SbString& url, void*, SoVRMLImageTexture* node) {
    if (url.getLength() == 0) {
        return FALSE;
    }
    const std::string& base = currentParseAddress();
    Waiter w;
    for (int i = 0; i < node->url.getNum(); ++i) {
        const std::string ref = node->url[i].getString();
        if (ref.empty()) {
            continue;
        }
        const std::string address = base.empty() ? absoluteAddress(ref) : resolveAddress(base, ref);
        if (!currentParseMayReadLocal() && !isRemote(address)) {
            noteParseWarning(fillIn(kLocalImage, {address}));
            continue;
        }
        w.urls.push_back(address);
    }
    w.node = node;  // the engine may be reading it: not referenced unless it waits
    w.budget = currentParseBudget();
    instance().advance(std::move(w));
    return TRUE;  // answered: the engine must not read it itself
}

// Images the engine reads itself (VRML 1.0 textures) are read here: sized
// to fit, and never a local file for a world from the web.
SbBool TextureStore::readImage(const SbString& filename, SbImage* image, void*) {
    if (decodingOwnFile(filename.getString())) {
        return FALSE;  // bytes that came through the store: the engine reads them
    }
    if (!currentParseMayReadLocal()) {
        noteParseWarning(fillIn(kLocalImage, {filename.getString()}));
        return TRUE;  // an empty image
    }
    QImageReader reader(QString::fromUtf8(filename.getString()));
    if (!reader.size().isValid()) {
        return FALSE;  // a format only the engine knows
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        return TRUE;
    }
    DecodedImage out = engineImage(decoded, filename.getString());
    if (!out.note.empty()) {
        noteParseWarning(out.note);
    }
    *image = *out.image;
    return TRUE;
}

// Goes down the waiter's list: hands over the first image that is in, waits
// for one being fetched, skips those that failed.
void TextureStore::advance(Waiter w) {
    for (; w.at < w.urls.size(); ++w.at) {
        const std::string& address = w.urls[w.at];
        auto it = entries_.find(address);
        if (it != entries_.end() && it->second->state == Entry::State::Ready) {
            deliver(w, it->second.get());
            return;
        }
        if (it != entries_.end() && it->second->state == Entry::State::Failed) {
            w.error = it->second->error;
            continue;
        }
        fetch(address, w.budget);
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

// entry: the image that is in, or null when none of the list could be had.
void TextureStore::deliver(const Waiter& w, Entry* entry) {
    if (w.node != nullptr) {
        if (entry != nullptr) {
            w.node->setImage(*entry->image);
        }
        if (w.held) {
            w.node->unref();
        }
        return;
    }
    const bool ok = entry != nullptr;
    std::string message = w.error;
    if (ok) {
        // A note on the image (it was scaled down) is told once.
        message = entry->told ? std::string() : entry->error;
        entry->told = true;
    }
    // Answered from the event loop, as for a fetch.
    QMetaObject::invokeMethod(
        this,
        [this, id = w.request, ok, message] {
            auto it = waiting_.find(id);
            if (it == waiting_.end()) {
                return;
            }
            Done cb = std::move(it->second);
            waiting_.erase(it);
            cb(ok, message);
        },
        Qt::QueuedConnection);
}

void TextureStore::fetch(const std::string& address, std::shared_ptr<ByteBudget> budget) {
    auto& slot = entries_[address];
    if (slot) {
        return;
    }
    slot = std::make_unique<Entry>();
    ++fetchTotals_[address];
    fetcher_->fetch(
        address,
        [this, address, budget](const FetchResult& r) {
            if (!r.ok) {
                arrived(address, nullptr, r.error);
                return;
            }
            DecodedImage decoded = decodeImage(r.data, address);
            if (!decoded.image) {
                arrived(address, nullptr, "Could not load " + address + ": " + kNotAnImage);
                return;
            }
            if (budget && !budget->take(decoded.bytes)) {
                arrived(address, nullptr,
                        "Could not load " + address + ": " + budget->exceededReason());
                return;
            }
            arrived(address, std::move(decoded.image), decoded.note);
        },
        {}, budget);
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

std::uint64_t TextureStore::request(const ImageUrls& urls, Done done,
                                    std::shared_ptr<ByteBudget> budget) {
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
    w.budget = std::move(budget);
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
