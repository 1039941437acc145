/*
 * Drives the price and brand filter pages of the mall list with real taps on a shown window, and
 * records what each page reports to its delegate. A page is built with a frame and given data, and
 * show() then sets the recorder as its delegate and puts its view in the window. tapRow turns a
 * table row into a finger tap. The tests check the choice rule both pages share: a tap chooses a
 * row and reports its id, and a second tap withdraws it and reports no id.
 */
#include "ShellTestSupport.h"

#include "shell/views/MallListFilterPages.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Keeps every item a page reports, in order, so a test can check either the last report or the
// whole list.
class ChoiceRecorder : public QObject, public BaseFilterContentControllerDelegate {
public:
    void selectFilterItem(const FilterItemData &item) override { items << item; }
    static QString text(const FilterItemData &item) {
        // Writes an item as "type:id:name". A withdrawn choice has no id and shows as <nil>, e.g.
        // "price:<nil>:400-599".
        return item.filterType() + ":" + item.itemID().value_or("<nil>") + ":" + item.name();
    }
    QStringList texts() const {
        QStringList list;
        for (const FilterItemData &item : items) list << text(item);
        return list;
    }
    QList<FilterItemData> items;
};

class MallListFilterPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_window = std::make_unique<Window>();
        m_window->show();
        TestSupport::processEvents();
    }
    template <class Page>
    Page *show(Page *page) {
        // The delegate is set before the view is shown, so a report made while the table first
        // draws its cells reaches the recorder.
        page->setDelegate(&m_recorder);
        page->view()->setParent(m_window->contentView());
        page->view()->show();
        TestSupport::processEvents();
        return page;
    }
    // A finger on row r of the page's only or given section (rows 44 high, the table 40 down).
    void tapRow(BaseFilterContentController *page, const IndexPath &path) {
        TableView *table = page->tableView();
        const QRect rect = table->rectForRowAtIndexPath(path).toRect();
        // The row rect is in content coordinates, so the current scroll offset is subtracted to
        // get a point on screen. x = 120 falls inside the 320-wide page.
        Finger(table).tap(QPoint(120, rect.center().y()) - QPoint(0, int(table->contentOffset().y())));
        TestSupport::processEvents();
    }
    ChoiceRecorder m_recorder;
};

TEST_F(MallListFilterPagesTest, PriceBandsChooseWithdrawAndMarkTheRow) {
    auto *page = new LQMallListPriceFilterController(QRectF(0, 40, 320, 400));
    page->setPriceArray(LQMallListPriceFilterController::priceBands());
    show(page);
    TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 8);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath({0, 0}).height(), 44);
    auto *last = static_cast<PriceFilterItemCell *>(table->cellForRowAtIndexPath({0, 7}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->priceNameLabel()->text(), "800以上");
    EXPECT_TRUE(m_recorder.items.isEmpty());

    // Row 2 reports id 3 and row 5 reports id 6, so band ids run one above the row index.
    tapRow(page, {0, 2});
    EXPECT_EQ(m_recorder.texts().last(), "price:3:100-199");
    EXPECT_EQ(page->selectedID(), "3");
    auto *chosen = static_cast<PriceFilterItemCell *>(table->cellForRowAtIndexPath({0, 2}));
    EXPECT_TRUE(chosen->selectedImageView()->isVisible());
    // Another band replaces it; a second tap on it withdraws it.
    tapRow(page, {0, 5});
    EXPECT_EQ(m_recorder.texts().last(), "price:6:400-599");
    m_recorder.items.clear();
    tapRow(page, {0, 5});
    // The second tap on the chosen row reports the same name with no id. It also clears both
    // selectedID and selectedItemData.
    EXPECT_EQ(m_recorder.texts(), QStringList{"price:<nil>:400-599"});
    EXPECT_TRUE(page->selectedID().isEmpty());
    EXPECT_FALSE(page->selectedItemData().has_value());
    for (int row = 0; row < 8; ++row)
        EXPECT_FALSE(static_cast<PriceFilterItemCell *>(table->cellForRowAtIndexPath({0, row}))
                         ->selectedImageView()
                         ->isVisible());
}

TEST_F(MallListFilterPagesTest, APreselectedRowAnnouncesItselfWhenDrawn) {
    auto *page = new LQMallListPriceFilterController(QRectF(0, 40, 320, 400));
    page->setPriceArray(LQMallListPriceFilterController::priceBands());
    page->setSelectedID("3");
    show(page);
    ASSERT_FALSE(m_recorder.items.isEmpty());
    EXPECT_EQ(m_recorder.texts().last(), "price:3:100-199");
    ASSERT_TRUE(page->selectedItemData());
    EXPECT_EQ(page->selectedItemData()->name(), "100-199");
    // Tapping it now withdraws it.
    tapRow(page, {0, 2});
    EXPECT_EQ(m_recorder.texts().last(), "price:<nil>:100-199");
}

TEST_F(MallListFilterPagesTest, BrandPageFollowsTheSameChoiceRule) {
    auto *page = new LQMallListFilterBrandsController(QRectF(0, 40, 320, 400));
    page->setSelectedID("103");
    page->setIsNoramlShow(true);
    show(page);
    // The brand data arrives after the page is shown, and the preselected id 103 reports itself
    // once rows are drawn from it. Hot suggestions are empty, so row 0 of section 0 is brand 102.
    page->setHotSuggestionItemsAndFilterData(
        {}, QJsonArray{QJsonObject{{"id", "102"}, {"name", "花间集"}, {"index", "H"}},
                       QJsonObject{{"id", "103"}, {"name", "雪肌坊"}, {"index", "X"}}});
    TestSupport::processEvents();
    ASSERT_FALSE(m_recorder.items.isEmpty());
    EXPECT_EQ(m_recorder.texts().last(), "brands:103:雪肌坊");

    m_recorder.items.clear();
    tapRow(page, {0, 0});
    // The brand page's report can come after the tap's events are processed, so the test waits for
    // the recorder instead of checking at once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_recorder.items.isEmpty(); }));
    EXPECT_EQ(m_recorder.texts().last(), "brands:102:花间集");
    EXPECT_EQ(page->selectedID(), "102");
    m_recorder.items.clear();
    tapRow(page, {0, 0});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_recorder.items.isEmpty(); }));
    EXPECT_EQ(m_recorder.texts(), QStringList{"brands:<nil>:花间集"});
    EXPECT_TRUE(page->selectedID().isEmpty());
}

}  // namespace
