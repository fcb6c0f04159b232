#pragma once
// One row (or column) of a table view. Cells are recycled: a cell scrolled out of view goes to the
// table's free list and the data source reuses it, children and all, for another index.

#include <cstddef>

#include "engine/scene/Node.h"

namespace tern {

class TableViewCell : public Node {
public:
    static constexpr size_t kInvalidIndex = static_cast<size_t>(-1);

    static TableViewCell* create() { return createObject<TableViewCell>(); }

    size_t getIdx() const { return idx_; }
    void setIdx(size_t idx) { idx_ = idx; }
    // Marks the cell as not showing any index (it is in the free list).
    void reset() { idx_ = kInvalidIndex; }

    void describe(NodeDescription& description) const override {
        description.kind = "TableViewCell";
        description.extra["index"] = idx_ == kInvalidIndex ? -1.0 : static_cast<double>(idx_);
    }

private:
    size_t idx_ = kInvalidIndex;
};

}  // namespace tern
