/*
 * Shows the products viewed on this device, as stored by LanQiStatusUtility, in a table with the
 * newest first. viewDidLoad takes one snapshot of the store into m_rows. rowAt reverses the row
 * order, and each BrowsingHistroyTabelCell is filled by setRow. Pictures load at once when the
 * user's isOpenPic setting is on. Otherwise only a cached copy or a placeholder is shown, and the
 * controller becomes the picture's delegate so that a touch on it loads the real image. Clearing
 * asks for confirmation through an AlertView; on "确定" every stored row is deleted, the snapshot is
 * emptied and the empty-note footer takes the table's place.
 */
#include "account/BrowsingHistroyViewController.h"

#include <QFontMetricsF>

#include "account/LQLineLabel.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/LanQiStatusUtility.h"
#include "foundation/YKStringHelper.h"
#include "foundation/YKUserDataInfo.h"
#include "platform/Analytics.h"
#include "platform/Fonts.h"
#include "shell/CartBadge.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/Go2PageUtility.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/AlertView.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/NavigationController.h"
#include "views/LQHelper.h"
#include "views/ScreenRequests.h"
#include "views/ShownValues.h"

namespace {

// The same identifier is used both to dequeue and to create cells in cellForRowAtIndexPath. If the
// two differed, no cell would ever be reused.
const QString kCellIdentifier = QStringLiteral("BrowsingHistroyCellIdentifier");
const QString kEmptyNote = QStringLiteral("您还没有浏览任何商品");

// Callers may override the font or the alignment afterwards, as the sale price and time labels do.
Label *makeLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::system(points));
    label->setTextColor(color);
    label->setTextAlignment(TextAlignment::Left);
    return label;
}

}  // namespace

// ---- BrowsingHistroyTabelCell

BrowsingHistroyTabelCell::BrowsingHistroyTabelCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    // Fixed layout for a 320-point row: a 100×100 picture on the left and the text column starting
    // at x 117.
    QWidget *content = contentView();
    m_goodsImageView = new LQTouchImageView(QRectF(10, 10, 100, 100), content);
    m_goodsImageView->setObjectName(QStringLiteral("goodsImageView"));
    m_goodsTitleLabel = makeLabel(content, QRectF(117, 10, 193, 40), 14, Color::black());
    m_goodsTitleLabel->setNumberOfLines(2);
    // This width is only a start: setRow narrows the frame to the measured price text.
    m_goodsSalePriceLabel = makeLabel(content, QRectF(117, 59, 60, 21), 16, Color::rgb(237, 20, 91));
    m_goodsSalePriceLabel->setFont(Fonts::boldSystem(16));
    // Its frame is moved by setRow so that it follows the sale price directly.
    m_costPriceLineLabel = new LQLineLabel(content);
    m_costPriceLineLabel->setFont(Fonts::system(12));
    m_costPriceLineLabel->setTextColor(Color::white(153.0 / 255));
    m_costPriceLineLabel->setTextAlignment(TextAlignment::Left);
    View::setFrame(m_costPriceLineLabel, QRectF(187, 59, 100, 21));
    m_goodsNumberBuyLabel = makeLabel(content, QRectF(117, 86, 100, 21), 12, Color::white(136.0 / 255));
    m_browsingTimeLabel = makeLabel(content, QRectF(200, 86, 110, 21), 12, Color::white(136.0 / 255));
    m_browsingTimeLabel->setTextAlignment(TextAlignment::Right);
}

