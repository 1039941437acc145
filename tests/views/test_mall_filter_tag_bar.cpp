/*
 * Checks LQMallFilterItemsTopBar, a 320x44 strip with one button per filter item, a clear-all
 * button at x 10, and a product-count label. Each tag's title is the item name plus three spaces,
 * and its view tag is 100 plus its position. Tags sit at y 10 with height 25 and a width of their
 * 14-point Helvetica text advance plus 20, starting at x 45 and spaced 10 apart. Taps only report
 * to the delegate and never remove a tag. Content width and the label's place depend on whether
 * the tags overflow the strip. The Bar fixture builds the strip inside a test window, with a
 * TagRecorder as its delegate.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "ViewsTestSupport.h"
#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "views/LQMallFilterItemsTopBar.h"

namespace {

FilterItemData item(const QString &type, const QString &id, const QString &name) {
    FilterItemData data;
    data.setFilterType(type);
    data.setItemID(id);
    data.setName(name);
    return data;
}

// Logs "clear" for the clear-all button and "<type>:<id>" for a deleted tag, in tap order.
class TagRecorder : public QObject, public LQMallFilterItemsTopBarDelegate {
public:
    void clearAllFilterItems() override { events << QStringLiteral("clear"); }
    void deleteFilterItem(const FilterItemData &data) override { events << data.filterType() + ":" + *data.itemID(); }
    QStringList events;
};

// These four names are long enough that the strip runs past 320 points, so later tests must scroll
// to reach the last tag.
const QList<FilterItemData> kFour = {item("brands", "102", "花间集玫瑰旗舰店"), item("categories", "13", "滋润面霜"),
                                     item("functions", "1", "补水保湿"), item("price", "6", "400-599")};

struct Bar {
    explicit Bar(const QList<FilterItemData> &items) {
        bar = new LQMallFilterItemsTopBar(QRectF(0, 0, 320, 44), items, window.host());
        bar->setMallFilterItemsTopBarDelegate(&recorder);
        bar->show();
        // Lets pending show and layout events run before any frame is measured.
        QCoreApplication::processEvents();
    }
    void tap(QWidget *button) {
        Finger(button).tap(button->rect().center());
        QCoreApplication::processEvents();
    }
    TestWindow window;
    TagRecorder recorder;
    LQMallFilterItemsTopBar *bar = nullptr;
};

// Measures text in the same font the test expects the tag buttons to use, so widths can be
// compared within a point.
qreal width14(const QString &text) { return QFontMetricsF(Fonts::named("Helvetica", 14)).horizontalAdvance(text); }

TEST(MallFilterTagBar, TagsRunRightFromX45TenPointsApart) {
    Bar b(kFour);
    const QList<Button *> buttons = b.bar->filterItemBtns();
    ASSERT_EQ(buttons.size(), 4);
    qreal x = 45;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString title = kFour[i].name() + "   ";
        EXPECT_EQ(buttons[i]->title(), title);
        EXPECT_EQ(View::tag(buttons[i]), 100 + i);
        const QRectF frame = View::frame(buttons[i]);
        EXPECT_NEAR(frame.x(), x, 1);
        EXPECT_DOUBLE_EQ(frame.y(), 10);
        EXPECT_NEAR(frame.width(), width14(title) + 20, 1);
        EXPECT_DOUBLE_EQ(frame.height(), 25);
        // Each following tag starts 10 points past the right edge of the one before, so x builds
        // up as a running sum.
        x = frame.right() + 10;
    }
    // The total width ends exactly at the last tag's right edge, with no trailing gap added.
    EXPECT_DOUBLE_EQ(b.bar->btnsTotalWidth(), View::frame(buttons.last()).right());
    const QRectF clear = View::frame(b.bar->clearAllFilterItemsBtn());
    EXPECT_DOUBLE_EQ(clear.x(), 10);
    EXPECT_NEAR(clear.y(), (44 - clear.height()) / 2, 1);
    EXPECT_GT(clear.width(), 0);
}

TEST(MallFilterTagBar, TapsOnlyTellTheDelegate) {
    Bar b(kFour);
    b.bar->setProductCountLabelText("2件");
    b.tap(b.bar->filterItemBtns().at(0));
    b.tap(b.bar->clearAllFilterItemsBtn());
    // The fourth tag lies past the edge: the shopper slides the strip to it.
    Finger(b.bar).drag(QPointF(300, 22), QPointF(20, 22));
    QCoreApplication::processEvents();
    EXPECT_GT(b.bar->contentOffset().x(), 100);
    QWidget *fourth = b.bar->filterItemBtns().at(3);
    ASSERT_TRUE(b.bar->rect().contains(fourth->mapTo(b.bar, fourth->rect().center())));
    b.tap(fourth);
    // Only the delegate hears about the taps: the first tag's "brands:102", the clear button, then
    // the scrolled-to fourth tag's "price:6".
    EXPECT_EQ(b.recorder.events, (QStringList{"brands:102", "clear", "price:6"}));
    // The bar itself keeps every tag.
    EXPECT_EQ(b.bar->filterItemBtns().size(), 4);
    EXPECT_EQ(b.bar->filterItems().size(), 4);
}

// When the tags overflow, the count follows them 10 points past the last tag. Otherwise its right
// edge sits at 315, which is 320 minus 5. In both cases the content width is the tags' end plus
// 10, the label width and 5, and it exceeds 320 exactly when the tags overflow.
TEST(MallFilterTagBar, CountSitsAtTheRightEdgeOrAfterTheTags) {
    struct Case {
        const char *name;
        QList<FilterItemData> items;
        bool overflows;
    };
    const Case cases[] = {{"none", {}, false}, {"one short", {kFour[3]}, false}, {"four long", kFour, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bar b(c.items);
        // Nothing to scroll to until the count is set.
        EXPECT_TRUE(b.bar->contentSize().isEmpty());
        // A whitespace-only count is treated as no count: the label stays empty and the content
        // size stays empty.
        b.bar->setProductCountLabelText("   ");
        EXPECT_TRUE(b.bar->contentSize().isEmpty());
        EXPECT_TRUE(b.bar->productCountLabel()->text().isEmpty());
        b.bar->setProductCountLabelText("45件");
        const QRectF count = View::frame(b.bar->productCountLabel());
        EXPECT_EQ(b.bar->productCountLabel()->text(), "45件");
        // In 10 points, whole.
        EXPECT_EQ(b.bar->productCountLabel()->font().pixelSize(), 10);
        // Allowing half a point below the measured advance checks that the label is at least as
        // wide as "45件", so the text is not clipped.
        EXPECT_GE(count.width(), QFontMetricsF(b.bar->productCountLabel()->font()).horizontalAdvance("45件") - 0.5);
        const qreal end = b.bar->btnsTotalWidth();
        if (c.overflows)
            EXPECT_NEAR(count.x(), end + 10, 1);
        else
            EXPECT_NEAR(count.right(), 320 - 5, 1);
        EXPECT_NEAR(count.y(), (44 - count.height()) / 2, 1);
        EXPECT_NEAR(b.bar->contentSize().width(), end + 10 + count.width() + 5, 1);
        EXPECT_DOUBLE_EQ(b.bar->contentSize().height(), 44);
        EXPECT_EQ(b.bar->contentSize().width() > 320, c.overflows);
    }
}

}  // namespace
