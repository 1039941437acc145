/*
 * Tests for table cells and labels. The product cells are checked for default layout, price text
 * and the frame hooks a subclass can override. Cells placed in a shown TestWindow are tapped
 * through Finger, and Recorder collects every delegate callback together with its index path.
 * Border and background painting are checked pixel by pixel on cells rendered into transparent
 * images. Other tests compare text, switch and check-box cell frames across table styles, the
 * corner mask of the grouped background, badge widths by digit count, and the layout rules of
 * several label types. Tests that change network status put it back at the end.
 */
#include <gtest/gtest.h>

#include <QJsonValue>

#include "ViewsTestSupport.h"
#include "foundation/ShellHooks.h"
#include "platform/Fonts.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Controls.h"
#include "views/FormCells.h"
#include "views/LQLableAndTextFieldCell.h"
#include "views/Labels.h"

namespace {

// Overrides both frame hooks: a 300 × 95 cell with a 75-point image at x 20, so the labels start
// at 105 = 20 + 75 + 10.
class CartCell : public LQBaseProductCell {
public:
    using LQBaseProductCell::LQBaseProductCell;
    void setCellFrame() override { View::setFrame(this, QRectF(0, 0, 300, 95)); }
    void setProductImageFrame() override { View::setFrame(m_productImage, QRectF(20, 10, 75, 75)); }
};

// One recorder serves as all four delegates and keeps each callback's index path, and for the
// switch the new state, in call order.
class Recorder : public LQBaseProductCellDelegate, public LQBaseImageCellDelegate, public LQLargeButtonCellDelegate,
                 public LQSwitchTableViewCellDelegate {
public:
    void buyButtonClickedWithIndexPath(const std::optional<IndexPath> &p) override { buys.append(p); }
    void tapCellImageWithCellIndexPath(const std::optional<IndexPath> &p) override { pictureTaps.append(p); }
    void largeButtonClickedWitnIndexPath(const std::optional<IndexPath> &p) override { large.append(p); }
    void changeSwitch(bool on, const std::optional<IndexPath> &p) override { switches.append({on, p}); }
    QList<std::optional<IndexPath>> buys, pictureTaps, large;
    QList<std::pair<bool, std::optional<IndexPath>>> switches;
};

TEST(ProductCell, DefaultLayoutAndPrices) {
    std::unique_ptr<LQBaseProductCell> cell(createCell<LQBaseProductCell>("P"));
    // Default layout: a 100-point image at 10, the name at 120 = 10 + 100 + 10, and a 185-wide
    // name ending at 305.
    EXPECT_EQ(View::frame(cell->productImage()), QRectF(10, 10, 100, 100));
    EXPECT_EQ(View::frame(cell->productNameLabel()), QRectF(120, 10, 185, 40));
    EXPECT_EQ(View::frame(cell->buyButton()), QRectF(260, 75, 50, 45));
    // Trailing zeros are dropped, so "12.00" shows as "12", and the yuan sign starts where the
    // price text ends.
    cell->setDiscountedPriceLabelText(QJsonValue("12.00"));
    EXPECT_EQ(cell->discountedPriceLabel()->text(), "12");
    const QRectF price = View::frame(cell->discountedPriceLabel());
    const QRectF yuan = View::frame(cell->discountedPriceYuanLabel());
    EXPECT_EQ(price.x(), 120);
    EXPECT_NEAR(yuan.x(), price.right(), 1);  // the sign follows the price at once
    // The original price gets the 元 suffix and a strike line, and is placed 5 after the yuan sign.
    cell->setOriginPriceLabelText(QJsonValue("99.5"));
    EXPECT_EQ(cell->originalPriceLabel()->text(), "99.5元");
    EXPECT_TRUE(cell->originalPriceLabel()->enabled_middleLine());
    EXPECT_NEAR(View::frame(cell->originalPriceLabel()).x(), yuan.right() + 5, 1);
    EXPECT_EQ(cell->discountLabel()->text(), "");
    // A JSON value that is not a string shows "0".
    cell->setDiscountedPriceLabelText(QJsonValue());  // not a text: "0"
    EXPECT_EQ(cell->discountedPriceLabel()->text(), "0");
}

TEST(ProductCell, SubclassHooksMoveTheLabelsAndButton) {
    std::unique_ptr<CartCell> cell(createCell<CartCell>("C"));
    // The name still ends at 305, now 200 wide. The buy button keeps its 45 height and ends at 95,
    // the bottom of this 95-high cell.
    EXPECT_EQ(View::frame(cell->productNameLabel()), QRectF(105, 10, 200, 40));
    EXPECT_EQ(View::frame(cell->buyButton()), QRectF(260, 50, 50, 45));
    cell->setDiscountedPriceLabelText(QJsonValue("5"));
    EXPECT_EQ(View::frame(cell->discountedPriceLabel()).x(), 105);
}

TEST(ProductCell, ButtonStylesAndBuyReport) {
    TestWindow window;
    auto *cell = createCell<LQBaseProductCell>("P");
    cell->setParent(window.host());
    cell->show();
    Recorder recorder;
    cell->setDelegate(&recorder);
    cell->setCellIndexPath(IndexPath{1, 4});
    // Tapping at button-local (20, 20) reports the index path stored on the cell.
    Finger(cell->buyButton()).tap(QPointF(20, 20));
    EXPECT_EQ(recorder.buys, (QList<std::optional<IndexPath>>{IndexPath{1, 4}}));
    // The share style retitles the button and shrinks it to 43 × 23 at (267, 80).
    cell->setShareButtonUIStyle();
    EXPECT_EQ(cell->buyButton()->title(), "分享");
    EXPECT_EQ(View::frame(cell->buyButton()), QRectF(267, 80, 43, 23));
    cell->setSoldOutButtonUIStyle();
    EXPECT_TRUE(cell->buyButton()->isHidden());
    // The discount text gets the 折 suffix.
    cell->setDiscountLabelText("7.5");
    EXPECT_EQ(cell->discountLabel()->text(), "7.5折");
}

TEST(ProductCell, PicturesNotAllowedShowTapToLoadAndReportNoTap) {
    TestWindow window;
    // With the picture setting at "0" on a cellular network, the URL is not fetched: the
    // placeholder image shows, the cell acts as the image view's delegate, and a tap reaches no
    // image-cell delegate. The port-9 loopback URL points at no server.
    UserDefaults::standard().setValue("picopen", "0");
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWWAN);
    auto *cell = createCell<LQBaseProductCell>("P");
    cell->setParent(window.host());
    cell->show();
    Recorder recorder;
    cell->setImageCellDelegate(&recorder);
    cell->setCellIndexPath(IndexPath{0, 2});
    cell->setProductImageURL("http://127.0.0.1:9/p.jpg");
    EXPECT_EQ(cell->productImage()->delegate(), cell);
    EXPECT_EQ(cell->productImage()->image().toImage(),
              Extend::noCacheImageNamed("detailapp100x100.png").toImage());
    Finger(cell->productImage()).tap(QPointF(10, 10));
    EXPECT_TRUE(recorder.pictureTaps.isEmpty());
    // A blank URL keeps the picture and the delegate.
    cell->setProductImageURL("  ");
    EXPECT_EQ(cell->imageName(), "  ");
    EXPECT_EQ(cell->productImage()->delegate(), cell);
    NetworkStatus::setCurrentNetworkStatus(NetworkStatus::ReachableViaWiFi);
}

