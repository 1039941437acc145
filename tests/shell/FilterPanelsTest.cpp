/*
 * Tests the deals filter panel: the three-tab title strip, the brand, category and function pages,
 * their row cells, and the facet request. The fixture shows a plain BaseViewController as the
 * window root. panel() builds a DealsFilterTabBarController over its view with m_choices as the
 * delegate, so single and group choices land in recorder lists. Taps go through Finger and then
 * drain events; some choices arrive one turn later, so those tests wait with waitUntil. TearDown
 * empties the shared FilterDataManager, which some tests fill, and analytics are checked by
 * counting recorded lines before and after an action.
 */
#include "ShellTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "shell/BaseViewController.h"
#include "shell/views/DealsFilterPages.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

namespace {

// Builds an object from the pairs in order; for a repeated key, insert lets the later value win.
QJsonObject record(std::initializer_list<QPair<QString, QJsonValue>> fields) {
    QJsonObject out;
    for (const auto &field : fields) out.insert(field.first, field.second);
    return out;
}

// Short id and name record used for the lists of the base panel.
QJsonObject named(const char *id, const char *name) {
    return QJsonObject{{"id", id}, {"name", QString::fromUtf8(name)}};
}

// Takes the panel's delegate role and keeps single choices and group choices in the order they
// arrive.
class FilterPanelsChoiceRecorder : public QObject, public DealsFilterTabBarControllerDelegate {
public:
    void selectFilterItem(const FilterItemData &item) override { singles << item; }
    void selectFilterItems(const QList<FilterItemData> &items) override { groups << items; }
    QList<FilterItemData> singles;
    QList<QList<FilterItemData>> groups;
};

// Keeps each (from, to) pair the strip reports.
class StripRecorder : public QObject, public FilterTitleTabBarDelegate {
public:
    void changeSeletedTabBarFrom(int from, int to) override { changes << qMakePair(from, to); }
    QList<QPair<int, int>> changes;
};

// Counts recorded lines that contain name as a substring. Tests therefore compare counts before
// and after one action, not absolute values, and a name contained in another event name would
// count both.
int eventCount(const QString &name) {
    int n = 0;
    for (const QString &line : Analytics::current().recorded())
        if (line.contains(name)) ++n;
    return n;
}

// A tap on the middle of a shown widget, through the window.
void tapOn(QWidget *widget, QPoint at = {}) {
    // A null point means the widget's centre; QPoint(0,0) is also null, so the top-left corner
    // cannot be tapped through this helper.
    Finger(widget).tap(at.isNull() ? widget->rect().center() : at);
    TestSupport::processEvents();
}

class FilterPanelsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        m_window = std::make_unique<Window>();
        m_root = new BaseViewController;
        m_window->setRootViewController(m_root);
        m_window->show();
        TestSupport::processEvents();
    }
    // The data manager is a shared instance; clearing both of its stores keeps one test's category
    // tree or filter data out of the next test.
    void TearDown() override {
        FilterDataManager::sharedFilterDataManager().setAllMallCategories(QJsonValue());
        FilterDataManager::sharedFilterDataManager().setDealsFilterData(QJsonValue());
        ShellTest::TearDown();
    }
    // Each call builds a new panel over the root view with the fixture's recorder as delegate and
    // shows it; panels are not reused between calls.
    DealsFilterTabBarController *panel() {
        auto *tabs = new DealsFilterTabBarController(m_root->view());
        tabs->setDealsFilterTabBarControllerDelegate(&m_choices);
        tabs->show();
        TestSupport::processEvents();
        return tabs;
    }
    // Shows a page of the panel through a tap on its strip title.
    void openTab(DealsFilterTabBarController *tabs, int index) {
        tapOn(tabs->filterTabBar()->itemViews().at(index));
        EXPECT_EQ(tabs->selectedIndex(), index);
    }
    // Scrolls the row to the middle without animation and drains events before asking for its
    // cell, so the returned cell is laid out and on screen.
    TableViewCell *shownCell(TableView *table, const IndexPath &path) {
        table->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Middle, false);
        TestSupport::processEvents();
        return table->cellForRowAtIndexPath(path);
    }

    BaseViewController *m_root = nullptr;
    FilterPanelsChoiceRecorder m_choices;
};

// ---- strip

