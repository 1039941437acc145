// Gallery entries of the common views: cells and controls in their states.
#include <QJsonValue>
#include <QPainter>

#include "Gallery.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "views/AddToCart.h"
#include "views/Buttons.h"
#include "views/Controls.h"
#include "views/EGORefreshTableHeaderView.h"
#include "views/FormCells.h"
#include "views/LQLableAndTextFieldCell.h"
#include "views/LQMallFilterItemsTopBar.h"
#include "views/Labels.h"
#include "views/ProductListCells.h"
#include "views/SmallViews.h"

namespace {

// The product's picture, of the kind its name says.
QPixmap viewsProductPicture(const QString &name, const QColor &tone) {
    using Kind = Gallery::ProductKind;
    // The kind comes from the first substring that matches, in the order written. "清透防晒乳 SPF50+
    // PA+++" matches the third test, so it gets Tube. A name that matches none gets Bottle.
    const Kind kind = name.contains(QStringLiteral("口红"))   ? Kind::Lipstick
                      : name.contains(QStringLiteral("面膜")) ? Kind::Sachet
                      : name.contains(QStringLiteral("乳"))   ? Kind::Tube
                      : name.contains(QStringLiteral("粉"))   ? Kind::Compact
                                                              : Kind::Bottle;
    return Gallery::productPicture(kind, tone);
}

// Stacks views down a grey page.
struct Stack {
    // Views go into the window's content view when it has one, and into the window itself
    // otherwise.
    explicit Stack(Window &window) : host(window.contentView() ? window.contentView() : &window) {
        View::setBackgroundColor(host, Color::rgb(242, 242, 242));
        // With auto-fill on, the host paints the grey set above across its whole area, including
        // the gaps between views.
        host->setAutoFillBackground(true);
    }
    // Reparents the view and places it at x and the running y, keeping the width from its current
    // frame. It then moves y down by the height plus a 6-point gap. Callers that need a set width
    // therefore set the view's frame before adding it.
    void add(QWidget *view, qreal x, qreal height) {
        view->setParent(host);
        View::setFrame(view, QRectF(x, y, View::frame(view).width(), height));
        view->show();
        y += height + 6;
    }
    QWidget *host;
    // The first view sits 4 points down. For 120-high rows, the tops fall at 4, 130, 256 and 382.
    qreal y = 4;
};

// Fills a product cell with a picture chosen from the name and tone, the name itself, and both
// prices.
LQBaseProductCell *productCell(const QString &name, const QColor &tone, const char *price, const char *original) {
    auto *cell = createCell<LQBaseProductCell>("P");
    cell->productImage()->setImage(viewsProductPicture(name, tone));
    cell->productNameLabel()->setText(name);
    // Both prices go to the cell as JSON string values, not as numbers.
    cell->setDiscountedPriceLabelText(QJsonValue(price));
    cell->setOriginPriceLabelText(QJsonValue(original));
    return cell;
}

}  // namespace

// Shows four 120-high product cells: plain, selected, with the share-button style, and with the
// sold-out style.
LANQI_GALLERY_ENTRY("views_product_cells", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    stack.add(productCell("玫瑰精华保湿水 150ml 补水舒缓", QColor(240, 150, 180), "128.5", "198"), 0, 120);
    auto *selected = productCell("丝绒哑光口红 #06 珊瑚红", QColor(215, 70, 90), "69.00", "120");
    selected->setSelected(true);
    stack.add(selected, 0, 120);
    auto *share = productCell("清透防晒乳 SPF50+ PA+++", QColor(255, 206, 120), "89", "139");
    share->setShareButtonUIStyle();
    stack.add(share, 0, 120);
    auto *soldOut = productCell("水润修护面膜 10片装 (已售罄)", QColor(150, 200, 230), "99", "168");
    soldOut->setSoldOutButtonUIStyle();
    stack.add(soldOut, 0, 120);
});

