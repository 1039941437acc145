/*
 * Builds the order list screen: a grouped TableView in which each order is one section. A section
 * has a head row (status badge, order number, time), one row per product line, and a foot row
 * (total and action buttons). setOrderListArray stores a page of orders and precomputes one
 * LQOrderCardTexts per order in m_cards; the data source methods read both lists by section index,
 * so the two must stay aligned. Foot buttons post named NotificationCenter notices carrying the
 * section index and this view rather than calling the delegate. Selecting a line or foot row asks
 * the delegate for the order's detail, and dragging past set offsets asks it for the next page.
 */
#include "orders/LQUserOderView.h"

#include <QPainter>

#include "api/AnswerChecks.h"
#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
#include "orders/OrderCard.h"
#include "orders/OrderStatus.h"
#include "platform/Fonts.h"
#include "platform/NotificationCenter.h"
#include "platform/TextNumbers.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/LQHelper.h"
#include "views/ShownValues.h"

namespace {

// One reuse identifier per row kind. If dequeueReusableCell hands back a cell of another class,
// the qobject_cast in cellForRowAtIndexPath yields null and a new cell is made.
const QString kHeadIdentifier = QStringLiteral("HeadCellIdentifier");
const QString kLineIdentifier = QStringLiteral("CellIdentifier");
const QString kFootIdentifier = QStringLiteral("FootCellIdentifier");
// Fixed per-kind heights returned by heightForRowAtIndexPath. The foot's 42 is the y at which its
// curve image begins, so the curve draws just past the row.
constexpr qreal kHeadHeight = 29;
constexpr qreal kLineHeight = 81;
constexpr qreal kFootHeight = 42;
// Starting badge colour; cellForRowAtIndexPath replaces it with the order's own look colour.
const QColor kBadgeGreen(108, 177, 86);

// Every small button starts hidden in the rightmost slot (x 225, 75 wide). setOrderStatus decides
// which to show and may move the logistics button left.
Button *smallButton(QWidget *parent, const QString &image) {
    auto *button = new Button(Button::Type::Custom, parent);
    button->setBackgroundImage(stretchableImage(Bundle::imageNamed(image), 16, 0));
    button->titleLabel()->setFont(Fonts::system(14));
    View::setFrame(button, QRectF(225, 6, 75, 29));
    button->hide();
    return button;
}

// The badge is as wide as its text: the dozen status texts are measured once each.
qreal badgeTextWidth(const QString &text, const QFont &font) {
    // Static cache shared by all head cells and keyed by text only, so the widths assume every
    // badge uses the same font.
    static QHash<QString, qreal> widths;
    auto it = widths.constFind(text);
    if (it != widths.constEnd()) return *it;
    // The very wide bound leaves the width unconstrained, so the text's single-line width is what
    // is taken.
    const qreal width = TextMeasure::sizeWithFont(text, font, QSizeF(10000, 30)).width();
    // More than 64 distinct texts clears the whole cache instead of evicting one entry, which
    // keeps its size bounded.
    if (widths.size() > 64) widths.clear();
    widths.insert(text, width);
    return width;
}

}  // namespace

// ---- Head

LQOrderHeadTableCell::LQOrderHeadTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareOrderCardCell(this);
    // The labels are children of the card layer, which paints the row in place of the cell itself.
    m_card = new OrderCardLayer(this);
    m_card->setBottomLine(Color::rgb(237, 237, 237));
    // Provisional badge frame; setLabelContent resizes it to the text on every fill.
    m_titleLabelView = makeOrderLabel(m_card, QRectF(10, 0, 60, 30), Fonts::system(14), Color::whiteColor(),
                                      TextAlignment::Center, Color::clear());
    m_card->setBadge(View::frame(m_titleLabelView), kBadgeGreen);
    m_orderIdAndTimelLabel = makeOrderLabel(m_card, QRectF(80, 1, 215, 28), Fonts::system(12), Color::black(),
                                            TextAlignment::Center, Color::whiteColor());
}

