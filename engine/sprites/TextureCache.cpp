#include "engine/sprites/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace tern {

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Decodes an image file into RGBA rows, top row first. Works without a video subsystem.
Texture* decodeImage(const std::string& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        log(LogLevel::Error, "texture %s: cannot load (%s)", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        log(LogLevel::Error, "texture %s: cannot convert to RGBA (%s)", path.c_str(), SDL_GetError());
        return nullptr;
    }
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + rowBytes * static_cast<size_t>(y),
                    source + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return Texture::createWithPixels(rgba->w, rgba->h, std::move(pixels), path);
}

}  // namespace

TextureCache* TextureCache::getInstance() {
    return LazyInstance<TextureCache>::get();
}

void TextureCache::destroyInstance() {
    LazyInstance<TextureCache>::destroy();
}

std::string TextureCache::resolveImageName(const std::string& name) {
    static const std::string kCompressed = ".pvr.ccz";
    if (!endsWith(name, kCompressed)) return name;
    return name.substr(0, name.size() - kCompressed.size()) + ".png";
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::getInstance()->fullPathForFilename(resolveImageName(name));
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        log(LogLevel::Error, "texture: empty file name");
        return nullptr;
    }
    if (Texture* cached = textureForKey(name)) return cached;
    std::string path = keyFor(name);
    Texture* texture = decodeImage(path);
    if (texture) textures_[path] = texture;
    return texture;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (texture && !key.empty()) textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->retainCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace tern