LANQI_GALLERY_ENTRY("views_form_cells", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    // Its frame is set to 320 wide before it is added, because Stack::add keeps the existing
    // width.
    auto *delivery = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "D");
    delivery->mLeftLabel()->setText("配送方式");
    delivery->mRightLabel()->setText("快递 免运费");
    View::setFrame(delivery, QRectF(0, 0, 320, 40));
    stack.add(delivery, 0, 40);
    auto *touched = new LanQiDoubleTextViewCell(TableViewCell::Style::Default, "D");
    touched->mLeftLabel()->setText("发票信息");
    touched->mRightLabel()->setText("个人");
    View::setFrame(touched, QRectF(0, 0, 320, 40));
    stack.add(touched, 0, 40);
    // This row is marked selected after it is placed, so it shows in its touched state.
    touched->setSelected(true);
    // Makes two switch rows: the balance title with the switch off, then the share title with the
    // switch on.
    for (bool on : {false, true}) {
        auto *balance = createCell<LQSwitchTableViewCell>("S", QRectF(0, 0, 320, 57), 1);
        balance->titleLabel()->setText(on ? "自动分享到微博" : "使用账户余额 (¥36.50)");
        balance->customSwitch()->setOn(on);
        stack.add(balance, 0, 57);
    }
    // Makes the checked payment row first, then the unchecked one. Each row takes its title,
    // subtitle and bundle icon from the same flag.
    for (bool checked : {true, false}) {
        auto *pay = createCell<LQImageAndCheckBoxCell>("I", QRectF(0, 0, 320, 60), 0);
        pay->titleLabel()->setText(checked ? "支付宝客户端支付" : "货到付款");
        pay->subTitleLabel()->setText(checked ? "推荐已安装支付宝的用户使用" : "送货上门后再付款");
        pay->cellIconImageView()->setImage(Bundle::imageNamed(checked ? "AliPayApp" : "HuoDaoFuKuan"));
        pay->setCheckBoxBeSelected(checked);
        stack.add(pay, 0, 60);
    }
    auto *total = createCell<LQDoubleTextTableViewCell>("T", QRectF(0, 0, 320, 44), 0);
    total->titleLabel()->setText("商品合计");
    total->subTitleLabel()->setText("¥197.50");
    stack.add(total, 0, 44);
    // Ends the page with the 64-high large checkout button cell.
    stack.add(new LQLargeButtonCell("L", "", "去结算", IndexPath{0, 0}), 0, 64);
});

LANQI_GALLERY_ENTRY("views_controls", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    // The header's own frame starts at x 10, and it is added at x 10 as well.
    auto *head = new LQModuleHeadView(QRectF(10, 0, 300, 30));
    head->titleLabel()->setText("精选推荐");
    head->setDetailLabelText("更多推荐");
    stack.add(head, 10, 30);
    // Makes two segment controllers from the same selected and normal images, one with index 0
    // selected and one with index 2.
    for (int selected : {0, 2}) {
        auto *segment = new LSSegmentController(QRectF(0, 0, 300, 36), Bundle::imageNamed("segmentController_select"),
                                                Bundle::imageNamed("segmentController_normal"), selected, 3, 2);
        stack.add(segment, 10, 36);
    }
    // A 320-wide container for one row. Its children are placed by their own frames relative to
    // the container, so only the container goes through the stack.
    auto *row = new QWidget;
    View::setFrame(row, QRectF(0, 0, 320, 40));
    (new LQStarRatingView(QRectF(10, 0, 161, 40), 14, row))->setRating(4);
    // This switch keeps its default state; the next one is switched off, so both states show side
    // by side.
    new LQCustomSwitch(QRectF(180, 3, 60, 35), row);
    (new LQCustomSwitch(QRectF(250, 3, 60, 35), row))->setOn(false);
    stack.add(row, 0, 40);
    // A second container holding the badges with counts 8 and 128, a rounded label and an enabled
    // grey button.
    auto *badges = new QWidget;
    View::setFrame(badges, QRectF(0, 0, 320, 30));
    (new BadgeView(QRectF(10, 2, 100, 30), badges))->setBadge(8);
    (new BadgeView(QRectF(50, 2, 100, 30), badges))->setBadge(128);
    new LQCornerRadiusLabel(QPointF(110, 6), "包邮", Fonts::system(12), Color::rgb(237, 20, 91), badges);
    auto *grey = new LQGreyMediumButton(QRectF(170, 0, 130, 30), badges);
    grey->setTitle("查看订单");
    stack.add(badges, 0, 30);
    // Has no parent until Stack::add gives it one, and it is disabled to show the greyed state.
    auto *disabled = new LQGreyMediumButton(QRectF(0, 0, 130, 30));
    disabled->setTitle("已领取");
    disabled->setEnabled(false);
    stack.add(disabled, 10, 30);
    auto *empty = new LQPlaceHolderTextView(QRectF(0, 0, 300, 60));
    empty->setPlaceholder("请输入您的宝贵意见，我们会尽快回复");
    stack.add(empty, 10, 60);
});