void LQOrderHeadTableCell::setLabelContent(const QString &text) {
    m_titleLabelView->setText(text);
    // Width is the text width plus 13 points; for example, a text measured at 52 gives the frame
    // (10, 0, 65, 30).
    const QRectF frame(10, 0, badgeTextWidth(text, m_titleLabelView->font()) + 13, 30);
    // Skipped when a reused row shows the same status text and the frame is already right.
    if (View::frame(m_titleLabelView) != frame) View::setFrame(m_titleLabelView, frame);
    // Keeps the badge's current colour while moving it to the new frame. setBadgeColor keeps the
    // frame while changing the colour, so the two calls work in either order.
    m_card->setBadge(frame, m_card->badgeColor());
}

QColor LQOrderHeadTableCell::badgeColor() const { return m_card->badgeColor(); }

void LQOrderHeadTableCell::setBadgeColor(const QColor &color) {
    m_card->setBadge(View::frame(m_titleLabelView), color);
}

// The card layer paints the row; the table's group outline has no place on a card.
void LQOrderHeadTableCell::paintEvent(QPaintEvent *) {}

// ---- Product line

LQOrderTableCell::LQOrderTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareOrderCardCell(this);
    m_card = new OrderCardLayer(this);
    m_goodsImageView = new ImageView(m_card);
    View::setFrame(m_goodsImageView, QRectF(20, 10, 60, 60));
    m_goodsImageView->show();
    m_titleLabel = makeOrderLabel(m_card, QRectF(90, 20, 200, 15), Fonts::system(14), Color::black(),
                                  TextAlignment::Left, Color::whiteColor());
    m_priceLabel = makeOrderLabel(m_card, QRectF(90, 43, 200, 15), Fonts::system(14), Color::black(),
                                  TextAlignment::Left, Color::whiteColor());
}

// Maps straight onto the card layer's framed state; nothing is stored in the cell.
bool LQOrderTableCell::ifHaveBound() const { return m_card->isFramed(); }

void LQOrderTableCell::setIfHaveBound(bool on) { m_card->setFramed(on); }

// The pending image request of the previous row is cancelled before the picture is cleared, so a
// late download cannot land on a row now showing another product.
void LQOrderTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    LQNetworking::cancelImageRequest(m_goodsImageView);
    m_goodsImageView->setImage(QPixmap());
}

QString LQOrderTableCell::priceLine(const LQ_OrderItemProductData &line, bool withShade) {
    const QString price = line.deal_price();
    const QString quantity = line.quantity();
    // The shade is appended only when asked for and non-empty; the order list always asks, passing
    // true from setOrderListArray.
    if (!withShade) return QStringLiteral("%1元 * %2").arg(price, quantity);
    const QString shade = line.attribute_selections();
    if (shade.isEmpty()) return QStringLiteral("%1元 * %2").arg(price, quantity);
    return QStringLiteral("%1元 * %2 色号 %3").arg(price, quantity, shade);
}

LQOrderCardTexts::Line LQOrderTableCell::texts(const LQ_OrderItemProductData &line, bool withShade) {
    // The image request is built here, once per answer, so fill() only has to hand it on.
    return {line.deal_short_name(), priceLine(line, withShade), LQNetworking::imageRequest(line.dealImageUrl())};
}

// For callers without precomputed texts: this builds the texts, including the image request, on
// every call.
void LQOrderTableCell::fill(const LQ_OrderItemProductData &line, bool withShade) { fill(texts(line, withShade)); }

void LQOrderTableCell::fill(const LQOrderCardTexts::Line &line) {
    // The Value1 style's built-in labels are blanked so only the custom title and price labels
    // show on a reused cell.
    textLabel()->setText(QString());
    if (Label *detail = detailTextLabel()) detail->setText(QString());
    // Clearing first keeps a reused row from showing the previous product's picture while the new
    // one loads.
    m_goodsImageView->setImage(QPixmap());
    // Starts from an empty placeholder and fades the picture in once it arrives.
    LQNetworking::setImageWithURLRequest(m_goodsImageView, line.picture, QImage(), LQImageAnimation::fade(0.6), {},
                                         {});
    m_titleLabel->setText(line.title);
    m_priceLabel->setText(line.price);
}