TEST(BorderLines, StyleTwoSpansTheRowWhateverTheWidth) {
    // Style two draws its bottom line across the whole row: at x 150 of a 200-wide cell the bottom
    // pixel has the 236 red of the line, and the middle stays white.
    auto *cell = createCell<LQDoubleTextTableViewCell>("D", QRectF(0, 0, 200, 44), 0);
    QImage image(200, 44, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    cell->drawCellBorderLineStyleTwo(painter);
    painter.end();
    EXPECT_EQ(QColor(image.pixel(150, 43)).red(), 236);
    EXPECT_EQ(QColor(image.pixel(150, 20)), QColor(Qt::white));
    delete cell;
}

// The framed rows are white inside their card only; at the edges the page shows through.
TEST(BorderLines, FramedRowsLeaveTheirEdgesToThePage) {
    // Style 1 and the delivery cell both draw a white card with a border: the pixels at x 0, 5,
    // 314 and 319 stay transparent, x 10 holds the 236 border, and the inside is white.
    auto *framed = createCell<LQDoubleTextTableViewCell>("D", QRectF(0, 0, 320, 44), 1);
    auto *delivery = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "X");
    View::setFrame(delivery, QRectF(0, 0, 320, 44));
    for (TableViewCell *cell : {static_cast<TableViewCell *>(framed), static_cast<TableViewCell *>(delivery)}) {
        QImage image(320, 44, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        cell->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int x : {0, 5, 314, 319}) EXPECT_EQ(qAlpha(image.pixel(x, 20)), 0) << x;
        EXPECT_EQ(QColor(image.pixel(10, 20)).red(), 236);
        EXPECT_EQ(QColor(image.pixel(40, 40)), QColor(Qt::white));
    }
    delete framed;
    delete delivery;
}