TEST_F(FilterPanelsTest, TheStripSplitsItsWidthAndSlidesItsMarker) {
    // The 280-wide strip splits into thirds: item i starts at x = i × 93.33, with width 93.33. The
    // 35-wide marker centred under item 0 sits at (93.33 − 35) / 2 ≈ 29.17, and under item 1 at
    // 93.33 + 29.17 ≈ 122.5.
    DealsFilterTabBarController *tabs = panel();
    FilterTitleTabBar *strip = tabs->filterTabBar();
    ASSERT_TRUE(strip);
    EXPECT_EQ(View::frame(tabs), QRectF(40, 44, 280, VedUrEroVuzoziva::screenHeight() - 14));
    EXPECT_EQ(View::frame(strip).size(), QSizeF(280, 40));
    ASSERT_EQ(strip->itemViews().size(), 3);
    const QStringList titles{"品牌", "分类", "功效"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QRectF frame = View::frame(strip->itemViews().at(i));
        EXPECT_NEAR(frame.x(), i * 280.0 / 3, 1.0);  // frames land on whole points
        EXPECT_NEAR(frame.width(), 280.0 / 3, 1.0);
        EXPECT_EQ(strip->itemViews().at(i)->titleLabel()->text(), titles.at(i));
    }
    // The first tab starts pink, the others in the kit's grey; the marker sits under the first.
    EXPECT_EQ(strip->itemViews().at(0)->titleLabel()->textColor(), Color::rgb(237, 20, 91));
    EXPECT_EQ(strip->itemViews().at(1)->titleLabel()->textColor(), Color::gray());
    EXPECT_NEAR(View::frame(strip->seletedTab()).x(), 29.17, 0.5);
    EXPECT_EQ(View::frame(strip->seletedTab()).size(), QSizeF(35, 2));

    openTab(tabs, 1);
    // The marker moves over time, so the test waits until it is within 0.6 of 122.5.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return std::abs(View::frame(strip->seletedTab()).x() - 122.5) < 0.6; }));
    EXPECT_EQ(strip->itemViews().at(1)->titleLabel()->textColor(), Color::rgb(237, 20, 91));
    EXPECT_EQ(strip->itemViews().at(0)->titleLabel()->textColor(), Color::rgb(138, 138, 138));
    // Choosing the category tab loads and shows its page and hides the brand page.
    EXPECT_TRUE(tabs->categoryCtrl()->isViewLoaded());
    EXPECT_TRUE(tabs->categoryCtrl()->isVisible());
    EXPECT_FALSE(tabs->brandCtrl()->isVisible());
}

// Tab 0 is marked from the start, yet the first tap on it still logs one brand event; a second tap
// on the same tab logs nothing.
TEST_F(FilterPanelsTest, TheFirstTapAlwaysNotifiesAndLaterTapsOnTheSameTabDoNothing) {
    DealsFilterTabBarController *tabs = panel();
    FilterTitleTabBar *strip = tabs->filterTabBar();
    StripRecorder recorder;
    const int brandEvents = eventCount("deal_brand_tab_click");
    // The tab controller hears the change first, then the recorder standing in for it.
    openTab(tabs, 0);
    EXPECT_EQ(strip->lastSelectedIndex(), 0);
    EXPECT_EQ(eventCount("deal_brand_tab_click"), brandEvents + 1);
    EXPECT_EQ(strip->itemViews().at(0)->titleLabel()->textColor(), Color::rgb(237, 20, 91));
    openTab(tabs, 0);
    EXPECT_EQ(eventCount("deal_brand_tab_click"), brandEvents + 1);

    // A fresh strip reports its first tap as coming from tab 0, whichever tab it marks.
    auto *other = new FilterTitleTabBar(QRectF(0, 300, 280, 40), {"品牌", "分类", "功效"}, QStringList(), 2, m_root->view());
    other->setFilterTitleTabBarDelegate(&recorder);
    other->show();
    TestSupport::processEvents();
    EXPECT_EQ(other->lastSelectedIndex(), 4);
    tapOn(other->itemViews().at(2));
    tapOn(other->itemViews().at(2));
    tapOn(other->itemViews().at(1));
    EXPECT_EQ(recorder.changes, (QList<QPair<int, int>>{{0, 2}, {2, 1}}));
    const int functionEvents = eventCount("deal_function_tab_click");
    openTab(tabs, 2);
    EXPECT_EQ(eventCount("deal_function_tab_click"), functionEvents + 1);
}