// Empty for the same reason as the head's paintEvent: the card layer paints this row.
void LQOrderTableCell::paintEvent(QPaintEvent *) {}

// ---- Foot

LQOrderFootTableCell::LQOrderFootTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareOrderCardCell(this);
    m_card = new OrderCardLayer(this);
    m_totalPriceLabel = makeOrderLabel(m_card, QRectF(25, 14, 200, 15), Fonts::system(14), Color::black(),
                                       TextAlignment::Left, Color::clear());
    m_logisticsButton = smallButton(m_card, QStringLiteral("ButtonGreySmall"));
    m_logisticsButton->setObjectName(QStringLiteral("logisticsButton"));
    m_logisticsButton->setTitle(QStringLiteral("查看物流"));
    m_logisticsButton->setTitleColor(Color::rgb(241, 11, 88));
    // One button serves both paying and confirming receipt. Its tag (kPayTag or kConfirmTag)
    // records which, and payAndComfireButtonEvent branches on that tag.
    m_payAndComfireButton = smallButton(m_card, QStringLiteral("ButtonRedSmall"));
    m_payAndComfireButton->setObjectName(QStringLiteral("payAndComfireButton"));
    m_payAndComfireButton->setTitleColor(Color::whiteColor());
    // Both handlers end in post(), which sends a notice; the cell never calls the list view
    // directly.
    m_logisticsButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { logisticsButtonEvent(); });
    m_payAndComfireButton->addTarget(this, ControlEvent::TouchUpInside,
                                     [this](Control *, const TouchEvent &) { payAndComfireButtonEvent(); });
    // The curve closes the card just below the row.
    m_footImageView = new ImageView(Bundle::imageNamed(QStringLiteral("Mydealcurve")), m_card);
    View::setFrame(m_footImageView, QRectF(10, 42, 300, 6));
    m_footImageView->show();
}

// True when OrderStatus finds a product line still to confirm; setOrderStatus uses false to
// withdraw the confirm button.
bool LQOrderFootTableCell::judgeOrderEvaluate(const LQ_OrderItemData &order) {
    return OrderStatus::hasLineToConfirm(order);
}

void LQOrderFootTableCell::showConfirmGoodsButton() {
    m_payAndComfireButton->setTitle(QStringLiteral("确认收货"));
    View::setTag(m_payAndComfireButton, kConfirmTag);
    m_payAndComfireButton->show();
    // Shifts logistics left so the two sit side by side: 147 + 75 = 222 leaves a 3-point gap
    // before the confirm button at 225. It only works if logistics was shown before this call.
    if (!m_logisticsButton->isHidden()) View::setFrame(m_logisticsButton, QRectF(147, 6, 75, 29));
}

void LQOrderFootTableCell::setOrderStatus(const LQ_OrderItemData &order) {
    // Both buttons go back to the right slot and hidden first, because a reused foot cell still
    // carries the previous order's layout.
    View::setFrame(m_logisticsButton, QRectF(225, 6, 75, 29));
    View::setFrame(m_payAndComfireButton, QRectF(225, 6, 75, 29));
    m_logisticsButton->hide();
    m_payAndComfireButton->hide();
    const int code = OrderStatus::code(order);
    // For code 1 the button becomes a pay button, unless OrderStatus::isCOD holds for the order.
    if (code == 1 && !OrderStatus::isCOD(order)) {
        m_payAndComfireButton->setTitle(QStringLiteral("立即支付"));
        View::setTag(m_payAndComfireButton, kPayTag);
        m_payAndComfireButton->show();
    } else if (code == 3 || code == 4) {
        if (order.shipping()) m_logisticsButton->show();
        if (OrderStatus::isConfirmable(order)) showConfirmGoodsButton();
        // With no line left to confirm, confirm is withdrawn even if isConfirmable showed it, and
        // logistics returns to the right slot.
        if (!judgeOrderEvaluate(order)) {
            m_payAndComfireButton->hide();
            m_payAndComfireButton->setTitle(QString());
            if (!m_logisticsButton->isHidden()) View::setFrame(m_logisticsButton, QRectF(225, 6, 75, 29));
        }
    }
}

