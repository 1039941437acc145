// Gallery entries of the UI kit: a demo shop screen in the kit's containers and overlays.
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include "Gallery.h"
#include "platform/Fonts.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/PickerView.h"
#include "views/Controls.h"
#include "ui/SearchBar.h"
#include "ui/Popover.h"
#include "ui/ProgressHUD.h"
#include "ui/SidePanelController.h"
#include "ui/TabBarController.h"
#include "ui/Toast.h"
#include "ui/WebView.h"

namespace {

// The shop's accent, used for the banner's end colour, prices, buy buttons and the banner's pill
// text.
const QColor Pink(228, 56, 125);

// One row of the demo list: the texts it shows, the tone of its picture and the kind of product
// drawing.
struct DemoProduct {
    QString name;
    QString note;
    QString price;
    QString oldPrice;
    QColor tone;
    Gallery::ProductKind kind;
};

// Six demo products, drawn in this order; rows that start below the list's bottom are not drawn.
const QList<DemoProduct> Products = {
    {"玫瑰精华保湿水 150ml", "已售 2318 件", "¥128", "¥198", QColor(246, 160, 190), Gallery::ProductKind::Bottle},
    {"清透防晒乳 SPF50+ PA+++", "已售 1760 件", "¥89", "¥139", QColor(255, 206, 120), Gallery::ProductKind::Tube},
    {"丝绒哑光口红 #06 珊瑚红", "已售 3402 件", "¥69", "¥120", QColor(220, 70, 90), Gallery::ProductKind::Lipstick},
    {"水润修护面膜 10片装", "已售 986 件", "¥99", "¥168", QColor(150, 200, 230), Gallery::ProductKind::Sachet},
    {"柔雾散粉 自然色", "已售 655 件", "¥75", "¥115", QColor(235, 200, 180), Gallery::ProductKind::Compact},
    {"薰衣草舒缓身体乳", "已售 1204 件", "¥59", "¥98", QColor(190, 170, 230), Gallery::ProductKind::Tube},
};

// The shop's list: a banner, then one row per product.
class DemoList : public QWidget {
public:
    explicit DemoList(QWidget *parent) : QWidget(parent) {}

protected:
    // Draws everything by hand: a grey ground, a 96-high banner at the top, then one 97-step row
    // per product from y 114, where 114 is the banner's 8 top margin plus 96 height plus a 10 gap.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(246, 242, 244));
        // Banner.
        QRectF banner(8, 8, width() - 16, 96);
        // The banner's gradient runs along its diagonal, from a lighter pink at the top left to
        // Pink at the bottom right.
        QLinearGradient g(banner.topLeft(), banner.bottomRight());
        g.setColorAt(0, QColor(255, 120, 165));
        g.setColorAt(1, Pink);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(banner, 8, 8);
        // Two translucent white circles decorate the banner; the second reaches past its bottom
        // edge.
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawEllipse(QPointF(banner.right() - 40, banner.top() + 20), 50, 50);
        p.drawEllipse(QPointF(banner.right() - 100, banner.bottom() + 10), 30, 30);
        p.setPen(Qt::white);
        p.setFont(Fonts::boldSystem(22));
        p.drawText(banner.adjusted(16, 14, 0, 0), "春季美妆节");
        p.setFont(Fonts::system(14));
        p.drawText(banner.adjusted(16, 48, 0, 0), "全场 5 折起 · 满 199 包邮");
        // The pill sits 16 in from the banner's left edge with its bottom 8 above the banner's
        // bottom, since it is 22 high and starts 30 above it.
        QRectF pill(banner.left() + 16, banner.bottom() - 30, 84, 22);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(pill, 11, 11);
        p.setPen(Pink);
        p.setFont(Fonts::boldSystem(12));
        p.drawText(pill, Qt::AlignCenter, "立即抢购 ›");

