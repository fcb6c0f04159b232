#pragma once
// The pieces the run's windows are built from: the dimming shade, framed nine-slice panels and plain
// pictures, each placed in screen coordinates. A missing frame leaves its piece out (the frame cache
// logs it) rather than failing the window.

#include <string>

#include "engine/base/Geometry.h"

namespace tern {
class Node;
class Sprite;
}  // namespace tern

namespace DialogParts {

// Black at opacity 122 over the whole screen.
void addShade(tern::Node* parent, int z);
void addPanel(tern::Node* parent, const std::string& frame, const tern::Size& size, const tern::Point& at,
              int z, const tern::Point& anchor = tern::Point(0.5f, 0.5f));
tern::Sprite* addPicture(tern::Node* parent, const std::string& frame, const tern::Point& at, int z,
                         const tern::Point& anchor = tern::Point(0.5f, 0.5f));

}  // namespace DialogParts