// A 93-wide tab with a 5×5 picture set 3 points from the title. A blank image name gives no image
// view, a full-width grey title. With a picture the title is black. A title too wide is squeezed
// to 93 − 5 − 3 = 85, with the picture at x = 85. Otherwise title and picture are centred as a
// group, so the left margin equals the right margin.
TEST_F(FilterPanelsTest, ATabLaysOutItsTitleAndPicture) {
    const QFont font = Fonts::system(14);
    struct Case {
        QString image;
        QString title;
        bool withImage;
    };
    for (const Case &c : {Case{"filter_seleted_black", "品牌", true}, Case{"   ", "品牌", false},
                          Case{"filter_seleted_black", "一个非常非常长的标题", true}}) {
        SCOPED_TRACE((c.title + c.image).toStdString());
        // trimmed turns the whitespace-only name into an empty one, which counts as no picture.
        FilterTabImageAndTitleView tab(QRectF(0, 0, 93, 38), c.image.trimmed(), QSizeF(5, 5), c.title, font, 3, 0,
                                       m_root->view());
        EXPECT_EQ(tab.imageView() != nullptr, c.withImage);
        const QRectF title = View::frame(tab.titleLabel());
        if (!c.withImage) {
            EXPECT_EQ(title.x(), 0);
            EXPECT_EQ(title.width(), 93);
            EXPECT_EQ(tab.titleLabel()->textColor(), Color::gray());
            continue;
        }
        EXPECT_EQ(tab.titleLabel()->textColor(), Color::black());
        const QRectF image = View::frame(tab.imageView());
        EXPECT_EQ(image.size(), QSizeF(5, 5));
        // A title starting near x = 0 shows the squeezed layout; any larger x shows the centred
        // one.
        if (title.x() <= 0.5) {  // too wide: squeezed, picture 3 points before the edge
            EXPECT_NEAR(title.width(), 93 - 5 - 3, 0.5);
            EXPECT_NEAR(image.x(), 93 - 3 - 5, 0.5);
        } else {  // centred as a group
            EXPECT_NEAR(image.x(), title.x() + title.width() + 3, 0.5);
            EXPECT_NEAR(title.x(), 93 - (image.x() + 5), 1.0);
        }
    }
}

// ---- brand page

TEST_F(FilterPanelsTest, BrandsAreGroupedByIndexInCodeUnitOrderWithHotBrandsFirst) {
    // Brands are grouped by their "index" value, with sections sorted by code unit: "3" < "A" <
    // "B" < "_" < "a". Upper and lower "a" stay separate. A record without an index falls under
    // "_". The record without a name is dropped, so there is no "C" section. The record with a
    // number id is kept.
    DealsFilterTabBarController *tabs = panel();
    DealsBrandFilterViewController *page = tabs->brandCtrl();
    const QJsonArray brands{record({{"id", "1"}, {"name", "碧缇"}, {"index", "B"}}),
                            record({{"id", "2"}, {"name", "安娜"}, {"index", "a"}}),
                            record({{"id", "3"}, {"name", "爱丽"}, {"index", "A"}}),
                            record({{"id", "4"}, {"name", "无名"}}),
                            record({{"id", "5"}, {"name", "三叶"}, {"index", "3"}}),
                            record({{"id", "6"}, {"index", "C"}}),
                            record({{"id", 7}, {"name", "白兰"}, {"index", "B"}})};
    page->setHotSuggestionItemsAndFilterData({}, brands);
    EXPECT_EQ(page->allKeys(), (QStringList{"3", "A", "B", "_", "a"}));
    EXPECT_EQ(page->tableView()->numberOfSections(), 5);
    EXPECT_EQ(page->sectionIndexTitlesForTableView(page->tableView()), (QStringList{"3", "A", "B", "_", "a"}));
    // The table sits right under the strip.
    EXPECT_EQ(View::frame(page->tableView()).y(), 40);
    EXPECT_EQ(page->tableView()->mapTo(tabs, QPoint(0, 0)), QPoint(0, 40));

    // With hot items present, a "热门" section with its own header comes first, which moves each
    // brand section down by one.
    page->setHotSuggestionItemsAndFilterData(QJsonArray{record({{"id", "9"}, {"name", "热卖"}})}, brands);
    EXPECT_EQ(page->sectionIndexTitlesForTableView(page->tableView()).first(), "热门");
    auto *hotHeader = page->tableView()->headerViewForSection(0);
    ASSERT_TRUE(hotHeader);
    EXPECT_TRUE(hotHeader->findChildren<Label *>().first()->text() == "热门品牌");

    // A tap on a row reaches the panel one turn later; the hot section reports the hot record.
    const int clicks = eventCount("deal_filter_brand_click");
    auto *hot = qobject_cast<BrandFilterItemCell *>(shownCell(page->tableView(), {0, 0}));
    ASSERT_TRUE(hot);
    EXPECT_FALSE(hot->selectedImageView()->isVisible());
    Finger(hot->bgImageBtn()).tap(QPoint(100, 30));
    EXPECT_TRUE(m_choices.singles.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_choices.singles.size() == 1; }));
    EXPECT_EQ(m_choices.singles.last().name(), "热卖");
    EXPECT_EQ(m_choices.singles.last().itemID(), "9");
    EXPECT_EQ(m_choices.singles.last().filterType(), "brands");
    EXPECT_EQ(eventCount("deal_filter_brand_click"), clicks + 1);

    // Section 3 is "B": its second row is the number id, reported as text.
    auto *second = qobject_cast<BrandFilterItemCell *>(shownCell(page->tableView(), {3, 1}));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->brandNameLabel()->text(), "白兰");
    Finger(second->bgImageBtn()).tap(QPoint(100, 30));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_choices.singles.size() == 2; }));
    EXPECT_EQ(m_choices.singles.last().itemID(), "7");
}