        // The first row starts just under the banner.
        int y = 114;
        for (const DemoProduct &product : Products) {
            // Only rows that start past the bottom are skipped; a row starting above it is drawn
            // even if it is cut off, so a 400-high list draws rows at 114, 211 and 308, the last
            // one clipped.
            if (y > height())
                break;
            // Each row is 96 high, with a 1-pixel divider right under it; together they make the
            // 97 step below.
            const QRectF row(0, y, width(), 96);
            p.fillRect(row, Qt::white);
            p.fillRect(QRectF(0, row.bottom(), width(), 1), QColor(236, 228, 232));
            Gallery::drawProduct(p, QRectF(10, y + 10, 76, 76), product.tone, product.kind);
            p.setPen(QColor(45, 45, 45));
            p.setFont(Fonts::boldSystem(14));
            p.drawText(QRectF(96, y + 10, width() - 106, 20), Qt::AlignLeft | Qt::AlignVCenter, product.name);
            p.setPen(QColor(150, 150, 150));
            p.setFont(Fonts::system(12));
            p.drawText(QRectF(96, y + 32, 150, 18), Qt::AlignLeft | Qt::AlignVCenter, product.note);
            p.setPen(Pink);
            p.setFont(Fonts::boldSystem(19));
            // The price is measured in the bold 19 font it is drawn in, because the old price is
            // placed right after it.
            const int priceWidth = p.fontMetrics().horizontalAdvance(product.price);
            p.drawText(QRectF(96, y + 58, priceWidth + 4, 26), Qt::AlignLeft | Qt::AlignVCenter, product.price);
            p.setPen(QColor(170, 170, 170));
            p.setFont(Fonts::system(12));
            // The old price starts 4 past the price box's right edge: 96 + priceWidth + 4 = 100 +
            // priceWidth.
            const QRectF old(100 + priceWidth, y + 62, 50, 20);
            p.drawText(old, Qt::AlignLeft | Qt::AlignVCenter, product.oldPrice);
            // The strike line is as long as the old price measured in the 12 font, drawn through
            // the middle of its box.
            const int oldWidth = p.fontMetrics().horizontalAdvance(product.oldPrice);
            p.drawLine(QPointF(old.left(), old.center().y()), QPointF(old.left() + oldWidth, old.center().y()));
            // The buy button keeps 12 free to the right edge, since it starts 82 from the right
            // and is 70 wide.
            QRectF buy(width() - 82, y + 58, 70, 26);
            p.setPen(Qt::NoPen);
            p.setBrush(Pink);
            p.drawRoundedRect(buy, 13, 13);
            p.setPen(Qt::white);
            p.setFont(Fonts::boldSystem(12));
            p.drawText(buy, Qt::AlignCenter, "加入购物车");
            // Moves on by the row's 96 plus the 1-pixel divider.
            y += 97;
        }
    }
};

// A demo screen of the kit: the shop list under a navigation bar.
class DemoScreen : public ViewController {
public:
    // The title is what the navigation bar shows, and what several entries look for on screen.
    explicit DemoScreen(const QString &title) { setTitle(title); }

protected:
    // The list is made only once the view loads, so it stays null until then.
    void viewDidLoad() override { m_list = new DemoList(this); }
    void resizeEvent(QResizeEvent *event) override {
        ViewController::resizeEvent(event);
        // A resize may come before viewDidLoad, when the list does not exist yet; afterwards the
        // list always fills the whole screen.
        if (m_list)
            m_list->setGeometry(rect());
    }

private:
    // Owned through its parent, the screen; it is set in viewDidLoad.
    QWidget *m_list = nullptr;
};

// A white-outlined bar button sized by hand: as wide as its text in the bold 13 font plus 20, and
// 30 high.
QPushButton *barButton(const QString &text) {
    auto *button = new QPushButton(text);
    button->setFont(Fonts::boldSystem(13));
    button->setStyleSheet(
        "QPushButton { color: white; background: rgba(255,255,255,40); border: 1px solid rgba(255,255,255,160);"
        " border-radius: 5px; }");
    button->resize(QFontMetrics(button->font()).horizontalAdvance(text) + 20, 30);
    return button;
}

// One demo stack: a DemoScreen with a search button on the right of its bar, as the root of a new
// navigation stack.
NavigationController *shopStack(const QString &title) {
    auto *screen = new DemoScreen(title);
    screen->navigationItem()->setRightBarView(barButton("搜索"));
    return new NavigationController(screen);
}