void LQOrderFootTableCell::post(const QString &name) {
    QVariantMap info;
    // The poster is a QPointer, so the view is added only while it still exists.
    if (m_poster) info.insert(LQUserOderView::kPosterKey, QVariant::fromValue<QObject *>(m_poster.data()));
    // The object is the cell's tag, which cellForRowAtIndexPath sets to the order's section index.
    NotificationCenter::defaultCenter().post(name, View::tag(this), info);
}

// Listeners must use these notice names exactly as spelled here.
void LQOrderFootTableCell::logisticsButtonEvent() { post(QStringLiteral("kAllOrderPushLogisticsNotitfication")); }

void LQOrderFootTableCell::payAndComfireButtonEvent() {
    // Branches on the tag the last setOrderStatus call left on the button.
    if (View::tag(m_payAndComfireButton) == kPayTag)
        post(QStringLiteral("kAllOrderPushPayNotitfication"));
    else if (View::tag(m_payAndComfireButton) == kConfirmTag)
        post(QStringLiteral("kAllOrderPushComfireNotitfication"));
}

void LQOrderFootTableCell::paintEvent(QPaintEvent *) {}

// ---- List view

LQUserOderView::LQUserOderView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_orderTableView = new TableView(TableView::Style::Grouped, this);
    m_orderTableView->setObjectName(QStringLiteral("orderTableView"));
    // The table sits 10 points down but keeps the view's full height, so its bottom 10 points
    // extend past the view's frame.
    View::setFrame(m_orderTableView, QRectF(0, 10, frame.width(), frame.height()));
    m_orderTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_orderTableView->setSeparatorColor(Color::rgb(238, 238, 238));
    // No background view and a clear colour, so the cards draw over whatever lies behind this
    // view.
    m_orderTableView->setBackgroundView(nullptr);
    m_orderTableView->setBackgroundColor(Color::clear());
    // The view is both data source and delegate, answering the overrides below from m_cards and
    // m_ordersArray.
    m_orderTableView->setDataSource(this);
    m_orderTableView->setDelegate(this);
    m_orderTableView->show();
}

void LQUserOderView::setOrderListArray(const LQOrderList &list) {
    m_ordersArray = list;
    // The cards' texts are read once per answer, not again for every row shown.
    m_cards.clear();
    m_cards.reserve(list.orders.size());
    for (const LQ_OrderItemData &order : list.orders) {
        LQOrderCardTexts card;
        // Every row writes its badge and label from its own order, so a reused row never shows another's.
        card.look = OrderStatus::judge(order);
        const QString created = order.creation_time();
        // Every form of "no time" (blank, "0") is drawn as none, never as 1970; the order number
        // does not depend on it.
        card.orderLabel = ShownValues::seconds(created)
                              ? QStringLiteral("订单号:%1  %2").arg(order.order_id(), createdText(created))
                              : QStringLiteral("订单号:%1").arg(order.order_id());
        card.total = QStringLiteral("合计: %1").arg(order.total_price());
        for (const LQ_OrderItemProductData &line : order.item_details())
            card.lines.append(LQOrderTableCell::texts(line, true));
        m_cards.append(card);
    }
}