// Dragged up as far as a finger goes, a page stops at its last row: nothing follows it but the
// table's own end.
TEST_F(FilterPanelsTest, APageDraggedUpStopsAtItsLastRow) {
    // Twelve brands, two for each index letter from A to F. After dragging up until the table
    // rests, its offset equals the bottom of the last section minus the table height, or 0 when
    // the content is shorter than the table.
    DealsFilterTabBarController *tabs = panel();
    DealsBrandFilterViewController *page = tabs->brandCtrl();
    QJsonArray brands;
    for (int i = 0; i < 12; ++i)
        brands.append(record({{"id", QString::number(i)}, {"name", QStringLiteral("品牌%1").arg(i)},
                              {"index", QString(QChar('A' + i / 2))}}));
    page->setHotSuggestionItemsAndFilterData({}, brands);
    TableView *table = page->tableView();
    ASSERT_TRUE(dragUpUntilResting(table, 6));
    const qreal end = table->rectForSection(table->numberOfSections() - 1).bottom();
    EXPECT_NEAR(table->contentOffset().y(), std::max<qreal>(0, end - table->height()), 1.0);
}

TEST_F(FilterPanelsTest, ABrandRowWithoutIndexPathReportsNothingAndAReusedRowForgetsItsName) {
    DealsFilterTabBarController *tabs = panel();
    DealsBrandFilterViewController *page = tabs->brandCtrl();
    // A row built outside the table never gets an index path, so tapping it produces no choice
    // even after extra event rounds.
    auto *row = new BrandFilterItemCell(TableViewCell::Style::Default, "BrandFilterItemCell", false, m_root->view());
    row->setBrandFilterItemCellDelegate(page);
    View::setFrame(row, QRectF(0, 300, 320, 44));
    row->show();
    TestSupport::processEvents();
    Finger(row->bgImageBtn()).tap(QPoint(100, 20));
    TestSupport::processEvents(20);
    EXPECT_TRUE(m_choices.singles.isEmpty());

    // A row asked for beyond the lists shows no earlier brand.
    row->setBrandName("旧名");
    // Only a "B" section exists, so section 5 lies beyond the lists; the cell returned for it must
    // not show the name set earlier.
    page->setHotSuggestionItemsAndFilterData({}, QJsonArray{record({{"id", "1"}, {"name", "碧缇"}, {"index", "B"}})});
    auto *cell = qobject_cast<BrandFilterItemCell *>(page->cellForRowAtIndexPath(page->tableView(), {5, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->brandNameLabel()->text().isEmpty());
}

class PathRecorder : public QObject, public BrandFilterItemCellDelegate {
public:
    void selectedBrandItemWithIndexPath(const IndexPath &path) override { paths << path; }
    QList<IndexPath> paths;
};

// Province row: a full-width (320) button, a check at the fixed frame 221,16,12,9 that starts
// hidden, and a tap that reports its path {2,3} on a later turn.
TEST_F(FilterPanelsTest, AProvinceRowIsAFullWidthBrandRowWithItsCheckHidden) {
    PathRecorder recorder;
    auto *row = new LQPositionTableCell("Cell");
    row->setParent(m_root->view());
    row->setBrandFilterItemCellDelegate(&recorder);
    row->setIndexPath({2, 3});
    row->setBrandName("浙江");
    View::setFrame(row, QRectF(0, 100, 320, 44));
    row->show();
    TestSupport::processEvents();
    EXPECT_TRUE(row->isNormalShow());
    EXPECT_EQ(View::frame(row->bgImageBtn()).width(), 320);
    EXPECT_EQ(View::frame(row->selectedImageView()), QRectF(221, 16, 12, 9));
    EXPECT_FALSE(row->selectedImageView()->isVisible());
    Finger(row->button()).tap(QPoint(100, 20));
    EXPECT_TRUE(recorder.paths.isEmpty());  // told on the next turn
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !recorder.paths.isEmpty(); }));
    EXPECT_EQ(recorder.paths.first().section, 2);
    EXPECT_EQ(recorder.paths.first().row, 3);

    // A chosen row shows the check; an unchosen one only while pressed.
    row->setCellBeSelected(true);
    EXPECT_FALSE(row->selectedImageView()->image().isNull());
    EXPECT_TRUE(row->selectedImageView()->highlightedImage().isNull());
    row->setCellBeSelected(false);
    EXPECT_TRUE(row->selectedImageView()->image().isNull());
    EXPECT_FALSE(row->selectedImageView()->highlightedImage().isNull());
    EXPECT_FALSE(row->selectedImageView()->isVisible());  // the check view's visibility is the page's
}