// Places the struck market price right after the sale price. For example, a sale text 48 points
// wide gives the price label frame (117, 59, 48, 21) and puts the line label at x 117 + 48 + 10 =
// 175.
void BrowsingHistroyTabelCell::setRow(const LQ_BrowserData &row) {
    m_goodsTitleLabel->setText(row.mproductname());
    const QString sale = Additions::toDisplayMoneyYuan(QJsonValue(row.msellprice()));
    m_goodsSalePriceLabel->setText(sale);
    const qreal saleWidth = QFontMetricsF(m_goodsSalePriceLabel->font()).horizontalAdvance(sale);
    View::setFrame(m_goodsSalePriceLabel, QRectF(117, 59, saleWidth, 21));
    const QString market = Additions::toDisplayMoneyYuan(QJsonValue(row.mmarketprice()));
    View::setFrame(m_costPriceLineLabel, QRectF(117 + saleWidth + 10, 59, 100, 21));
    const QString discount = ShownValues::discount(row.goodsDiscount());
    // With no discount text the label holds the market price alone; otherwise three spaces
    // separate the price from the discount.
    m_costPriceLineLabel->setText(discount.isEmpty() ? market : QStringLiteral("%1   %2").arg(market, discount));
    // Only the price is struck through, not the discount after it.
    m_costPriceLineLabel->setLineWidth(QFontMetricsF(m_costPriceLineLabel->font()).horizontalAdvance(market));
    m_goodsNumberBuyLabel->setText(ShownValues::buyers(row.buyNumber()));
    m_browsingTimeLabel->setText(row.mtime());
}

// ---- BrowsingHistroyViewController

BrowsingHistroyViewController::BrowsingHistroyViewController(QWidget *parent) : BaseViewController(parent) {
    setNibName(QStringLiteral("BrowsingHistroyViewController"));
}

void BrowsingHistroyViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("浏览记录"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
    m_clearButton = UIBarButtonItem_Additionals::barButtonItemWithTitle(QStringLiteral("清空"), this,
                                                                       [this] { clearBrowHistroy(); });
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    navigationItem()->setRightBarView(m_clearButton);

    // Read once at load and never refreshed on reappearing. numberOfRowsInSection and rowAt both
    // work from this snapshot.
    m_rows = LanQiStatusUtility::getAllBrowserData();

    m_table = new TableView(TableView::Style::Plain, this);
    m_table->setObjectName(QStringLiteral("browsingHistroyTableView"));
    // The table is 320 points wide and 112 points shorter than the screen.
    View::setFrame(m_table, QRectF(0, 0, 320, VedUrEroVuzoziva::screenHeight() - 112));
    m_table->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_table->setSeparatorColor(Color::white(238.0 / 255));
    m_table->setBackgroundColor(Color::whiteColor());
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // An empty history shows the note "您还没有浏览任何商品" as the footer instead of rows.
    if (m_rows.isEmpty()) {
        showEmptyFooter();
    } else {
        // A bare widget would keep its default size and leave a tall blank under the rows.
        auto *footer = new QWidget;
        View::setFrame(footer, QRectF(0, 0, 320, 0));
        m_table->setTableFooterView(footer);
    }
    openSwipeRightRecognizer();
}

void BrowsingHistroyViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    Analytics::current().beginPage(QStringLiteral("浏览记录"));
    // The tab bar is shown again only when CartBadge finds one.
    if (DuzIvUduvAdivizerev *tabs = CartBadge::mainTabBar()) tabs->hidesTabBar(false, false);
}

void BrowsingHistroyViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Analytics::current().endPage(QStringLiteral("浏览记录"));
}

void BrowsingHistroyViewController::showEmptyFooter() {
    m_table->setTableFooterView(createTableViewFoot(kEmptyNote));
}

// With 5 rows stored, table row 0 maps to index 4 and row 4 to index 0. A row outside 0–4 gives a
// negative or too-large index and returns null.
std::shared_ptr<LQ_BrowserData> BrowsingHistroyViewController::rowAt(int row) const {
    const qsizetype index = m_rows.size() - 1 - row;
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

TableViewCell *BrowsingHistroyViewController::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // The dequeue may give nothing or a cell of another class; both cases make qobject_cast return
    // null, so a new cell is built.
    auto *cell = qobject_cast<BrowsingHistroyTabelCell *>(table->dequeueReusableCell(kCellIdentifier));
    if (!cell) {
        cell = new BrowsingHistroyTabelCell(kCellIdentifier);
        auto *selected = new QWidget;
        selected->resize(320, 120);
        View::setBackgroundColor(selected, Color::white(245.0 / 255));
        cell->setSelectedBackgroundView(selected);
    }
    const std::shared_ptr<LQ_BrowserData> row = rowAt(indexPath.row);
    // A row outside the snapshot gets the cell back unfilled.
    if (!row) return cell;

    LQTouchImageView *picture = cell->goodsImageView();
    // A reused cell may still name the controller as its delegate from an earlier row, so the
    // delegate is cleared before deciding again.
    picture->setDelegate(nullptr);
    // The tag carries the row so that imageViewStoppedTracking can find the product later.
    View::setTag(picture, indexPath.row);
    if (YKUserInfoUtility::shareData()->m_userDataInfo()->isOpenPic()) {
        LQNetworking::setImageWithURLString(picture, row->mimage(), QImage(), LQImageAnimation::fade(0.6));
    } else {
        // The delegate is set only when no cached copy exists, so only those pictures react to a
        // touch by loading.
        if (!LQNetworking::isCacheWithURLString(row->mimage())) picture->setDelegate(this);
        LQNetworking::setCacheImageWithURLString(picture, row->mimage(),
                                                 Bundle::imageNamed(QStringLiteral("detailapp100x100")).toImage());
    }
    cell->setRow(*row);
    return cell;
}

