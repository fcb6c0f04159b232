#pragma once
// Decodes image files into RGBA pixels, on the calling thread or ahead of time on a worker of its own.
// It only sees full paths and hands back plain pixel buffers, so no reference-counted object is ever
// touched off the main thread, and it never logs: whoever takes a result reports its error.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tern {

struct DecodedImage {
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // straight alpha, top row first; empty when only the size was read
    std::string error;          // empty when the image was decoded
};

class ImageDecoder {
public:
    // Decodes a PNG or JPEG file on the calling thread; works without a video subsystem. A picture
    // longer than 8192 pixels a side is refused, before decoding when its header tells the size.
    static DecodedImage decode(const std::string& path);
    // The image's size without its pixels, from the file's header. A header it cannot read plainly is
    // left to decode(), and the pixels are dropped, so that any image decode() takes gives its size
    // here and anything it refuses fails here with the same error. A file is read only as far as its
    // header, so damaged pixel data shows when the pixels are decoded.
    static DecodedImage readSize(const std::string& path);

    ImageDecoder() = default;
    // Drops the queued paths and the unread results; an image being decoded is finished first.
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Queues a path for the worker (started on first use); a path already queued, being decoded or
    // decoded and not yet taken is ignored.
    void submit(const std::string& path);
    // The images finished since the last call, in the order they were submitted.
    std::vector<DecodedImage> takeFinished();
    // The image of a submitted path, waiting for it if need be; a path still queued is decoded on the
    // calling thread rather than behind the others. False when the path is not pending.
    bool take(const std::string& path, DecodedImage& out);

private:
    void run();
    bool isPendingLocked(const std::string& path) const;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finishedOne_;
    std::deque<std::string> queued_;
    std::string working_;  // the path the worker is decoding, empty when idle
    std::vector<DecodedImage> finished_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tern