void LQUserOderView::reloadKeepingOffset() {
    const QPointF offset = m_orderTableView->contentOffset();
    m_orderTableView->reloadData();
    // The offset is clamped because the reloaded content may be shorter. For example, an old y of
    // 900 with a new maximum of 700 becomes 700, and x is forced to 0.
    m_orderTableView->setContentOffset(QPointF(0, qBound(m_orderTableView->minimumContentOffset().y(), offset.y(),
                                                         m_orderTableView->maximumContentOffset().y())));
}

void LQUserOderView::reloadOrderTableView(int count) {
    m_orderTableView->reloadData();
    // A count of 0 installs a new empty-list footer; any other count removes the footer, including
    // the loading footer.
    m_orderTableView->setTableFooterView(count != 0 ? nullptr : createTableViewFoot());
}

QWidget *LQUserOderView::createTableViewFoot() {
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("emptyOrdersFoot"));
    // Fixed 320-point width, independent of this view's frame.
    View::setFrame(foot, QRectF(0, 0, 320, 100));
    makeOrderLabel(foot, QRectF(35, 60, 250, 20), Fonts::named(QStringLiteral("Helvetica"), 14), Color::rgb(136, 136, 136),
              TextAlignment::Center, Color::clear())
        ->setText(QStringLiteral("您还没有订单~"));
    return foot;
}

void LQUserOderView::createTableLoadingFootView() {
    // Built once and held in a QPointer; if the footer is deleted elsewhere, the pointer turns
    // null and the next call builds a fresh one.
    if (!m_tableFootView) {
        m_tableFootView = new QWidget;
        m_tableFootView->setObjectName(QStringLiteral("loadingFoot"));
        View::setFrame(m_tableFootView, QRectF(0, 0, 320, 44));
        makeOrderLabel(m_tableFootView, QRectF(120, 12, 100, 20), Fonts::system(15), Color::black(), TextAlignment::Left,
                  Color::clear())
            ->setText(QStringLiteral("正在加载..."));
    }
    // The footer is only set when it is not already installed.
    if (m_orderTableView->tableFooterView() != m_tableFootView) m_orderTableView->setTableFooterView(m_tableFootView);
}

QString LQUserOderView::createdText(const QString &created) {
    // Dates are written once per list: local-time conversion is the costly part of a head row.
    auto it = m_createdTexts.constFind(created);
    if (it != m_createdTexts.constEnd()) return *it;
    // The raw text is read as seconds and formatted in local time as "yyyy-M-d HH:mm".
    const QString text = LQHelper::formatDateWithTimeInterval(TextNumbers::doubleValue(created),
                                                              QStringLiteral("yyyy-M-d HH:mm"));
    // This cache lives as long as the view and is not cleared by setOrderListArray. Once it holds
    // more than 1000 texts, it is emptied whole.
    if (m_createdTexts.size() > 1000) m_createdTexts.clear();
    m_createdTexts.insert(created, text);
    return text;
}

// Sections come from the orders and rows from m_cards; setOrderListArray keeps their sizes equal.
int LQUserOderView::numberOfSectionsInTableView(TableView *) { return int(m_ordersArray.orders.size()); }

int LQUserOderView::numberOfRowsInSection(TableView *, int section) {
    // An out-of-range section has no rows, which heightForRowAtIndexPath also relies on.
    if (section < 0 || section >= m_cards.size()) return 0;
    // Head and foot add two rows: an order with 3 lines has 5 rows, with row 0 as the head, rows 1
    // to 3 as lines and row 4 as the foot.
    return int(m_cards.at(section).lines.size()) + 2;
}

