/*
 * The tests put a TableView over a list of numbered rows and check which cells exist, where they
 * sit and what touches do to them. Rows acts as data source and delegate at once: the table asks
 * it for cells and reports touches, highlights and recycling, and Rows records all of it for the
 * checks. The container's offset decides what is in view; for a top-down list it starts at view
 * height minus content height. Dragging moves the offset during the touch calls themselves, while
 * coasting and springing back need frames from the main loop, so tests call frame() to let them
 * play out.
 */
#include "engine/widgets/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/Menu.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/Scene.h"

namespace tern {
namespace {

constexpr float kFrame = 1.0f / 60;

// A list of numbered rows; counts what it built and what the table told it.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Rows(size_t count, Size cell) : count(count), cell(cell) {}

    size_t numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return cell; }
    // Asks the table for a recycled cell first and builds one only when there is none. Either way
    // the row's content is set afterwards, because a recycled cell still carries the row it showed
    // before.
    TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override {
        TableViewCell* c = table->dequeueCell();
        if (c) {
            ++reused;
        } else {
            c = TableViewCell::create();
            ++created;
            // Buttons go in only when a cell is built. A reused cell keeps its menu, so adding
            // here for both paths would stack a second one on it.
            if (withButtons) addButton(c);
        }
        c->setUserData(static_cast<int>(idx));  // what the row shows
        return c;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* c) override { highlighted.push_back(c->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override { unhighlighted.push_back(c->getIdx()); }
    void tableCellWillRecycle(TableView*, TableViewCell* c) override { recycled.push_back(c->getIdx()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    // A 40 × 30 button at the left end of the cell, in a menu at the menu priority.
    void addButton(TableViewCell* c) {
        MenuItem* item = MenuItem::create([this](Ref*) { ++buttonTaps; });
        item->setContentSize(Size(40, 30));
        // With the anchor at the lower left corner, position (0, 0) puts the button flush with the
        // cell's corner, not centred on it.
        item->setAnchorPoint(Point(0, 0));
        item->setPosition(0, 0);
        Menu* menu = Menu::create(item);
        menu->setPosition(0, 0);
        c->addChild(menu);
    }

    // Tests change this while the table is live, before telling it about an inserted or removed
    // row.
    size_t count;
    Size cell;
    bool withButtons = false;
    int created = 0, reused = 0, scrolls = 0, buttonTaps = 0;
    std::vector<size_t> touched, highlighted, unhighlighted, recycled;
};

class TableViewTest : public ::testing::Test {
protected:
    void TearDown() override { Director::destroyInstance(); }

    // A table of `rows` in a 200 × 200 view at (100, 100) of a running scene.
    TableView* show(Rows& rows, TableView::Direction direction = TableView::Direction::Vertical) {
        TableView* table = TableView::create(&rows, Size(200, 200));
        table->setDirection(direction);
        table->setDelegate(&rows);
        table->setPosition(100, 100);
        Scene* scene = Scene::create();
        scene->addChild(table);
        Director::getInstance()->runWithScene(scene);
        frame();
        // Comes after direction and delegate are set, so the first cells are laid out for the
        // right direction. The counts in the tests start from this one fill.
        table->reloadData();
        return table;
    }
    static void frame(int count = 1) {
        for (int i = 0; i < count; ++i) Director::getInstance()->mainLoop(kFrame);
    }
    static TouchDispatcher& touches() { return Director::getInstance()->getTouchDispatcher(); }
    static void tap(Point p) {
        touches().touchesBegan(1, p);
        touches().touchesEnded(1, p);
    }
    // A drag in steps of `step`, released where it stops.
    static void drag(Point from, Point step, int steps) {
        touches().touchesBegan(1, from);
        Point p = from;
        // The point moves before it is sent, so the first move is already one step away from the
        // press and the release repeats the last position. No frame runs in between.
        for (int i = 0; i < steps; ++i) touches().touchesMoved(1, p += step);
        touches().touchesEnded(1, p);
    }
    // Reads the cells straight from the container. Their order there depends on reuse, so the
    // indices are sorted before they are compared.
    static std::vector<size_t> shownIndices(const TableView* table) {
        std::vector<size_t> out;
        for (Node* child : table->getContainer()->getChildren())
            out.push_back(static_cast<TableViewCell*>(child)->getIdx());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Both ends are included: range(0, 4) holds five indices.
    static std::vector<size_t> range(size_t first, size_t last) {
        std::vector<size_t> out;
        for (size_t i = first; i <= last; ++i) out.push_back(i);
        return out;
    }
};

TEST_F(TableViewTest, OnlyVisibleCellsExistAndScrollingReusesThem) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    // Top-down: cell 0 at the top of the view.
    EXPECT_EQ(table->getContentOffset(), Point(0, 200 - 4000));
    // The content is 100 * 40 = 4000 high and the view 200, so five rows fill it exactly.
    // Positions count from the bottom, which puts row 0 at 4000 - 40 = 3960.
    EXPECT_EQ(shownIndices(table), range(0, 4));
    EXPECT_EQ(rows.created, 5);
    EXPECT_EQ(table->offsetFromIndex(0), Point(0, 3960));

    // Down by two and a half rows: rows 2..7 are (partly) in view.
    table->setContentOffset(Point(0, -3800 + 100));
    // At -3700 the view shows content from 3700 to 3900. Its top is 100 below the content's top,
    // in the middle of row 2, and its bottom 300 below, in the middle of row 7.
    EXPECT_EQ(shownIndices(table), range(2, 7));
    EXPECT_EQ(rows.recycled, (std::vector<size_t>{0, 1}));
    // Six rows are now in view where five were. Rows 5, 6 and 7 came in, two of them in the cells
    // that rows 0 and 1 gave up and one in a new cell.
    EXPECT_EQ(rows.created, 6);
    EXPECT_EQ(rows.reused, 2);

    // Far down the list: nothing new is built, every row comes from the free list.
    for (int step = 0; step <= 95; ++step)
        table->setContentOffset(Point(0, -3800.0f + 40.0f * static_cast<float>(step)));
    // The last step sets the offset to -3800 + 40 * 95 = 0, the lower end of the list.
    EXPECT_EQ(shownIndices(table), range(95, 99));
    EXPECT_LE(rows.created, 7);
    EXPECT_EQ(table->getUsedCellCount(), 5u);
    for (size_t i = 95; i <= 99; ++i) {
        ASSERT_NE(table->cellAtIndex(i), nullptr);
        // Shows that each reused cell was filled again for its present row and does not still hold
        // an older one.
        EXPECT_EQ(table->cellAtIndex(i)->getUserData(), static_cast<int>(i));
        EXPECT_EQ(table->cellAtIndex(i)->getPosition(), table->offsetFromIndex(i));
    }
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_GT(rows.scrolls, 90);
}

// The lower limit is view size minus content size. For the tall list that is 200 - 4000 = -3800,
// for the wide one 200 - 10 * 60 = -400. Lists shorter than the view have equal limits and cannot
// scroll: three rows are 120 high and rest at 200 - 120 = 80, and an empty list rests at 200.
// Horizontal lists that fit stay at 0.
TEST_F(TableViewTest, OffsetLimitsPerDirectionAndContentSize) {
    struct Case {
        const char* name;
        TableView::Direction direction;
        size_t count;
        Size cell;
        Point min, max, initial;
        std::vector<size_t> shown;
    } cases[] = {
        {"tall list", TableView::Direction::Vertical, 100, Size(200, 40), Point(0, -3800), Point(0, 0),
         Point(0, -3800), range(0, 4)},
        {"short list rests at the top", TableView::Direction::Vertical, 3, Size(200, 40), Point(0, 80),
         Point(0, 80), Point(0, 80), range(0, 2)},
        {"wide list", TableView::Direction::Horizontal, 10, Size(60, 200), Point(-400, 0), Point(0, 0),
         Point(0, 0), range(0, 3)},
        {"narrow list rests at the left", TableView::Direction::Horizontal, 2, Size(60, 200), Point(0, 0),
         Point(0, 0), Point(0, 0), range(0, 1)},
        {"empty",
         TableView::Direction::Vertical,
         0,
         Size(200, 40),
         Point(0, 200),
         Point(0, 200),
         Point(0, 200),
         {}},
    };
    for (const Case& c : cases) {
        Rows rows(c.count, c.cell);
        TableView* table = show(rows, c.direction);
        EXPECT_EQ(table->minContainerOffset(), c.min) << c.name;
        EXPECT_EQ(table->maxContainerOffset(), c.max) << c.name;
        EXPECT_EQ(table->getContentOffset(), c.initial) << c.name;
        EXPECT_EQ(shownIndices(table), c.shown) << c.name;
        // Far outside on both axes, so the clamp has to hold the direction the table does not
        // scroll in as well.
        table->setContentOffset(Point(5000, 5000));
        EXPECT_EQ(table->getContentOffset(), c.max) << c.name;
        table->setContentOffset(Point(-5000, -5000));
        EXPECT_EQ(table->getContentOffset(), c.min) << c.name;
        // Gives the next case a new Director, so show() starts from nothing instead of replacing a
        // running scene.
        Director::destroyInstance();
    }
}

TEST_F(TableViewTest, BottomUpPutsTheFirstCellAtTheBottom) {
    Rows rows(10, Size(200, 40));
    TableView* table = TableView::create(&rows, Size(200, 200));
    // Set before reloadData, which lays out the cells by it. Counting from the bottom, row 3 sits
    // at 3 * 40 = 120, and the list starts at offset 0, not at view minus content height.
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    EXPECT_EQ(table->offsetFromIndex(0), Point(0, 0));
    EXPECT_EQ(table->offsetFromIndex(3), Point(0, 120));
    EXPECT_EQ(shownIndices(table), range(0, 4));
}

TEST_F(TableViewTest, TapTouchesTheCellUnderTheFinger) {
    Rows rows(100, Size(200, 40));
    show(rows);
    // The view spans y 100..300 on screen; row 1 covers 220..260.
    tap(Point(150, 230));
    EXPECT_EQ(rows.touched, (std::vector<size_t>{1}));
    EXPECT_EQ(rows.highlighted, (std::vector<size_t>{1}));
    EXPECT_EQ(rows.unhighlighted, (std::vector<size_t>{1}));
    // A small wobble is still a tap; touches outside the view are not claimed.
    touches().touchesBegan(1, Point(150, 290));
    // The finger moves 3 on each axis and stays within row 0, which covers 260 to 300, so this
    // still counts as a tap.
    touches().touchesMoved(1, Point(153, 293));
    touches().touchesEnded(1, Point(153, 293));
    tap(Point(50, 230));
    tap(Point(150, 320));
    EXPECT_EQ(rows.touched, (std::vector<size_t>{1, 0}));
    // Touches that no one claimed must not stay registered after they are lifted.
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TableViewTest, DragScrollsWithoutTouchingAndBouncesBackInsideTheLimits) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    Point start = table->getContentOffset();
    // The press highlights row 3 at once; when the movement turns into a drag, the highlight is
    // taken back and no touch is reported. All six steps count, 6 * 10 = 60, including the
    // distance that first made it a drag.
    drag(Point(150, 150), Point(0, 10), 6);
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_EQ(rows.highlighted, (std::vector<size_t>{3}));  // y 150 is 150 below the view's top
    EXPECT_EQ(rows.unhighlighted, (std::vector<size_t>{3}));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, start.y + 60);
    EXPECT_EQ(table->getContentOffset().x, 0);  // a vertical table ignores sideways movement

    // Released with speed, it keeps going for a while, then rests inside the limits.
    frame(300);
    EXPECT_FALSE(table->isMoving());
    EXPECT_GT(table->getContentOffset().y, start.y + 60);
    EXPECT_LE(table->getContentOffset().y, table->maxContainerOffset().y);

    // Dragged past the top, it springs back to the limit.
    table->setContentOffset(table->minContainerOffset());
    touches().touchesBegan(1, Point(150, 250));
    // Starts at the limit and pulls down from 250 to 160, which carries the offset past it.
    for (int i = 0; i < 10; ++i) touches().touchesMoved(1, Point(150, 250 - 10.0f * i));
    // A move with no distance leaves no speed at release, so what follows is the spring alone.
    touches().touchesMoved(1, Point(150, 160));  // holds still before lifting
    touches().touchesEnded(1, Point(150, 160));
    EXPECT_LT(table->getContentOffset().y, table->minContainerOffset().y);
    frame(60);
    // Compared exactly: the spring has to end on the limit itself, not merely near it.
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, FlickStopsUnderAFingerAndARestingFingerDoesNotFlick) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    drag(Point(150, 150), Point(0, 15), 6);
    frame(3);
    ASSERT_TRUE(table->isMoving());
    // A press on a moving list stops it on the spot. The touch is used up by that, so lifting the
    // finger does not select the row below.
    touches().touchesBegan(1, Point(150, 200));
    EXPECT_FALSE(table->isMoving());
    Point held = table->getContentOffset();
    frame(30);
    EXPECT_EQ(table->getContentOffset(), held);
    touches().touchesEnded(1, Point(150, 200));
    EXPECT_TRUE(rows.touched.empty()) << "stopping a moving list is not a tap on it";

    touches().touchesBegan(1, Point(150, 150));
    for (int i = 1; i <= 6; ++i) touches().touchesMoved(1, Point(150, 150 + 15.0f * static_cast<float>(i)));
    // The last move ends at 150 + 15 * 6 = 240. Release speed must fade while frames pass without
    // movement; if it were kept from the last moves, lifting here would set the list going.
    frame(10);  // the finger rests before lifting
    touches().touchesEnded(1, Point(150, 240));
    EXPECT_FALSE(table->isMoving());
}

TEST_F(TableViewTest, HorizontalTableTapsAndDragsAlongX) {
    Rows rows(10, Size(60, 200));
    TableView* table = show(rows, TableView::Direction::Horizontal);
    // The view spans x 100..300; cell 2 covers 220..280.
    tap(Point(230, 150));
    EXPECT_EQ(rows.touched, (std::vector<size_t>{2}));
    // Four steps of -10 give -40 along x; the 5 along y in each step is ignored.
    drag(Point(250, 150), Point(-10, 5), 4);
    EXPECT_EQ(table->getContentOffset(), Point(-40, 0));
    frame(300);
    // The first cell in view is the offset divided by the cell width, rounded down: at -150 it
    // would be 150 / 60 = 2.5, so cell 2.
    EXPECT_EQ(shownIndices(table).front(), static_cast<size_t>(-table->getContentOffset().x / 60));
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViewTest, WithoutBounceADragStopsAtTheLimit) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    table->setBounceable(false);
    // The list already rests at its limit and the drag pulls 100 further. No frame runs before the
    // check, so the offset is held during the drag and not brought back later.
    drag(Point(150, 250), Point(0, -20), 5);
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTest, ButtonsInCellsKeepTapsButDragsFromThemScroll) {
    Rows rows(100, Size(200, 40));
    // Has to be set before show(), since buttons are added while the cells are built.
    rows.withButtons = true;
    TableView* table = show(rows);
    // Row 1's button covers x 100..140, y 220..250 on screen.
    tap(Point(120, 230));
    EXPECT_EQ(rows.buttonTaps, 1);
    EXPECT_TRUE(rows.touched.empty());
    // The button claims the touch, so the row under it is not even highlighted.
    EXPECT_TRUE(rows.highlighted.empty());

    Point before = table->getContentOffset();
    // Begins on the button, but the movement hands the touch to the table: the list scrolls by 5 *
    // 8 = 40 and the button does not fire.
    drag(Point(120, 230), Point(0, 8), 5);
    EXPECT_EQ(rows.buttonTaps, 1);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, before.y + 40);
    EXPECT_TRUE(rows.touched.empty());

    // Beside the button the row itself takes the tap.
    frame(300);
    tap(Point(250, 230));
    EXPECT_EQ(rows.buttonTaps, 1);
    // Coasting has changed which row lies here, so the number of touches is checked and not the
    // index.
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViewTest, HiddenOrCoveredTablesTakeNoTouches) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    table->setVisible(false);
    tap(Point(150, 230));
    table->setVisible(true);
    EXPECT_TRUE(rows.touched.empty());

    // A modal layer asked earlier that swallows everything keeps the table from its touches...
    struct Swallow : Layer {
        bool onTouchBegan(Touch*) override { return true; }
    };
    auto* modal = createObject<Swallow>();
    // Ahead of the table's default priority, so this layer is asked first and its claim ends the
    // matter.
    modal->setTouchPriority(-328);
    modal->setTouchEnabled(true);
    table->getParent()->addChild(modal);
    tap(Point(150, 230));
    EXPECT_TRUE(rows.touched.empty());
    // ...until the table is given a priority before the modal layer's.
    table->setTouchPriority(-400);
    tap(Point(150, 230));
    EXPECT_EQ(rows.touched, (std::vector<size_t>{1}));
}

