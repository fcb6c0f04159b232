#pragma once
// What a table view tells about touches on its cells and about recycling them.

#include "engine/widgets/ScrollView.h"

namespace tern {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (a touch that did not become a drag) ended on the cell.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    // A finger came down on the cell (not on a button inside it); unhighlight follows when it lifts or drags.
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    // The cell leaves the view and goes to the free list.
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

}  // namespace tern
