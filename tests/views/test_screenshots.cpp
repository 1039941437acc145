/*
 * Builds two pages of small views, cells and controls filled with sample texts, prices and drawn
 * pictures, and saves a screenshot of each window for visual checking. A Page helper stacks each
 * view below the previous one on the window's host. TestSupport::processEvents lets layout and
 * painting run before the screenshot is taken, and a non-empty saved path is the only assertion.
 */
#include <gtest/gtest.h>

#include <QJsonValue>
#include <QPainter>

#include "ViewsTestSupport.h"
#include "platform/Fonts.h"
#include "support/TestSupport.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "views/Buttons.h"
#include "views/Controls.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/FormCells.h"
#include "views/Labels.h"
#include "views/SmallViews.h"

namespace {

// Paints a 100x100 picture of a rounded body in the given tone under a dark cap on a pale
// background, so image views show distinct coloured content without loading files.
QPixmap bottle(const QColor &tone) {
    QPixmap pixmap(100, 100);
    pixmap.fill(QColor(253, 244, 248));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tone);
    p.drawRoundedRect(QRectF(32, 38, 36, 52), 6, 6);
    p.setBrush(QColor(70, 60, 65));
    p.drawRoundedRect(QRectF(40, 18, 20, 22), 3, 3);
    return pixmap;
}

// Places views one under the other on a white page.
struct Page {
    // Gives the host a light grey fill; setAutoFillBackground is needed for a plain QWidget to
    // paint that background.
    explicit Page(QWidget *host) : host(host) {
        View::setBackgroundColor(host, Color::rgb(242, 242, 242));
        host->setAutoFillBackground(true);
    }
    // Keeps the view's current width but imposes the given x and height, places the view at the
    // running y, then moves y down by the height plus a 6-point gap: starting at 4, a 120-point
    // view leaves the next one at 130. W must be a QWidget type.
    template <class W>
    W *add(W *view, qreal x, qreal height) {
        view->setParent(host);
        const QRectF f = View::frame(view);
        View::setFrame(view, QRectF(x, y, f.width(), height));
        view->show();
        y += height + 6;
        return view;
    }
    QWidget *host;
    qreal y = 4;
};

TEST(Screenshots, CellsAndControls) {
    TestWindow window(568);
    Page page(window.host());

    const char *names[] = {"玫瑰精华保湿水 150ml 补水舒缓", "丝绒哑光口红 #06 珊瑚红"};
    const QColor tones[] = {QColor(240, 150, 180), QColor(215, 70, 90)};
    // The two product cells differ in picture tone, name and prices; the second is drawn in its
    // selected look, and its discounted price has two decimals where the first has one.
    for (int i = 0; i < 2; ++i) {
        auto *cell = createCell<LQBaseProductCell>("P");
        cell->productImage()->setImage(bottle(tones[i]));
        cell->productNameLabel()->setText(names[i]);
        cell->setDiscountedPriceLabelText(QJsonValue(i ? "69.00" : "128.5"));
        cell->setOriginPriceLabelText(QJsonValue(i ? "120" : "198"));
        if (i) cell->setSelected(true);
        page.add(cell, 0, 120);
    }
    auto *delivery = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "D");
    delivery->mLeftLabel()->setText("配送方式");
    delivery->mRightLabel()->setText("快递 免运费");
    // The frame is set before add because add keeps the current width, so the stacked cell stays
    // 320 points wide.
    View::setFrame(delivery, QRectF(0, 0, 320, 40));
    page.add(delivery, 0, 40);

    auto *balance = createCell<LQSwitchTableViewCell>("S", QRectF(0, 0, 320, 57), 1);
    balance->titleLabel()->setText("使用账户余额 (¥36.50)");
    page.add(balance, 0, 57);
    auto *pay = createCell<LQImageAndCheckBoxCell>("I", QRectF(0, 0, 320, 60), 0);
    pay->titleLabel()->setText("支付宝客户端支付");
    pay->subTitleLabel()->setText("推荐已安装支付宝的用户使用");
    pay->cellIconImageView()->setImage(bottle(QColor(60, 150, 230)));
    pay->setCheckBoxBeSelected(true);
    page.add(pay, 0, 60);

    auto *segment = new LSSegmentController(QRectF(0, 0, 300, 36), Bundle::imageNamed("segmentController_select"),
                                            Bundle::imageNamed("segmentController_normal"), 0, 3, 2);
    page.add(segment, 10, 36);

    // Views that are not cells are grouped on a 320x40 row widget, with frames in the row's own
    // coordinates, and the row is stacked as one unit.
    auto *row = new QWidget;
    View::setFrame(row, QRectF(0, 0, 320, 40));
    auto *stars = new LQStarRatingView(QRectF(10, 0, 161, 40), 14, row);
    stars->setRating(4);
    auto *on = new LQCustomSwitch(QRectF(180, 3, 60, 35), row);
    auto *off = new LQCustomSwitch(QRectF(250, 3, 60, 35), row);
    // One switch is left as built and one is turned off, so both looks appear; the row, as their
    // Qt parent, owns both, which is why the unused pointer is only voided.
    off->setOn(false);
    (void)on;
    page.add(row, 0, 40);

    auto *badges = new QWidget;
    View::setFrame(badges, QRectF(0, 0, 320, 30));
    auto *badge = new BadgeView(QRectF(10, 2, 100, 30), badges);
    // Shows both a one-digit and a three-digit badge count.
    badge->setBadge(8);
    auto *wide = new BadgeView(QRectF(50, 2, 100, 30), badges);
    wide->setBadge(128);
    auto *tag = new LQCornerRadiusLabel(QPointF(110, 6), "包邮", Fonts::system(12), Color::rgb(237, 20, 91), badges);
    (void)tag;
    auto *grey = new LQGreyMediumButton(QRectF(170, 0, 130, 30), badges);
    grey->setTitle("查看订单");
    page.add(badges, 0, 30);

    auto *large = new LQLargeButtonCell("L", "", "去结算", IndexPath{0, 0});
    page.add(large, 0, 64);

    // Lets pending layout and paint events run, so the screenshot captures the finished views.
    TestSupport::processEvents();
    const QString path = TestSupport::saveScreenshot(window.window.get(), "views_cells_and_controls");
    EXPECT_FALSE(path.isEmpty());
}

