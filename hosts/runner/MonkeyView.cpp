/*
 * Answers questions about what the running scene shows by walking its node tree afresh on each
 * call, so no state is kept between calls. The public functions start from stage() and give an
 * empty, null or false answer when it returns null. One walk gathers the centres of buttons,
 * another finds the node drawn last at a point, and both narrow a clip rectangle at scroll views
 * on the way down. Window lookups serve the screen's name and the check for an open window.
 */
#include "hosts/runner/MonkeyView.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/core/Director.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"
#include "engine/widgets/TableViewDataSource.h"
#include "ui/screens/MainLayer.h"
#include "ui/screens/MainScene.h"
#include "ui/screens/PanelSlides.h"
#include "ui/screens/RankPanel.h"
#include "ui/screens/StorePanel.h"
#include "ui/widgets/ZoDialog.h"

namespace MonkeyView {

namespace {

// World coordinates. Both tree walks start with this as their clip, so a button centred outside
// 800 by 480 is neither listed nor hit.
const tern::Rect kScreen(0, 0, 800, 480);

tern::Scene* stage() {
    if (!tern::Director::hasInstance()) return nullptr;
    tern::Director* director = tern::Director::getInstance();
    return director->hasEnded() ? nullptr : director->getRunningScene();
}

bool drawsSomething(const tern::Node* node) {
    // Both opacities must be 0 to rule a node out. A node of none of the types below covers
    // nothing, so a bare container does not hide what lies under it.
    if (node->getDisplayedOpacity() == 0 && node->getOpacity() == 0) return false;
    return dynamic_cast<const tern::Sprite*>(node) || dynamic_cast<const tern::Scale9Sprite*>(node) ||
           dynamic_cast<const tern::LayerColor*>(node) || dynamic_cast<const tern::LabelTTF*>(node) ||
           dynamic_cast<const tern::LabelBMFont*>(node) || dynamic_cast<const tern::ProgressTimer*>(node);
}

// A table's cell is touched anywhere in its slot, the size its table gives it.
tern::Size touchSize(const tern::Node* node) {
    const auto* cell = dynamic_cast<const tern::TableViewCell*>(node);
    if (!cell) return node->getContentSize();
    const tern::Node* container = cell->getParent();
    auto* table = dynamic_cast<tern::TableView*>(container ? container->getParent() : nullptr);
    // Without a table, a data source or a valid index the cell has no slot, and the zero size
    // shrinks its box to a single point.
    if (!table || !table->getDataSource() || cell->getIdx() == tern::TableViewCell::kInvalidIndex) return {};
    return table->getDataSource()->tableCellSizeForIndex(table, cell->getIdx());
}

tern::Rect worldBox(const tern::Node* node) {
    const tern::Size size = touchSize(node);
    // Two opposite corners are converted and then sorted, so a node mirrored by a negative scale
    // still gets a box of positive size: corners at x 300 and x 200 give a left edge of 200 and a
    // width of 100.
    const tern::Point a = node->convertToWorldSpace(tern::Point(0, 0));
    const tern::Point b = node->convertToWorldSpace(tern::Point(size.width, size.height));
    return tern::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A button: an enabled menu item, or a cell of a table (a card, a row), which its table answers.
bool isButton(const tern::Node* node) {
    if (dynamic_cast<const tern::TableViewCell*>(node)) return true;
    const auto* item = dynamic_cast<const tern::MenuItem*>(node);
    return item && item->isEnabled();
}

// What a clipping scroll view shows: only the part inside its view.
tern::Rect clipOf(const tern::Node* node, const tern::Rect& clip) {
    const auto* scroll = dynamic_cast<const tern::ScrollView*>(node);
    if (!scroll || !scroll->isClippingToBounds()) return clip;
    const tern::Rect view = scroll->getViewRectInWorld();
    // The intersection of both rectangles. A clip from 0 to 800 and a view from 100 to 500 leave
    // 100 to 500; a view from 900 to 1000 gives x0 = 900 and x1 = 800, and the width is held at 0
    // instead of going negative.
    const float x0 = std::max(clip.getMinX(), view.getMinX()), y0 = std::max(clip.getMinY(), view.getMinY());
    const float x1 = std::min(clip.getMaxX(), view.getMaxX()), y1 = std::min(clip.getMaxY(), view.getMaxY());
    return tern::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Takes the clip by value, so narrowing it for one node's children leaves its siblings alone.
// Whether something drawn later covers a button is not asked here; buttonOnTopAt() answers that.
void collectButtons(const tern::Node* node, tern::Rect clip, std::vector<tern::Point>& out) {
    if (!node->isVisible()) return;
    // Edit boxes are listed as places worth touching although isButton() does not count them, so a
    // listed point need not have a button under it.
    if (isButton(node) || dynamic_cast<const tern::EditBox*>(node)) {
        const tern::Rect box = worldBox(node);
        const tern::Point centre(box.getMidX(), box.getMidY());
        if (clip.containsPoint(centre)) out.push_back(centre);
    }
    // Narrowed only after the node itself was tested: a scroll view clips its children, not its
    // own box.
    clip = clipOf(node, clip);
    for (const tern::Node* child : node->getChildren()) collectButtons(child, clip, out);
}

// Walks the visible tree in draw order (children below z 0, the node, then the rest), keeping the last
// drawing node whose box holds the point where it is not clipped away.
void lastDrawnAt(const tern::Node* node, tern::Point at, tern::Rect clip, const tern::Node*& last) {
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    const tern::Rect inner = clipOf(node, clip);
    size_t i = 0;
    // Relies on the children being sorted by z order, since the loop stops at the first child that
    // is not below 0 and the second loop goes on from there.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        lastDrawnAt(children[i], at, inner, last);
    // A cell counts as covering even though it may draw nothing itself, so a touch on an empty
    // part of its slot still finds it.
    const bool covers = drawsSomething(node) || dynamic_cast<const tern::TableViewCell*>(node);
    if (covers && clip.containsPoint(at) && worldBox(node).containsPoint(at)) last = node;
    for (; i < children.size(); ++i) lastDrawnAt(children[i], at, inner, last);
}

std::string className(const tern::Node* node) {
    // With the usual GCC and Clang naming, a global class comes as its length and name, so
    // "9MainScene" becomes "MainScene". A class in a namespace starts with "N" and passes through
    // unchanged, which screenName() depends on.
    std::string name = typeid(*node).name();
    size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    return name.substr(digits);
}

// The last visible window in draw order: a dialog, or the hub's open sub-screen.
void topWindow(const tern::Node* node, const tern::Node*& top) {
    if (!node->isVisible()) return;
    // Overwritten by each later match, so a dialog inside or after another one wins.
    if (dynamic_cast<const ZoDialog*>(node)) top = node;
    for (const tern::Node* child : node->getChildren()) topWindow(child, top);
}

const tern::Node* openWindow(const tern::Scene* scene) {
    const tern::Node* top = nullptr;
    topWindow(scene, top);
    const MainScene* hub = dynamic_cast<const MainScene*>(scene);
    // The hub's sub-screen is considered only when no dialog is visible, so a dialog over a
    // sub-screen is the one reported.
    if (!top && hub && hub->getCurLayer() && hub->getCurLayer()->isVisible()) top = hub->getCurLayer();
    return top;
}

}  // namespace

std::vector<tern::Point> visibleButtons() {
    std::vector<tern::Point> out;
    if (const tern::Scene* scene = stage()) collectButtons(scene, kScreen, out);
    return out;
}

// Only the last drawn node counts. If it has no button among its ancestors, as with a window's
// shade, the result is null even when a button lies beneath. The pointer is borrowed from the
// scene tree.
const tern::Node* buttonOnTopAt(tern::Point at) {
    const tern::Scene* scene = stage();
    if (!scene || !kScreen.containsPoint(at)) return nullptr;
    const tern::Node* last = nullptr;
    lastDrawnAt(scene, at, kScreen, last);
    // The drawing node belongs to a button when the button is among its ancestors (its picture, its
    // caption, a card's parts).
    for (const tern::Node* node = last; node; node = node->getParent())
        if (isButton(node)) return node;
    return nullptr;
}

std::string screenName() {
    const tern::Scene* scene = stage();
    if (!scene) return "";
    std::string name = className(scene);
    // A plain scene is named by the layer it holds (the logo, the settings, the help).
    if (name == "N4tern5SceneE" || name.rfind("N4tern", 0) == 0)
        for (const tern::Node* child : scene->getChildren())
            if (dynamic_cast<const tern::Layer*>(child)) {
                // Only direct children are looked at, and the first layer gives the name.
                name = className(child);
                break;
            }
    // An open window takes precedence over the hub's panel, so the hub with a dialog up is not
    // reported as "/store" or "/ranking".
    if (const tern::Node* window = openWindow(scene)) return name + "/" + className(window);
    if (const auto* hub = dynamic_cast<const MainScene*>(scene); hub && hub->getMainLayer())
        return name + (hub->getMainLayer()->getCurContent() == PanelSlides::kStore ? "/store" : "/ranking");
    return name;
}

bool windowOpen() {
    const tern::Scene* scene = stage();
    return scene && openWindow(scene);
}

HubPanels hubPanels() {
    HubPanels panels;
    const auto* hub = dynamic_cast<const MainScene*>(stage());
    const MainLayer* layer = hub ? hub->getMainLayer() : nullptr;
    if (!layer) return panels;
    panels.onStage = true;
    const tern::Node* store = layer->getStorePanel();
    const tern::Node* rank = layer->getRankPanel();
    // The side group counts for sliding but not for atRest, which covers the store and ranking
    // panels only and so runs from 0 to 2.
    panels.sliding = PanelSlides::isSliding(store) || PanelSlides::isSliding(rank) ||
                     PanelSlides::isSliding(layer->getSideNode());
    for (const tern::Node* panel : {store, rank})
        if (panel && panel->isVisible() && panel->getPosition() == PanelSlides::kRest) ++panels.atRest;
    return panels;
}

}  // namespace MonkeyView
