/*
 * Turns a node and its descendants into nested JSON by depth-first recursion, and can write the
 * result to a file. Each node supplies its kind and extra values through describe(); the rest is
 * read from its getters.
 */
#include "hosts/runner/TreeDump.h"

#include <fstream>

#include "engine/scene/Node.h"

nlohmann::json dumpNodeTree(tern::Node* node) {
    // A null node becomes JSON null, so writeNodeTree still writes a valid document for it.
    if (!node) return nullptr;
    tern::NodeDescription description;
    node->describe(description);
    nlohmann::json out;
    out["kind"] = description.kind;
    out["tag"] = node->getTag();
    out["z"] = node->getZOrder();
    out["position"] = {node->getPositionX(), node->getPositionY()};
    out["anchor"] = {node->getAnchorPoint().x, node->getAnchorPoint().y};
    out["size"] = {node->getContentSize().width, node->getContentSize().height};
    out["scale"] = {node->getScaleX(), node->getScaleY()};
    out["rotation"] = node->getRotation();
    out["visible"] = node->isVisible();
    out["opacity"] = node->getOpacity();
    for (const auto& [key, value] : description.extra)
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    // Sorted before the walk so that the array follows draw order, not the order in which children
    // were added.
    node->sortAllChildren();
    nlohmann::json children = nlohmann::json::array();
    for (tern::Node* child : node->getChildren()) children.push_back(dumpNodeTree(child));
    out["children"] = std::move(children);
    return out;
}

bool writeNodeTree(tern::Node* node, const std::string& path, std::string& error) {
    std::ofstream out(path);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << dumpNodeTree(node).dump(1) << "\n";
    return bool(out);
}
