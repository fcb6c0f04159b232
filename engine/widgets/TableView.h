#pragma once
// A scroll view of cells in one row or column, built on demand from a data source: only the cells in
// view exist, and cells scrolled out are recycled for the ones scrolled in.
// Touches follow the scroll view's rule; a tap calls the delegate's tableCellTouched with the cell under
// the finger, and buttons (menus) inside cells keep their taps.

#include <vector>

#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableViewCell.h"
#include "engine/widgets/TableViewDataSource.h"
#include "engine/widgets/TableViewDelegate.h"

namespace tern {

class TableView : public ScrollView {
public:
    // Top-down puts cell 0 at the top of a vertical table, bottom-up at its bottom.
    enum class VerticalFillOrder { TopDown, BottomUp };

    // Vertical by default. The data source and the delegate are not retained: their owner keeps them
    // alive as long as the table.
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return tableDelegate_; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything and scrolls to the first cell.
    void reloadData();
    // A free cell to refill, or null when none is free.
    TableViewCell* dequeueCell();
    // The cell showing the index, when it is in view.
    TableViewCell* cellAtIndex(size_t idx) const;
    // Rebuilds the cell at the index from the data source, when it is in view.
    void updateCellAtIndex(size_t idx);
    // The data source has gained (lost) the item at idx: later cells shift, the view keeps its place.
    void insertCellAtIndex(size_t idx);
    void removeCellAtIndex(size_t idx);

    size_t getCellCount() const { return cellCount_; }
    size_t getUsedCellCount() const { return used_.size(); }
    size_t getFreeCellCount() const { return free_.size(); }
    // Where the cell at the index sits in the container (its bottom-left corner).
    Point offsetFromIndex(size_t idx) const;
    // The index of the cell under a point of the container, or kInvalidIndex.
    size_t indexFromOffset(Point p) const;

    void describe(NodeDescription& description) const override;

protected:
    void onScrolled() override;
    void onTap(Touch* touch) override;
    void onPress(Touch* touch) override;
    void onPressEnded() override;

private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    void computePositions();
    size_t indexAtDistance(float distance) const;
    float distanceAlongAxis(Point p) const;
    bool visibleRange(size_t& first, size_t& last) const;
    void layoutCells();
    void addCell(size_t idx);
    void recycle(TableViewCell* cell);
    void recycleAll();
    void shiftCells(size_t from, long by);
    void afterCountChange();
    TableViewCell* cellUnderTouch(Touch* touch) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    VerticalFillOrder fillOrder_ = VerticalFillOrder::TopDown;
    size_t cellCount_ = 0;
    std::vector<float> positions_;             // start of every cell along the axis, and the total at the end
    std::vector<RefPtr<TableViewCell>> used_;  // sorted by index
    std::vector<RefPtr<TableViewCell>> free_;
    RefPtr<TableViewCell> pressedCell_;
    bool inLayout_ = false;
};

}  // namespace tern
