#include "engine/render/Texture.h"

namespace tern {

Texture* Texture::createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                   const std::string& name) {
    return createObjectWith<Texture>(
        [&](Texture& texture) { return texture.initWithPixels(width, height, std::move(rgba), name); });
}

bool Texture::initWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    name_ = name;
    return true;
}

Texture::~Texture() {
    releaseBackend();
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

void Texture::setBackendHandle(void* handle, unsigned version, std::function<void(void*)> destroy) {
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
