#include "engine/sprites/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <utility>

namespace tern {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Larger sides are left to the decoder to accept or refuse, as SDL caps surface sizes itself.
constexpr int kMaxHeaderSide = 16384;

unsigned bigEndian(const uint8_t* bytes, int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return value;
}

// The signature, then the IHDR chunk, which a PNG must start with: length, type, width, height.
bool readPngSize(std::istream& in, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::array<uint8_t, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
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

// Walks the segments after SOI up to the first start-of-frame: precision, height, width.
bool readJpegSize(std::istream& in, int& width, int& height) {
    uint8_t soi[2] = {};
    if (!in.read(reinterpret_cast<char*>(soi), 2) || soi[0] != 0xff || soi[1] != 0xd8) return false;
    for (;;) {
        int byte = in.get();
        if (byte != 0xff) return false;
        while (byte == 0xff) byte = in.get();  // fill bytes before a marker
        if (byte == EOF) return false;
        const auto marker = static_cast<uint8_t>(byte);
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length follows
        if (marker == 0xd9 || marker == 0xda) return false;  // the end, or the scan, before any frame
        uint8_t length[2] = {};
        if (!in.read(reinterpret_cast<char*>(length), 2)) return false;
        const unsigned size = bigEndian(length, 2);
        if (size < 2) return false;
        if (isStartOfFrame(marker)) {
            uint8_t frame[5] = {};
            if (size < 7 || !in.read(reinterpret_cast<char*>(frame), 5)) return false;
            height = static_cast<int>(bigEndian(frame + 1, 2));
            width = static_cast<int>(bigEndian(frame + 3, 2));
            return true;
        }
        if (!in.seekg(size - 2, std::ios::cur)) return false;
    }
}

bool readHeaderSize(const std::string& path, int& width, int& height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bool read = readPngSize(in, width, height);
    if (!read) {
        in.clear();
        in.seekg(0);
        read = readJpegSize(in, width, height);
    }
    // Sizes SDL would refuse or that a header leaves to later data (a JPEG height of 0) go through
    // the decoder, which judges them as it always does.
    return read && width > 0 && height > 0 && width <= kMaxHeaderSide && height <= kMaxHeaderSide;
}

}  // namespace

DecodedImage ImageDecoder::decode(const std::string& path) {
    DecodedImage image;
    image.path = path;
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) {
        image.error = std::string("cannot load (") + IMG_GetError() + ")";
        return image;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba || rgba->w <= 0 || rgba->h <= 0) {
        image.error = std::string("cannot convert to RGBA (") + SDL_GetError() + ")";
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
    if (readHeaderSize(path, image.width, image.height)) {
        image.path = path;
        return image;
    }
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
