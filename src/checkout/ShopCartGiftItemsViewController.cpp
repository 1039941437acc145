/*
 * Shows the cart's low-price exchange offers as a grouped table. Each element of the JSON array
 * passed in is one section: its "title" heads the section and its "deals" array gives one
 * LQShopCartGiftItemCell per entry. dealsOf and itemAt check kinds and ranges, so a malformed
 * group reads as empty and a bad path as no item. A cell's cart button comes back through the cell
 * delegate to buyButtonClickedWithIndexPath, which asks the list base to add the offer's sku. The
 * answer arrives in onCartAddActionSuccessWithData, which either alerts or sets the badge and
 * closes the screen.
 */
#include "checkout/ShopCartGiftItemsViewController.h"

#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>

#include "api/LQNetworkingImageView.h"
#include "platform/DeviceInfo.h"
#include "platform/Fonts.h"
#include "shell/DuzIvUduvAdivizerev.h"
#include "shell/VedUrEroVuzoziva.h"
#include "shell/views/NavigationBarAdditionals.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "views/AddToCart.h"
#include "views/ScreenRequests.h"
#include "views/SmallViews.h"

namespace {
const QString kGiftItemCellIdentifier = QStringLiteral("LQShopCartGiftItemCell");
}  // namespace

// ---- LQShopCartGiftItemCell

LQShopCartGiftItemCell::LQShopCartGiftItemCell(const QString &reuseIdentifier, QWidget *parent)
    : LQBaseProductCell(reuseIdentifier, parent) {}

// The 95-point height matches heightForRowAtIndexPath, so the drawn card border fills the whole
// row.
void LQShopCartGiftItemCell::setCellFrame() { View::setFrame(this, QRectF(0, 0, 300, 95)); }

void LQShopCartGiftItemCell::setProductImageFrame() {
    // The image frame is set only once the base has created the image view, so the call is
    // harmless before that.
    if (m_productImage) View::setFrame(m_productImage, QRectF(20, 10, 75, 75));
}

void LQShopCartGiftItemCell::createProductNameLabel() {
    // The base creates and styles the label first, and only its frame is replaced afterwards. The
    // same holds for the price label and the buy button below.
    LQBaseProductCell::createProductNameLabel();
    View::setFrame(m_productNameLabel, QRectF(105, 10, 200, 40));
}

void LQShopCartGiftItemCell::createDiscountedPriceLabel() {
    LQBaseProductCell::createDiscountedPriceLabel();
    View::setFrame(m_discountedPriceLabel, QRectF(105, 58, 70, 23));
}

void LQShopCartGiftItemCell::setBuyButtonUIStyle() {
    LQBaseProductCell::setBuyButtonUIStyle();
    // The button spans x 245 to 295, which keeps it inside the 300-point card.
    if (m_buyButton) View::setFrame(m_buyButton, QRectF(245, 50, 50, 45));
}

void LQShopCartGiftItemCell::setTableViewCellStyle() { setSelectionStyle(SelectionStyle::None); }

void LQShopCartGiftItemCell::setLanQiGiftDataItem(const LanQiGiftDataItem &item) {
    setProductImageURL(item.img());
    m_productNameLabel->setText(item.short_name());
    // The prices are wrapped as JSON values so the base setters can format them the same way as
    // list data.
    setDiscountedPriceLabelText(QJsonValue(item.discounted_price()));
    setOriginPriceLabelText(QJsonValue(item.original_price()));
    // Exchange offers show no discount badge, so a reused cell never keeps one.
    if (m_discountLabel) m_discountLabel->hide();
    // The picture answers no taps here; only the cart button adds.
    if (m_productImage) m_productImage->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The grouped table already insets the row by 10 points, so the card's edges are the row's.
void LQShopCartGiftItemCell::paintEvent(QPaintEvent *event) {
    // The base paints first so the border is drawn on top of the cell's contents.
    LQBaseProductCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(236, 236, 236), 1));
    // The path has left, bottom and right edges but no top edge, so stacked cards share a single
    // line between them. The 0.5 offsets put the 1-pixel antialiased stroke on whole pixels.
    QPainterPath path(QPointF(0.5, 0));
    path.lineTo(0.5, height() - 0.5);
    path.lineTo(width() - 0.5, height() - 0.5);
    path.lineTo(width() - 0.5, 0);
    painter.drawPath(path);
}

