#pragma once
// An image in memory (RGBA bytes, top row first) that sprites draw from; backends keep their own copy.
// Texture coordinates: (0, 0) is the image's top-left corner, (1, 1) its bottom-right.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace tern {

class Texture : public Ref {
public:
    // Takes width × height RGBA pixels (4 bytes each, straight alpha, top row first).
    static Texture* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                     const std::string& name);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // One design point per pixel.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    const std::vector<uint8_t>& getPixels() const { return pixels_; }
    const std::string& getName() const { return name_; }

    // Replaces the pixels (a label re-rendering its text); backends notice through the version.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    unsigned getVersion() const { return version_; }

    // Nearest-neighbour sampling instead of linear (crisp tile edges).
    void setAliasTexParameters() { nearest_ = true; }
    void setAntiAliasTexParameters() { nearest_ = false; }
    bool isNearestFilter() const { return nearest_; }

    // A backend's own object for this texture (an SDL_Texture, say), destroyed with the texture.
    void* getBackendHandle() const { return backendHandle_; }
    unsigned getBackendVersion() const { return backendVersion_; }
    void setBackendHandle(void* handle, unsigned version, std::function<void(void*)> destroy);

private:
    friend class ObjectFactory;
    Texture() = default;
    bool initWithPixels(int width, int height, std::vector<uint8_t> rgba, const std::string& name);
    void releaseBackend();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string name_;
    unsigned version_ = 0;
    bool nearest_ = false;
    void* backendHandle_ = nullptr;
    unsigned backendVersion_ = 0;
    std::function<void(void*)> destroyBackend_;
};

}  // namespace tern
