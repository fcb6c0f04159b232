#pragma once
// What a table view asks about its content.

#include <cstddef>

#include "engine/base/Geometry.h"

namespace tern {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of the cell at an index; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, size_t) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    // The cell to show at an index: table->dequeueCell() when one is free (refilled for the index), else
    // a new one. Null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, size_t idx) = 0;
    virtual size_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace tern
