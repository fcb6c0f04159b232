#include "engine/sprites/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace tern {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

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
