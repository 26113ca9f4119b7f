#include "vrml/load/TextureStore.h"

#include <Inventor/SbImage.h>
#include <Inventor/SbString.h>
#include <Inventor/VRMLnodes/SoVRMLImageTexture.h>

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <limits>

#include "vrml/fetch/Fetcher.h"
#include "vrml/fetch/Url.h"
#include "vrml/load/DocumentParser.h"
#include "vrml/text/TextFormat.h"

namespace vrml {
namespace {

constexpr const char* kNotAnImage = "not an image this browser can read";
constexpr const char* kScaledDown = "Image %s is %s x %s pixels; it is drawn at %s x %s";
constexpr const char* kLocalImage = "Image %s: a world from the web may not read local files";
// The engine keeps an image's sides in 16 bits, and graphics cards seldom
// take more than this.
constexpr int kMaxImageSide = 8192;

// An image with no side longer than the engine and the graphics card take.
QImage fitted(const QImage& decoded) {
    if (decoded.width() <= kMaxImageSide && decoded.height() <= kMaxImageSide) {
        return decoded;
    }
    return decoded.scaled(std::min(decoded.width(), kMaxImageSide),
                          std::min(decoded.height(), kMaxImageSide), Qt::KeepAspectRatio,
                          Qt::SmoothTransformation);
}

std::string sizeNote(const std::string& address, const QImage& decoded, const QImage& drawn) {
    if (decoded.size() == drawn.size()) {
        return {};
    }
    return fillIn(kScaledDown,
                  {address, std::to_string(decoded.width()), std::to_string(decoded.height()),
                   std::to_string(drawn.width()), std::to_string(drawn.height())});
}

// The engine's image: rows bottom up, 3 or 4 bytes a pixel.
std::unique_ptr<SbImage> toEngineImage(const QImage& decoded) {
    const bool alpha = decoded.hasAlphaChannel();
    QImage img = fitted(decoded)
                     .convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888)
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
    std::string error;                       // why it failed, or a note on the image (scaled down)
    bool told = false;                       // the note reached someone who asked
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
    SbImage::addReadImageCB(&TextureStore::readImage, nullptr);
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
    const std::string address = base.empty() ? absoluteAddress(ref) : resolveAddress(base, ref);
    if (!currentParseMayReadLocal() && !isRemote(address)) {
        noteParseWarning(fillIn(kLocalImage, {address}));
        return TRUE;  // answered: the engine must not read it itself
    }
    instance().serve(node, address, currentParseBudget());
    return TRUE;
}

// Images the engine reads itself (VRML 1.0 textures) are read here: sized
// to fit, and never a local file for a world from the web.
SbBool TextureStore::readImage(const SbString& filename, SbImage* image, void*) {
    const QString path = QString::fromUtf8(filename.getString());
    if (!currentParseMayReadLocal()) {
        noteParseWarning(fillIn(kLocalImage, {filename.getString()}));
        return TRUE;  // an empty image
    }
    QImageReader reader(path);
    if (!reader.size().isValid()) {
        return FALSE;  // a format only the engine knows
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull()) {
        return TRUE;
    }
    const std::string note = sizeNote(filename.getString(), decoded, fitted(decoded));
    if (!note.empty()) {
        noteParseWarning(note);
    }
    *image = *toEngineImage(decoded);
    return TRUE;
}

void TextureStore::serve(SoVRMLImageTexture* node, const std::string& address,
                         std::shared_ptr<ByteBudget> budget) {
    auto it = entries_.find(address);
    if (it != entries_.end() && it->second->state == Entry::State::Ready) {
        node->setImage(*it->second->image);
        return;
    }
    if (it != entries_.end() && it->second->state == Entry::State::Failed) {
        return;
    }
    fetch(address, std::move(budget));
    Entry& e = *entries_[address];
    node->ref();
    e.nodes.push_back(node);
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
                arrived(address, false, nullptr, r.error);
                return;
            }
            QImage decoded;
            if (!decoded.loadFromData(r.data) || decoded.isNull()) {
                arrived(address, false, nullptr, "Could not load " + address + ": " + kNotAnImage);
                return;
            }
            const QImage drawn = fitted(decoded);
            if (budget && !budget->take(drawn.sizeInBytes())) {
                arrived(address, false, nullptr,
                        "Could not load " + address + ": " + budget->exceededReason());
                return;
            }
            auto image = toEngineImage(decoded);
            const std::string note = sizeNote(address, decoded, drawn);
            arrived(address, true, image.release(), note);
        },
        {}, budget);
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
    e.told = !done.empty();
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

std::uint64_t TextureStore::request(const std::string& address, Done done,
                                    std::shared_ptr<ByteBudget> budget) {
    const std::uint64_t id = nextId_++;
    auto it = entries_.find(address);
    if (it != entries_.end() && it->second->state == Entry::State::Failed) {
        entries_.erase(it);  // a new load tries again
        it = entries_.end();
    }
    if (it != entries_.end() && it->second->state == Entry::State::Ready) {
        // An image fetched while its world was parsed: its note is told once.
        Entry& e = *it->second;
        std::string note = e.told ? std::string() : e.error;
        e.told = true;
        waiting_[id] = {address, [done = std::move(done), note](bool ok, const std::string&) {
                            done(ok, note);
                        }};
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
    fetch(address, std::move(budget));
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