// A panel built on the base only: the tabs follow the non-empty lists; requests show the loader.
class PlainFilterTabs : public BaseFilterTabController {
public:
    // Fixed 280×400 frame. The ids "7", "8" and "9" become the tabs' selected ids, and "3" becomes
    // the price id.
    PlainFilterTabs(const QJsonObject &data, QWidget *parent) : BaseFilterTabController(QRectF(0, 0, 280, 400), parent) {
        setUpWithFilterData(data, "7", "8", "9", "3", false);
    }
};

// The categories list is empty, so initTabItemEntities builds only two items, brand and function,
// each with the id passed in. Before that call there are none. On this base, two starts followed
// by one stop already remove the HUD.
TEST_F(FilterPanelsTest, TabItemsFollowTheListsAndTheLoaderCoversThePanel) {
    const QJsonObject data{{"brands", QJsonArray{named("7", "花间集")}},
                           {"categories", QJsonArray{}},
                           {"functions", QJsonArray{named("9", "补水")}}};
    PlainFilterTabs tabs(data, m_root->view());
    tabs.show();
    TestSupport::processEvents();
    EXPECT_TRUE(tabs.isTabBarHidden());
    EXPECT_EQ(tabs.priceID(), "3");
    EXPECT_EQ(tabs.brands().size(), 1);
    EXPECT_EQ(View::frame(tabs.filterTitleView()), QRectF(0, 0, 280, 40));
    EXPECT_TRUE(tabs.tabItems().isEmpty());
    tabs.initTabItemEntities();
    ASSERT_EQ(tabs.tabItems().size(), 2);
    EXPECT_EQ(tabs.tabItems().at(0)->displayName, "品牌");
    EXPECT_EQ(tabs.tabItems().at(0)->selectedID, "7");
    EXPECT_EQ(tabs.tabItems().at(1)->itemValue, "functions");
    EXPECT_EQ(tabs.tabItems().at(1)->selectedID, "9");

    tabs.startLoading();
    tabs.startLoading();
    EXPECT_FALSE(YKProgressHUD::HUDsForView(&tabs).isEmpty());
    tabs.stopLoading();
    EXPECT_TRUE(YKProgressHUD::HUDsForView(&tabs).isEmpty());
}

// ---- function page

