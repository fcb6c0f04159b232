#pragma once
// The rows of a table view: a cell the table holds for reuse, or a new one. The parts every row has are
// built once, when a cell is made; the caller then fills in the row's own content, since a reused cell
// last showed another row.

#include <cstddef>

#include "engine/widgets/TableView.h"
#include "engine/widgets/TableViewCell.h"

class TableRows {
public:
    template <class Build>
    static tern::TableViewCell* reuseOrBuild(tern::TableView* table, Build&& build) {
        tern::TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = tern::TableViewCell::create();
            build(cell);
        }
        return cell;
    }

    // For a table whose rows have no common parts.
    static tern::TableViewCell* reuseOrCreate(tern::TableView* table) {
        return reuseOrBuild(table, [](tern::TableViewCell*) {});
    }
};