// Five demo stacks in a tab controller, with the second one selected.
TabBarController *shopTabs() {
    auto *tabs = new TabBarController;
    QList<ViewController *> stacks;
    // Each title becomes both a tab and the title of that stack's root screen.
    for (const char *title : {"今日团购", "美妆商城", "名品特卖", "购物车", "我的蓝琪"})
        stacks.append(shopStack(title));
    tabs->setViewControllers(stacks);
    // Index 1 is the second stack, so the selected tab is "美妆商城".
    tabs->setSelectedIndex(1);
    return tabs;
}

LANQI_GALLERY_ENTRY("ui-navigation", [](Window &window, const GalleryContext &) {
    NavigationController *nav = shopStack("美妆商城");
    window.setRootViewController(nav);
    auto *detail = new DemoScreen("商品详情");
    detail->navigationItem()->setRightBarView(barButton("分享"));
    // Pushed without animation so the detail's title is on screen when it is checked.
    nav->pushViewController(detail, false);
    Gallery::expectText(&window, QStringLiteral("商品详情"), QStringLiteral("the pushed screen's title"));
});

LANQI_GALLERY_ENTRY("ui-tabbar", [](Window &window, const GalleryContext &) {
    window.setRootViewController(shopTabs());
    Gallery::expectText(&window, QStringLiteral("我的蓝琪"), QStringLiteral("the tab bar"));
});

LANQI_GALLERY_ENTRY("ui-alert", [](Window &window, const GalleryContext &) {
    window.setRootViewController(shopTabs());
    (new AlertView("小琪提示", "您购物车中的秒杀商品需要单独发货，确定要清空购物车吗？", nullptr, "取消", {"确定"}))->show();
    Gallery::expectText(&window, QStringLiteral("确定要清空购物车吗"), QStringLiteral("the alert"));
});

LANQI_GALLERY_ENTRY("ui-actionsheet", [](Window &window, const GalleryContext &) {
    TabBarController *tabs = shopTabs();
    window.setRootViewController(tabs);
    (new ActionSheet("分享到", nullptr, "取消", "", {"微信", "新浪微博", "腾讯微博", "短信", "邮件"}))->showInView(tabs);
    Gallery::expectText(&window, QStringLiteral("新浪微博"), QStringLiteral("the action sheet"));
});

// Rows and titles for the size picker, acting as both its data source and its delegate.
class SizeRows : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView *) override { return 1; }
    // Always five rows, one per size in the list below.
    int pickerViewNumberOfRowsInComponent(PickerView *, int) override { return 5; }
    // Titles only: the wheel draws them in the shop's one picker weight.
    QString pickerViewTitleForRow(PickerView *, int row, int) override {
        static const QStringList sizes{"30ml 旅行装", "50ml", "100ml", "150ml 家庭装", "200ml 限量装"};
        // QStringList::value gives an empty string for a row outside the five sizes.
        return sizes.value(row);
    }
    // Every row of the wheel is 44 high.
    int pickerViewRowHeightForComponent(PickerView *, int) override { return 44; }
};

LANQI_GALLERY_ENTRY("ui-picker", [](Window &window, const GalleryContext &) {
    window.setRootViewController(shopStack("商品详情"));
    // The shop's one picker look: the common overlay, its toolbar and one column.
    auto *picker = new LanqiCommonPickerView(LanqiCommonPickerView::standardPanelFrame(window.height()), &window);
    // The picker keeps a pointer to its source and delegate; a static object lives on after the
    // entry returns, so the pointer stays valid.
    static SizeRows rows;
    // When the overlay has no wheel, it is shown empty and the check for "100ml" fails.
    if (PickerView *wheel = picker->m_pickerView()) {
        wheel->setDataSource(&rows);
        wheel->setDelegate(&rows);
        wheel->reloadAllComponents();
        // Row 2 is the third size, "100ml", the text the check looks for.
        wheel->selectRow(2, 0);
    }
    picker->show();
    // Raised so the overlay stays above the root screen, which is also a child of the window.
    picker->raise();
    Gallery::expectText(&window, QStringLiteral("100ml"), QStringLiteral("the picker"));
});