TEST_F(FilterPanelsTest, HotFunctionsComeFirstInPinkThreeARow) {
    // The hot list has a null entry, which is skipped, and an entry named through "function_name".
    // The own list has 10..16 plus three rejected records. Dropping hot ids 12 and 13 from 10..16
    // leaves 10, 11, 14, 15 and 16, so 2 + 5 = 7 entries. At three per row that is 3 rows, and the
    // last row holds one button.
    DealsFilterTabBarController *tabs = panel();
    openTab(tabs, 2);
    DealsFunctionFilterViewController *page = tabs->functionCtrl();
    const QJsonArray hot{record({{"id", "12"}, {"name", "保湿"}}), QJsonValue(), record({{"id", "13"}, {"function_name", "美白"}})};
    QJsonArray own;
    for (int i = 10; i < 17; ++i) own.append(record({{"id", QString::number(i)}, {"name", QString("功效%1").arg(i)}}));
    own.append(record({{"id", "20"}, {"name", 42}}));        // a number name is left out
    own.append(record({{"id", "null"}, {"name", "空号"}}));  // so is a "null" id
    own.append(record({{"id", QJsonValue()}, {"name", "无"}}));
    page->setHotSuggestionItemsAndFilterData(hot, own);
    // Two hot ones, then the seven own ones without the two hot ids.
    ASSERT_EQ(page->allFunctions().size(), 7);
    EXPECT_EQ(page->allFunctions().at(0).toObject().value("isHotKey"), "1");
    EXPECT_EQ(page->allFunctions().at(2).toObject().value("id"), "10");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 3);

    auto *first = qobject_cast<FunctionFilterItemCell *>(shownCell(page->tableView(), {0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->functionButton(0)->title(ControlState::Normal), "保湿");
    EXPECT_EQ(first->functionButton(0)->titleColor(ControlState::Normal), Color::rgb(237, 20, 91));
    EXPECT_EQ(first->functionButton(1)->title(ControlState::Normal), "美白");  // "function_name" when no "name"
    EXPECT_EQ(first->functionButton(2)->title(ControlState::Normal), "功效10");
    EXPECT_EQ(first->functionButton(2)->titleColor(ControlState::Normal), Color::black());
    // Second button of a 280-wide row starts at 280 / 3 ≈ 93.3.
    EXPECT_NEAR(View::frame(first->functionButton(1)).x(), 280.0 / 3, 0.5);
    auto *last = qobject_cast<FunctionFilterItemCell *>(shownCell(page->tableView(), {0, 2}));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->functionButton(0)->isVisible());
    EXPECT_FALSE(last->functionButton(1)->isVisible());

    const int clicks = eventCount("deal_filter_function_click");
    // Unlike brand rows, a function tap reaches the delegate before the helper returns, so the
    // test checks right away with no wait.
    tapOn(first->functionButton(0));
    ASSERT_EQ(m_choices.singles.size(), 1);
    EXPECT_EQ(m_choices.singles.last().name(), "保湿");
    EXPECT_EQ(m_choices.singles.last().itemID(), "12");
    EXPECT_EQ(m_choices.singles.last().filterType(), "functions");
    EXPECT_EQ(eventCount("deal_filter_function_click"), clicks + 1);
}

// A three-button row gets new data whose first entry is not an object. Button 0 hides and leaves a
// gap, button 1 shows "控油" in black, and button 2 hides since only two entries came. Loading new
// data clears the selection image.
TEST_F(FilterPanelsTest, AFunctionRowLeavesGapsAndRetitlesEveryShownButton) {
    FunctionFilterItemCell row(TableViewCell::Style::Default, "FunctionFilterItemCell", m_root->view());
    row.setCellWidth(280);
    row.createFunctionItemBtnByCount(3);
    row.setFunctionBtnsData(QJsonArray{record({{"isHotKey", "1"}, {"name", "保湿"}}), record({{"name", "美白"}}),
                                       record({{"name", "祛痘"}})});
    row.setFunctionBtnsData(QJsonArray{"不是记录", record({{"isHotKey", "0"}, {"name", "控油"}})});
    EXPECT_EQ(row.buttonsCount(), 2);
    EXPECT_FALSE(row.functionButton(0)->isVisibleTo(&row));
    EXPECT_TRUE(row.functionButton(1)->isVisibleTo(&row));
    EXPECT_FALSE(row.functionButton(2)->isVisibleTo(&row));
    EXPECT_EQ(row.functionButton(1)->title(ControlState::Normal), "控油");
    EXPECT_EQ(row.functionButton(1)->titleColor(ControlState::Normal), Color::black());
    row.setSelectedFunctionIndex(1);
    EXPECT_FALSE(row.functionButton(1)->image(ControlState::Normal).isNull());
    row.setFunctionBtnsData(QJsonArray{record({{"name", "a"}}), record({{"name", "b"}})});
    EXPECT_TRUE(row.functionButton(1)->image(ControlState::Normal).isNull());
}

// ---- category page

