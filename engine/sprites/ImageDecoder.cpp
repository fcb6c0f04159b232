#include "engine/sprites/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tern {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The longest side a picture may have, beyond what phones' graphics chips take as one texture. A
// header claiming more is a damaged or hostile file: a few hundred bytes could make the decoder ask
// for gigabytes before it finds the pixel data missing, so such a file is refused unread.
constexpr int kMaxSide = 8192;

struct FileCloser {
    void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};
using FilePtr = std::unique_ptr<SDL_RWops, FileCloser>;

bool readBytes(SDL_RWops* in, uint8_t* out, size_t count) {
    return SDL_RWread(in, out, 1, count) == count;
}

unsigned bigEndian(const uint8_t* bytes, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// The signature, then the IHDR chunk, which a PNG must start with: length, type, width, height.
bool readPngSize(SDL_RWops* in, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<uint8_t, 24> head{};
    if (!readBytes(in, head.data(), head.size()) ||
        std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return false;
    width = static_cast<int>(bigEndian(head.data() + 16, 4));
    height = static_cast<int>(bigEndian(head.data() + 20, 4));
    return true;
}

// Start-of-frame markers, which carry the size: every SOFn but DHT (C4), JPG (C8) and DAC (CC).
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The segments a JPEG holds before its frame: application data, comments, tables, the restart interval.
bool isTableOrMiscellany(uint8_t marker) {
    return (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe || marker == 0xdb || marker == 0xc4 ||
           marker == 0xcc || marker == 0xdd;
}

// Walks the segments after SOI up to the first start-of-frame: precision, height, width. Anything
// else before it (stray bytes, an unexpected marker) is left to the decoder, which may skip it.
bool readJpegSize(SDL_RWops* in, int& width, int& height) {
    uint8_t byte[2] = {};
    if (!readBytes(in, byte, 2) || byte[0] != 0xff || byte[1] != 0xd8) return false;
    for (;;) {
        if (!readBytes(in, byte, 1) || byte[0] != 0xff) return false;
        do {  // fill bytes may stand before a marker
            if (!readBytes(in, byte, 1)) return false;
        } while (byte[0] == 0xff);
        const uint8_t marker = byte[0];
        if (!isStartOfFrame(marker) && !isTableOrMiscellany(marker)) return false;
        uint8_t segment[7] = {};  // length, then a frame's precision, height and width
        if (!readBytes(in, segment, 2)) return false;
        const unsigned length = bigEndian(segment, 2);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            if (length < 8 || !readBytes(in, segment + 2, 5)) return false;
            height = static_cast<int>(bigEndian(segment + 3, 2));
            width = static_cast<int>(bigEndian(segment + 5, 2));
            return true;
        }
        if (SDL_RWseek(in, length - 2, RW_SEEK_CUR) < 0) return false;
    }
}

enum class Format { Png, Jpeg, Other };

// As SDL_image tells the formats apart, so that a file is read as the format its decoder would take it for.
Format formatOf(SDL_RWops* file) {
    if (IMG_isPNG(file)) return Format::Png;
    return IMG_isJPG(file) ? Format::Jpeg : Format::Other;
}

struct HeaderSize {
    bool read = false;
    int width = 0;
    int height = 0;
};

// The size in a PNG or JPEG file's header, the file left where it was. Not read when damaged, or
// when the size is left to later data (a JPEG height of 0): the decoder judges those files.
HeaderSize readHeaderSize(SDL_RWops* file, Format format) {
    HeaderSize size;
    const Sint64 start = SDL_RWtell(file);
    size.read = format == Format::Png    ? readPngSize(file, size.width, size.height)
                : format == Format::Jpeg ? readJpegSize(file, size.width, size.height)
                                         : false;
    size.read = size.read && size.width > 0 && size.height > 0;
    SDL_RWseek(file, start, RW_SEEK_SET);
    return size;
}

bool isTooLarge(int width, int height) {
    return width > kMaxSide || height > kMaxSide;
}

std::string tooLargeError(int width, int height) {
    return "too large (" + std::to_string(width) + "x" + std::to_string(height) + ", at most " +
           std::to_string(kMaxSide) + " a side)";
}

}  // namespace

DecodedImage ImageDecoder::decode(const std::string& path) {
    DecodedImage image;
    image.path = path;
    FilePtr file(SDL_RWFromFile(path.c_str(), "rb"));
    const Format format = file ? formatOf(file.get()) : Format::Other;
    if (file && format == Format::Other) {
        // Pictures are PNG or JPEG files. SDL_image's readers of other formats are never wanted here,
        // and some take text files for pictures of theirs (and leak a little on each).
        image.error = "not a PNG or JPEG image";
        return image;
    }
    const HeaderSize header = file ? readHeaderSize(file.get(), format) : HeaderSize();
    if (header.read && isTooLarge(header.width, header.height)) {
        image.error = tooLargeError(header.width, header.height);
        return image;
    }
    SurfacePtr loaded(!file                   ? nullptr
                      : format == Format::Png ? IMG_LoadPNG_RW(file.get())
                                              : IMG_LoadJPG_RW(file.get()));
    if (!loaded) {
        image.error = std::string("cannot load (") + IMG_GetError() + ")";
        return image;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        image.error = std::string("cannot convert to RGBA (") + SDL_GetError() + ")";
        return image;
    }
    if (isTooLarge(rgba->w, rgba->h)) {  // a size the header did not tell
        image.error = tooLargeError(rgba->w, rgba->h);
        return image;
    }
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4;
    image.rgba.resize(rowBytes * static_cast<size_t>(rgba->h));
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image.rgba.data() + rowBytes * static_cast<size_t>(y),
                    source + static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y), rowBytes);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    image.width = rgba->w;
    image.height = rgba->h;
    return image;
}

