/*
 * Tests the sort choosers: list views of sort rows that mark one row and report the tapped row's
 * item to a delegate. A Chooser fixture places a deals chooser in a test window and taps rows
 * through that window with a Finger, while a PickRecorder collects every reported item. The cases
 * check row names, sort types and icons, the row layout arithmetic, which row starts marked for a
 * given type, taps and drags, empty and custom item lists, and a delegate that has been deleted.
 */
#include <gtest/gtest.h>

#include "ViewsTestSupport.h"
#include "support/TestSupport.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/SearchSortChoosers.h"
#include "views/SortChoosers.h"

namespace {

// Records each reported item in order; it also derives from QObject, and one test deletes an
// instance after handing it to a chooser.
class PickRecorder : public QObject, public FilterItemSelectedViewDelegate {
public:
    void filterItemBeSeleted(const SortItemData &item) override { picks << item; }
    QList<SortItemData> picks;
};

struct Chooser {
    // Creates the chooser inside the window's host, moves it away from the window edge and runs
    // pending events, so it is shown and laid out before any tap.
    explicit Chooser(int sortType) {
        view = new DealsSortItemSelectedView(QRectF(0, 0, 150, 200), sortType, window.host());
        View::setFrame(view, QRectF(80, 60, 150, 200));
        view->setDelegate(&recorder);
        view->show();
        QCoreApplication::processEvents();
    }
    // Returns the indices of the rows currently drawn as selected, in row order; an empty list
    // means none is marked.
    QList<int> marked() const {
        QList<int> rows;
        for (int i = 0; i < view->itemViews().size(); ++i)
            if (view->itemViews().at(i)->isItemViewSelected()) rows << i;
        return rows;
    }
    // A finger on the middle of row i, through the window.
    void tapRow(int i) {
        // The row's centre is mapped into host coordinates, so the tap goes through the window's
        // hit testing instead of calling the row directly.
        SortSelectItemView *row = view->itemViews().at(i);
        Finger(window.host()).tap(row->mapTo(window.host(), row->rect().center()));
        QCoreApplication::processEvents();
    }
    // Declared before view because the constructor places the chooser in this window's host.
    TestWindow window;
    PickRecorder recorder;
    DealsSortItemSelectedView *view = nullptr;
};

// Checks the order, sort types and icon names of the deals rows, and that each icon image actually
// loads.
TEST(SortChooser, DealsRowsInOrderWithTheirTypesAndPictures) {
    Chooser chooser(2);
    const QList<SortSelectItemView *> rows = chooser.view->itemViews();
    ASSERT_EQ(rows.size(), 5);
    const QStringList names{"人气最高", "价格最低", "价格最高", "销量最高", "折扣最低"};
    const QList<int> types{2, 5, 6, 8, 3};
    const QStringList icons{"sort_popular_desc", "sort_price_asc", "sort_price_desc", "sort_sale_count_desc",
                            "sort_dIscount"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->nameLabel()->text(), names[i]);
        EXPECT_EQ(rows[i]->itemData().sortType, types[i]);
        EXPECT_EQ(rows[i]->itemData().imgName, icons[i]);
        EXPECT_FALSE(rows[i]->iconImageView()->image().isNull());
    }
}

TEST(SortChooser, RowsAreFourPointsApartAndReachBeyondBothSides) {
    Chooser chooser(2);
    // Five rows share 200 points with 4-point gaps: height = (200 - 4 * 4) / 5 = 36.8, so each top
    // is i * 40.8; each row is 8 points wider than the chooser and starts at -4, reaching 4 points
    // past both sides.
    const qreal tops[] = {0, 40.8, 81.6, 122.4, 163.2};
    for (int i = 0; i < 5; ++i) {
        const QRectF frame = View::frame(chooser.view->itemViews().at(i));
        SCOPED_TRACE(i);
        EXPECT_NEAR(frame.y(), tops[i], 0.5);  // frames land on whole points
        EXPECT_NEAR(frame.height(), 36.8, 0.5);
        EXPECT_EQ(frame.x(), -4);
        EXPECT_EQ(frame.width(), 158);
    }
    // The picture sits 10 points from the right, the name starts at 15.
    SortSelectItemView *row = chooser.view->itemViews().first();
    const QRectF icon = View::frame(row->iconImageView());
    // The icon's right edge at 148 is 10 points in from the row's 158-point width.
    EXPECT_NEAR(icon.x() + icon.width(), 148, 0.5);
    EXPECT_EQ(View::frame(row->nameLabel()).x(), 15);
}

