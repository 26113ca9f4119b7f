#pragma once
// The images of textures and Backgrounds: fetched once (from files or the
// web), decoded, and handed to every texture node that names them. The
// engine asks for images through a callback; this store answers from its
// cache, or fetches and answers later.
#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vrml/fetch/ByteBudget.h"
#include "vrml/fetch/FetchLimits.h"
#include "vrml/load/SceneResources.h"

class SoVRMLImageTexture;
class SbImage;
class SbString;

namespace vrml {

class Fetcher;

class TextureStore : public QObject {
  public:
    // message: why it failed, or a note on an image that came (scaled down).
    using Done = std::function<void(bool ok, const std::string& message)>;

    static TextureStore& instance();

    void setLimits(const FetchLimits& limits);
    // Makes sure the first image of urls that can be had is fetched (each
    // tried in order); done once one is in or all failed. The returned id
    // can cancel the callback (not the fetch). The image counts in the
    // budget (of the world that names it) as it arrives and once decoded.
    std::uint64_t request(const ImageUrls& urls, Done done,
                          std::shared_ptr<ByteBudget> budget = nullptr);
    void cancel(std::uint64_t id);
    // Drops the images that are in (or failed): the next world fetches anew.
    // Their nodes keep their own copies.
    void forgetImages();
    bool has(const std::string& address) const;
    const SbImage* image(const std::string& address) const;  // null unless it is in
    int fetchCount(const std::string& address) const;        // how often it was fetched

    // Installs the engine's image callback; done once by the engine start.
    static void install();

  private:
    TextureStore();
    ~TextureStore() override;
    struct Entry;
    struct Waiter;
    static int prequalify(const SbString& url, void* closure, SoVRMLImageTexture* node);
    static int readImage(const SbString& filename, SbImage* image, void* closure);
    void advance(Waiter w);
    void deliver(const Waiter& w, Entry* entry);
    void fetch(const std::string& address, std::shared_ptr<ByteBudget> budget);
    void arrived(const std::string& address, std::unique_ptr<SbImage> image,
                 const std::string& error);

    std::unique_ptr<Fetcher> fetcher_;
    std::map<std::string, std::unique_ptr<Entry>> entries_;
    std::map<std::uint64_t, Done> waiting_;
    std::map<std::string, int> fetchTotals_;
    std::uint64_t nextId_ = 1;
};

}  // namespace vrml