TEST(Screenshots, RefreshHeaderPickerAndHeadBar) {
    TestWindow window(568);
    Page page(window.host());
    auto *head = new LQModuleHeadView(QRectF(10, 0, 300, 30));
    head->titleLabel()->setText("精选推荐");
    head->setDetailLabelText("更多推荐");
    page.add(head, 10, 30);

    auto *table = new TableView;
    View::setFrame(table, QRectF(0, 0, 320, 200));
    page.add(table, 0, 200);
    // At y = -200 inside the 200-point table the header stays hidden until the table is pulled;
    // the 95-point drag, past the 80-point flip, captures it in its pulled look.
    auto *header = new EGORefreshTableHeaderView(QRectF(0, -200, 320, 200));
    table->addSubview(header, QRectF(0, -200, 320, 200));
    table->beginDragging();
    table->dragToOffset(QPointF(0, -95));
    header->egoRefreshScrollViewDidScroll(table);

    auto *placeholder = new LQPlaceHolderTextView(QRectF(10, 0, 300, 60));
    placeholder->setPlaceholder("请输入您的宝贵意见，我们会尽快回复");
    page.add(placeholder, 10, 60);

    // A local delegate supplying four size titles, which the picker asks for its row count and
    // titles when it reloads.
    struct Sizes : LanqiCommonPickerViewDelegate {
        std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return 4; }
        std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override {
            return QStringList{"30ml", "50ml", "100ml", "150ml"};
        }
    } sizes;
    // Parented to the window itself rather than stacked by Page, with a frame from
    // standardPanelFrame for a 568-point window.
    auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(568));
    picker->setM_delegate(&sizes);
    picker->setParent(window.window.get());
    // Reloading first makes the picker read the delegate's rows before one is selected.
    picker->m_pickerView()->reloadAllComponents();
    picker->m_pickerView()->selectRow(1, 0);
    picker->show();
    TestSupport::processEvents();
    const QString path = TestSupport::saveScreenshot(window.window.get(), "views_refresh_picker_head");
    EXPECT_FALSE(path.isEmpty());
    // sizes is declared after window, so it is destroyed first while the window still owns the
    // picker; clearing the delegate leaves the picker with no pointer to it.
    picker->setM_delegate(nullptr);
}

}  // namespace
