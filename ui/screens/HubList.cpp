/*
 * Builds and releases the table view shared by two hub panels, with one fixed size, corner and
 * touch priority.
 */
#include "ui/screens/HubList.h"

#include "engine/widgets/TableView.h"

namespace {

const tern::Size kSize(333, 243);
const tern::Point kCorner(45, 48);
constexpr int kTouchPriority = -1;

}  // namespace

namespace HubList {

tern::TableView* add(tern::Node* panel, tern::TableViewDataSource* source,
                     tern::TableViewDelegate* delegate) {
    tern::TableView* list = tern::TableView::create(source, kSize);
    list->setDelegate(delegate);
    list->setVerticalFillOrder(tern::TableView::VerticalFillOrder::TopDown);
    list->setTouchPriority(kTouchPriority);
    list->setAnchorPoint(tern::Point(0, 0));
    list->setPosition(kCorner);
    panel->addChild(list, 1);
    // Loaded last, when the delegate, fill order and parent are already set.
    list->reloadData();
    return list;
}

void detach(tern::TableView* list) {
    // Null is accepted, so a panel may detach a list it never built.
    if (!list) return;
    list->setDataSource(nullptr);
    list->setDelegate(nullptr);
}

}  // namespace HubList
