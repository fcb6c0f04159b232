/*
 * Writes one frame as three files sharing a prefix: the picture as rendered, the node tree as
 * JSON, and the picture again with its texts hidden. Texts are label nodes and sprites whose
 * picture the pack's list marks as free-standing. The list is read once per object and kept for
 * later frames.
 */
#include "hosts/runner/ScreenCheckFrame.h"

#include <functional>
#include <sstream>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "hosts/runner/TreeDump.h"

namespace {

// The asset generator's list of the texts it drew into pictures, one a line, tab-separated: the picture's
// name, its width and height, the point size, the text's box in the picture, "plate" or "free", ...
// Only free-standing texts are hidden: a caption on its own plate would take the plate with it.
constexpr const char* kTextPictureList = "text-pictures.txt";

void eachNode(tern::Node* node, const std::function<void(tern::Node*)>& visit) {
    visit(node);
    for (tern::Node* child : node->getChildren()) eachNode(child, visit);
}

std::string frameName(tern::Node* node) {
    if (auto* sprite = dynamic_cast<tern::Sprite*>(node)) return sprite->getDisplayName();
    if (auto* slice = dynamic_cast<tern::Scale9Sprite*>(node)) return slice->getDisplayName();
    return {};
}

}  // namespace

const std::set<std::string>& ScreenCheckFrame::freeTextPictures() {
    // The flag is set before reading, so a missing or empty list is tried and warned about only
    // once.
    if (listRead_) return freeTextPictures_;
    listRead_ = true;
    std::istringstream lines(tern::FileUtils::getInstance()->getStringFromFile(kTextPictureList));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        // The text's box takes four fields, 4 to 7, after the name, width, height and point size,
        // which puts "plate" or "free" at index 8. Shorter lines are skipped.
        if (fields.size() > 8 && fields[8] == "free") freeTextPictures_.insert(fields[0]);
    }
    if (freeTextPictures_.empty())
        tern::log(tern::LogLevel::Warning, "screen check: the pack has no %s; pictures count as no text",
                  kTextPictureList);
    return freeTextPictures_;
}

// Being const, this cannot load the list itself; write() does so before asking.
bool ScreenCheckFrame::isText(tern::Node* node) const {
    if (dynamic_cast<tern::LabelTTF*>(node) || dynamic_cast<tern::LabelBMFont*>(node)) return true;
    std::string frame = frameName(node);
    return !frame.empty() && freeTextPictures_.count(frame) != 0;
}

bool ScreenCheckFrame::write(const std::string& prefix, tern::SdlRenderer& renderer, std::string& error) {
    tern::Director* director = tern::Director::getInstance();
    tern::Scene* scene = director->getRunningScene();
    if (!scene) {
        error = "no scene to check for " + prefix;
        return false;
    }
    if (!renderer.savePng(prefix + ".png")) {
        error = "cannot write screenshot " + prefix + ".png";
        return false;
    }
    if (!writeNodeTree(scene, prefix + ".json", error)) return false;
    // Called for its loading effect; isText() reads the set directly.
    freeTextPictures();
    std::vector<tern::Node*> hidden;
    eachNode(scene, [&](tern::Node* node) {
        // Only nodes visible now are collected, so restoring them later cannot reveal one the game
        // had hidden.
        if (node->isVisible() && isText(node)) hidden.push_back(node);
    });
    for (tern::Node* node : hidden) node->setVisible(false);
    director->drawScene();
    // Restored before the second save, so a failed write still leaves the scene as it was.
    for (tern::Node* node : hidden) node->setVisible(true);
    if (!renderer.savePng(prefix + ".notext.png")) {
        error = "cannot write screenshot " + prefix + ".notext.png";
        return false;
    }
    return true;
}
