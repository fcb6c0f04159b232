#pragma once
// The files a screen check reads of one frame: PREFIX.json (the node tree, with every node's box on the
// screen), PREFIX.png (the frame as drawn) and PREFIX.notext.png (the same frame drawn again with every
// text hidden: labels and the pictures the asset generator drew free-standing text into), so that the
// check can tell the text's own pixels from those behind it.

#include <set>
#include <string>

namespace tern {
class Node;
class SdlRenderer;
}  // namespace tern

class ScreenCheckFrame {
public:
    // After the frame was drawn by `renderer`; false with `error` set when a file cannot be written.
    bool write(const std::string& prefix, tern::SdlRenderer& renderer, std::string& error);

private:
    bool isText(tern::Node* node) const;
    const std::set<std::string>& freeTextPictures();

    std::set<std::string> freeTextPictures_;
    bool listRead_ = false;
};