LANQI_GALLERY_ENTRY("ui-hud", [](Window &window, const GalleryContext &) {
    NavigationController *nav = shopStack("美妆商城");
    window.setRootViewController(nav);
    // The loading note is put over the stack's top screen, here its demo root.
    ProgressHUD::startLoading(nav->topViewController(), "加载中...");
    Gallery::expectText(&window, QStringLiteral("加载中"), QStringLiteral("the progress note"));
});

LANQI_GALLERY_ENTRY("ui-hud-text", [](Window &window, const GalleryContext &) {
    NavigationController *nav = shopStack("搜索");
    window.setRootViewController(nav);
    // The second argument is passed as true; the note is then turned into text only.
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(nav->topViewController(), true);
    hud->setMode(ProgressHUD::Text);
    hud->setLabelText("搜索内容不能为空");
    hud->setMargin(10);
    // With its margin of 10 and a y offset of 150, the note sits below its usual place.
    hud->setYOffset(150);
    Gallery::expectText(&window, QStringLiteral("搜索内容不能为空"), QStringLiteral("the text note"));
});

LANQI_GALLERY_ENTRY("ui-toast", [](Window &window, const GalleryContext &) {
    window.setRootViewController(shopTabs());
    Toast *toast = Toast::makeText("已成功加入购物车");
    toast->setPosition(Toast::Bottom);
    // The toast stays for 2000 ms, 80 from the bottom edge.
    toast->setDurationMs(2000);
    toast->setEdgeMargin(80);
    toast->show();
    Gallery::expectText(&window, QStringLiteral("已成功加入购物车"), QStringLiteral("the toast"));
});

LANQI_GALLERY_ENTRY("ui-popover", [](Window &window, const GalleryContext &) {
    NavigationController *nav = shopStack("今日团购");
    window.setRootViewController(nav);
    auto *menu = new QWidget;
    // Four items, 32 high each and stepped by 33, end at 131, within the menu's 132 height.
    menu->resize(130, 132);
    int y = 0;
    for (const char *text : {"默认排序", "价格从低到高", "价格从高到低", "销量优先"}) {
        auto *item = new QPushButton(text, menu);
        item->setGeometry(0, y, 130, 32);
        item->setFont(Fonts::system(14));
        // Only the first item, at y 0, gets the accent colour, the pink ground and bold text, as
        // the chosen sort.
        item->setStyleSheet(y == 0 ? "color: #e4387d; border: none; background: #fdeef4; font-weight: bold;"
                                   : "color: #444; border: none; background: white;");
        y += 33;
    }
    (new Popover)->showAtPoint(QPoint(290, 40), nav->navigationBar(), "排序", menu);
    Gallery::expectText(&window, QStringLiteral("价格从高到低"), QStringLiteral("the popover"));
});

class SearchPanel : public ViewController {
protected:
    void viewDidLoad() override {
        QPalette pal = palette();
        // A dark ground for the panel; the labels below keep transparent grounds so it shows
        // through.
        pal.setColor(QPalette::Window, QColor(47, 42, 44));
        setPalette(pal);
        // The kit's search bar draws its magnifier itself: no glyph the fonts may lack.
        auto *field = new SearchBar(this);
        field->setGeometry(0, 0, 280, 46);
        field->setTintColor(QColor(47, 42, 44));
        field->setPlaceholder("搜索商品、品牌");
        // Items start under the 46-high search bar with a 10 gap.
        int y = 56;
        auto *head = new QLabel("热门搜索", this);
        head->setGeometry(12, y, 200, 20);
        head->setStyleSheet("color: #e4387d; font-weight: bold; background: transparent;");
        // The rows begin 28 below the heading, at y 84.
        y += 28;
        for (const char *text : {"防晒", "面膜", "口红", "洗面奶", "香水", "BB霜", "眼霜", "卸妆"}) {
            // Three spaces before each term make its indent inside the full-width row.
            auto *row = new QLabel(QStringLiteral("   ") + QString::fromUtf8(text), this);
            row->setGeometry(0, y, 280, 40);
            row->setStyleSheet("color: #eee; background: transparent; border-bottom: 1px solid #453e41; font-size: 15px;");
            // Rows are 40 high and stepped by 41, so each one's 1-pixel bottom border shows; the
            // eighth ends at 412.
            y += 41;
        }
    }
};

