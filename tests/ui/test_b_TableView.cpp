/*
 * Exercises TableView's layout, scrolling, cell reuse, selection and row deletion through small
 * owner objects that act as data source and delegate and record each callback, so expectations
 * compare counts and ordered lists. Rows is the main owner: it creates a cell only when
 * dequeueReusableCell returns none, counts those misses in `made`, and logs displayed, selected
 * and committed index paths plus drag events in order. TableInWindow and TableFixture both make a
 * 320-wide table fill its window; tests set the source and delegate, show the window, then call
 * reloadData before checking geometry. Most numbers assume 44-point rows, so 200 rows give 8800
 * points of content and a 480 viewport can scroll to at most 8320.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QFontMetricsF>

#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/Button.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

namespace {

// A table filling a 320-wide window of the given height.
struct TableInWindow {
    // window is declared before table, so it is built first and can be passed as the table's
    // parent in the initializer list; members are destroyed in reverse order, so the table goes
    // before its parent.
    QWidget window;
    TableView table;
    explicit TableInWindow(int height, TableView::Style style = TableView::Style::Plain)
        : table(style, &window) {
        window.resize(320, height);
        table.setGeometry(0, 0, 320, height);
    }
    // The table's data source and delegate both.
    template <class Owner>
    void feed(Owner &owner) {
        // One owner fills both roles, so Owner must derive from both the data source and the
        // delegate interfaces for these pointer conversions to compile.
        table.setDataSource(&owner);
        table.setDelegate(&owner);
    }
};

// A screen-like owner of a table: rows in sections, cells reused by identifier, and a record
// of every callback in order.
class Rows : public QObject,
             public TableViewDataSource,
             public TableViewEditingDataSource,
             public TableViewDelegate {
public:
    // One entry per section, each holding that section's row count; the default is a single
    // section of 200 rows.
    QList<int> counts{200};
    qreal height = 44;
    // Counts only cells built because nothing could be dequeued, so it measures reuse; asked
    // counts every cell request.
    int made = 0;
    int asked = 0;
    QList<IndexPath> displayed;
    QList<IndexPath> selected;
    QList<IndexPath> committed;
    QStringList events;
    // Records isDragging() at the moment didEndDragging arrives, to check the flag is still set
    // during that callback.
    bool draggingDuringEnd = false;
    bool editable = true;

    int numberOfSectionsInTableView(TableView *) override { return int(counts.size()); }
    // QList::value returns 0 for a section past the end, so an unknown section simply has no rows.
    int numberOfRowsInSection(TableView *, int section) override { return counts.value(section); }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &p) override {
        ++asked;
        TableViewCell *cell = table->dequeueReusableCell("row");
        if (!cell) {
            ++made;
            cell = new TableViewCell(TableViewCell::Style::Subtitle, "row");
        }
        // Text is set on every call, reused cells included, so a recycled cell shows its new row;
        // the reuse test checks exactly this.
        cell->textLabel()->setText(QString("商品 %1-%2").arg(p.section).arg(p.row));
        cell->detailTextLabel()->setText("¥ 99.00");
        return cell;
    }
    bool canEditRowAtIndexPath(TableView *, const IndexPath &) override { return editable; }
    void commitEditingStyle(TableView *table, TableViewCellEditingStyle,
                            const IndexPath &p) override {
        committed.append(p);
        // The model loses the row before the table is told, so it already reports one fewer row;
        // the swipe test expects 199 afterwards.
        counts[p.section] -= 1;
        table->deleteRowsAtIndexPaths({p}, TableView::RowAnimation::Fade);
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &) override { return height; }
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &p) override {
        displayed.append(p);
    }
    void didSelectRowAtIndexPath(TableView *table, const IndexPath &p) override {
        selected.append(p);
        // Deselecting at once leaves indexPathForSelectedRow empty after a tap while `selected`
        // still holds the row.
        table->deselectRowAtIndexPath(p, true);
    }
    void scrollViewWillBeginDragging(ScrollView *) override { events << "willBeginDragging"; }
    void scrollViewDidEndDragging(ScrollView *s, bool decelerate) override {
        events << QString("didEndDragging:%1").arg(decelerate);
        draggingDuringEnd = s->isDragging();
    }
    void scrollViewDidEndDecelerating(ScrollView *) override { events << "didEndDecelerating"; }
};

// Before each test: a 320x480 table over Rows' 200 rows of 44, parented to window so the window
// owns it, shown and loaded.
struct TableFixture : ::testing::Test {
    Rows rows;
    QWidget window;
    TableView *table = nullptr;
    void SetUp() override {
        window.resize(320, 480);
        table = new TableView(TableView::Style::Plain, &window);
        table->setGeometry(0, 0, 320, 480);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.show();
        table->reloadData();
    }
};

TEST_F(TableFixture, OnlyVisibleRowsExistWhileDraggingToTheEnd) {
    // 480 / 44 is about 10.9, so rows 0 to 10 touch the viewport.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 11);  // 480 / 44, rounded up
    EXPECT_EQ(table->contentSize().height(), 200 * 44);
    table->beginDragging();
    int most = 0;
    // Steps of 37 do not divide 44, so the drag stops at varied points inside rows; the loop ends
    // at the last step not beyond 8320.
    for (qreal y = 0; y <= 200 * 44 - 480; y += 37) {
        table->dragToOffset(QPointF(0, y));
        // The peak live-cell count over every step is later compared with 13, a little above the
        // 11 or 12 rows that can touch a 480-point viewport.
        most = std::max(most, table->liveCellCount());
        for (const IndexPath &p : table->indexPathsForVisibleRows())
            EXPECT_TRUE(table->rectForRowAtIndexPath(p).intersects(QRectF(0, y, 320, 480)));
    }
    // The last loop step is 224 * 37 = 8288, short of the end, so this step lands exactly on 8320.
    table->dragToOffset(QPointF(0, 200 * 44 - 480));
    TestSupport::saveScreenshot(&window, "b_table_dragged_to_end");
    // Ending with no velocity is expected to report didEndDragging with decelerate false and no
    // didEndDecelerating.
    table->endDragging();
    EXPECT_LE(most, 13);
    EXPECT_LE(rows.made, 13);
    EXPECT_EQ(rows.displayed.last(), (IndexPath{0, 199}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 199}));
    // Row 0 is far off screen, so it has no cell.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(rows.events, QStringList({"willBeginDragging", "didEndDragging:0"}));
    EXPECT_TRUE(rows.draggingDuringEnd);
    EXPECT_FALSE(table->isDragging());
}

TEST_F(TableFixture, ReleaseReportsDecelerationAsThePhoneDoes) {
    struct Case {
        QPointF dragTo;
        QPointF velocity;
        bool decelerates;
        qreal restsAt;
    };
    // Each case starts at offset 0, drags, releases with a velocity, and states whether
    // deceleration is reported and where the offset rests, within 1 point. Offsets below 0 or
    // above 8320 are expected to spring back to the nearest end.
    const Case cases[] = {
        {{0, 300}, {0, 0}, false, 300},          // let go still: stays
        {{0, 300}, {0, 1000}, true, 300 + 499},  // flick: coasts on
        {{0, -90}, {0, 0}, true, 0},             // pulled past the top: springs back
        {{0, 9000}, {0, 0}, true, 200 * 44 - 480},
    };
    for (const Case &c : cases) {
        // Events and offset are reset per case, so each compares only its own callbacks.
        rows.events.clear();
        table->setContentOffset(QPointF(0, 0));
        table->beginDragging();
        table->dragToOffset(c.dragTo);
        table->endDragging(c.velocity);
        // QString::arg with a bool prints it as an integer, 0 or 1, matching Rows' format.
        QStringList expected{"willBeginDragging", QString("didEndDragging:%1").arg(c.decelerates)};
        if (c.decelerates) expected << "didEndDecelerating";
        // The drag target is streamed into any failure message to tell the cases apart.
        EXPECT_EQ(rows.events, expected) << c.dragTo.y();
        EXPECT_NEAR(table->contentOffset().y(), c.restsAt, 1) << c.dragTo.y();
    }
}

TEST_F(TableFixture, CellsAreReusedAndRowsAnswerPointsAndRects) {
    TableViewCell *first = table->cellForRowAtIndexPath({0, 0});
    // Offset 880 shows rows 20 to 30, none of which overlapped rows 0 to 10, so every old cell is
    // recycled and no new one is built.
    table->setContentOffset(QPointF(0, 44 * 20));
    EXPECT_TRUE(table->visibleCells().contains(first));  // the same widget, now another row
    EXPECT_EQ(first->textLabel()->text(),
              "商品 0-" + QString::number(table->indexPathForCell(first)->row));
    EXPECT_EQ(rows.made, 11);  // a jump of a whole screen reuses every cell
    // Row 3 starts at 3 * 44 = 132.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), QRectF(0, 132, 320, 44));
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(5, 133)), (IndexPath{0, 3}));
    // A point past the 8800-point content has no row.
    EXPECT_EQ(table->indexPathForRowAtPoint(QPointF(5, 200 * 44 + 1)), std::nullopt);
}

TEST_F(TableFixture, AFingerTapSelectsTheRowUnderIt) {
    // Offset 440 puts row 10 at the top of the viewport.
    table->setContentOffset(QPointF(0, 440));
    // Viewport y 50 is content y 490, inside row 11's 484 to 528.
    Finger(table).tap(QPoint(100, 50));  // row 10 starts at 440, row 11 at 484
    ASSERT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(rows.selected[0], (IndexPath{0, 11}));
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);  // deselected by the screen
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 11})->isSelected());
}

TEST_F(TableFixture, AFingerDragScrollsAndReportsTheDrag) {
    // A finger held still in time: however busy the machine, the lift throws nothing.
    TestSupport::useVirtualClock();
    // Moving the finger from y 400 to 100 pulls the content up by 300.
    Finger(table).drag(QPoint(100, 400), QPoint(100, 100));
    EXPECT_NEAR(table->contentOffset().y(), 300, 1);
    EXPECT_EQ(rows.events.first(), "willBeginDragging");
    // Either deceleration value is accepted.
    EXPECT_TRUE(rows.events.contains("didEndDragging:0") ||
                rows.events.contains("didEndDragging:1"));
    // A drag is not a tap, so nothing is selected.
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(TableFixture, SwipeLeftOffersDeleteAndItsButtonCommits) {
    // A leftward move of 100 points inside row 3 (132 to 176); the 2-point vertical drift keeps it
    // a horizontal swipe.
    Finger(table).drag(QPoint(250, 3 * 44 + 20), QPoint(150, 3 * 44 + 22));
    ASSERT_EQ(table->deleteConfirmationIndexPath(), (IndexPath{0, 3}));
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    Button *button = cell->deleteConfirmationButton();
    EXPECT_EQ(button->currentTitle(), "删除");
    TestSupport::saveScreenshot(&window, "b_table_swipe_delete");
    Finger(button).tap(QPoint(5, 5));
    EXPECT_EQ(rows.committed, QList<IndexPath>({{0, 3}}));
    // Rows decremented its count when the commit arrived.
    EXPECT_EQ(table->numberOfRowsInSection(0), 199);
    EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);
}

TEST_F(TableFixture, SwipeIsRefusedWhereRowsCannotBeEdited) {
    rows.editable = false;
    // canEditRowAtIndexPath answers false, so the swipe is refused.
    EXPECT_FALSE(table->swipeToDeleteRowAtIndexPath({0, 2}));
    rows.editable = true;
    EXPECT_TRUE(table->swipeToDeleteRowAtIndexPath({0, 2}));
    // Viewport y 300 lies in row 6, away from the row showing the button.
    Finger(table).tap(QPoint(100, 300));  // a tap elsewhere only hides the button
    EXPECT_EQ(table->deleteConfirmationIndexPath(), std::nullopt);
    EXPECT_TRUE(rows.selected.isEmpty());
}

TEST_F(TableFixture, EditModeDeletesThroughTheMinusAndTheButton) {
    table->setEditing(true);
    TableViewCell *cell = table->cellForRowAtIndexPath({0, 1});
    // The minus control is found by its object name.
    QWidget *minus = cell->findChild<QWidget *>("lanqi_editingControl");
    ASSERT_TRUE(minus && minus->isVisible());
    // Tapping the minus shows the delete confirmation rather than committing.
    Finger(minus).tap(QPoint(10, 10));
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    // Confirming by call runs the same commit path as tapping the button.
    table->confirmDeleteAtIndexPath({0, 1});
    EXPECT_EQ(rows.committed, QList<IndexPath>({{0, 1}}));
    Finger(table).tap(QPoint(200, 100));  // no selection while editing
    EXPECT_TRUE(rows.selected.isEmpty());
}

// Row 50 spans 2200 to 2244. Top aligns its top (2200), Bottom its end with the viewport bottom
// (2244 - 480 = 1764), Middle its centre 2222 with the viewport centre (2222 - 240 = 1982). Row
// 199 at Top would need 8756 and is clamped to 8320. Cases run without a reset, so the None case
// starts at 8320 and must still reach 0 to show row 0.
TEST_F(TableFixture, ScrollToRowPlacesTheRowAndKeepsWithinTheContent) {
    struct Case {
        int row;
        TableView::ScrollPosition position;
        qreal offset;
    };
    const Case cases[] = {
        {50, TableView::ScrollPosition::Top, 2200},
        {50, TableView::ScrollPosition::Bottom, 2244 - 480},
        {50, TableView::ScrollPosition::Middle, 2222 - 240},
        {199, TableView::ScrollPosition::Top, 200 * 44 - 480},
        {0, TableView::ScrollPosition::None, 0},
    };
    for (const Case &c : cases) {
        table->scrollToRowAtIndexPath({0, c.row}, c.position, true);
        EXPECT_EQ(table->contentOffset().y(), c.offset) << c.row;
        // After scrolling, the target row must have a live cell.
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, c.row})) << c.row;
    }
}

// Sections with titled headers and footers, a table header and a grouped look.
class Grouped : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSectionsInTableView(TableView *) override { return 3; }
    // Section s has s + 1 rows: 1, 2 and 3, which gives the section heights in the layout test.
    int numberOfRowsInSection(TableView *, int section) override { return section + 1; }
    TableViewCell *cellForRowAtIndexPath(TableView *table, const IndexPath &p) override {
        auto *cell = table->dequeueReusableCell("v1");
        if (!cell) cell = new TableViewCell(TableViewCell::Style::Value1, "v1");
        cell->textLabel()->setText(
            QStringList{"收货地址", "支付方式", "配送时间"}.value(p.section));
        cell->detailTextLabel()->setText(QString::number(p.row + 1));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    QString titleForHeaderInSection(TableView *, int section) override {
        // Only section 1 has a title; the layout expects a 46-point header there and no header
        // view for section 0.
        return section == 1 ? QString("订单信息") : QString();
    }
    QStringList sectionIndexTitlesForTableView(TableView *) override { return {"A", "B", "C"}; }
    // Every section gets a 5-point footer.
    qreal heightForFooterInSection(TableView *, int) override { return 5; }
};

TEST(TableViewLayout, SectionsHeadersAndTheGroupedInset) {
    Grouped source;
    TableInWindow shown(480, TableView::Style::Grouped);
    // Structured bindings name TableInWindow's two public members.
    auto &[window, table] = shown;
    auto *header = new QWidget;
    header->resize(320, 60);
    table.setTableHeaderView(header);
    table.setDataSource(&source);
    table.setDelegate(&source);
    window.show();
    table.reloadData();
    // header 60; section 0: 10 + 44 + 5; section 1: 46 + 88 + 5; section 2: 10 + 132 + 5
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}), QRectF(10, 70, 300, 44));
    // The section 1 header starts after the 60-point table header and section 0's 59 points: 119.
    EXPECT_EQ(table.rectForHeaderInSection(1), QRectF(0, 119, 320, 46));
    // Section 1's rows start at 119 + 46 = 165; row 1 is one row lower, at 209. Grouped rows are
    // inset 10 points on each side, so they are 300 wide.
    EXPECT_EQ(table.rectForRowAtIndexPath({1, 1}), QRectF(10, 209, 300, 44));
    // Section 2 starts at 119 + 139 = 258, its rows at 268, so row 2 is at 268 + 88 = 356.
    EXPECT_EQ(table.rectForRowAtIndexPath({2, 2}), QRectF(10, 356, 300, 44));
    EXPECT_EQ(table.contentSize().height(), 60 + 59 + 139 + 147);
    EXPECT_EQ(table.headerViewForSection(1)->geometry(), QRect(0, 119, 320, 46));
    // A section without a title gets no header view.
    EXPECT_EQ(table.headerViewForSection(0), nullptr);
    EXPECT_EQ(header->geometry(), QRect(0, 0, 320, 60));
    TestSupport::saveScreenshot(&window, "b_table_grouped");
}

// Rows of a group share the line between them: one line, never the upper row's bottom edge and
// the lower row's top edge side by side; the sides run on without a gap.
TEST(TableViewLayout, StackedGroupRowsDrawOneLineBetweenThem) {
    Grouped source;
    TableInWindow shown(480, TableView::Style::Grouped);
    auto &[window, table] = shown;
    // A white background makes any drawn line darker than the threshold below.
    View::setBackgroundColor(&window, QColor(255, 255, 255));
    shown.feed(source);
    window.show();
    table.reloadData();
    const QImage picture = window.grab().toImage();
    // Pixels with lightness under 245 count as ink.
    auto inked = [&](int x, int y) { return picture.pixelColor(x, y).lightness() < 245; };
    const QRectF lower = table.rectForRowAtIndexPath({2, 1});
    const QRectF upper = table.rectForRowAtIndexPath({2, 0});
    // The two rows share an edge exactly, so that edge is the join being scanned.
    ASSERT_EQ(upper.bottom(), lower.top());
    const int join = int(lower.top());
    int lineRows = 0;
    // Seven pixels of column 150 around the join must hold exactly one inked row, so there is a
    // single separator and not two.
    for (int y = join - 3; y <= join + 3; ++y) lineRows += inked(150, y);
    EXPECT_EQ(lineRows, 1);
    // The left side is drawn all along the join.
    for (int y = join - 3; y <= join + 3; ++y) EXPECT_TRUE(inked(int(lower.left()), y)) << y;
}

TEST(TableViewLayout, PlainHeadersStayOnTopWhileTheirSectionPasses) {
    // Rows plus a title for every section, so each section gets a header.
    struct Titled : Rows {
        QString titleForHeaderInSection(TableView *, int s) override {
            return QString("第%1组").arg(s);
        }
    } titled;
    titled.counts = {20, 20, 20};
    TableInWindow shown(480);
    auto &[window, table] = shown;
    shown.feed(titled);
    window.show();
    table.reloadData();
    const qreal section1 = table.rectForSection(1).top();  // 22 + 20 * 44
    // 902 = a 22-point header + 20 rows of 44.
    EXPECT_EQ(section1, 902);
    table.setContentOffset(QPointF(0, section1 + 300));
    // At offset 1202 the section 1 header is pinned to the viewport top.
    EXPECT_EQ(table.headerViewForSection(1)->geometry().top(), 0);            // floating
    // Section 2 begins at 1804, so at offset 1202 its header is 602 down, in its normal place.
    EXPECT_EQ(table.headerViewForSection(2)->geometry().top(), 1804 - 1202);  // in place
    // Offset 1792: section 1 ends at 1804, 12 points below the top, so its 22-point header must
    // rise to -10.
    table.setContentOffset(QPointF(0, section1 + 890));  // the section's end pushes it up
    EXPECT_EQ(table.headerViewForSection(1)->geometry().top(), -10);
    TestSupport::saveScreenshot(&window, "b_table_plain_headers");
}

// A touch lands where it is drawn: a press on a header floating over its section's rows reaches
// no row under it; just below the header the row takes it.
TEST(TableViewLayout, AFloatingHeaderHidesTheRowUnderItFromATouch) {
    struct Titled : Rows {
        QString titleForHeaderInSection(TableView *, int s) override {
            return QString("第%1组").arg(s);
        }
    } titled;
    titled.counts = {20, 20, 20};
    TableInWindow shown(480);
    auto &[window, table] = shown;
    shown.feed(titled);
    window.show();
    table.reloadData();
    const qreal section1 = table.rectForSection(1).top();
    table.setContentOffset(QPointF(0, section1 + 300));
    // Pending events are processed so header geometry settles before it is checked.
    TestSupport::processEvents();
    ASSERT_EQ(table.headerViewForSection(1)->geometry(), QRect(0, 0, 320, 22));
    // Row 6 of the section runs from 286 to 330 below the section's top: under the header.
    ASSERT_EQ(table.indexPathForRowAtPoint(QPointF(100, section1 + 300 + 10)), (IndexPath{1, 6}));
    // Viewport y 10 lies inside the 22-point header, so no row is selected.
    Finger(&table).tap(QPoint(100, 10));
    EXPECT_TRUE(titled.selected.isEmpty());
    // Viewport y 25 is just below the header: content offset 325 in the section, inside row 6.
    Finger(&table).tap(QPoint(100, 25));
    EXPECT_EQ(titled.selected, QList<IndexPath>({IndexPath{1, 6}}));
}

TEST(TableViewLayout, AHorizontalListLaysRowsLeftToRight) {
    Rows rows;
    rows.counts = {30};
    // In a horizontal table this row size is a width.
    rows.height = 100;
    TableInWindow shown(120);
    auto &[window, table] = shown;
    shown.feed(rows);
    table.setHorizontal(true);
    window.show();
    // Row 2 starts at x 200, is 100 wide and takes the table's full 120 height.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 2}), QRectF(200, 0, 100, 120));
    // A 320-wide viewport touches rows 0 to 3.
    EXPECT_EQ(table.indexPathsForVisibleRows().size(), 4);
    table.beginDragging();
    // Dragging to 2700 goes past the maximum 3000 - 320 = 2680.
    table.dragToOffset(QPointF(2700, 0));
    table.endDragging();
    EXPECT_TRUE(rows.displayed.contains(IndexPath{0, 29}));
    EXPECT_EQ(table.contentOffset().x(), 3000 - 320);  // sprang back from past the end
    EXPECT_LE(table.liveCellCount(), 6);
}

}  // namespace

namespace {

// The standard cell styles side by side, one selected, as a person reviews them.
class Styles : public QObject, public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfRowsInSection(TableView *, int) override { return 5; }
    // Every call builds a new cell with an empty identifier; nothing is dequeued.
    TableViewCell *cellForRowAtIndexPath(TableView *, const IndexPath &p) override {
        using S = TableViewCell::Style;
        const S styles[] = {S::Default, S::Value1, S::Subtitle, S::Value1, S::Default};
        auto *cell = new TableViewCell(styles[p.row], {});
        cell->textLabel()->setText(
            QStringList{"我的订单", "优惠券", "收货地址", "当前城市", "清除缓存"}[p.row]);
        // Some styles may give no detail label, so the pointer is checked.
        if (auto *detail = cell->detailTextLabel())
            detail->setText(
                QStringList{"", "3 张可用", "北京市朝阳区建国路 88 号", "上海", ""}[p.row]);
        if (p.row == 0)
            cell->imageView()->setImage(Extend::noCacheImageNamed("TabCartSelected.png"));
        cell->setAccessoryType(p.row == 3 ? TableViewCell::AccessoryType::Checkmark
                                          : TableViewCell::AccessoryType::DisclosureIndicator);
        // Row 4 keeps the no-selection style yet still reports a tap.
        if (p.row == 4) cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        return cell;
    }
    qreal heightForRowAtIndexPath(TableView *, const IndexPath &p) override {
        // The subtitle row is 60 tall; the tap point in the test depends on it.
        return p.row == 2 ? 60 : 44;
    }
};

TEST(TableViewLook, StandardStylesAccessoriesAndSelection) {
    Styles styles;
    TableInWindow shown(260);
    auto &[window, table] = shown;
    shown.feed(styles);
    window.show();
    table.reloadData();
    // Selected without animation, so the state can be checked at once.
    table.selectRowAtIndexPath(IndexPath{0, 1}, false);
    TableViewCell *value1 = table.cellForRowAtIndexPath({0, 1});
    EXPECT_TRUE(value1->isSelected());
    EXPECT_GT(value1->detailTextLabel()->x(),
              value1->textLabel()->x() + 100);  // right-aligned detail
    TableViewCell *subtitle = table.cellForRowAtIndexPath({0, 2});
    EXPECT_GT(subtitle->detailTextLabel()->y(), subtitle->textLabel()->y());
    EXPECT_LT(value1->contentView()->width(), 320);     // the accessory takes its room
    // Rows 0 to 3 take 44 + 44 + 60 + 44 = 192, so y 212 is inside row 4.
    Finger(&table).tap(QPoint(100, 44 * 3 + 60 + 20));  // the no-selection row still reports
    // Styles does not deselect, so the tapped row stays selected.
    EXPECT_EQ(table.indexPathForSelectedRow(), (IndexPath{0, 4}));
    TestSupport::saveScreenshot(&window, "b_table_styles");
}

TEST(TableViewLook, AViewAboveTheFirstRowShowsWhenPulledDown) {
    Styles styles;
    TableInWindow shown(260);
    auto &[window, table] = shown;
    // Only a data source is set; no delegate is needed here.
    table.setDataSource(&styles);
    auto *refresh = new QWidget;
    // The view sits wholly above the content, from -260 to 0.
    table.addSubview(refresh, QRectF(0, -260, 320, 260));  // the pull-to-refresh header's place
    window.show();
    table.reloadData();
    table.beginDragging();
    table.dragToOffset(QPointF(0, -80));
    // At offset -80 the widget appears 80 points lower in viewport coordinates: -260 + 80 = -180.
    EXPECT_EQ(refresh->geometry(), QRect(0, -180, 320, 260));
    table.endDragging();
    // Its frame in content coordinates never changes.
    EXPECT_EQ(View::frame(refresh), QRectF(0, -260, 320, 260));
    // QRect::bottom is top + height - 1, so this places the widget's bottom exactly at 0 once the
    // table springs back.
    EXPECT_EQ(refresh->geometry().bottom() + 1, 0);
}

}  // namespace

namespace {

TEST(TableViewCellContent, ClearingTheContentViewLeavesACellThatStillWorks) {
    TableViewCell cell(TableViewCell::Style::Value1, "c");
    cell.resize(320, 44);
    cell.textLabel()->setText("旧");
    cell.detailTextLabel()->setText("旧");
    LSAdditional::removeSubviews(cell.contentView());  // what screens do before custom content
    cell.resize(300, 50);                              // a later layout does not trip
    cell.textLabel()->setText("新");                   // the label comes back on demand
    // Both labels are re-parented to the content view when asked for again.
    EXPECT_EQ(cell.textLabel()->parentWidget(), cell.contentView());
    EXPECT_EQ(cell.detailTextLabel()->parentWidget(), cell.contentView());
    LSAdditional::removeSubviews(&cell);
    // Removing the cell's own subviews still leaves a content view to ask for.
    EXPECT_TRUE(cell.contentView());
}

}  // namespace

namespace {

// Index titles wider than a letter (the province list's "当前" and "热门") show whole.
class Indexed : public Rows {
public:
    QStringList titles;
    QStringList sectionIndexTitlesForTableView(TableView *) override { return titles; }
};

TEST(TableViewIndex, TheIndexIsAsWideAsItsWidestTitle) {
    // Measured in a bold 12-point system font; the bound assumes the bar uses this font.
    const QFontMetricsF metrics(Fonts::boldSystem(12));
    struct Case {
        QStringList titles;
        qreal atLeast;
    };
    // Single Latin letters need at least 20; the wide case needs the widest title's advance plus
    // 4.
    const Case cases[] = {{{"a", "b", "z"}, 20},
                          {{"当前", "热门", "a", "b"}, metrics.horizontalAdvance("当前") + 4}};
    for (const Case &c : cases) {
        Indexed source;
        // One section per title, 3 rows each.
        source.counts = QList<int>(c.titles.size(), 3);
        source.titles = c.titles;
        TableInWindow shown(480);
        auto &[window, table] = shown;
        shown.feed(source);
        window.show();
        table.reloadData();
        // The index bar is found by its object name.
        auto *bar = table.findChild<QWidget *>("lanqi_sectionIndex");
        ASSERT_NE(bar, nullptr);
        EXPECT_GE(bar->width(), c.atLeast) << c.titles.join(',').toStdString();
        // Both cases keep the bar at 40 or less.
        EXPECT_LE(bar->width(), 40);
        // QRect::right is left + width - 1, so 319 means flush with the 320-wide table.
        EXPECT_EQ(bar->geometry().right(), 319);
        table.resize(300, 480);  // it stays on the right edge as the table resizes
        EXPECT_EQ(bar->geometry().right(), 299);
    }
}

}  // namespace

// A reused row that drops its accessory must not paint the old one until it is deleted.
TEST(TableViewCellAccessory, AReplacedAccessoryIsHiddenAtOnce) {
    TableViewCell cell(TableViewCell::Style::Value1, QStringLiteral("row"));
    cell.resize(320, 44);
    cell.show();
    // QPointer turns null once the widget is deleted, so a non-null pointer shows deletion has not
    // happened yet.
    QPointer<QWidget> first = new QWidget;
    cell.setAccessoryView(first);
    ASSERT_TRUE(first->isVisible());
    cell.setAccessoryView(nullptr);
    ASSERT_TRUE(first);  // deletion waits for the event loop
    EXPECT_FALSE(first->isVisible());
}

// A list that drops its "loading" footer (or header) shows nothing in its place straight away.
TEST(TableViewLayout, AReplacedHeaderOrFooterIsHiddenAtOnce) {
    for (const bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "footer" : "header");
        Rows rows;
        rows.counts = {3};
        TableInWindow shown(400);
        auto &[window, table] = shown;
        shown.feed(rows);
        window.show();
        QPointer<QWidget> first = new QWidget;
        first->resize(320, 50);
        // The conditional operator is used only to pick which setter to call.
        footer ? table.setTableFooterView(first) : table.setTableHeaderView(first);
        table.reloadData();
        ASSERT_TRUE(first->isVisible());
        footer ? table.setTableFooterView(nullptr) : table.setTableHeaderView(nullptr);
        ASSERT_TRUE(first);  // deletion waits for the event loop
        EXPECT_FALSE(first->isVisible());
    }
}
