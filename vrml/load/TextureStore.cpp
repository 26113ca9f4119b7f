#include "vrml/load/TextureStore.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>

#include <QImage>
#include <cstring>
#include <limits>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"

namespace vrml {
namespace {

constexpr const char* kNotAnImage = "not an image this browser can read";

// The engine's image: rows bottom up, 3 or 4 bytes a pixel.
std::unique_ptr<SbImage> toEngineImage(const QImage& decoded) {
    const bool alpha = decoded.hasAlphaChannel();
    QImage img = decoded.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
                     .mirrored(false, true);
    const int bpp = alpha ? 4 : 3;
    std::vector<unsigned char> bytes(static_cast<size_t>(img.width()) * img.height() * bpp);
    for (int y = 0; y < img.height(); ++y) {
        std::memcpy(&bytes[static_cast<size_t>(y) * img.width() * bpp], img.constScanLine(y),
                    static_cast<size_t>(img.width()) * bpp);
    }
    auto out = std::make_unique<SbImage>();
    out->setValue(SbVec2s(static_cast<short>(img.width()), static_cast<short>(img.height())), bpp,
                  bytes.data());
    return out;
}

}  // namespace

struct TextureStore::Entry {
    enum class State { Fetching, Ready, Failed } state = State::Fetching;
    std::unique_ptr<SbImage> image;
    std::string error;
    std::vector<SoVRMLImageTexture*> nodes;  // waiting, referenced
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

int TextureStore::prequalify(const SbString& url, void*, SoVRMLImageTexture* node) {
    const std::string ref = url.getString();
    if (ref.empty()) {
        return FALSE;
    }
    const std::string& base = currentParseAddress();
    instance().serve(node, base.empty() ? absoluteAddress(ref) : resolveAddress(base, ref));
    return TRUE;
}

void TextureStore::serve(SoVRMLImageTexture* node, const std::string& address) {
    auto it = entries_.find(address);
    if (it != entries_.end() && it->second->state == Entry::State::Ready) {
        node->setImage(*it->second->image);
        return;
    }
    if (it != entries_.end() && it->second->state == Entry::State::Failed) {
        return;
    }
    fetch(address);
    Entry& e = *entries_[address];
    node->ref();
    e.nodes.push_back(node);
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
            arrived(address, false, nullptr, r.error);
            return;
        }
        QImage decoded;
        if (!decoded.loadFromData(r.data) || decoded.isNull()) {
            arrived(address, false, nullptr, "Could not load " + address + ": " + kNotAnImage);
            return;
        }
        auto image = toEngineImage(decoded);
        arrived(address, true, image.release(), {});
    });
}

void TextureStore::arrived(const std::string& address, bool ok, const SbImage* image,
                           const std::string& error) {
    Entry& e = *entries_[address];
    e.state = ok ? Entry::State::Ready : Entry::State::Failed;
    e.image.reset(const_cast<SbImage*>(image));
    e.error = error;
    std::vector<SoVRMLImageTexture*> nodes;
    nodes.swap(e.nodes);
    for (SoVRMLImageTexture* node : nodes) {
        if (ok) {
            node->setImage(*e.image);
        }
        node->unref();
    }
    std::vector<std::uint64_t> done;
    for (auto& [id, w] : waiting_) {
        if (w.first == address) {
            done.push_back(id);
        }
    }
    for (std::uint64_t id : done) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) {
            continue;
        }
        Done cb = std::move(it->second.second);
        waiting_.erase(it);
        cb(ok, error);
    }
}

std::uint64_t TextureStore::request(const std::string& address, Done done) {
    const std::uint64_t id = nextId_++;
    auto it = entries_.find(address);
    if (it != entries_.end() && it->second->state == Entry::State::Failed) {
        entries_.erase(it);  // a new load tries again
        it = entries_.end();
    }
    if (it != entries_.end() && it->second->state == Entry::State::Ready) {
        waiting_[id] = {address, std::move(done)};
        // Answer from the event loop, as for a fetch.
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                auto w = waiting_.find(id);
                if (w == waiting_.end()) {
                    return;
                }
                Done cb = std::move(w->second.second);
                waiting_.erase(w);
                cb(true, {});
            },
            Qt::QueuedConnection);
        return id;
    }
    waiting_[id] = {address, std::move(done)};
    fetch(address);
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
    auto it = entries_.find(address);
    return it != entries_.end() && it->second->state == Entry::State::Ready;
}

int TextureStore::fetchCount(const std::string& address) const {
    auto it = fetchTotals_.find(address);
    return it == fetchTotals_.end() ? 0 : it->second;
}

}  // namespace vrml
