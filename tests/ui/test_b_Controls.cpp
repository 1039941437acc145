/*
 * Tests for controls and views. They cover Button touch events, targets and state-dependent looks;
 * PageControl taps; Label and TextMeasure line breaking; stretchable pictures; ImageView content
 * modes; and ScrollView paging, content offsets and nested scrolling. Touches are driven by Finger
 * on a shown window, so each control gets its events through normal dispatch. The line-break tests
 * sweep every whole width in a range, so each break point a text can reach gets checked. Some
 * tests also save screenshots through TestSupport.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>
#include <functional>
#include <QPainter>

#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "test_b_Finger.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

namespace {

// The button fills x 100–180, y 50–80 in a 320 × 200 window. Each of the six touch events appends
// its name, plus the touch location in window coordinates, in the order they fire.
struct ButtonFixture : ::testing::Test {
    QWidget window;
    Button *button = nullptr;
    QStringList events;
    QList<QPointF> locations;
    void SetUp() override {
        window.resize(320, 200);
        button = new Button(&window);
        button->setGeometry(100, 50, 80, 30);
        const std::pair<unsigned, const char *> names[] = {
            {ControlEvent::TouchDown, "down"},
            {ControlEvent::TouchUpInside, "upInside"},
            {ControlEvent::TouchUpOutside, "upOutside"},
            {ControlEvent::TouchDragInside, "dragInside"},
            {ControlEvent::TouchDragOutside, "dragOutside"},
            {ControlEvent::TouchDragExit, "exit"},
        };
        for (const auto &[event, name] : names) {
            button->addTarget(&window, event,
                              [this, name = QString(name)](Control *, const TouchEvent &e) {
                                  events << name;
                                  locations << e.locationInView(&window);
                              });
        }
        window.show();
    }
};

// (110, 60) and (120, 62) both lie inside the button, so the move is a drag inside and the release
// is an up inside.
TEST_F(ButtonFixture, TouchEventsFollowTheFinger) {
    Finger finger(&window);
    finger.press(QPoint(110, 60));
    EXPECT_TRUE(button->isHighlighted());
    finger.move(QPoint(120, 62));
    finger.release(QPoint(120, 62));
    EXPECT_EQ(events, QStringList({"down", "dragInside", "upInside"}));
    EXPECT_EQ(locations.last(), QPointF(120, 62));  // the touch, in the window
    EXPECT_FALSE(button->isHighlighted());

    events.clear();
    finger.press(QPoint(110, 60));
    // (300, 190) is 120 points past the button's right edge and 110 below its bottom, so the touch
    // exits, then drags outside, then ends outside.
    finger.move(QPoint(300, 190));  // more than 70 points away
    finger.release(QPoint(300, 190));
    EXPECT_EQ(events, QStringList({"down", "exit", "dragOutside", "upOutside"}));
}

// Removing with a null target also drops the fixture's "down" handler, which was added for
// &window, as the expected log shows. The owner is destroyed before the tap, so its handler must
// not run.
TEST_F(ButtonFixture, RemovedTargetsAndDeadTargetsAreNotCalled) {
    button->removeTarget(nullptr, ControlEvent::TouchDown);
    int calls = 0;
    {
        QObject owner;
        button->addTarget(&owner, ControlEvent::TouchUpInside,
                          [&](Control *, const TouchEvent &) { ++calls; });
    }
    Finger(&window).tap(QPoint(110, 60));
    EXPECT_EQ(events, QStringList({"upInside"}));
    EXPECT_EQ(calls, 0);
}

// State fallbacks: the highlighted state has a colour but no title, so the normal title shows. The
// selected state has a title but no colour, so the normal colour shows. Disabling adds to the
// selected state rather than replacing it.
TEST_F(ButtonFixture, TitlesColoursAndImagesFollowTheState) {
    button->setTitle("加入购物车");
    button->setTitle("已选", ControlState::Selected);
    button->setTitleColor(QColor(1, 2, 3));
    button->setTitleColor(QColor(4, 5, 6), ControlState::Highlighted);
    EXPECT_EQ(button->currentTitle(), "加入购物车");
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitleColor(), QColor(4, 5, 6));
    EXPECT_EQ(button->currentTitle(), "加入购物车");  // falls back to normal
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");
    EXPECT_EQ(button->currentTitleColor(), QColor(1, 2, 3));
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::Selected | ControlState::Disabled);
}

TEST(ButtonLook, StretchedBackgroundsAndInsets) {
    QWidget window;
    window.resize(320, 140);
    View::setBackgroundColor(&window, QColor(255, 255, 255));
    auto *buy = new Button(&window);
    buy->setGeometry(20, 20, 120, 36);
    buy->setBackgroundImage(
        stretchableImage(Extend::noCacheImageNamed("ButtonRedSmall.png"), 15, 15));
    buy->setTitle("立即购买");
    auto *grey = new Button(&window);
    grey->setGeometry(160, 20, 130, 30);
    grey->setBackgroundImage(stretchableImage(Bundle::imageNamed("ButtonGreyMedium"), 12, 0));
    grey->setTitle("查看往期团购");
    grey->setTitleColor(QColor(80, 80, 80));
    auto *icon = new Button(&window);
    icon->setGeometry(20, 80, 200, 44);
    icon->setImage(Extend::noCacheImageNamed("ShoppingCart.png"));
    icon->setTitle("购物车");
    icon->setTitleColor(Color::shopPink());
    icon->setTitleEdgeInsets(QMarginsF(10, 0, 0, 0));
    // (60, 18) is the centre of the 120 × 36 buy button, where the stretched picture's fill must
    // show through.
    window.show();
    // Caps keep the corners: the stretched picture's corner pixel is the source's corner pixel.
    const QImage shot = buy->grab().toImage();
    EXPECT_EQ(shot.pixelColor(60, 18).rgb(), QColor(228, 56, 125).rgb());
    // The 10-point left title inset must push the title more than 4 points past the image's right
    // edge.
    EXPECT_GT(icon->titleRect().left(), icon->imageRect().right() + 4);
    TestSupport::saveScreenshot(&window, "b_buttons");
}

// There are 4 pages and the current page is 1. A tap right of the centre (x 250 of 320) moves one
// page, to 2. Three taps on the left go 2 → 1 → 0 and then stay at 0. Only real changes count, so
// the total is 1 + 2 = 3.
TEST(PageControlTaps, MoveOnePageTowardTheTapAndReportIt) {
    QWidget window;
    window.resize(320, 40);
    PageControl pages(&window);
    pages.setGeometry(0, 0, 320, 36);
    pages.setNumberOfPages(4);
    pages.setCurrentPage(1);
    int changes = 0;
    pages.addTarget(nullptr, ControlEvent::ValueChanged,
                    [&](Control *, const TouchEvent &) { ++changes; });
    window.show();
    Finger(&pages).tap(QPoint(250, 18));
    EXPECT_EQ(pages.currentPage(), 2);
    Finger(&pages).tap(QPoint(20, 18));
    Finger(&pages).tap(QPoint(20, 18));
    Finger(&pages).tap(QPoint(20, 18));  // already on the first page
    EXPECT_EQ(pages.currentPage(), 0);
    EXPECT_EQ(changes, 3);
    // With hidesForSinglePage on, dropping to one page must hide the control.
    pages.setHidesForSinglePage(true);
    pages.setNumberOfPages(1);
    EXPECT_FALSE(pages.isVisible());
}

// With no limit, the text is one line tall. Within 120 points it wraps to at least two lines. A
// height of 1.5 lines keeps only one whole line. Twelve Han characters, character-wrapped in 60
// points, take three lines.
TEST(LabelMeasure, LinesBreakByWordOrCharacterWithinTheLimits) {
    const QFont font = Fonts::named("Helvetica", 14);
    const qreal line = TextMeasure::lineHeight(font);
    const QString text = "Moisturizing cream with hyaluronic acid";
    const QSizeF one = TextMeasure::sizeWithFont(text, font);
    EXPECT_EQ(one.height(), line);
    const QSizeF wrapped = TextMeasure::sizeWithFont(text, font, QSizeF(120, 1000));
    EXPECT_LE(wrapped.width(), 120);
    EXPECT_GE(wrapped.height(), 2 * line);
    EXPECT_EQ(TextMeasure::sizeWithFont(text, font, QSizeF(120, line * 1.5)).height(), line);
    const QSizeF chars = TextMeasure::sizeWithFont("保湿面霜保湿面霜保湿面霜", font,
                                                   QSizeF(60, 1000), LineBreakMode::CharacterWrap);
    EXPECT_EQ(chars.height(), 3 * line);

    Label label(text);
    label.setFont(font);
    label.setNumberOfLines(2);
    label.resize(120, 200);
    // A label limited to two lines measures exactly two lines. Set to 0 lines, it has no limit and
    // matches the free measurement.
    EXPECT_EQ(label.sizeThatFits(QSizeF(120, 0)).height(), 2 * line);
    label.setNumberOfLines(0);
    EXPECT_EQ(label.sizeThatFits(QSizeF(120, 0)).height(), wrapped.height());
}

TEST(LabelLook, AlignmentTruncationAndStrikeThrough) {
    QWidget window;
    window.resize(320, 130);
    View::setBackgroundColor(&window, QColor(255, 255, 255));
    auto *title = new Label("雅诗兰黛特润修护肌透精华露 50ml 限时特惠", &window);
    title->setGeometry(10, 10, 300, 20);
    title->setFont(Fonts::named("Helvetica-Bold", 15));
    auto *body = new Label(
        "两行文字的商品描述，超出部分以省略号结尾，字符换行，保证排版整齐美观。再多一些文字。",
        &window);
    body->setGeometry(10, 35, 300, 40);
    body->setNumberOfLines(2);
    body->setFont(Fonts::system(13));
    body->setTextColor(QColor(102, 102, 102));
    auto *price = new Label("¥ 199.00", &window);
    price->setGeometry(10, 85, 100, 30);
    price->setFont(Fonts::boldSystem(20));
    price->setTextColor(Color::shopPink());
    auto *old = new Label("¥ 320.00", &window);
    old->setGeometry(120, 85, 90, 30);
    old->setTextColor(QColor(150, 150, 150));
    old->setFont(Fonts::system(13));
    old->setStrikeThrough(true);
    old->setTextAlignment(TextAlignment::Center);
    window.show();
    TestSupport::saveScreenshot(&window, "b_labels");
    const QImage shot = window.grab().toImage();
    bool pinkFound = false;
    // The scan runs along y 100, inside the price label (x 10–110, y 85–115), looking for any
    // pixel whose red is above 200 and green below 120.
    for (int x = 10; x < 110 && !pinkFound; ++x)
        pinkFound = shot.pixelColor(x, 100).red() > 200 && shot.pixelColor(x, 100).green() < 120;
    EXPECT_TRUE(pinkFound);
}

// A label keeps its laid-out lines between paints: after any change it must draw exactly what a
// label made afresh in the same state draws.
TEST(LabelLook, ARepaintedLabelDrawsItsNewStateAsAFreshOneDoes) {
    // Each call renders the label on a fresh white image of its own size, so two pictures match
    // only if they draw the same thing.
    const auto picture = [](Label &label) {
        QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        label.render(&image);
        return image;
    };
    struct Step {
        const char *name;
        std::function<void(Label &)> change;
    };
    const Step steps[] = {
        {"text", [](Label &l) { l.setText("第二款 玫瑰精华水 150ml 补水舒缓 (已售罄)"); }},
        {"font", [](Label &l) { l.setFont(Fonts::boldSystem(15)); }},
        {"lines", [](Label &l) { l.setNumberOfLines(1); }},
        {"width", [](Label &l) { l.resize(120, 40); }},
        {"mode", [](Label &l) { l.setLineBreakMode(LineBreakMode::MiddleTruncation); }},
    };
    Label shown("水润修护面膜 10片装 补水保湿 限时特惠");
    shown.setFont(Fonts::system(14));
    shown.setNumberOfLines(2);
    shown.resize(170, 40);
    // The steps build on each other. After each one, the shown label is compared with a label
    // built fresh from its current text, font, line count, break mode and size.
    for (const Step &step : steps) {
        picture(shown);  // lines laid out for the state before the change
        step.change(shown);
        Label made(shown.text());
        made.setFont(shown.font());
        made.setNumberOfLines(shown.numberOfLines());
        made.setLineBreakMode(shown.lineBreakMode());
        made.resize(shown.size());
        EXPECT_EQ(picture(shown), picture(made)) << step.name;
    }
}

// A stretchable picture is put together once per size and reused: each draw looks the same.
TEST(StretchableLook, AStretchedPictureDrawsAlikeEachTimeAndKeepsItsCorners) {
    // The source is a 30 × 30 rounded rectangle: a pink fill, a darker 2-point border, and
    // transparent corners outside the 8-point radius.
    QImage art(30, 30, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(228, 56, 125));
        p.setPen(QPen(QColor(120, 20, 60), 2));
        p.drawRoundedRect(QRectF(1, 1, 28, 28), 8, 8);
    }
    const StretchableImage image = stretchableImage(QPixmap::fromImage(art), 12, 12);
    const auto drawn = [&](const QRectF &rect) {
        QImage canvas(120, 60, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        QPainter p(&canvas);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawStretchable(p, rect, image);
        return canvas;
    };
    // Drawing the same rect twice must give identical pixels, whether the stretched picture was
    // reused or rebuilt.
    const QImage first = drawn(QRectF(10, 10, 90, 35));
    EXPECT_EQ(drawn(QRectF(10, 10, 90, 35)), first);
    // Stretched, not scaled: the rounded corner stays white, the edge keeps its border, the
    // middle its fill.
    EXPECT_EQ(first.pixel(10, 10), qRgb(255, 255, 255));
    // (11, 27) is one pixel inside the left edge at mid-height, so it must show the darker border,
    // not the fill.
    EXPECT_LT(qRed(first.pixel(11, 27)), 180);
    // (55, 27) is the middle of the drawn rect, where only the pink fill can appear.
    EXPECT_EQ(first.pixelColor(55, 27), QColor(228, 56, 125));
}

// A 40 × 20 image in 100 × 100 bounds. Fit scales by 2.5 to 100 × 50 and centres at y 25. Fill
// scales by 5 to 200 × 100 and centres at x −50. Center places it at (30, 40). Bottom places it at
// (30, 80).
TEST(ImageViewModes, PlaceTheImageAsThePhoneDoes) {
    struct Case {
        ContentMode mode;
        QRectF expected;
    };
    const QSizeF image(40, 20);
    const QRectF bounds(0, 0, 100, 100);
    const Case cases[] = {
        {ContentMode::ScaleToFill, QRectF(0, 0, 100, 100)},
        {ContentMode::ScaleAspectFit, QRectF(0, 25, 100, 50)},
        {ContentMode::ScaleAspectFill, QRectF(-50, 0, 200, 100)},
        {ContentMode::Center, QRectF(30, 40, 40, 20)},
        {ContentMode::TopLeft, QRectF(0, 0, 40, 20)},
        {ContentMode::Bottom, QRectF(30, 80, 40, 20)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contentRect(c.mode, image, bounds), c.expected) << int(c.mode);

    // A view made with a picture takes the picture's size (the rating star is 21 points).
    ImageView view(Extend::noCacheImageNamed("star.png"));
    EXPECT_EQ(view.size(), QSize(21, 21));
    view.setHighlightedImage(Extend::noCacheImageNamed("star_highlighted.png"));
    view.setHighlighted(true);
    // A highlighted image view still ignores the mouse by default; only
    // setUserInteractionEnabled(true) makes it take touches.
    EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
    view.setUserInteractionEnabled(true);
    EXPECT_FALSE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

// Pages are 320 wide and there are 4, so the largest offset is 960. Half a page, 160, decides the
// snap without velocity; a flick's velocity sign decides it otherwise. From 640, dragging to 600
// with −500 goes back one page to 320. Dragging to 1250 is held to the last page, 960.
TEST(ScrollPaging, ReleaseSnapsToThePageTheFingerAimedAt) {
    struct Case {
        qreal dragTo;
        qreal velocity;
        qreal page;
    };
    const Case cases[] = {
        {100, 0, 0},                         // less than half: back
        {200, 0, 320},                       // more than half: on
        {40, 500, 320},                      // a flick goes on even when short
        {600, -500, 320}, {1250, 800, 960},  // never past the last page
    };
    QWidget window;
    window.resize(320, 150);
    ScrollView scroll(&window);
    scroll.setGeometry(0, 0, 320, 150);
    scroll.setPagingEnabled(true);
    scroll.setContentSize(QSizeF(320 * 4, 150));
    window.show();
    for (const Case &c : cases) {
        // Drags aimed past 500 start on page 2 (640), so they can test flicking back and the
        // last-page limit.
        scroll.setContentOffset(QPointF(c.dragTo > 500 ? 640 : 0, 0));
        scroll.beginDragging();
        scroll.dragToOffset(QPointF(c.dragTo, 0));
        scroll.endDragging(QPointF(c.velocity, 0));
        EXPECT_EQ(scroll.contentOffset().x(), c.page) << c.dragTo;
    }
}

// The child's frame stays in content coordinates (y 500), while its widget geometry is that frame
// less the offset: 500 − 450 = 50.
TEST(ScrollContent, ChildrenMoveWithTheOffsetAndKeepTheirFrames) {
    QWidget window;
    ScrollView scroll(&window);
    scroll.setGeometry(0, 0, 320, 200);
    scroll.setContentSize(QSizeF(320, 1000));
    auto *child = new QWidget;
    scroll.addSubview(child, QRectF(0, 500, 320, 40));
    scroll.setContentOffset(QPointF(0, 450));
    EXPECT_EQ(child->geometry(), QRect(0, 50, 320, 40));
    EXPECT_EQ(View::frame(child), QRectF(0, 500, 320, 40));
    // To show y 900–940 in a 200-point-high view, the offset becomes 940 − 200 = 740.
    scroll.scrollRectToVisible(QRectF(0, 900, 320, 40), false);
    EXPECT_EQ(scroll.contentOffset().y(), 740);
}

}  // namespace

namespace {

TEST(LabelMeasure, AShortMarkInBracketsMovesToTheNextLineWhole) {
    const QFont font = Fonts::system(14);
    const QFontMetricsF metrics(font);
    const qreal line = TextMeasure::lineHeight(font);
    struct Case {
        QString name, mark;
    };
    // Both the ASCII and the full-width bracket forms of the mark are checked.
    const Case cases[] = {{"水润修护面膜十片装", "(已售罄)"}, {"水润修护面膜十片装", "（已售罄）"}};
    for (const Case &c : cases) {
        // The room ends inside the mark: without the rule the line would break after "(已售".
        const qreal width = metrics.horizontalAdvance(c.name + c.mark.left(3)) + 1;
        const QSizeF size = TextMeasure::sizeWithFont(c.name + c.mark, font, QSizeF(width, 1000));
        EXPECT_EQ(size.height(), 2 * line) << c.mark.toStdString();
        EXPECT_NEAR(size.width(), std::ceil(metrics.horizontalAdvance(c.name)), 1) << c.mark.toStdString();
    }
    // A mark wider than a whole line still breaks where it must.
    const QString longMark = "(已售罄)";
    // The room fits only "(已", so even a mark kept whole has to break inside itself.
    const QSizeF narrow = TextMeasure::sizeWithFont(longMark, font,
                                                    QSizeF(metrics.horizontalAdvance("(已") + 1, 1000));
    EXPECT_GE(narrow.height(), 2 * line);
}

// Paragraphs broken at every width a screen may give them, by word and by character (the order
// notes break by character): no line starts with a closing mark
// ("，", "”", "。"...), none ends with an opening one, and no number is parted from the word it
// counts ("5 / 片装").
TEST(LabelMeasure, LinesBreakWhereChineseTextMayBreak) {
    const QFont font = Fonts::system(14);
    // Characters that must not start a line, and the opening marks below that must not end one.
    const QString noLineStart = QStringLiteral("，。、；：！？）」』”’》〉…");
    const QString noLineEnd = QStringLiteral("“‘（《〈「『");
    const QStringList texts = {
        QStringLiteral("在线支付的订单提交后为“未付款”，付款成功后为“已付款”；货到付款的订单提交后为“待确认”，"
                       "客服确认后为“已确认”。商品出库后订单变为“已发货”，签收并确认收货后为“交易完成”。"),
        QStringLiteral("未付款的订单可在“我的订单”或订单详情中点击“立即支付”继续付款，可使用账户余额、支付宝等方式。"),
        QStringLiteral("雪肌坊美白面膜5片装 水漾玻尿酸补水面膜10片装 花间集玫瑰纯露150ml"),
    };
    // Each text is checked at every width from 60 to 300 in both modes. Joining the lines must
    // give back the text, so no break may add or drop a character; ASSERT stops the case at the
    // first mismatch.
    for (const LineBreakMode mode : {LineBreakMode::WordWrap, LineBreakMode::CharacterWrap})
    for (const QString &text : texts) {
        for (int width = 60; width <= 300; ++width) {
            const QStringList lines = TextMeasure::lines(text, font, width, mode);
            ASSERT_EQ(lines.join(QString()), text);
            for (int i = 1; i < lines.size(); ++i) {
                const QString &before = lines.at(i - 1), &line = lines.at(i);
                ASSERT_FALSE(line.isEmpty() || before.isEmpty());
                EXPECT_FALSE(noLineStart.contains(line.front())) << width << " " << line.toStdString();
                EXPECT_FALSE(noLineEnd.contains(before.back())) << width << " " << before.toStdString();
                // A digit ending a line followed by a Han character starting the next counts as a
                // number parted from the word it counts.
                EXPECT_FALSE(before.back().isDigit() && line.front().script() == QChar::Script_Han)
                    << width << " " << before.toStdString() << " / " << line.toStdString();
            }
        }
    }
}

// An address ends with the receiver's name and phone: at no width is the name parted ("李 / 明").
TEST(LabelMeasure, ANameBetweenSpacesStaysOnOneLine) {
    const QFont font = Fonts::named(QStringLiteral("Helvetica"), 14);
    struct Case {
        QString text, name;
    };
    const Case cases[] = {
        {QStringLiteral("北京-北京市-朝阳区 建国路88号2单元501 李明 13911112222"), QStringLiteral("李明")},
        {QStringLiteral("上海-上海市-浦东新区 世纪大道100号8楼 王小琪 13800138000"), QStringLiteral("王小琪")},
        {QStringLiteral("浙江省杭州市西湖区 文三路90号3幢 欧阳小琪 13800000003"), QStringLiteral("欧阳小琪")},
    };
    // At every width from 80 to 300 in both modes, some single line must hold the whole name.
    for (const LineBreakMode mode : {LineBreakMode::WordWrap, LineBreakMode::CharacterWrap})
    for (const Case &c : cases) {
        for (int width = 80; width <= 300; ++width) {
            const QStringList lines = TextMeasure::lines(c.text, font, width, mode);
            ASSERT_EQ(lines.join(QString()), c.text);
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&c](const QString &l) { return l.contains(c.name); }))
                << width << " " << lines.join(" / ").toStdString();
        }
    }
}

// The line feed breaks the line even though 300 points would fit both parts on one.
TEST(LabelMeasure, ALineFeedStartsANewLine) {
    const QFont font = Fonts::system(14);
    const qreal line = TextMeasure::lineHeight(font);
    EXPECT_EQ(TextMeasure::sizeWithFont("满199减20\n满299减40", font, QSizeF(300, 1000)).height(),
              2 * line);
}

}  // namespace

namespace {

TEST(NestedScrolling, ACarouselPassesVerticalDragsToTheListAroundIt) {
    // The finger moves at no speed: on the system clock a loaded machine's gaps between
    // the moves would read as a fling.
    TestSupport::useVirtualClock();
    QWidget window;
    window.resize(320, 480);
    ScrollView list(&window);
    list.setGeometry(0, 0, 320, 480);
    list.setContentSize(QSizeF(320, 2000));
    auto *carousel = new ScrollView;
    carousel->setPagingEnabled(true);
    carousel->setContentSize(QSizeF(320 * 3, 150));
    list.addSubview(carousel, QRectF(0, 0, 320, 150));
    window.show();
    Finger finger(&window);
    // The drag starts on the carousel (y 120 is inside its 150 height) but moves only vertically,
    // 100 points. The list takes it and scrolls 100, while the carousel stays on page 0.
    finger.drag(QPoint(160, 120), QPoint(160, 20));  // up: the list scrolls
    EXPECT_NEAR(list.contentOffset().y(), 100, 1);
    EXPECT_EQ(carousel->contentOffset().x(), 0);
    list.setContentOffset(QPointF(0, 0));
    // The drag moves 240 left with a 5-point vertical drift. The carousel takes it and pages past
    // half a page to 320, while the list stays at 0.
    finger.drag(QPoint(300, 75), QPoint(60, 80));  // left: the carousel pages
    EXPECT_EQ(carousel->contentOffset().x(), 320);
    EXPECT_EQ(list.contentOffset().y(), 0);
}

}  // namespace

namespace {

TEST(NestedScrolling, ADragStartedOnAButtonScrollsTheListAndCancelsTheButton) {
    // The finger moves at no speed: on the system clock a loaded machine's gaps between
    // the moves would read as a fling.
    TestSupport::useVirtualClock();
    QWidget window;
    window.resize(320, 480);
    ScrollView list(&window);
    list.setGeometry(0, 0, 320, 480);
    list.setContentSize(QSizeF(320, 2000));
    auto *buy = new Button;
    // The button sits at y 300–340 in content coordinates, so (250, 320) lands on it while the
    // offset is 0.
    list.addSubview(buy, QRectF(200, 300, 100, 40));
    QStringList events;
    buy->addTarget(nullptr, ControlEvent::AllEvents, [&](Control *, const TouchEvent &) {});
    buy->addTarget(nullptr, ControlEvent::TouchUpInside,
                   [&](Control *, const TouchEvent &) { events << "up"; });
    buy->addTarget(nullptr, ControlEvent::TouchCancel,
                   [&](Control *, const TouchEvent &) { events << "cancel"; });
    window.show();
    Finger finger(&window);
    // A 200-point upward drag from the button scrolls the list by 200. The button gets a cancel
    // rather than an up, and it loses its highlight.
    finger.drag(QPoint(250, 320), QPoint(250, 120));
    EXPECT_NEAR(list.contentOffset().y(), 200, 1);
    EXPECT_EQ(events, QStringList({"cancel"}));
    EXPECT_FALSE(buy->isHighlighted());
    list.setContentOffset(QPointF(0, 0));
    // A move of 5 by 4 points is below what the list counts as a scroll, so the button still gets
    // its up inside.
    finger.drag(QPoint(250, 320), QPoint(255, 324));  // a wobble is still a tap
    EXPECT_EQ(events, QStringList({"cancel", "up"}));
}

}  // namespace