// In a grouped table the title strip keeps inside the row's rounded outline and its border.
TEST(BorderLines, TheTitleStripKeepsInsideTheGroupOutline) {
    LQLableAndTextFieldCell cell;
    cell.resize(300, 45);
    cell.setSeparator(QColor(188, 188, 188), false);
    const struct {
        TableViewCell::GroupPosition position;
        bool roundTop;
    } cases[] = {{TableViewCell::GroupPosition::Top, true}, {TableViewCell::GroupPosition::Middle, false}};
    for (const auto &c : cases) {
        cell.setGroupPosition(c.position);
        QImage image(300, 45, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        cell.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_LT(QColor(image.pixel(0, 22)).red(), 230);  // the border shows over the strip
        EXPECT_EQ(QColor(image.pixel(40, 22)).red(), 252);  // the strip itself
        EXPECT_EQ(qAlpha(image.pixel(1, 1)) == 0, c.roundTop);
    }
}

TEST(TextCells, DoubleTextFramesFollowTheTableStyle) {
    struct Case {
        qreal width;
        int style;
        QRectF title, subtitle;
    };
    // The title ends at 170 in both styles, and the subtitle starts 5 later at 175. Style 1 keeps
    // a 20 margin on each side, for example 300 − 20 = 280, while style 0 keeps 10, so 320 − 10 =
    // 310.
    const Case cases[] = {
        {300, 1, QRectF(20, 10, 150, 24), QRectF(175, 10, 105, 24)},
        {320, 0, QRectF(10, 10, 160, 24), QRectF(175, 10, 135, 24)},
    };
    for (const Case &c : cases) {
        std::unique_ptr<LQDoubleTextTableViewCell> cell(
            createCell<LQDoubleTextTableViewCell>("D", QRectF(0, 0, c.width, 44), c.style));
        EXPECT_EQ(View::frame(cell->titleLabel()), c.title) << c.style;
        EXPECT_EQ(View::frame(cell->subTitleLabel()), c.subtitle) << c.style;
    }
}

TEST(TextCells, DoubleTextViewCellIsGreyWhileTouchedAndFindsItsArrow) {
    TestWindow window;
    auto *cell = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "X", window.host());
    View::setFrame(cell, QRectF(0, 0, 320, 40));
    cell->show();
    Finger finger(cell);
    // The grey background shows only while the finger is down, unless the cell is selected.
    finger.press(QPointF(100, 20));
    EXPECT_FALSE(cell->selectedBackgroundV()->isHidden());
    finger.release(QPointF(100, 20));
    EXPECT_TRUE(cell->selectedBackgroundV()->isHidden());
    cell->setSelected(true);
    EXPECT_FALSE(cell->selectedBackgroundV()->isHidden());
    // The arrow is found by its tag; hiding it leaves the left label shown.
    QWidget *arrow = View::viewWithTag(cell, LanQiDoubleTextViewCell::kArrowTag);
    ASSERT_NE(arrow, nullptr);
    arrow->hide();
    EXPECT_FALSE(cell->mLeftLabel()->isHidden());
}

TEST(TextCells, LargeButtonCellDefaultsAndReportsItsIndexPath) {
    TestWindow window;
    // With an empty image argument the button falls back to the red large image and takes the 10,
    // 10, 300, 44 frame.
    auto *cell = new LQLargeButtonCell("L", "", "去结算", IndexPath{0, 3}, window.host());
    cell->show();
    EXPECT_EQ(View::frame(cell->cellButton()), QRectF(10, 10, 300, 44));
    EXPECT_EQ(cell->cellButton()->backgroundImage().image.toImage(),
              Extend::noCacheImageNamed("ButtonRedLarge.png").toImage());
    Recorder recorder;
    cell->setLargeButtonCellDelegate(&recorder);
    Finger(cell->cellButton()).tap(QPointF(100, 20));
    EXPECT_EQ(recorder.large, (QList<std::optional<IndexPath>>{IndexPath{0, 3}}));
}