TEST_F(TableViewTest, UpdateInsertAndRemoveKeepCellsConsistent) {
    Rows rows(10, Size(200, 40));
    TableView* table = show(rows);
    // Kept as pointers so that later checks can tell whether the same cell object was moved to a
    // new index or another one took its place.
    TableViewCell* first = table->cellAtIndex(0);
    TableViewCell* second = table->cellAtIndex(1);
    // The data source never sets -1, so finding 0 afterwards proves the row was filled again.
    first->setUserData(-1);
    table->updateCellAtIndex(0);
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(0)->getUserData(), 0);  // refilled by the data source
    EXPECT_EQ(table->cellAtIndex(1), second);

    // The source's count changes before the table is told, because the table takes its new count
    // from there.
    rows.count = 11;
    table->insertCellAtIndex(0);
    EXPECT_EQ(table->getCellCount(), 11u);
    EXPECT_EQ(table->cellAtIndex(2), second);  // what was row 1 is now row 2, still where it was on screen
    // The content grows to 440, which moves this cell to 440 - 3 * 40 = 320, the height it had as
    // row 1 of 400. The offset stays at -200, so on screen it is still at 100 - 200 + 320 = 220,
    // and the new row 0 lies above the view.
    EXPECT_EQ(second->convertToWorldSpace(Point()).y, 220);
    for (Node* child : table->getContainer()->getChildren()) {
        auto* cell = static_cast<TableViewCell*>(child);
        EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(cell->getIdx()));
    }

    rows.count = 10;
    table->removeCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(1), second);
    EXPECT_EQ(table->getCellCount(), 10u);
    std::vector<size_t> shown = shownIndices(table);
    // adjacent_find sees only equal neighbours, which is enough because shownIndices returns a
    // sorted list.
    EXPECT_EQ(std::adjacent_find(shown.begin(), shown.end()), shown.end());  // no index shown twice
    for (Node* child : table->getContainer()->getChildren()) {
        auto* cell = static_cast<TableViewCell*>(child);
        EXPECT_EQ(cell->getPosition(), table->offsetFromIndex(cell->getIdx()));
    }
}

TEST_F(TableViewTest, ClipsDrawingToItsView) {
    Rows rows(100, Size(200, 40));
    TableView* table = show(rows);
    NullRenderer renderer;
    // Draws the scene directly into a renderer that can be queried, without the Director.
    table->getParent()->visit(renderer, AffineTransform::identity(), 255, Color3B::white());
    EXPECT_EQ(renderer.stats().clips, 1u);
    // Back at 0, so the clip was removed again after the cells; otherwise it would also cut
    // whatever is drawn next.
    EXPECT_EQ(renderer.clipDepth(), 0);
    NodeDescription d;
    table->describe(d);
    EXPECT_EQ(d.kind, "TableView");
    // Counts the cells in use, 200 / 40 = 5, not the 100 rows of the list. The value is stored as
    // a double.
    EXPECT_EQ(std::get<double>(d.extra["cells"]), 5.0);
}

}  // namespace
}  // namespace tern
