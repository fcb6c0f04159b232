#pragma once
// An image in memory (RGBA bytes, top row first) that sprites draw from; backends keep their own copy.
// Texture coordinates: (0, 0) is the image's top-left corner, (1, 1) its bottom-right.
// A texture of an image file may hold its size only: laying out and a renderer that draws nothing need
// no more, and the pixels are decoded from the file when something first asks for them. Such a texture
// may also drop its pixels once a backend holds its own copy, since the file gives them again.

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
    // The texture of an image file (its full path is the name) of the given size, with its pixels
    // (width × height RGBA) or none yet.
    static Texture* createWithImageFile(const std::string& path, int width, int height,
                                        std::vector<uint8_t> rgba);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    // One design point per pixel.
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    // The pixels; a texture of an image file that does not hold them decodes them first. Empty, with a
    // log line the first time, when that file no longer gives an image of the texture's size.
    const std::vector<uint8_t>& getPixels() const;
    // Whether the pixels are in memory now, without decoding them.
    bool holdsPixels() const { return !pixels_.empty(); }
    // Frees the pixels of a texture of an image file (its file gives them again); other textures keep
    // theirs, being their only copy.
    void releasePixels();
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
    bool initWithImageFile(const std::string& path, int width, int height, std::vector<uint8_t> rgba);
    void decodeFromFile() const;
    void releaseBackend();

    int width_ = 0;
    int height_ = 0;
    // Filled on first use for a texture of an image file, which reading pixels does not change.
    mutable std::vector<uint8_t> pixels_;
    mutable bool decodeFailed_ = false;  // said once; the file is not decoded again each frame
    bool fromImageFile_ = false;         // pixels_ can be decoded again from the file name_
    std::string name_;
    unsigned version_ = 0;
    bool nearest_ = false;
    void* backendHandle_ = nullptr;
    unsigned backendVersion_ = 0;
    std::function<void(void*)> destroyBackend_;
};

}  // namespace tern
