/*
 * Turns the data source's count and cell sizes into a table of running distances, and keeps real
 * cells only for the stretch inside the view. Distances run forward from cell 0, while positions
 * in the container depend on the fill order, so the geometry methods convert between the two. A
 * reload or a count change rebuilds the distances, sets the offset and ends in layoutCells, as
 * scrolling does; that pass recycles cells out of range before it asks for missing ones. It needs
 * cellCount_ and positions_ to agree, and used_ to stay sorted by index.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"

namespace tern {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return createObjectWith<TableView>([&](TableView& table) {
        if (!table.initWithViewSize(viewSize, container)) return false;
        // Creating the table loads no cells: positions_ is still empty, so layoutCells returns at
        // once until a reload or an insertion fills it.
        table.dataSource_ = dataSource;
        return true;
    });
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(Direction::Vertical);
    return true;
}

TableView::~TableView() = default;

// The pointer is kept twice, once here for cell events and once in the base class for scrolling,
// so both must change together.
void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    // A reload also sends the table back to its first cell.
    if (cellCount_ > 0) reloadData();
}

// --- Geometry ---

void TableView::computePositions() {
    // One entry more than there are cells: heights 40, 40 and 60 give 0, 40, 80, 140, so cell i
    // spans positions_[i] to positions_[i + 1].
    positions_.assign(1, 0.0f);
    float crossSize = 0;
    for (size_t i = 0; i < cellCount_; ++i) {
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        // A negative size counts as zero, because the binary search needs distances that never
        // decrease.
        float along = std::max(0.0f, isHorizontal() ? s.width : s.height);
        crossSize = std::max(crossSize, isHorizontal() ? s.height : s.width);
        positions_.push_back(positions_.back() + along);
    }
    const Size& view = getViewSize();
    getContainer()->setContentSize(isHorizontal() ? Size(positions_.back(), std::max(view.height, crossSize))
                                                  : Size(std::max(view.width, crossSize), positions_.back()));
}

Point TableView::offsetFromIndex(size_t idx) const {
    if (idx >= cellCount_) return Point();
    if (isHorizontal()) return Point(positions_[idx], 0);
    if (fillOrder_ == VerticalFillOrder::BottomUp) return Point(0, positions_[idx]);
    // Container y grows upward, so a top-down cell's bottom edge is the height less the cell's
    // end: with heights 40, 40 and 60, cell 0 sits at 140 - 40 = 100.
    return Point(0, getContainerSize().height - positions_[idx + 1]);
}

float TableView::distanceAlongAxis(Point p) const {
    if (isHorizontal()) return p.x;
    return fillOrder_ == VerticalFillOrder::BottomUp ? p.y : getContainerSize().height - p.y;
}

// Finds the first entry beyond the distance and steps back one: with 0, 40, 80, 140, distance 40
// gives cell 1, and 140 gives 3, clamped to 2. Callers rule out an empty table first, since
// cellCount_ - 1 would wrap around.
size_t TableView::indexAtDistance(float distance) const {
    auto it = std::upper_bound(positions_.begin(), positions_.end(), distance);
    size_t idx = static_cast<size_t>(it - positions_.begin());
    idx = idx == 0 ? 0 : idx - 1;
    return std::min(idx, cellCount_ - 1);
}

size_t TableView::indexFromOffset(Point p) const {
    if (cellCount_ == 0) return TableViewCell::kInvalidIndex;
    float d = distanceAlongAxis(p);
    if (d < 0 || d >= positions_.back()) return TableViewCell::kInvalidIndex;
    return indexAtDistance(d);
}

// The first and last index at least partly inside the view; false when none is.
bool TableView::visibleRange(size_t& first, size_t& last) const {
    if (cellCount_ == 0) return false;
    Point offset = getContentOffset();
    const Size& view = getViewSize();
    float start, end;
    if (isHorizontal()) {
        start = -offset.x, end = -offset.x + view.width;
    } else if (fillOrder_ == VerticalFillOrder::BottomUp) {
        start = -offset.y, end = -offset.y + view.height;
    } else {
        float height = getContainerSize().height;
        // Measured down from the container's top: with height 140 and view height 60, offset -80
        // shows 0 to 60 and offset 0 shows 80 to 140.
        start = height - (-offset.y + view.height), end = height + offset.y;
    }
    if (end <= 0 || start >= positions_.back()) return false;
    first = indexAtDistance(std::max(0.0f, start));
    last = indexAtDistance(end);
    // A cell that starts exactly at the view's end is not visible: for end 80 the search gives the
    // cell starting at 80, so last drops by one.
    if (last > first && positions_[last] >= end) --last;
    return true;
}

// --- Cells ---

void TableView::onScrolled() {
    layoutCells();
}

void TableView::layoutCells() {
    // The flag stops a callback that scrolls the table from starting a second pass inside this
    // one. The size test skips layout while positions_ does not match a new cellCount_.
    if (!dataSource_ || inLayout_ || positions_.size() != cellCount_ + 1) return;
    inLayout_ = true;
    size_t first = 0, last = 0;
    bool any = visibleRange(first, last);
    // A copy, because recycle erases from used_ during the loop.
    std::vector<RefPtr<TableViewCell>> current = used_;
    for (const RefPtr<TableViewCell>& cell : current)
        if (!any || cell->getIdx() < first || cell->getIdx() > last) recycle(cell.get());
    for (size_t idx = first; any && idx <= last; ++idx)
        if (!cellAtIndex(idx)) addCell(idx);
    inLayout_ = false;
}

void TableView::addCell(size_t idx) {
    RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
    if (!cell) return;
    // A cell may be shown in one place only, so a cell already in use is refused and this index
    // stays empty.
    if (cell->getParent() || std::find(used_.begin(), used_.end(), cell) != used_.end()) {
        log(LogLevel::Error, "table view: the cell for index %zu is already shown elsewhere", idx);
        return;
    }
    cell->setIdx(idx);
    cell->setPosition(offsetFromIndex(idx));
    getContainer()->addChild(cell.get());
    auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const RefPtr<TableViewCell>& c, size_t i) { return c->getIdx() < i; });
    used_.insert(at, cell);
}

void TableView::recycle(TableViewCell* cell) {
    // Keeps the cell alive while used_ and the container let go of it. The delegate hears first,
    // while the cell still has its index and parent.
    RefPtr<TableViewCell> keep(cell);
    if (tableDelegate_) tableDelegate_->tableCellWillRecycle(this, cell);
    used_.erase(std::remove(used_.begin(), used_.end(), keep), used_.end());
    getContainer()->removeChild(cell, true);
    cell->reset();
    free_.push_back(keep);
}

void TableView::recycleAll() {
    while (!used_.empty()) recycle(used_.back().get());
}

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    TableViewCell* cell = free_.back().get();
    // The free list lets go of the cell; the frame's pool keeps it alive until the caller adds it.
    cell->retain();
    cell->autorelease();
    free_.pop_back();
    return cell;
}

TableViewCell* TableView::cellAtIndex(size_t idx) const {
    auto at = std::lower_bound(used_.begin(), used_.end(), idx,
                               [](const RefPtr<TableViewCell>& c, size_t i) { return c->getIdx() < i; });
    return at != used_.end() && (*at)->getIdx() == idx ? at->get() : nullptr;
}

void TableView::reloadData() {
    recycleAll();
    cellCount_ = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    computePositions();
    bool fromTop = !isHorizontal() && fillOrder_ == VerticalFillOrder::TopDown;
    setContentOffset(fromTop ? minContainerOffset() : maxContainerOffset());
    // Needed even when the offset did not change, since onScrolled follows only a change and the
    // old cells are gone.
    layoutCells();
}

void TableView::updateCellAtIndex(size_t idx) {
    if (!dataSource_ || idx >= cellCount_) return;
    size_t first = 0, last = 0;
    if (!visibleRange(first, last) || idx < first || idx > last) return;
    // The old cell goes to the back of free_, where dequeueCell takes from, so the data source can
    // refill this same cell.
    if (TableViewCell* old = cellAtIndex(idx)) recycle(old);
    addCell(idx);
}

void TableView::shiftCells(size_t from, long by) {
    for (const RefPtr<TableViewCell>& cell : used_)
        if (cell->getIdx() >= from) cell->setIdx(static_cast<size_t>(static_cast<long>(cell->getIdx()) + by));
}

void TableView::insertCellAtIndex(size_t idx) {
    if (!dataSource_ || idx > cellCount_) return;
    // An idx equal to the old count appends. The shift leaves a gap at idx, which layoutCells
    // fills if it is in view.
    shiftCells(idx, 1);
    cellCount_ = dataSource_->numberOfCellsInTableView(this);
    afterCountChange();
}

void TableView::removeCellAtIndex(size_t idx) {
    if (!dataSource_ || idx >= cellCount_) return;
    // Must come before the shift, or the next cell would take the same index as this one.
    if (TableViewCell* cell = cellAtIndex(idx)) recycle(cell);
    shiftCells(idx + 1, -1);
    cellCount_ = dataSource_->numberOfCellsInTableView(this);
    afterCountChange();
}

// Re-places the shown cells after the count changed. The offset stays: a top-down table grows at its top
// edge, so the rows in view keep their places and a row inserted above them stays out of view.
void TableView::afterCountChange() {
    computePositions();
    std::vector<RefPtr<TableViewCell>> current = used_;
    for (const RefPtr<TableViewCell>& cell : current) {
        if (cell->getIdx() >= cellCount_) {
            recycle(cell.get());
        } else {
            cell->setPosition(offsetFromIndex(cell->getIdx()));
        }
    }
    // Setting the same offset again clamps it to the new limits, which matters when the content
    // has become shorter.
    setContentOffset(getContentOffset());
    layoutCells();
}

// --- Touches ---

TableViewCell* TableView::cellUnderTouch(Touch* touch) const {
    Point p = getContainer()->convertToNodeSpace(touch->getLocation());
    const Size& content = getContainerSize();
    if (p.x < 0 || p.y < 0 || p.x > content.width || p.y > content.height) return nullptr;
    size_t idx = indexFromOffset(p);
    return idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
}

void TableView::onPress(Touch* touch) {
    // Held by reference, so a cell recycled under the finger can still be unhighlighted.
    pressedCell_ = cellUnderTouch(touch);
    if (pressedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, pressedCell_.get());
}

void TableView::onPressEnded() {
    RefPtr<TableViewCell> cell = pressedCell_;
    // Cleared before the callback, so a second call finds null and reports nothing.
    pressedCell_ = nullptr;
    if (cell && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, cell.get());
}

void TableView::onTap(Touch* touch) {
    // Looked up again, as the finger may have moved to another cell without passing the drag
    // threshold.
    RefPtr<TableViewCell> cell = cellUnderTouch(touch);
    if (cell && tableDelegate_) tableDelegate_->tableCellTouched(this, cell.get());
}

void TableView::describe(NodeDescription& description) const {
    ScrollView::describe(description);
    description.kind = "TableView";
    description.extra["cells"] = static_cast<double>(used_.size());
}

}  // namespace tern
