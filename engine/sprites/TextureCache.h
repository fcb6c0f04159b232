#pragma once
// Loads images into textures once and shares them; textures are keyed by their full path.

#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace tern {

class ImageDecoder;
struct DecodedImage;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    static TextureCache* getInstance();
    // Drops the cache and every texture it holds (tests, shutdown); images still being decoded ahead
    // are dropped too.
    static void destroyInstance();

    // Whether images are decoded as they load (the default, for hosts that draw every frame), or only
    // read for their size, their pixels decoded when something first asks for them (a host that draws
    // nothing, or a rare screenshot). Textures already loaded stay as they are.
    void setDecodesPixels(bool decodes) { decodesPixels_ = decodes; }

    // Loads a PNG or JPG asset (FileUtils names) or returns the cached one. A name ending ".pvr.ccz"
    // stands for the PNG of the same stem. A missing or unreadable image logs a line and gives null.
    // An image asked for ahead is taken from the worker, waiting for it if it is not decoded yet.
    Texture* addImage(const std::string& name);
    // Starts decoding an image on a worker thread so that a later addImage finds it ready. Decoded
    // images join the cache on the main thread during the frame's scheduler update, or when asked for.
    // Nothing is read ahead while images load for their size only: a header is quicker to read than
    // to hand over.
    void prefetchImage(const std::string& name);
    // Puts the images decoded ahead into the cache; the scheduler calls it each frame.
    void installPrefetched();
    // Registers a texture made elsewhere (drawn text, generated pixels) under a key; a texture already
    // under the key is replaced.
    void addTexture(Texture* texture, const std::string& key);
    // The cached texture for an asset name or key; null when not loaded.
    Texture* textureForKey(const std::string& name) const;

    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& name);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t count() const { return textures_.size(); }

    // "a/b.pvr.ccz" -> "a/b.png"; other names unchanged.
    static std::string resolveImageName(const std::string& name);

private:
    std::string keyFor(const std::string& name) const;
    Texture* install(DecodedImage&& image);
    // A new director brings a new scheduler, so the registration is checked on every prefetch.
    void ensureScheduled();

    std::map<std::string, RefPtr<Texture>> textures_;
    std::unique_ptr<ImageDecoder> decoder_;
    bool decodesPixels_ = true;
};

}  // namespace tern