QJsonArray mallTree() {
    // Four parents. Sub-category 13 has a number id, 12 has count "0", and the last parent has a
    // "function_id" instead of a "category_id".
    auto sub = [](const QJsonValue &id, const QString &name, const QString &count = "5") {
        return record({{"category_id", id}, {"name", name}, {"count", count}});
    };
    return QJsonArray{
        record({{"name", "护肤"}, {"category_id", "1"},
                {"sub_categories", QJsonArray{sub("11", "面霜"), sub("12", "精华", "0"), sub(13, "面膜"), sub("14", "眼霜")}}}),
        record({{"name", "男士"}, {"category_id", "2"}, {"sub_categories", QJsonArray{sub("21", "须后水")}}}),
        record({{"name", "彩妆"}, {"category_id", "3"}, {"sub_categories", QJsonArray{sub("31", "口红")}}}),
        record({{"name", "功效专区"}, {"function_id", "8"}, {"sub_categories", QJsonArray{sub("41", "补水")}}}),
    };
}

// Deal ids filter the tree. 11 and 14 stay; 12 drops for its zero count; 13 drops because a number
// never equals text. 男士 is left out even though 21 is among the deals, and 41 keeps 功效专区. The
// page's hot suggestions come out empty.
TEST_F(FilterPanelsTest, TheCategoryTreeIsCutToTodaysDeals) {
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(mallTree());
    DealsFilterTabBarController *tabs = panel();
    DealsCategoryFilterViewController *page = tabs->categoryCtrl();
    // "13" arrives as text: a number in the tree never equals it. "12" has count "0".
    page->setHotSuggestionItemsAndFilterData(
        QJsonArray{record({{"id", "99"}, {"name", "热"}})},
        QJsonArray{record({{"id", "11"}, {"name", "面霜"}}), record({{"id", "12"}}), record({{"id", "13"}}),
                   record({{"id", "14"}}), record({{"id", "21"}}), record({{"id", "41"}})});
    ASSERT_EQ(page->filterCatetories().size(), 2);
    const QJsonObject skin = page->filterCatetories().at(0).toObject();
    EXPECT_EQ(skin.value("name"), "护肤");
    EXPECT_EQ(skin.value("sub_categories").toArray().size(), 2);  // 面霜, 眼霜
    EXPECT_EQ(page->filterCatetories().at(1).toObject().value("name"), "功效专区");
    EXPECT_TRUE(page->hotSuggestionItems().isEmpty());
    // The store's tree stays whole.
    EXPECT_EQ(FilterDataManager::sharedFilterDataManager().allMallCategories().toArray(), mallTree());

    // Only "男士" left: the fallback is built from the first deal category.
    page->setFilterDataArray(QJsonArray{record({{"id", "21"}, {"name", "须后水"}}), record({{"id", "31"}})});
    ASSERT_EQ(page->filterCatetories().size(), 1);
    EXPECT_EQ(page->filterCatetories().at(0).toObject().value("name"), "彩妆");
    // With only 21 (as a number), nothing in the tree survives. The page then builds one parent
    // from the deal record: its name, the category_id "1000021", and a single child with
    // category_id "21".
    page->setFilterDataArray(QJsonArray{record({{"id", 21}, {"name", "须后水"}})});
    ASSERT_EQ(page->filterCatetories().size(), 1);
    const QJsonObject fallback = page->filterCatetories().at(0).toObject();
    EXPECT_EQ(fallback.value("name"), "须后水");
    EXPECT_EQ(fallback.value("category_id"), "1000021");
    EXPECT_EQ(fallback.value("sub_categories").toArray(),
              (QJsonArray{record({{"category_id", "21"}, {"name", "须后水"}})}));
}

