/*
 * Tests the screening-condition panel that KestrelTabBarController keeps behind the tab contents.
 * SetUp starts the app, takes the panel as the top of screeningNavigation, writes the whole
 * catalogue to MallFilterFile, slides the tab's screen aside, and collects every
 * "getInfoFromeClassifyBrowse" post into m_commits. Tests hand the panel a list note through the
 * reload notification (slideAside). They then tap rows to push a chooser and tap a choice, and
 * check UserDefaults keys, row texts, the mall/filter.json request and the file. TearDown removes
 * the file so no test reads another's filter.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "SearchTestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "search/LQScreeningConditionViewController.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"
#include "views/MallFilterFile.h"

namespace {

// The product list posts this name with its note; slideAside posts it the same way.
const QString kReload = "reloadTableViewforScreeningConditionDetialViewController";

// Each entry becomes an object with id and name. The id stays a QJsonValue so a number id can be
// written as is.
QJsonArray screeningFacet(const QList<QPair<QJsonValue, const char *>> &entries) {
    QJsonArray out;
    for (const auto &entry : entries) out.append(QJsonObject{{"id", entry.first}, {"name", QString::fromUtf8(entry.second)}});
    return out;
}

// The "filter" of the whole catalogue as the product list stores it; one id is a number.
QJsonObject wholeFilter() {
    return QJsonObject{{"brand", screeningFacet({{"101", "水漾"}, {"102", "花间集"}, {"103", "雪肌坊"}})},
                       {"category", screeningFacet({{"12", "爽肤水"}, {"13", "面霜"}, {"21", "口红"}})},
                       {"function", screeningFacet({{QJsonValue(1), "补水保湿"}, {"2", "美白提亮"}})}};
}

// One note in the shape the product list sends, keyed brand_id, category_id, function_id and
// typeName. first defaults to "0"; the category test passes "1" for a list that is already
// filtered.
QVariantMap listNote(const QString &brand, const QString &category, const QString &function, const QString &typeName,
                     const QString &first = "0") {
    return {{"brand_id", brand}, {"typeName", typeName}, {"category_id", category},
            {"function_id", function}, {"first", first}, {"keys", ""}};
}

class ScreeningConditionTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        start();
        auto *kestrel = dynamic_cast<KestrelTabBarController *>(tabs());
        ASSERT_TRUE(kestrel);
        m_nav = qobject_cast<NavigationController *>(kestrel->screeningNavigation());
        ASSERT_TRUE(m_nav);
        m_panel = dynamic_cast<LQScreeningConditionViewController *>(m_nav->topViewController());
        ASSERT_TRUE(m_panel);
        // The file is written before any note, so the panel reads the full catalogue on its first
        // reload.
        ASSERT_TRUE(MallFilterFile::writeFilter(wholeFilter()));
        // The product list slides its screen aside and so uncovers the panel.
        tabs()->selectedViewController()->move(-260, 0);
        TestSupport::processEvents();
        // Each commit's userInfo is appended. The done test expects one entry per "完成" tap, with
        // empty userInfo.
        NotificationCenter::defaultCenter().addObserver(&m_observer, "getInfoFromeClassifyBrowse",
                                                        [this](const Notification &note) { m_commits << note.userInfo; });
    }
    void TearDown() override {
        QFile::remove(MallFilterFile::path());
        SearchTest::TearDown();
        ScreenRegistry::unregisterScreen("LQScreeningConditionViewController");
        ScreenRegistry::unregisterScreen("LQMallListFilterViewController");
    }

    static QString value(const QString &key) { return UserDefaults::standard().string(key); }
    void slideAside(const QVariantMap &note) {
        // The note is posted as userInfo, and events are run so the panel has reloaded before the
        // test reads it.
        NotificationCenter::defaultCenter().post(kReload, {}, note);
        TestSupport::processEvents();
    }
    TableViewCell *row(int index) const { return m_panel->tableView()->cellForRowAtIndexPath({0, index}); }
    static void tapRow(TableView *table, int index) {
        // Row rects are in content coordinates, so the scroll offset is subtracted to get the
        // point the finger taps.
        const QRectF rect = table->rectForRowAtIndexPath({0, index}).translated(0, -table->contentOffset().y());
        Finger(table).tap(rect.center().toPoint());
        TestSupport::processEvents();
    }
    // Taps a panel row and answers the chooser it pushed (none when nothing was pushed).
    LQScreeningConditionDetialViewController *openRow(int index) {
        tapRow(m_panel->tableView(), index);
        auto *chooser = dynamic_cast<LQScreeningConditionDetialViewController *>(m_nav->topViewController());
        if (chooser) {
            EXPECT_TRUE(TestSupport::waitUntil([chooser] { return chooser->tableView() && chooser->tableView()->isVisible(); }));
        }
        return chooser;
    }
    // Chooses a row and waits until the answer popped the chooser.
    void choose(LQScreeningConditionDetialViewController *chooser, int index) {
        QPointer<LQScreeningConditionDetialViewController> alive(chooser);
        tapRow(chooser->tableView(), index);
        // The chooser pops itself only after the filter request has been answered, so this wait
        // also covers the request.
        EXPECT_TRUE(TestSupport::waitUntil([this, alive] { return m_nav->topViewController() == m_panel; }));
    }

    QPointer<NavigationController> m_nav;
    QPointer<LQScreeningConditionViewController> m_panel;
    QObject m_observer;
    QList<QVariantMap> m_commits;
};

// The navigation is a child of the transition view, placed at x 60 with width 260.
TEST_F(ScreeningConditionTest, ThePanelIsMadeOnceBehindTheTabContents) {
    auto *kestrel = dynamic_cast<KestrelTabBarController *>(tabs());
    ASSERT_TRUE(kestrel);
    QWidget *container = kestrel->transitionView();
    EXPECT_EQ(m_nav->parentWidget(), container);
    EXPECT_EQ(m_nav->geometry().x(), 60);
    EXPECT_EQ(m_nav->geometry().width(), 260);
    // Lowest in the container: every tab's screen lies over it.
    QWidget *lowest = nullptr;
    // Qt stacks sibling widgets in child order, so the first widget child is the one drawn under
    // all the others.
    for (QObject *child : container->children())
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !lowest) lowest = widget;
    EXPECT_EQ(lowest, m_nav.data());
    // Calling this again keeps the same navigation controller, so the panel is made only once.
    kestrel->addViewToContainer();
    EXPECT_EQ(kestrel->screeningNavigation(), m_nav.data());
    EXPECT_TRUE(m_nav->isNavigationBarHidden());
}

// A brand note sets the type "brand" and makes row 1 the only row without an accessory. Tapping it
// pushes nothing.
TEST_F(ScreeningConditionTest, APanelForAListOnABrandLocksTheBrandRow) {
    slideAside(listNote("102", "", "", "花间集"));
    EXPECT_EQ(value("screeningConditionType"), "brand");
    const char *const details[] = {"全部分类", "花间集", "全部功效", "全部价格"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row(i)->detailTextLabel()->text(), QString::fromUtf8(details[i]));
        EXPECT_EQ(row(i)->accessoryType() == TableViewCell::AccessoryType::None, i == 1);
    }
    EXPECT_EQ(openRow(1), nullptr);
    EXPECT_EQ(m_nav->topViewController(), m_panel.data());
    // The function row opens its chooser: "全部功效" first, then the file's entries, a number id as text.
    LQScreeningConditionDetialViewController *chooser = openRow(2);
    ASSERT_TRUE(chooser);
    // Three entries: "全部功效" followed by the file's two functions. The number id 1 is read as the
    // text "1".
    EXPECT_EQ(m_panel->functions().size(), 3);
    EXPECT_EQ(m_panel->functions().at(1).categoryId(), "1");
    EXPECT_EQ(chooser->tableView()->numberOfRowsInSection(0), 3);
    // The accessory view marks the chosen entry; with no function chosen, row 0 is the marked one.
    EXPECT_TRUE(chooser->tableView()->cellForRowAtIndexPath({0, 0})->accessoryView());
    tap(chooser->backButton());
    EXPECT_TRUE(TestSupport::waitUntil([this] { return m_nav->topViewController() == m_panel; }));
    // "全部价格" is no label of the price chooser: no row is marked.
    chooser = openRow(3);
    ASSERT_TRUE(chooser);
    // The price chooser has 9 rows. The current "全部价格" matches none of their labels, so none is
    // marked.
    ASSERT_EQ(chooser->tableView()->numberOfRowsInSection(0), 9);
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(chooser->tableView()->cellForRowAtIndexPath({0, i})->accessoryView()) << i;
}

TEST_F(ScreeningConditionTest, ACategoryListKeepsItsIdOnAllCategoriesAfterReReads) {
    // A category note stores category_1_id and sets the type to "category_1". The "全部分类" entry
    // then carries the list's id "1" instead of "0".
    slideAside(listNote("", "1", "", "面部护理"));
    EXPECT_EQ(row(0)->detailTextLabel()->text(), "面部护理");
    EXPECT_EQ(value("category_1_id"), "1");
    ASSERT_FALSE(m_panel->categories().isEmpty());
    EXPECT_EQ(m_panel->categories().first().categoryName(), "全部分类");
    EXPECT_EQ(m_panel->categories().first().categoryId(), "1");
    EXPECT_EQ(value("screeningConditionType"), "category_1");
    // The chooser's re-read and a list already filtered: the id stays.
    slideAside({});
    EXPECT_EQ(m_panel->categories().first().categoryId(), "1");
    slideAside(listNote("", "1", "", "面部护理", "1"));
    EXPECT_EQ(m_panel->categories().first().categoryId(), "1");
    // A list on none of the three clears the type: no row is locked.
    slideAside(listNote("", "", "", "全部商品"));
    EXPECT_FALSE(UserDefaults::standard().contains("screeningConditionType"));
    EXPECT_EQ(m_panel->categories().first().categoryId(), "0");
}

TEST_F(ScreeningConditionTest, AChoiceAsksFirstAndChangesTheDefaultsOnlyAfterTheAnswer) {
    slideAside(listNote("", "", "1", "补水保湿"));
    LQScreeningConditionDetialViewController *chooser = openRow(1);
    ASSERT_TRUE(chooser);
    m_server.clearRequests();
    // The answer waits until the test has looked, however quick or slow the machine.
    auto answer = std::make_shared<SandboxGate>();
    m_server.hold("mall/filter.json", answer);
    const qsizetype events = Analytics::current().recorded().size();
    tapRow(chooser->tableView(), 2);  // 花间集
    EXPECT_TRUE(Analytics::current().recorded().mid(events).join(' ').contains("mall_list_shaixuan_brands"));
    // Asked, not yet answered: nothing stored.
    EXPECT_EQ(value("brand"), "全部品牌");
    answer->open();
    ASSERT_TRUE(TestSupport::waitUntil([this] { return m_nav->topViewController() == m_panel; }));
    const auto requests = requestsTo("mall/filter.json");
    ASSERT_EQ(requests.size(), 1);
    // The form carries the chosen brand 102 together with the function 1 from the note, sort 11,
    // page 1 and one row per page. Category and price fields are left out while those are at their
    // "all" values.
    const QMap<QString, QString> form = requests.first().fieldMap;
    EXPECT_EQ(form.value("brand_id"), "102");
    EXPECT_EQ(form.value("function_id"), "1");
    EXPECT_EQ(form.value("sort"), "11");
    EXPECT_EQ(form.value("page"), "1");
    EXPECT_EQ(form.value("rows_per_page"), "1");
    EXPECT_FALSE(form.contains("category_id"));
    EXPECT_FALSE(form.contains("min_price") || form.contains("max_price"));
    EXPECT_EQ(value("brand"), "花间集");
    EXPECT_EQ(value("brand_id"), "102");
    EXPECT_EQ(row(1)->detailTextLabel()->text(), "花间集");
    // The lists follow the answer's facets, written to the file.
    const QVariantList brands = MallFilterFile::readFilter().value("brand").toList();
    ASSERT_EQ(brands.size(), 1);
    EXPECT_EQ(m_panel->brands().size(), 2);
    EXPECT_EQ(m_panel->brands().at(1).categoryName(), "花间集");
}

TEST_F(ScreeningConditionTest, AFailedChoiceAlertsAndChangesNothing) {
    slideAside(listNote("", "", "", "全部商品"));
    LQScreeningConditionDetialViewController *chooser = openRow(3);
    ASSERT_TRUE(chooser);
    ScriptedReply failure;
    failure.status = 500;
    m_server.script("mall/filter.json", failure);
    // The file's bytes are saved before the tap, so the check at the end proves the failed request
    // wrote nothing.
    const QByteArray before = [] {
        QFile file(MallFilterFile::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    tapRow(chooser->tableView(), 3);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(AlertView::visibleAlerts().first()->title(), "小琪提示");
    EXPECT_EQ(value("price"), "全部价格");
    // On failure the chooser stays on top and the stored price keeps "全部价格".
    EXPECT_EQ(m_nav->topViewController(), chooser);
    QFile file(MallFilterFile::path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ScreeningConditionTest, DoneCommitsWithoutUserInfoAndAResetKeepsThePrice) {
    slideAside(listNote("", "", "", "全部商品"));
    choose(openRow(3), 3);  // 100-199
    EXPECT_EQ(value("price"), "100-199");
    tap(m_panel->doneButton());
    ASSERT_EQ(m_commits.size(), 1);
    EXPECT_TRUE(m_commits.first().isEmpty());
    // "完成" copies the chosen price to price_save; a reset later restores from it.
    EXPECT_EQ(value("price_save"), "100-199");
    // Changed again, then reset: the committed choices come back, the price with them.
    choose(openRow(3), 2);  // 50-99
    choose(openRow(1), 1);  // 水漾
    EXPECT_EQ(value("brand"), "水漾");
    // Resetting restores the price committed earlier. The brand chosen afterwards falls back to
    // "全部品牌" with an empty id, since no brand was ever committed.
    m_panel->resetButtonClick();
    EXPECT_EQ(value("price"), "100-199");
    EXPECT_EQ(value("brand"), "全部品牌");
    EXPECT_EQ(value("brand_id"), "");
    EXPECT_EQ(row(3)->detailTextLabel()->text(), "100-199");
    // "完成" without changes still tells the list.
    tap(m_panel->doneButton());
    // A second "完成" with nothing changed still posts, bringing the count to two.
    EXPECT_EQ(m_commits.size(), 2);
}

TEST_F(ScreeningConditionTest, TheListSlidingBackClosesAnOpenChooser) {
    slideAside(listNote("", "", "", "全部商品"));
    ASSERT_TRUE(openRow(0));
    // The product list posts this when it slides back; an open chooser pops back to the panel.
    NotificationCenter::defaultCenter().post("goBackforScreeningConditionDetialViewController");
    EXPECT_TRUE(TestSupport::waitUntil([this] { return m_nav->topViewController() == m_panel; }));
}

TEST(ScreeningConditionTitle, LongTitlesAreCutAfterFourCharacters) {
    // A six-character title is kept whole; a seven-character one keeps its first four characters
    // followed by "...".
    EXPECT_EQ(LQScreeningConditionViewController::InciseProductListTitle("六个字的标题"), "六个字的标题");
    EXPECT_EQ(LQScreeningConditionViewController::InciseProductListTitle("七个字的长标题"), "七个字的...");
}

}  // namespace