// A 300-high table whose refresh header is shown in its loading state.
LANQI_GALLERY_ENTRY("views_refresh_header_loading", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    auto *table = new TableView;
    View::setFrame(table, QRectF(0, 0, 320, 300));
    stack.add(table, 0, 300);
    // The header is 300 tall and sits at y -300, so its bottom edge meets the top of the table's
    // content.
    auto *header = new EGORefreshTableHeaderView(QRectF(0, -300, 320, 300));
    table->addSubview(header, QRectF(0, -300, 320, 300));
    header->setState(EGOOPullRefreshLoading);
    // A 75-point top inset with an offset of -75 reveals the bottom 75 points of the header.
    table->setContentInset(QMarginsF(0, 75, 0, 0));
    table->setContentOffset(QPointF(0, -75));
    // The header is told about the scroll after the inset and offset are set, so it lays itself
    // out for that position.
    header->egoRefreshScrollViewDidScroll(table);
});

LANQI_GALLERY_ENTRY("views_picker_overlay", [](Window &window, const GalleryContext &) {
    // The delegate gives the picker four rows and their titles.
    struct Sizes : LanqiCommonPickerViewDelegate {
        std::optional<int> numberOfCellsForPickerView(LanqiCommonPickerView *) override { return 4; }
        std::optional<QStringList> titleForPickerView(LanqiCommonPickerView *) override {
            return QStringList{"30ml", "50ml", "100ml", "150ml"};
        }
    };
    // Static, because the picker keeps only a pointer to it. A local object would be destroyed
    // when the entry returns, while the picker is still shown.
    static Sizes sizes;
    Stack stack(window);
    stack.add(productCell("玫瑰精华保湿水 150ml 补水舒缓", QColor(240, 150, 180), "128.5", "198"), 0, 120);
    // The panel's frame comes from the window height, so it is placed for each screen height.
    auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(window.height()));
    picker->setM_delegate(&sizes);
    // Parented straight to the window rather than added to the stack, so it lies over the product
    // cell instead of below it.
    picker->setParent(&window);
    // Reloading first makes the picker read the delegate's four titles before row 1 is selected.
    picker->m_pickerView()->reloadAllComponents();
    picker->m_pickerView()->selectRow(1, 0);
    picker->show();
});

namespace {

// Builds the list row from its nib and applies its default look before filling the picture, name,
// prices and discount.
LanQi_ProductListTabelCell *listRow(const QString &name, const QColor &tone, const char *price, const char *market,
                                    const char *discount) {
    auto *cell = LanQi_ProductListTabelCell::fromNib();
    cell->setCellDefaultUI();
    cell->m_imageview_info()->setImage(viewsProductPicture(name, tone));
    cell->m_label_content()->setText(name);
    cell->setSellPriceLabelText(price);
    cell->setMarketPriceLabelText(market);
    cell->setDiscountLabelText(discount);
    return cell;
}

}  // namespace