LANQI_GALLERY_ENTRY("ui-sidepanel", [](Window &window, const GalleryContext &) {
    // The tab controller is the centre and the search panel the right side.
    auto *side = new SidePanelController(shopTabs(), new SearchPanel);
    window.setRootViewController(side);
    // Opened without animation, so the panel is in view at the check.
    side->openRight(false);
    Gallery::expectText(&window, QStringLiteral("热门搜索"), QStringLiteral("the side panel"));
});

LANQI_GALLERY_ENTRY("ui-modal", [](Window &window, const GalleryContext &) {
    TabBarController *tabs = shopTabs();
    window.setRootViewController(tabs);
    auto *login = new ViewController;
    login->setTitle("登录");
    login->navigationItem()->setLeftBarView(barButton("取消"));
    login->setStyleSheet("QLineEdit { border: 1px solid #e6d3db; border-radius: 6px; padding: 0 10px;"
                         " background: white; font-size: 15px; }");
    auto *wrapper = new NavigationController(login);
    // The login screen, in its own stack, is presented over the tabs without animation.
    tabs->presentModal(wrapper, false);
    // The grey ground is set after presenting; without autoFillBackground the palette's window
    // colour is not painted.
    login->setAutoFillBackground(true);
    QPalette pal = login->palette();
    pal.setColor(QPalette::Window, QColor(246, 242, 244));
    login->setPalette(pal);
    int y = 24;
    for (const char *placeholder : {"手机号 / 邮箱", "密码"}) {
        // These children are added after the screen is shown, and Qt leaves such children hidden
        // until show() is called, hence show() on each.
        auto *field = new QLabel(placeholder, login);
        field->setGeometry(20, y, 280, 44);
        field->setStyleSheet("background: white; color: #aaa; border: 1px solid #eddde4; border-radius: 6px;"
                             " padding-left: 12px; font-size: 15px;");
        field->show();
        // Each 44-high box is followed by a 12 gap, so the second starts at 80 and the button at
        // 136 + 8.
        y += 56;
    }
    auto *button = new QPushButton("登  录", login);
    button->setGeometry(20, y + 8, 280, 44);
    button->setFont(Fonts::boldSystem(17));
    button->setStyleSheet("QPushButton { color: white; border: none; border-radius: 6px;"
                          " background: qlineargradient(x1:0,y1:0,x2:0,y2:1, stop:0 #f35a97, stop:1 #d92c70); }");
    button->show();
    Gallery::expectText(&window, QStringLiteral("登录"), QStringLiteral("the modal login"));
});

LANQI_GALLERY_ENTRY("ui-webview", [](Window &window, const GalleryContext &context) {
    NavigationController *nav = shopStack("活动规则");
    window.setRootViewController(nav);
    // The web view is a child of the stack's top screen and fills it.
    auto *web = new WebView(nav->topViewController());
    web->setGeometry(nav->topViewController()->rect());
    web->show();
    // The page is given as a string with a base address, so no network is needed to draw it.
    web->loadHTMLString(
        "<html><head><title>活动规则</title><style>a { color: #e4387d; text-decoration: none; }</style></head>"
        "<body style=\"font-size:14px; color:#333\">"
        "<h3 style=\"color:#e4387d\">春季美妆节活动规则</h3>"
        "<p>1. 活动时间：3月1日 10:00 至 3月15日 24:00。</p>"
        "<p>2. 活动期间全场商品 5 折起，单笔订单满 199 元包邮。</p>"
        "<p>3. 每位用户每天可领取一张 20 元优惠券，优惠券不可与其他优惠同时使用。</p>"
        "<p>4. 如有疑问，请联系客服 <a href=\"tel:4000000000\">4000-000-000</a>。</p>"
        "</body></html>",
        QUrl("https://m.example.com/help/"));
    // Waits up to 2000 ms for the page to finish before its heading is checked.
    context.waitUntil([web] { return !web->isLoading(); }, 2000);
    Gallery::expectText(&window, QStringLiteral("春季美妆节活动规则"), QStringLiteral("the page"));
});

}  // namespace
