/*
 * Turns image files into shared textures, on demand or ahead of need. prefetchImage submits a path
 * to the decoder's worker and makes sure a per-frame update is scheduled, which installs finished
 * images through installPrefetched. addImage looks in the map, then asks the decoder, and reads
 * the file itself only when neither has the image. Both routes end in install, which logs failures
 * and registers the texture under its path.
 */
#include "engine/sprites/TextureCache.h"

#include "engine/base/LazyInstance.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sprites/ImageDecoder.h"

namespace tern {

namespace {

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    // The decoder goes first. The scheduled callback captures `this`, so it must be taken off the
    // scheduler before the object is gone.
    decoder_.reset();
    if (Director::hasInstance()) Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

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
    DecodedImage image;
    // With no decoder, or when it has nothing for this path, the image is read here on the calling
    // thread.
    if (!decoder_ || !decoder_->take(path, image))
        image = decodesPixels_ ? ImageDecoder::decode(path) : ImageDecoder::readSize(path);
    return install(std::move(image));
}

void TextureCache::prefetchImage(const std::string& name) {
    if (!decodesPixels_ || name.empty() || textureForKey(name)) return;
    if (!decoder_) decoder_ = std::make_unique<ImageDecoder>();
    decoder_->submit(keyFor(name));
    ensureScheduled();
}

void TextureCache::installPrefetched() {
    if (!decoder_) return;
    for (DecodedImage& image : decoder_->takeFinished()) {
        // A texture registered under the path meanwhile stays. A failure is left to the addImage that
        // asks for the image, which tries again and says why, once.
        if (image.error.empty() && !textures_.count(image.path)) install(std::move(image));
    }
}

void TextureCache::ensureScheduled() {
    Scheduler& scheduler = Director::getInstance()->getScheduler();
    if (scheduler.hasUpdate(this)) return;
    scheduler.scheduleUpdate(this, Scheduler::kSystemPriority + 1, [this](float) { installPrefetched(); });
}

Texture* TextureCache::install(DecodedImage&& image) {
    if (!image.error.empty()) {
        log(LogLevel::Error, "texture %s: %s", image.path.c_str(), image.error.c_str());
        return nullptr;
    }
    // Only the pixels are moved out; the path and size stay valid for the log line and the key
    // below.
    Texture* texture =
        Texture::createWithImageFile(image.path, image.width, image.height, std::move(image.rgba));
    if (!texture) {
        log(LogLevel::Error, "texture %s: unusable size %dx%d", image.path.c_str(), image.width,
            image.height);
        return nullptr;
    }
    textures_[image.path] = texture;
    return texture;
}

void TextureCache::addTexture(Texture* texture, const std::string& key) {
    if (texture && !key.empty()) textures_[key] = texture;
}

Texture* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    // The name is tried as given first, because keys from addTexture need not be file paths.
    if (it == textures_.end()) it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The loop goes on after a match, since one texture can be registered under several keys.
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    // The resolved path is tried only when no entry has the exact name, so one call removes at
    // most one entry.
    if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference.
        it = it->second->retainCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace tern