// The product list's row in its states: with a corner badge (from the sandbox when it runs),
// touched, sold out, and waiting for its picture.
LANQI_GALLERY_ENTRY("views_list_rows", [](Window &window, const GalleryContext &context) {
    Stack stack(window);
    // Every row uses the class's fixed row height, both for its slot and for the gap arithmetic in
    // Stack::add.
    const qreal h = LanQi_ProductListTabelCell::kRowHeight;
    auto *badged = listRow("玫瑰精华保湿水 150ml 补水舒缓", QColor(240, 150, 180), "128.5", "198", "6.5");
    badged->setBuyButtonUIStyle();
    stack.add(badged, 0, h);
    auto *touched = listRow("丝绒哑光口红 #06 珊瑚红", QColor(215, 70, 90), "69", "120", "5.8");
    touched->setShareButtonUIStyle();
    touched->setHighlighted(true);
    stack.add(touched, 0, h);
    auto *soldOut = listRow("水润修护面膜 10片装 补水保湿 (已售罄)", QColor(150, 200, 230), "99", "168", "5.9");
    soldOut->setSoldOutButtonUIStyle();
    stack.add(soldOut, 0, h);
    auto *waiting = listRow("清透防晒乳 SPF50+ PA+++", QColor(255, 206, 120), "89", "139", "6.4");
    // The stock placeholder picture, together with the visible download button, shows the row
    // before its picture has loaded.
    waiting->m_imageview_info()->setImage(Extend::noCacheImageNamed("detailapp100x100.png"));
    waiting->m_downpicBtn()->show();  // the picture waits for a tap on this network
    waiting->setBuyButtonUIStyle();
    stack.add(waiting, 0, h);
    // The badges are fetched only when an API base was given. Without one, the badged row shows no
    // badge.
    if (context.apiBase.isValid() && !context.apiBase.isEmpty()) {
        // Keeps the scheme, host and port of the API base and drops its path and query, so the
        // badge paths are resolved from the server root.
        const QString origin = context.apiBase.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
        AddToCart::showRowBadge(badged, origin + "/img/tag_baoyou_80x80.png");
        AddToCart::showRowBadge(touched, origin + "/img/tag_miaosha_80x80.png");
        // Waits up to 3000 ms, but only for the first row's badge picture to arrive. The lambda
        // captures the row pointer by reference, which stays valid while the entry runs.
        context.waitUntil([&] { return !badged->m_imageview_back()->image().isNull(); }, 3000);
    }
});

// Empty and loading states: no search result, the pull-to-refresh header while pulled, an
// empty text view with its placeholder.
LANQI_GALLERY_ENTRY("views_empty_and_loading", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    auto *none = LanQi_SearchNoResultTabelCell::fromNib();
    none->m_imageview_left()->setImage(viewsProductPicture("玫瑰精华保湿水", QColor(246, 160, 190)));
    none->m_imageview_right()->setImage(viewsProductPicture("薰衣草舒缓身体乳", QColor(190, 170, 230)));
    none->m_label_leftprice()->setText("¥128");
    none->m_label_rightprice()->setText("¥59");
    stack.add(none, 0, LanQi_SearchNoResultTabelCell::kRowHeight);
    // Makes one 75-high table per header state, Normal and then Pulling. Unlike the loading entry,
    // the header is not told about the scroll here.
    for (EGOPullRefreshState state : {EGOOPullRefreshNormal, EGOOPullRefreshPulling}) {
        auto *table = new TableView;
        View::setFrame(table, QRectF(0, 0, 320, 75));
        stack.add(table, 0, 75);
        // Same geometry as the loading entry. The table is only 75 tall, so the visible area is
        // exactly the inset strip.
        auto *header = new EGORefreshTableHeaderView(QRectF(0, -300, 320, 300));
        table->addSubview(header, QRectF(0, -300, 320, 300));
        header->setState(state);
        table->setContentInset(QMarginsF(0, 75, 0, 0));
        table->setContentOffset(QPointF(0, -75));
    }
    auto *empty = new LQPlaceHolderTextView(QRectF(0, 0, 300, 60));
    empty->setPlaceholder("请输入您的宝贵意见，我们会尽快回复");
    stack.add(empty, 10, 60);
});

