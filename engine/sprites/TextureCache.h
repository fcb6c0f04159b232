#pragma once
// Loads images into textures once and shares them; textures are keyed by their full path.

#include <map>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"

namespace tern {

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops the cache and every texture it holds (tests, shutdown).
    static void destroyInstance();

    // Loads a PNG or JPG asset (FileUtils names) or returns the cached one. A name ending ".pvr.ccz"
    // stands for the PNG of the same stem. A missing or unreadable image logs a line and gives null.
    Texture* addImage(const std::string& name);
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

    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace tern
