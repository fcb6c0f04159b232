/*
 * Holds an image's RGBA bytes and a backend's object made from them. A texture built from a file
 * can start with only its size; getPixels then decodes on first use, and releasePixels drops the
 * bytes so that a later getPixels decodes again. setPixels cuts the tie to the file and raises the
 * version, which tells a backend that its copy is old.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/sprites/ImageDecoder.h"

namespace tern {

namespace {

size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name) {
    return createObjectWith<Texture>(
        [&](Texture& texture) { return texture.initWithPixels(width, height, std::move(rgba), name); });
}

Texture* Texture::createWithImageFile(const std::string& path, int width, int height,
                                      std::vector<uint8_t> rgba) {
    return createObjectWith<Texture>(
        [&](Texture& texture) { return texture.initWithImageFile(path, width, height, std::move(rgba)); });
}

bool Texture::initWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name) {
    if (width < 0 || height < 0 || rgba.size() != byteCount(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    name_ = name;
    return true;
}

bool Texture::initWithImageFile(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
    // Empty pixels mean "not decoded yet", so they are accepted here, but a zero size is not.
    if (path.empty() || width <= 0 || height <= 0 ||
        (!rgba.empty() && rgba.size() != byteCount(width, height)))
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    name_ = path;
    fromImageFile_ = true;
    return true;
}

const std::vector<uint8_t>& Texture::getPixels() const {
    if (pixels_.empty() && fromImageFile_ && !decodeFailed_) decodeFromFile();
    return pixels_;
}

void Texture::decodeFromFile() const {
    DecodedImage image = ImageDecoder::decode(name_);
    // The size given at load may already have been used for layout, so a file that now has another
    // size counts as a failure.
    if (image.error.empty() && (image.width != width_ || image.height != height_))
        image.error = "is " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", not " +
                      std::to_string(width_) + "x" + std::to_string(height_) + " as when loaded";
    if (!image.error.empty()) {
        // Drawn as a texture that cannot be uploaded: nothing, rather than another picture's size.
        log(LogLevel::Error, "texture %s: %s", name_.c_str(), image.error.c_str());
        decodeFailed_ = true;
        return;
    }
    pixels_ = std::move(image.rgba);
}

void Texture::releasePixels() {
    // Swapping with an empty temporary frees the memory; clear() would keep the capacity.
    if (fromImageFile_) std::vector<uint8_t>().swap(pixels_);
}

Texture::~Texture() {
    releaseBackend();
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    // A buffer of the wrong length changes nothing, not even the version.
    if (rgba.size() != byteCount(width, height)) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // The pixels are the caller's now; the file no longer gives them.
    fromImageFile_ = false;
    decodeFailed_ = false;
    ++version_;
}

void Texture::setBackendHandle(void* handle, unsigned version, std::function<void(void*)> destroy) {
    // The old object is destroyed before the new handle is stored, so the caller must pass a newly
    // made one.
    releaseBackend();
    backendHandle_ = handle;
    backendVersion_ = version;
    destroyBackend_ = std::move(destroy);
}

void Texture::releaseBackend() {
    if (backendHandle_ && destroyBackend_) destroyBackend_(backendHandle_);
    backendHandle_ = nullptr;
    destroyBackend_ = nullptr;
}

}  // namespace tern