TEST(TextCells, TagLabelIsAPillSizedToItsText) {
    const QFont font = Fonts::system(12);
    const QSizeF text = TextMeasure::sizeWithFont("包邮", font);
    LQCornerRadiusLabel label(QPointF(5, 6), "包邮", font, std::nullopt);
    // A pill with half-height padding on each side: width = text width + text height, height =
    // text height + 2, rounded to whole pixels. A corner radius of half the height makes the ends
    // fully round.
    EXPECT_EQ(View::frame(&label), QRectF(5, 6, text.width() + text.height(), text.height() + 2).toRect());
    EXPECT_DOUBLE_EQ(View::cornerRadius(&label), (text.height() + 2) / 2);
    EXPECT_EQ(label.textColor(), QColor(Qt::white));
}

TEST(SwitchCells, SwitchCellStartsOffAndReportsATurnOnOnce) {
    TestWindow window;
    // Style 1 narrows the title to 231, 10 less than style 0's 241. This cell has no subtitle, and
    // its switch starts off.
    auto *cell = createCell<LQSwitchTableViewCell>("S", QRectF(0, 0, 320, 57), 1);
    cell->setParent(window.host());
    cell->show();
    EXPECT_FALSE(cell->customSwitch()->isOn());
    EXPECT_EQ(View::frame(cell->titleLabel()).width(), 231);
    EXPECT_EQ(cell->subTitleLabel(), nullptr);
    Recorder recorder;
    cell->setSwitchTableViewCellDelegate(&recorder);
    cell->setCellIndexPath(IndexPath{2, 0});
    // One tap turns the switch on and reports exactly once, with the cell's index path.
    Finger(cell->customSwitch()).tap(QPointF(50, 17));
    ASSERT_EQ(recorder.switches.size(), 1);
    EXPECT_TRUE(recorder.switches[0].first);
    EXPECT_EQ(recorder.switches[0].second, (IndexPath{2, 0}));

    std::unique_ptr<LQSwitchTableViewCell> plain(createCell<LQSwitchTableViewCell>("S", QRectF(0, 0, 320, 57), 0));
    EXPECT_EQ(View::frame(plain->titleLabel()).width(), 241);
}

TEST(SwitchCells, CheckBoxAndIconCells) {
    const QSizeF box = pointSize(Bundle::imageNamed("CheckBox"));
    // The check box's right edge keeps the style margin from the 320 edge: 10 for style 0 and 20
    // for style 1.
    for (auto [style, margin] : {std::pair{0, 10.0}, {1, 20.0}}) {
        std::unique_ptr<LQCheckBoxTableCell> cell(createCell<LQCheckBoxTableCell>("C", QRectF(0, 0, 320, 44), style));
        EXPECT_EQ(View::frame(cell->checkBoxImageView()).right(), qRound(320 - margin));
        cell->setCheckBoxBeSelected(true);
        EXPECT_EQ(cell->checkBoxImageView()->image().toImage(), Bundle::imageNamed("CheckBoxChecked").toImage());
    }
    EXPECT_GT(box.width(), 0);
    std::unique_ptr<LQImageAndCheckBoxCell> icon(createCell<LQImageAndCheckBoxCell>("I", QRectF(0, 0, 320, 60), 0));
    // The 40-point icon sits at 10, and the texts start at 60 = 10 + 40 + 10.
    EXPECT_EQ(View::frame(icon->cellIconImageView()), QRectF(10, 10, 40, 40));
    EXPECT_EQ(View::frame(icon->titleLabel()), QRectF(60, 10, 200, 20));
    EXPECT_EQ(View::frame(icon->subTitleLabel()), QRectF(60, 35, 200, 20));
    EXPECT_EQ(icon->subTitleLabel()->textAlignment(), TextAlignment::Left);
}

