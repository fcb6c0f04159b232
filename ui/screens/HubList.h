#pragma once
// The hub's two lists, the ranking and the item shop: each lies at the same place of its panel, fills
// from the top and takes touches ahead of the hub layer, which would otherwise claim them all. Their
// panels own the data sources, so a panel detaches its list before it frees its source.

namespace tern {
class Node;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
}  // namespace tern

namespace HubList {

// Adds the list, filled from `source`, to its panel.
tern::TableView* add(tern::Node* panel, tern::TableViewDataSource* source, tern::TableViewDelegate* delegate);
// Leaves the list without a source, for a panel that is about to free it.
void detach(tern::TableView* list);

}  // namespace HubList
