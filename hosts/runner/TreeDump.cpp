/*
 * Walks a node and its descendants depth first and builds one nested JSON object per node. Each
 * object takes the node's own properties, then text and clipping details for the kinds that have
 * them, then whatever the node describes about itself, and last its children. Boxes, text lines
 * and clips are given in world coordinates, while position, size and scale stay as the node holds
 * them.
 */
#include "hosts/runner/TreeDump.h"

#include <cmath>
#include <fstream>

#include "engine/scene/Node.h"
#include "engine/sprites/ClippingRectNode.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/ScrollView.h"

namespace {

nlohmann::json rectJson(const tern::Rect& r) {
    return {r.origin.x, r.origin.y, r.size.width, r.size.height};
}

// What a screen check needs of a text: its size in design points, where its ink lies on the screen and
// the characters its font cannot show.
void describeText(tern::Node* node, const tern::AffineTransform& toWorld, nlohmann::json& out) {
    // The length of the transformed vertical unit vector, so rotation does not change it: c = -2,
    // d = 0 gives 2, and a font of size 20 is reported as 40.
    float scaleY = std::hypot(toWorld.c, toWorld.d);
    nlohmann::json lines = nlohmann::json::array();
    if (auto* ttf = dynamic_cast<tern::LabelTTF*>(node)) {
        out["font"] = ttf->getFontName();
        out["font_size"] = ttf->getFontSize() * scaleY;
        out["missing"] = ttf->missingCharacters();
        // Blank lines have no ink and are left out, so a label without visible text still gets an
        // empty "lines" array.
        for (const tern::LabelTTF::Line& line : ttf->getLines())
            if (!line.text.empty()) lines.push_back(rectJson(toWorld.apply(line.rect)));
    } else if (auto* bm = dynamic_cast<tern::LabelBMFont*>(node)) {
        out["font"] = bm->getFntFile();
        out["font_size"] = bm->getFontSize() * scaleY;
        out["missing"] = bm->missingCharacters();
        const auto& quads = bm->getGlyphQuads();
        if (!quads.empty()) {
            // Start from the first glyph: an empty rectangle would pull the label's origin into
            // the union. A bitmap label gets one rectangle for all its glyphs, even over several
            // lines.
            tern::Rect ink = quads.front().rect;
            for (const auto& quad : quads) ink = ink.unionWithRect(quad.rect);
            lines.push_back(rectJson(toWorld.apply(ink)));
        }
    } else {
        return;
    }
    out["lines"] = std::move(lines);
}

// The key "clip" is present only while clipping is on. The clipping node's region is local and
// needs the transform; the scroll view's is already in world coordinates.
void describeClip(tern::Node* node, const tern::AffineTransform& toWorld, nlohmann::json& out) {
    if (auto* clip = dynamic_cast<tern::ClippingRectNode*>(node)) {
        if (clip->isClippingEnabled()) out["clip"] = rectJson(toWorld.apply(clip->getClippingRegion()));
    } else if (auto* scroll = dynamic_cast<tern::ScrollView*>(node)) {
        if (scroll->isClippingToBounds()) out["clip"] = rectJson(scroll->getViewRectInWorld());
    }
}

}  // namespace

nlohmann::json dumpNodeTree(tern::Node* node) {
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
    out["shown_opacity"] = node->getDisplayedOpacity();
    const tern::AffineTransform toWorld = node->nodeToWorldTransform();
    out["box"] = rectJson(toWorld.apply(tern::Rect(tern::Point(), node->getContentSize())));
    describeText(node, toWorld, out);
    describeClip(node, toWorld, out);
    // These come after the fixed keys, so an extra of the same name replaces the value above. The
    // init-capture is there because C++17 lambdas cannot capture a structured binding directly.
    for (const auto& [key, value] : description.extra)
        std::visit([&out, &key = key](const auto& v) { out[key] = v; }, value);
    // Sorting first makes the array follow draw order; it reorders the live node's children, not a
    // copy.
    node->sortAllChildren();
    nlohmann::json children = nlohmann::json::array();
    for (tern::Node* child : node->getChildren()) children.push_back(dumpNodeTree(child));
    out["children"] = std::move(children);
    return out;
}

// A null node still writes a file, holding the JSON value null.
bool writeNodeTree(tern::Node* node, const std::string& path, std::string& error) {
    std::ofstream out(path);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    out << dumpNodeTree(node).dump(1) << "\n";
    return bool(out);
}