// Loads the real picture for the touched view. It returns without loading when either the row
// lookup or the visible-cell lookup gives null.
void BrowsingHistroyViewController::imageViewStoppedTracking(LQTouchImageView *view) {
    const int rowIndex = View::tag(view);
    const std::shared_ptr<LQ_BrowserData> row = rowAt(rowIndex);
    auto *cell = qobject_cast<BrowsingHistroyTabelCell *>(m_table->cellForRowAtIndexPath(IndexPath{0, rowIndex}));
    if (!row || !cell) return;
    // The completion holds the view weakly. Once the load ends, the delegate is removed so later
    // touches don't load again.
    QPointer<LQTouchImageView> picture = cell->goodsImageView();
    LQNetworking::setImageWithURLString(
        picture, row->mimage(), Bundle::imageNamed(QStringLiteral("com_load_100x100")).toImage(),
        LQImageAnimation::fade(0.6),
        [picture](const auto &, const auto &, const QImage &) {
            if (picture) picture->setDelegate(nullptr);
        },
        nullptr);
}

void BrowsingHistroyViewController::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, true);
    Analytics::current().event(QStringLiteral("BrowsingHistroyView_deal"));
    const std::shared_ptr<LQ_BrowserData> row = rowAt(indexPath.row);
    if (!row) return;
    // Products from "mall" open by product id; every other source opens by hash id.
    const QString id = row->mpagesource() == QLatin1String("mall") ? row->mproductid() : row->mhashid();
    Go2PageUtility::go2ProductDetailController(this, id, row->mpagesource(), row->mcategorytype(), false, QString());
}

void BrowsingHistroyViewController::clearBrowHistroy() {
    // The store is checked, not the snapshot, so the alert reflects what is really saved.
    if (LanQiStatusUtility::getAllBrowserData().isEmpty()) {
        LQHelper::alertWithTitle(ScreenRequests::kAlertTitle, QStringLiteral("亲，还没有浏览商品记录哦"));
        return;
    }
    auto *alert = new AlertView(ScreenRequests::kAlertTitle, QStringLiteral("确定清空浏览记录?"), this,
                                QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->setTag(kClearAlertTag);
    alert->show();
}

void BrowsingHistroyViewController::alertViewClickedButtonAtIndex(AlertView *alert, int buttonIndex) {
    // Acts only on this screen's clear alert and on index 1, the "确定" button listed after the
    // cancel title.
    if (alert->tag() != kClearAlertTag || buttonIndex != 1) return;
    const auto stored = LanQiStatusUtility::getAllBrowserData();
    if (stored.isEmpty()) return;
    Analytics::current().event(QStringLiteral("ClearBrowhistroy_done"));
    // Deletes every row read from the store just now, including any not in the snapshot.
    for (const auto &row : stored) LanQiStatusUtility::deleteBrowserData(row);
    showEmptyFooter();
    // Emptying the snapshot makes numberOfRowsInSection return 0 for the reload that follows.
    m_rows.clear();
    m_table->reloadData();
}

void BrowsingHistroyViewController::backsNextControllerEvent() {
    // Nothing happens when the screen isn't in a navigation stack.
    if (NavigationController *nav = navigationController()) nav->popViewController(true);
}