DecodedImage ImageDecoder::readSize(const std::string& path) {
    DecodedImage image;
    FilePtr file(SDL_RWFromFile(path.c_str(), "rb"));
    const HeaderSize header = file ? readHeaderSize(file.get(), formatOf(file.get())) : HeaderSize();
    if (header.read) {
        image.path = path;
        if (isTooLarge(header.width, header.height)) {
            image.error = tooLargeError(header.width, header.height);
        } else {
            image.width = header.width;
            image.height = header.height;
        }
        return image;
    }
    file.reset();
    image = decode(path);
    image.rgba = std::vector<uint8_t>();
    return image;
}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ImageDecoder::submit(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_ || isPendingLocked(path)) return;
        queued_.push_back(path);
        if (!thread_.joinable()) thread_ = std::thread(&ImageDecoder::run, this);
    }
    wake_.notify_one();
}

bool ImageDecoder::isPendingLocked(const std::string& path) const {
    return working_ == path || std::find(queued_.begin(), queued_.end(), path) != queued_.end() ||
           std::any_of(finished_.begin(), finished_.end(),
                       [&](const DecodedImage& image) { return image.path == path; });
}

std::vector<DecodedImage> ImageDecoder::takeFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(finished_, {});
}

bool ImageDecoder::take(const std::string& path, DecodedImage& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto queued = std::find(queued_.begin(), queued_.end(), path);
    if (queued != queued_.end()) {
        queued_.erase(queued);
        lock.unlock();
        out = decode(path);
        return true;
    }
    finishedOne_.wait(lock, [&] { return working_ != path; });
    auto done = std::find_if(finished_.begin(), finished_.end(),
                             [&](const DecodedImage& image) { return image.path == path; });
    if (done == finished_.end()) return false;
    out = std::move(*done);
    finished_.erase(done);
    return true;
}

void ImageDecoder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (stopping_) {
            // SDL keeps its error text per thread and frees it only for threads it started itself.
            SDL_TLSCleanup();
            return;
        }
        std::string path = std::move(queued_.front());
        queued_.pop_front();
        working_ = path;
        lock.unlock();
        DecodedImage image = decode(path);
        lock.lock();
        finished_.push_back(std::move(image));
        working_.clear();
        finishedOne_.notify_all();
    }
}

}  // namespace tern