// Deals 11, 14, 31 and 41 keep three parents: 护肤, 彩妆 and 功效专区. All start closed, so each has 0
// rows.
TEST_F(FilterPanelsTest, OneCategoryOpensAtATimeAndItsNameReportsTheParentWithItsChildren) {
    FilterDataManager::sharedFilterDataManager().setAllMallCategories(mallTree());
    DealsFilterTabBarController *tabs = panel();
    openTab(tabs, 1);
    DealsCategoryFilterViewController *page = tabs->categoryCtrl();
    page->setHotSuggestionItemsAndFilterData(
        {}, QJsonArray{record({{"id", "11"}}), record({{"id", "14"}}), record({{"id", "31"}}), record({{"id", "41"}})});
    TableView *table = page->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);

    // Drains events first so the section header exists, then finds the category header view inside
    // it.
    auto header = [&](int section) {
        TestSupport::processEvents();
        auto *view = table->headerViewForSection(section);
        return view ? view->findChild<CategorySectionHeaderView *>() : nullptr;
    };
    // The arrow side (right half) opens, a second tap closes, another header moves the opening.
    ASSERT_TRUE(header(0));
    // x = 240 is on the arrow half. It opens section 0 with its two rows (11 and 14) and flips the
    // arrow.
    tapOn(header(0), QPoint(240, 28));
    EXPECT_EQ(page->clickedSection(), 0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(header(0)->isUpsideDown());
    // Opening section 1 closes section 0: only one section is open at a time.
    tapOn(header(1), QPoint(240, 28));
    EXPECT_EQ(page->clickedSection(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    tapOn(header(1), QPoint(240, 28));
    // A second tap on the open header closes it, and no choice is reported.
    EXPECT_EQ(page->clickedSection(), DealsCategoryFilterViewController::kNoSection);
    EXPECT_TRUE(m_choices.singles.isEmpty());

    // A sub-category row reports itself.
    tapOn(header(0), QPoint(240, 28));
    auto *row = qobject_cast<CategoryFilterItemCell *>(shownCell(table, {0, 1}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->categoryNameLabel()->text(), "眼霜");
    EXPECT_FALSE(row->selectedImageView()->isVisible());
    tapOn(row);
    ASSERT_EQ(m_choices.singles.size(), 1);
    EXPECT_EQ(m_choices.singles.last().itemID(), "14");
    EXPECT_EQ(m_choices.singles.last().filterType(), "categories");

    // The name half reports the parent and its remaining children.
    tapOn(header(0)->categoryNameBtn());
    ASSERT_EQ(m_choices.groups.size(), 1);
    const QList<FilterItemData> skin = m_choices.groups.last();
    ASSERT_EQ(skin.size(), 3);
    EXPECT_EQ(skin.at(0).name(), "护肤");
    EXPECT_EQ(skin.at(0).itemID(), "1");
    EXPECT_EQ(skin.at(0).filterType(), "categories");
    EXPECT_EQ(skin.at(2).itemID(), "14");
    // A parent with only a "function_id" is a function.
    table->scrollToRowAtIndexPath({2, 0}, TableView::ScrollPosition::Top, false);
    ASSERT_TRUE(header(2));
    tapOn(header(2)->categoryNameBtn());
    ASSERT_EQ(m_choices.groups.size(), 2);
    EXPECT_EQ(m_choices.groups.last().at(0).filterType(), "functions");
    EXPECT_EQ(m_choices.groups.last().at(0).itemID(), "8");
    EXPECT_EQ(m_choices.groups.last().at(1).filterType(), "categories");
}

// ---- the facet request

TEST_F(FilterPanelsTest, APageAsksForFacetsOnceAtATimeWithSortElevenWhenNoneIsGiven) {
    useSandbox();
    UserDefaults::standard().setValue("changeDevelopmentEnvironment", m_server.baseUrl());
    m_server.script("mall/filter.json", ScriptedReply{200, R"({"result":"1","data":{"rows":[]}})", 300});
    DealsFilterTabBarController *tabs = panel();
    BaseFilterContentController *page = tabs->brandCtrl();
    // Drops the requests made while the panel was being set up, so only the two calls below are
    // counted.
    m_server.clearRequests();
    // No sort is passed; the search key is blank and the brand is "7". The request goes out with
    // sort 11, page 1 and no category_id.
    page->startRequestMallProductListWithSearchKey(std::nullopt, QStringLiteral("  "), 1, 20, QStringLiteral("7"),
                                                   std::nullopt, std::nullopt, std::nullopt);
    // Made while the first request is still running, this call sends nothing: only one request
    // reaches the server.
    page->startRequestMallProductListWithSearchKey(std::nullopt, QStringLiteral("2"), 2, 20, std::nullopt,
                                                   std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_server.requests().isEmpty(); }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !page->mallProductListAction()->isRequesting(); }));
    const QList<SandboxRequest> sent = m_server.requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().field("sort"), "11");
    EXPECT_EQ(sent.first().field("page"), "1");
    EXPECT_EQ(sent.first().field("brand_id"), "7");
    EXPECT_FALSE(sent.first().hasField("category_id"));
    // Once the request ends, no loader is left on the page's view.
    EXPECT_TRUE(YKProgressHUD::HUDsForView(page->view()).isEmpty());
}

}  // namespace