// ---- ShopCartGiftItemsViewController

ShopCartGiftItemsViewController::ShopCartGiftItemsViewController(const QJsonArray &giftItems,
                                                                 QWidget *parent)
    : BaseProductsListController({}, QString(), parent), m_giftItems(giftItems) {}

ShopCartGiftItemsViewController::~ShopCartGiftItemsViewController() = default;

// The swipe-right gesture is added after the base has built the view.
void ShopCartGiftItemsViewController::viewDidLoad() {
    BaseProductsListController::viewDidLoad();
    openSwipeRightRecognizer();
}

void ShopCartGiftItemsViewController::didReceiveMemoryWarning() {
    // The array is cleared before the base call, so afterwards numberOfSectionsInTableView reports
    // 0.
    m_giftItems = QJsonArray();
    BaseProductsListController::didReceiveMemoryWarning();
}

// No sort button, pull-to-refresh or paging: only the table, its footer and the back button.
void ShopCartGiftItemsViewController::createListViewUI() {
    // createTableView builds the footer, so the footer label exists before the branch below
    // decides between dropping the footer and setting its empty-list text.
    createTableView();
    createLeftbackButton();
    if (!m_giftItems.isEmpty())
        listTableView()->setTableFooterView(nullptr);
    else if (footerLabel())
        footerLabel()->setText(QStringLiteral("没有低价换购的商品"));
}

void ShopCartGiftItemsViewController::createTableView() {
    createTableViewByStyle(TableView::Style::Grouped);
    TableView *table = listTableView();
    // Under the navigation bar, ending 44 points above the bottom of the screen.
    View::setFrame(table, QRectF(0, 0, 320, DeviceInfo::current().screenSize.height() - 20 - 44 - 44));
    auto *background = new QWidget;
    View::setBackgroundColor(background, Color::whiteColor());
    table->setBackgroundView(background);
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    // The footer must exist before its label can be styled just below.
    createTableFooterView();
    if (footerLabel()) {
        footerLabel()->setTextColor(Color::rgb(136, 136, 136));
        footerLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 14));
    }
}

void ShopCartGiftItemsViewController::createLeftbackButton() {
    navigationItem()->setLeftBarView(UIBarButtonItem_Additionals::backbarButtonItemWithTarget(
        this, [this] { backsNextControllerEvent(); }));
}

// The list is the root of its own presentation: going back closes it.
void ShopCartGiftItemsViewController::backsNextControllerEvent() { goBack(); }

LQModuleHeadView *ShopCartGiftItemsViewController::createLQModuleHeadViewWithTitle(
    const QString &title, bool hideRightButton) {
    // The header starts at x 10 with a width of 300, matching the card inset. The title is then
    // resized to end at x 290, so a title starting at x 10 gets a width of 280.
    auto *head = new LQModuleHeadView(QRectF(10, 0, 300, 30));
    head->titleLabel()->setText(title);
    const QRectF frame = View::frame(head->titleLabel());
    View::setFrame(head->titleLabel(),
                   QRectF(frame.x(), frame.y(), 290 - frame.x(), frame.height()));
    // The flag controls leftClickButton: passing true hides it.
    head->leftClickButton()->setVisible(!hideRightButton);
    return head;
}

std::optional<QJsonArray> ShopCartGiftItemsViewController::dealsOf(int section) const {
    // A section number out of range, or a group that is not an object, gives no deals, so the
    // section shows zero rows.
    if (section < 0 || section >= m_giftItems.size() || !m_giftItems.at(section).isObject())
        return std::nullopt;
    const QJsonValue deals = m_giftItems.at(section).toObject().value(QStringLiteral("deals"));
    if (!deals.isArray()) return std::nullopt;
    return deals.toArray();
}