TableViewCell *LQUserOderView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    // Unchecked at(): the table must only ask for sections numberOfSectionsInTableView reported.
    const LQOrderCardTexts &card = m_cards.at(indexPath.section);
    if (indexPath.row == 0) {
        auto *cell = qobject_cast<LQOrderHeadTableCell *>(table->dequeueReusableCell(kHeadIdentifier));
        if (!cell) cell = new LQOrderHeadTableCell(kHeadIdentifier);
        cell->setBadgeColor(card.look.color);
        cell->setLabelContent(card.look.text);
        cell->orderIdAndTimelLabel()->setText(card.orderLabel);
        return cell;
    }
    // Rows 1 to lines.size() are products, and row n shows line n - 1.
    if (indexPath.row <= card.lines.size()) {
        auto *cell = qobject_cast<LQOrderTableCell *>(table->dequeueReusableCell(kLineIdentifier));
        if (!cell) {
            cell = new LQOrderTableCell(kLineIdentifier);
            // The built-in labels are styled only when a cell is created; reused cells keep that
            // styling.
            cell->textLabel()->setFont(Fonts::system(12));
            cell->textLabel()->setTextColor(Color::rgb(192, 192, 192));
            if (Label *detail = cell->detailTextLabel()) {
                detail->setFont(Fonts::system(12));
                detail->setTextColor(Color::rgb(192, 192, 192));
            }
        }
        cell->fill(card.lines.at(indexPath.row - 1));
        return cell;
    }
    auto *cell = qobject_cast<LQOrderFootTableCell *>(table->dequeueReusableCell(kFootIdentifier));
    if (!cell) cell = new LQOrderFootTableCell(kFootIdentifier);
    // Set on every fill because a reused cell may come from another list view.
    cell->setPoster(this);
    // The tag carries the section into the cell's notices as the order's index.
    View::setTag(cell, indexPath.section);
    cell->totalPriceLabel()->setText(card.total);
    // The buttons are worked out from the order itself, not from the precomputed texts.
    cell->setOrderStatus(m_ordersArray.orders.at(indexPath.section));
    return cell;
}

qreal LQUserOderView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (indexPath.row == 0) return kHeadHeight;
    // Goes through numberOfRowsInSection, so an out-of-range section counts -2 lines and every row
    // after the head there gets the foot height. With 3 lines, rows 1 to 3 get 81 and row 4 gets
    // 42.
    const int lines = numberOfRowsInSection(nullptr, indexPath.section) - 2;
    return indexPath.row <= lines ? kLineHeight : kFootHeight;
}

void LQUserOderView::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, false);
    // Only the head is ignored; product lines and the foot both open the detail, and the section
    // is bounds-checked before at().
    if (indexPath.row == 0 || indexPath.section >= m_ordersArray.orders.size()) return;
    // The delegate is held weakly; if it is gone, nothing happens.
    if (auto *delegate = m_delegate.get()) delegate->pushUserOderDetailView(m_ordersArray.orders.at(indexPath.section));
}

void LQUserOderView::scrollViewDidScroll(ScrollView *scrollView) {
    // Only a drag by the reader counts; programmatic offset changes, such as reloadKeepingOffset,
    // are ignored.
    if (!scrollView->isDragging()) return;
    const qreal y = scrollView->contentOffset().y();
    // Past the bottom of the content, with no request flagged in m_requeseType and pages left, the
    // table reloads in place.
    if (y > scrollView->contentSize().height() - scrollView->height() && !m_requeseType &&
        m_ordersArray.currentPage < m_ordersArray.totalGoodsPages)
        reloadKeepingOffset();
    // The offset is cut into 100-point steps; only a step beyond the highest seen so far counts,
    // so scrolling back up never triggers a request again.
    const int row = int(y / 100);
    if (row <= m_currentRowIndex) return;
    m_currentRowIndex = row;
    // A page is asked for at step 2 of every 20: step 2 asks for page 2, step 22 for page 3 and
    // step 42 for page 4.
    if (row % 20 != 2) return;
    const int next = row / 20 + 2;
    // With 3 pages in total, step 42 (page 4) asks for nothing.
    if (next > m_ordersArray.totalGoodsPages) return;
    // currentPage is updated before the delegate is asked, and m_ifFirstRequest is cleared to mark
    // this as a follow-up request.
    m_ordersArray.currentPage = next;
    m_ifFirstRequest = false;
    if (auto *delegate = m_delegate.get()) delegate->requestUserOderListAction(next);
}