TEST(SortChooser, TheGivenTypeStartsMarked) {
    struct Case {
        int type;
        QList<int> marked;
    };
    // A type equal to a row's sortType marks that row: 2 marks row 0, 3 marks row 4 and 6 marks
    // row 2, while 7 matches no deals row, so nothing is marked.
    const Case cases[] = {{2, {0}}, {3, {4}}, {6, {2}}, {7, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        Chooser chooser(c.type);
        EXPECT_EQ(chooser.marked(), c.marked);
        for (SortSelectItemView *row : chooser.view->itemViews()) {
            const bool on = row->isItemViewSelected();
            // Marked rows get the dark fill and full opacity; the others get a clear fill and half
            // opacity on both name and icon.
            EXPECT_EQ(View::backgroundColor(row), on ? Color::rgb(24, 26, 30) : Color::clear());
            EXPECT_DOUBLE_EQ(View::alpha(row->nameLabel()), on ? 1.0 : 0.5);
            EXPECT_DOUBLE_EQ(View::alpha(row->iconImageView()), on ? 1.0 : 0.5);
        }
    }
}

TEST(SortChooser, ATapMarksOnlyThatRowAndReportsItsItem) {
    Chooser chooser(2);
    // Tapping row 1 reports its item, type 5, and moves the mark there from row 0.
    chooser.tapRow(1);
    ASSERT_EQ(chooser.recorder.picks.size(), 1);
    EXPECT_EQ(chooser.recorder.picks[0].sortType, 5);
    EXPECT_EQ(chooser.recorder.picks[0].imgName, QStringLiteral("sort_price_asc"));
    EXPECT_EQ(chooser.marked(), QList<int>({1}));
    // The items keep their starting marks.
    EXPECT_TRUE(chooser.view->itemViews().at(0)->itemData().beSelected);
    // Row 1 is marked while its flag is still false, so the current choice must be read with
    // isItemViewSelected rather than from the item flag.
    EXPECT_FALSE(chooser.view->itemViews().at(1)->itemData().beSelected);

    // The marked row again is reported again; the owner decides.
    chooser.tapRow(1);
    ASSERT_EQ(chooser.recorder.picks.size(), 2);
    EXPECT_EQ(chooser.recorder.picks[1].sortType, 5);
    EXPECT_EQ(chooser.marked(), QList<int>({1}));
}

TEST(SortChooser, AMoveAwayFromTheRowIsNoTap) {
    Chooser chooser(2);
    SortSelectItemView *row = chooser.view->itemViews().at(3);
    const QPointF at = row->mapTo(chooser.window.host(), row->rect().center());
    // A press on row 3's centre and a release 120 points lower, outside the row, report nothing
    // and leave the mark on row 0.
    Finger(chooser.window.host()).drag(at, at + QPointF(0, 120));
    QCoreApplication::processEvents();
    EXPECT_TRUE(chooser.recorder.picks.isEmpty());
    EXPECT_EQ(chooser.marked(), QList<int>({0}));
}

TEST(SortChooser, AnyListOfItemsAndNoneAtAll) {
    TestWindow window;
    // An empty item list builds no rows, and asking for a row at index 0 then yields nullptr.
    FilterItemSelectedView empty(QRectF(0, 0, 150, 200), {}, window.host());
    EXPECT_TRUE(empty.itemViews().isEmpty());
    EXPECT_EQ(empty.createItemViewWithIndex(0, 0, SortItemData{}), nullptr);

    const QList<SortItemData> two{{"甲", "sort_price_asc", 11, false}, {"乙", "sort_price_desc", 12, true}};
    FilterItemSelectedView chooser(QRectF(0, 0, 150, 100), two, window.host());
    ASSERT_EQ(chooser.itemViews().size(), 2);
    EXPECT_EQ(View::frame(chooser.itemViews().at(1)).y(), 52);  // (100 - 4) / 2 + 4
    // In the base chooser the starting mark comes from each item's beSelected flag.
    EXPECT_FALSE(chooser.itemViews().at(0)->isItemViewSelected());
    EXPECT_TRUE(chooser.itemViews().at(1)->isItemViewSelected());
}

TEST(SortChooser, AGoneOwnerIsNotCalled) {
    Chooser chooser(2);
    // The recorder is deleted after it is set as delegate; the tap must still mark row 2 and must
    // not reach the deleted object.
    auto *owner = new PickRecorder;
    chooser.view->setDelegate(owner);
    delete owner;
    chooser.tapRow(2);
    EXPECT_EQ(chooser.marked(), QList<int>({2}));
}

TEST(SortChooser, SearchAndMallChoosersShareTheSearchRows) {
    const QStringList names{"销量最高", "价格最低", "价格最高", "人气最高", "最新上架"};
    const QList<int> types{8, 5, 6, 2, 10};
    const QStringList icons{"sort_sale_count_desc", "sort_price_asc", "sort_price_desc", "sort_popular_desc",
                            "sort_sale_start_desc"};
    struct Case {
        int type;
        int marked;  // -1: none
    };
    // The search and mall choosers list the same five rows: types 8 and 10 mark rows 0 and 4, and
    // 7 matches none, so every row stays unmarked.
    for (const Case &c : {Case{8, 0}, Case{10, 4}, Case{7, -1}}) {
        SCOPED_TRACE(c.type);
        TestWindow window;
        SearchSortItemSelectedView search(QRectF(0, 0, 150, 200), c.type, window.host());
        MallSortItemSelectView mall(QRectF(0, 0, 150, 200), c.type, window.host());
        for (FilterItemSelectedView *chooser : {static_cast<FilterItemSelectedView *>(&search),
                                                static_cast<FilterItemSelectedView *>(&mall)}) {
            ASSERT_EQ(chooser->itemViews().size(), 5);
            for (int i = 0; i < 5; ++i) {
                SortSelectItemView *row = chooser->itemViews().at(i);
                EXPECT_EQ(row->nameLabel()->text(), names[i]);
                EXPECT_EQ(row->itemData().sortType, types[i]);
                EXPECT_EQ(row->itemData().imgName, icons[i]);
                EXPECT_FALSE(row->iconImageView()->image().isNull());
                EXPECT_EQ(row->isItemViewSelected(), i == c.marked);
            }
        }
    }
}

TEST(SortChooser, AMallPickMarksItsRowAndKeepsTheBuiltFlag) {
    TestWindow window;
    PickRecorder recorder;
    // Built with type 8, so row 0 starts marked and its item flag is true.
    auto *mall = new MallSortItemSelectView(QRectF(0, 0, 150, 200), 8, window.host());
    View::setFrame(mall, QRectF(80, 60, 150, 200));
    mall->setDelegate(&recorder);
    mall->show();
    QCoreApplication::processEvents();
    SortSelectItemView *row = mall->itemViews().at(4);
    // The reported item for row 4 keeps its built beSelected value of false, and row 0 loses its
    // mark while its flag stays true.
    Finger(window.host()).tap(row->mapTo(window.host(), row->rect().center()));
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.picks.size(), 1);
    EXPECT_EQ(recorder.picks.first().sortType, 10);
    EXPECT_EQ(recorder.picks.first().imgName, "sort_sale_start_desc");
    EXPECT_FALSE(recorder.picks.first().beSelected);
    EXPECT_FALSE(mall->itemViews().at(0)->isItemViewSelected());
    EXPECT_TRUE(mall->itemViews().at(0)->itemData().beSelected);
    EXPECT_TRUE(row->isItemViewSelected());
}

}  // namespace