std::optional<LanQiGiftDataItem> ShopCartGiftItemsViewController::itemAt(
    const IndexPath &indexPath) const {
    const auto deals = dealsOf(indexPath.section);
    // The row is checked against the section's own deals, so a stale index path yields no item
    // rather than a read past the end.
    if (!deals || indexPath.row < 0 || indexPath.row >= deals->size()) return std::nullopt;
    return LanQiGiftDataItem(deals->at(indexPath.row));
}

int ShopCartGiftItemsViewController::numberOfRowsInSection(TableView *, int section) {
    const auto deals = dealsOf(section);
    return deals ? int(deals->size()) : 0;
}

QWidget *ShopCartGiftItemsViewController::viewForHeaderInSection(TableView *, int section) {
    if (section >= m_giftItems.size() || !m_giftItems.at(section).isObject()) return nullptr;
    const QString title =
        m_giftItems.at(section).toObject().value(QStringLiteral("title")).toString();
    auto *container = new QWidget;
    // Section 0 is 40 high and moves its head down 10 points, leaving a top gap. Later sections
    // are 30 high. Both values must match heightForHeaderInSection.
    container->resize(320, section == 0 ? 40 : 30);
    LQModuleHeadView *head = createLQModuleHeadViewWithTitle(title, true);
    head->setParent(container);
    if (section == 0) View::setFrame(head, QRectF(10, 10, 300, 30));
    head->show();
    return container;
}

TableViewCell *ShopCartGiftItemsViewController::cellForRowAtIndexPath(TableView *table,
                                                                      const IndexPath &indexPath) {
    auto *cell =
        qobject_cast<LQShopCartGiftItemCell *>(table->dequeueReusableCell(kGiftItemCellIdentifier));
    if (!cell) {
        // Only a newly made cell gets its background and delegate. A reused cell already has them.
        cell = createCell<LQShopCartGiftItemCell>(kGiftItemCellIdentifier);
        cell->setBackgroundView(new QWidget);
        cell->setBackgroundColor(Color::whiteColor());
        // This delegate is what sends the cell's cart-button tap to buyButtonClickedWithIndexPath.
        cell->setDelegate(this);
    }
    // The index path is stored so the buy button can report which offer it belongs to.
    cell->setCellIndexPath(indexPath);
    if (const auto item = itemAt(indexPath)) cell->setLanQiGiftDataItem(*item);
    return cell;
}

void ShopCartGiftItemsViewController::didSelectRowAtIndexPath(TableView *table,
                                                              const IndexPath &indexPath) {
    // A row tap only clears the highlight. Adding to the cart happens through the button alone.
    table->deselectRowAtIndexPath(indexPath, true);
}

void ShopCartGiftItemsViewController::buyButtonClickedWithIndexPath(
    const std::optional<IndexPath> &indexPath) {
    if (!indexPath) return;
    const auto item = itemAt(*indexPath);
    if (!item) return;
    // The add request belongs to the list base, and its reply comes back through
    // onCartAddActionSuccessWithData.
    requestAddToShoppingCartWithSku(item->sku_no(), item->hash_id());
}

void ShopCartGiftItemsViewController::onCartAddActionSuccessWithData(const LQ_CartAddData &data) {
    // Loading stops before the result is checked, so the spinner ends on both outcomes.
    stopLoading();
    // Any result other than "success" shows an alert and keeps the list open.
    if (data.result() != QLatin1String("success")) {
        ScreenRequests::showAlert(QStringLiteral("添加购物车失败"));
        return;
    }
    // The badge is set only when both the shared instance and its mviewController exist. The
    // screen closes either way.
    if (VedUrEroVuzoziva *app = VedUrEroVuzoziva::shared())
        if (DuzIvUduvAdivizerev *tabs = app->mviewController())
            tabs->setBadgeNumber(data.cart_total_quantity().toInt());
    goBack();
}
