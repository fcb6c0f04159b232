// Image files read for their size only, as the headless runner loads every picture. A size read from
// a header must be the size the decoder gives, whenever the decoder takes the file: a texture keeps
// the size it was loaded with, and pixels decoded later of another size are refused.
#include <string>

#include "engine/sprites/ImageDecoder.h"
#include "fuzz/support/FuzzTarget.h"

FUZZ_TARGET(ImageSize) {
    static const fuzz::ScratchDir folder("image-size");
    const std::string path = folder.file("image");
    fuzz::writeFile(path, input);
    const tern::DecodedImage sized = tern::ImageDecoder::readSize(path);
    if (!sized.rgba.empty()) fuzz::fail("ImageSize", "pixels kept when only the size was asked for");
    if (sized.error.empty() && (sized.width <= 0 || sized.height <= 0))
        fuzz::fail("ImageSize",
                   "a size of " + std::to_string(sized.width) + "x" + std::to_string(sized.height));
    const tern::DecodedImage decoded = tern::ImageDecoder::decode(path);
    if (decoded.error.empty() &&
        (!sized.error.empty() || sized.width != decoded.width || sized.height != decoded.height))
        fuzz::fail("ImageSize", "the header says " + std::to_string(sized.width) + "x" +
                                    std::to_string(sized.height) + ", the decoder " +
                                    std::to_string(decoded.width) + "x" + std::to_string(decoded.height));
}