// Form rows and buttons in their states: empty, filled, disabled; checked and not; touched.
LANQI_GALLERY_ENTRY("views_form_states", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    // Three rows: empty with only a placeholder, filled, and filled but with its field disabled.
    const struct {
        const char *title, *placeholder, *text;
        bool enabled;
    } fields[] = {{"收货人", "请输入收货人姓名", "", true},
                  {"手机号码", "请输入手机号码", "13800138000", true},
                  {"省市区", "请选择", "上海 上海市 浦东新区", false}};
    for (const auto &f : fields) {
        auto *row = new LQLableAndTextFieldCell;
        View::setFrame(row, QRectF(0, 0, 320, LQLableAndTextFieldCell::kHeight));
        row->titleLable()->setText(f.title);
        row->contentTextField()->setPlaceholderText(f.placeholder);
        row->contentTextField()->setText(f.text);
        row->contentTextField()->setEnabled(f.enabled);
        stack.add(row, 0, LQLableAndTextFieldCell::kHeight);
    }
    // Makes a checked row, then an unchecked one.
    for (bool checked : {true, false}) {
        auto *row = createCell<LQCheckBoxTableCell>("C", QRectF(0, 0, 320, 44), 0);
        row->titleLabel()->setText(checked ? "使用优惠券" : "开具发票");
        row->setCheckBoxBeSelected(checked);
        stack.add(row, 0, 44);
    }
    auto *buttons = new QWidget;
    View::setFrame(buttons, QRectF(0, 0, 320, 30));
    const char *titles[] = {"普通", "按下", "不可用"};
    for (int i = 0; i < 3; ++i) {
        // The buttons are 94 wide and 102 apart, so they start at 10, 112 and 214; the last ends
        // at 308, inside the 320-wide row.
        auto *button = new LQGreyMediumButton(QRectF(10 + i * 102, 0, 94, 30), buttons);
        button->setTitle(titles[i]);
        if (i == 1) button->setHighlighted(true);
        if (i == 2) button->setEnabled(false);
    }
    stack.add(buttons, 0, 30);
    auto *off = new LQLargeButtonCell("L", "", "去结算", IndexPath{0, 0});
    // The cell's button is disabled, not the cell, so only the button greys out.
    off->cellButton()->setEnabled(false);
    stack.add(off, 0, 64);
});

// The strip over a filtered mall list: one tag, and four that run past the edge.
LANQI_GALLERY_ENTRY("views_mall_filter_tag_bars", [](Window &window, const GalleryContext &) {
    Stack stack(window);
    // The type and id are read as Latin-1 and the name as UTF-8, because the names are Chinese
    // text.
    auto item = [](const char *type, const char *id, const char *name) {
        FilterItemData data;
        data.setFilterType(QString::fromLatin1(type));
        data.setItemID(QString::fromLatin1(id));
        data.setName(QString::fromUtf8(name));
        return data;
    };
    // A bar with a single tag and a count of five items.
    auto *one = new LQMallFilterItemsTopBar(QRectF(0, 0, 320, 44), {item("brands", "102", "花间集")});
    one->setProductCountLabelText("5件");
    stack.add(one, 0, 44);
    auto *four = new LQMallFilterItemsTopBar(
        QRectF(0, 0, 320, 44), {item("brands", "102", "花间集"), item("categories", "13", "面霜"),
                                item("functions", "1", "补水保湿"), item("price", "3", "100-199")});
    four->setProductCountLabelText("2件");
    stack.add(four, 0, 44);
    // The same four tags as the bar above. This one is scrolled so its end shows.
    auto *scrolled = new LQMallFilterItemsTopBar(
        QRectF(0, 0, 320, 44), {item("brands", "102", "花间集"), item("categories", "13", "面霜"),
                                item("functions", "1", "补水保湿"), item("price", "3", "100-199")});
    scrolled->setProductCountLabelText("2件");
    stack.add(scrolled, 0, 44);
    // Sets the offset after the bar is placed, to the content width minus the 320-wide frame. A
    // 500-wide content gives an offset of 180, which brings the last tag against the right edge.
    scrolled->setContentOffset(QPointF(scrolled->contentSize().width() - 320, 0));
});
