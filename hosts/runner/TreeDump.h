#pragma once
// The running scene's node tree as JSON, for checks and tools.

#include <nlohmann/json.hpp>
#include <string>

namespace tern {
class Node;
}

// Every node's kind, tag, z, position, anchor, content size, scale, rotation, visible, opacity, what it
// tells about itself (frame, text, enabled...) and its children in draw order.
nlohmann::json dumpNodeTree(tern::Node* node);
bool writeNodeTree(tern::Node* node, const std::string& path, std::string& error);