TEST(GroupedBackground, ChosenCornersAreRounded) {
    LQTableGroupedBackgroundView view(QRectF(0, 0, 300, 44));
    view.setRadius(10);
    // Value 3 rounds the two top corners and leaves the bottom ones square; 0 rounds none, so even
    // (0.5, 0.5) lies inside.
    view.setCorners(3);
    const QPainterPath path = view.maskPath(QRectF(0, 0, 300, 44));
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_FALSE(path.contains(QPointF(299, 1)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 43.5)));
    EXPECT_TRUE(path.contains(QPointF(299.5, 43.5)));
    view.setCorners(0);
    EXPECT_TRUE(view.maskPath(QRectF(0, 0, 300, 44)).contains(QPointF(0.5, 0.5)));
}

TEST(Badges, WidthsGrowWithTheDigits) {
    // The width follows the number of characters: one digit or 0 gives 22, two give 25, then each
    // further digit adds 8 (33, 41). "-5" counts as two characters, so 25.
    const std::pair<int, qreal> badge[] = {{0, 22}, {7, 22}, {12, 25}, {123, 33}, {1234, 41}, {-5, 25}};
    for (auto [value, width] : badge) EXPECT_EQ(BadgeView::backgroundWidth(value), width) << value;
    EXPECT_EQ(BadgeViewForDetail::badgeWidth(5), 14);
    EXPECT_EQ(BadgeViewForDetail::badgeWidth(100), 28);
    EXPECT_EQ(BadgeViewForDetail::textX(100), 5);
}

TEST(Labels, TextBlockFitsItsHeightOnlyWhenUnlimited) {
    // With an unlimited line count the block grows to fit its text, and a missing text shrinks it
    // to 0. A fixed line count keeps the given 20.
    TextBlock block(QRectF(0, 0, 100, 20));
    block.setText("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
    EXPECT_GT(block.height(), 20);
    block.setText(std::optional<QString>());
    EXPECT_EQ(block.height(), 0);
    TextBlock fixed(QRectF(0, 0, 100, 20));
    fixed.setNumberOfLines(1);
    fixed.setText("一二三四五六七八九十一二三四五六七八九十");
    EXPECT_EQ(fixed.height(), 20);
}

TEST(Labels, MiddleLineFollowsAlignmentAndColourKind) {
    // Empty text gives a zero-length line. Right-aligned text puts the line's start at 100 minus
    // the text width, at the label's middle height of 10.
    YKCustomMiddleLineLable label(QRectF(0, 0, 100, 20));
    label.setText("");
    EXPECT_EQ(label.middleLine().length(), 0);
    label.setText("99元");
    const qreal width = TextMeasure::sizeWithFont("99元", label.font()).width();
    label.setTextAlignment(TextAlignment::Right);
    EXPECT_NEAR(label.middleLine().x1(), 100 - width, 1e-6);
    EXPECT_EQ(label.middleLine().y1(), 10);
    // Any other colour is reused for the line with its alpha made opaque.
    EXPECT_EQ(label.middleLineColor(), Color::rgb(152, 154, 158));  // the default black is a grey
    label.setTextColor(Color::rgb(10, 20, 30, 0.5));
    EXPECT_EQ(label.middleLineColor(), Color::rgb(10, 20, 30));
}

TEST(Labels, MultipartLabelIgnoresBadIndexesButLaysOut) {
    MultipartLabel label(QRectF(0, 0, 200, 30));
    label.setContentMode(ContentMode::Center);
    // Indexes outside the two labels, 2 and −1, are ignored.
    label.updateNumberOfLabels(2);
    label.setText("¥", 0);
    label.setText("128", Fonts::boldSystem(20), 1);
    label.setText("x", 2);
    label.setText("x", -1);
    EXPECT_EQ(label.labels()[0]->text(), "¥");
    const QRectF first = View::frame(label.labels()[0]), second = View::frame(label.labels()[1]);
    // The second part starts 1 after the first, and with centred content the pair is centred on x
    // 100 of the 200-wide label.
    EXPECT_NEAR(second.x(), first.right() + 1, 1);
    EXPECT_NEAR(first.x() + (second.right() + 1 - first.x()) / 2, 100, 1.5);
}

}  // namespace

namespace {
TEST(TextCells, SelectedDoubleTextRowPaintsGrey) {
    TestWindow window;
    auto *cell = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "X", window.host());
    View::setFrame(cell, QRectF(0, 0, 320, 40));
    // The grab shows the grey 245 selected background even though selection was set before the
    // cell was shown.
    cell->setSelected(true);  // before it is on screen, as a table does
    cell->show();
    const QImage image = cell->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(150, 5)), Color::rgb(245, 245, 245));
}
}  // namespace
