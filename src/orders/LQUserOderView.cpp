#include "orders/LQUserOderView.h"

#include <QPainter>

#include "api/LQNetworkingImageView.h"
#include "foundation/YKStringHelper.h"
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

namespace {

const QString kHeadIdentifier = QStringLiteral("HeadCellIdentifier");
const QString kLineIdentifier = QStringLiteral("CellIdentifier");
const QString kFootIdentifier = QStringLiteral("FootCellIdentifier");
constexpr qreal kHeadHeight = 29;
constexpr qreal kLineHeight = 81;
constexpr qreal kFootHeight = 42;

Label *makeLabel(QWidget *parent, const QRectF &frame, const QFont &font, const QColor &color,
                 TextAlignment alignment, const QColor &background = Color::whiteColor()) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setBackgroundColor(background);
    label->show();
    return label;
}

// The order cells sit on the table's clear background as one white card.
void prepareCardCell(TableViewCell *cell) {
    cell->setBackgroundView(new QWidget);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->setBackgroundColor(Color::clear());
}

void paintCard(QWidget *cell) {
    QPainter painter(cell);
    painter.fillRect(QRectF(10, 0, 300, cell->height()), Color::whiteColor());
}

Button *smallButton(QWidget *parent, const QString &image) {
    auto *button = new Button(Button::Type::Custom, parent);
    button->setBackgroundImage(stretchableImage(Bundle::imageNamed(image), 16, 0));
    button->titleLabel()->setFont(Fonts::system(14));
    View::setFrame(button, QRectF(225, 6, 75, 29));
    button->hide();
    return button;
}

}  // namespace

// ---- Head

LQOrderHeadTableCell::LQOrderHeadTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareCardCell(this);
    m_titleLabelView = makeLabel(this, QRectF(10, 0, 60, 30), Fonts::system(14), Color::whiteColor(),
                                 TextAlignment::Center, Color::rgb(108, 177, 86));
    m_orderIdAndTimelLabel = makeLabel(this, QRectF(80, 1, 215, 28), Fonts::system(12), Color::black(),
                                       TextAlignment::Center);
}

void LQOrderHeadTableCell::setLabelContent(const QString &text) {
    m_titleLabelView->setText(text);
    const qreal width = TextMeasure::sizeWithFont(text, m_titleLabelView->font(), QSizeF(10000, 30)).width();
    View::setFrame(m_titleLabelView, QRectF(10, 0, width + 13, 30));
}

void LQOrderHeadTableCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(237, 237, 237), 1));
    painter.drawLine(QPointF(10.5, height() - 0.5), QPointF(310.5, height() - 0.5));
}

// ---- Product line

LQOrderTableCell::LQOrderTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareCardCell(this);
    m_goodsImageView = new ImageView(this);
    View::setFrame(m_goodsImageView, QRectF(20, 10, 60, 60));
    m_goodsImageView->show();
    m_titleLabel = makeLabel(this, QRectF(90, 20, 200, 15), Fonts::system(14), Color::black(), TextAlignment::Left);
    m_priceLabel = makeLabel(this, QRectF(90, 43, 200, 15), Fonts::system(14), Color::black(), TextAlignment::Left);
}

void LQOrderTableCell::setIfHaveBound(bool on) {
    m_ifHaveBound = on;
    update();
}

void LQOrderTableCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    LQNetworking::cancelImageRequest(m_goodsImageView);
    m_goodsImageView->setImage(QPixmap());
}

QString LQOrderTableCell::priceLine(const LQ_OrderItemProductData &line, bool withShade) {
    const QString price = line.deal_price();
    const QString quantity = line.quantity();
    if (!withShade || line.attribute_selections().isEmpty())
        return QStringLiteral("%1元 * %2").arg(price, quantity);
    return QStringLiteral("%1元 * %2 色号 %3").arg(price, quantity, line.attribute_selections());
}

void LQOrderTableCell::fill(const LQ_OrderItemProductData &line, bool withShade) {
    textLabel()->setText(QString());
    if (Label *detail = detailTextLabel()) detail->setText(QString());
    m_titleLabel->setText(QString());
    m_priceLabel->setText(QString());
    m_goodsImageView->setImage(QPixmap());
    LQNetworking::setImageWithURLString(m_goodsImageView, line.dealImageUrl(), LQImageAnimation::fade(0.6));
    m_titleLabel->setText(line.deal_short_name());
    m_priceLabel->setText(priceLine(line, withShade));
}

void LQOrderTableCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this);
    if (!m_ifHaveBound) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Color::rgb(239, 239, 239), 1));
    const qreal bottom = height() - 0.5;
    painter.drawPolyline(QPolygonF({QPointF(10.5, 0), QPointF(10.5, bottom), QPointF(309.5, bottom),
                                    QPointF(309.5, 0)}));
}

// ---- Foot

LQOrderFootTableCell::LQOrderFootTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Value1, reuseIdentifier, parent) {
    prepareCardCell(this);
    m_totalPriceLabel = makeLabel(this, QRectF(25, 14, 200, 15), Fonts::system(14), Color::black(),
                                  TextAlignment::Left, Color::clear());
    m_logisticsButton = smallButton(this, QStringLiteral("ButtonGreySmall"));
    m_logisticsButton->setObjectName(QStringLiteral("logisticsButton"));
    m_logisticsButton->setTitle(QStringLiteral("查看物流"));
    m_logisticsButton->setTitleColor(Color::rgb(241, 11, 88));
    m_payAndComfireButton = smallButton(this, QStringLiteral("ButtonRedSmall"));
    m_payAndComfireButton->setObjectName(QStringLiteral("payAndComfireButton"));
    m_payAndComfireButton->setTitleColor(Color::whiteColor());
    m_logisticsButton->addTarget(this, ControlEvent::TouchUpInside,
                                 [this](Control *, const TouchEvent &) { logisticsButtonEvent(); });
    m_payAndComfireButton->addTarget(this, ControlEvent::TouchUpInside,
                                     [this](Control *, const TouchEvent &) { payAndComfireButtonEvent(); });
    // The curve closes the card just below the row.
    m_footImageView = new ImageView(Bundle::imageNamed(QStringLiteral("Mydealcurve")), this);
    View::setFrame(m_footImageView, QRectF(10, 42, 300, 6));
    m_footImageView->show();
}

bool LQOrderFootTableCell::judgeOrderEvaluate(const LQ_OrderItemData &order) {
    return OrderStatus::hasLineToConfirm(order);
}

void LQOrderFootTableCell::showConfirmGoodsButton() {
    m_payAndComfireButton->setTitle(QStringLiteral("确认收货"));
    View::setTag(m_payAndComfireButton, kConfirmTag);
    m_payAndComfireButton->show();
    if (!m_logisticsButton->isHidden()) View::setFrame(m_logisticsButton, QRectF(147, 6, 75, 29));
}

void LQOrderFootTableCell::setOrderStatus(const LQ_OrderItemData &order) {
    View::setFrame(m_logisticsButton, QRectF(225, 6, 75, 29));
    View::setFrame(m_payAndComfireButton, QRectF(225, 6, 75, 29));
    m_logisticsButton->hide();
    m_payAndComfireButton->hide();
    const int code = OrderStatus::code(order);
    if (code == 1 && !OrderStatus::isCOD(order)) {
        m_payAndComfireButton->setTitle(QStringLiteral("立即支付"));
        View::setTag(m_payAndComfireButton, kPayTag);
        m_payAndComfireButton->show();
    } else if (code == 3 || code == 4) {
        if (order.shipping()) m_logisticsButton->show();
        if (OrderStatus::isConfirmable(order)) showConfirmGoodsButton();
        if (!judgeOrderEvaluate(order)) {
            m_payAndComfireButton->hide();
            m_payAndComfireButton->setTitle(QString());
            if (!m_logisticsButton->isHidden()) View::setFrame(m_logisticsButton, QRectF(225, 6, 75, 29));
        }
    }
}

void LQOrderFootTableCell::post(const QString &name) {
    QVariantMap info;
    if (m_poster) info.insert(LQUserOderView::kPosterKey, QVariant::fromValue<QObject *>(m_poster.data()));
    NotificationCenter::defaultCenter().post(name, View::tag(this), info);
}

void LQOrderFootTableCell::logisticsButtonEvent() { post(QStringLiteral("kAllOrderPushLogisticsNotitfication")); }

void LQOrderFootTableCell::payAndComfireButtonEvent() {
    if (View::tag(m_payAndComfireButton) == kPayTag)
        post(QStringLiteral("kAllOrderPushPayNotitfication"));
    else if (View::tag(m_payAndComfireButton) == kConfirmTag)
        post(QStringLiteral("kAllOrderPushComfireNotitfication"));
}

void LQOrderFootTableCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintCard(this);
}

// ---- List view

LQUserOderView::LQUserOderView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_orderTableView = new TableView(TableView::Style::Grouped, this);
    m_orderTableView->setObjectName(QStringLiteral("orderTableView"));
    View::setFrame(m_orderTableView, QRectF(0, 10, frame.width(), frame.height()));
    m_orderTableView->setSeparatorStyle(TableView::SeparatorStyle::SingleLine);
    m_orderTableView->setSeparatorColor(Color::rgb(238, 238, 238));
    m_orderTableView->setBackgroundView(nullptr);
    m_orderTableView->setBackgroundColor(Color::clear());
    m_orderTableView->setDataSource(this);
    m_orderTableView->setDelegate(this);
    m_orderTableView->show();
}

void LQUserOderView::setOrderListArray(const LQOrderList &list) { m_ordersArray = list; }

void LQUserOderView::reloadKeepingOffset() {
    const QPointF offset = m_orderTableView->contentOffset();
    m_orderTableView->reloadData();
    m_orderTableView->setContentOffset(QPointF(0, qBound(m_orderTableView->minimumContentOffset().y(), offset.y(),
                                                         m_orderTableView->maximumContentOffset().y())));
}

void LQUserOderView::reloadOrderTableView(int count) {
    m_orderTableView->reloadData();
    m_orderTableView->setTableFooterView(count != 0 ? nullptr : createTableViewFoot());
}

QWidget *LQUserOderView::createTableViewFoot() {
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("emptyOrdersFoot"));
    View::setFrame(foot, QRectF(0, 0, 320, 100));
    makeLabel(foot, QRectF(35, 60, 250, 20), Fonts::named(QStringLiteral("Helvetica"), 14), Color::rgb(136, 136, 136),
              TextAlignment::Center, Color::clear())
        ->setText(QStringLiteral("您还没有订单~"));
    return foot;
}

void LQUserOderView::createTableLoadingFootView() {
    if (!m_tableFootView) {
        m_tableFootView = new QWidget;
        m_tableFootView->setObjectName(QStringLiteral("loadingFoot"));
        View::setFrame(m_tableFootView, QRectF(0, 0, 320, 44));
        makeLabel(m_tableFootView, QRectF(120, 12, 100, 20), Fonts::system(15), Color::black(), TextAlignment::Left,
                  Color::clear())
            ->setText(QStringLiteral("正在加载..."));
    }
    if (m_orderTableView->tableFooterView() != m_tableFootView) m_orderTableView->setTableFooterView(m_tableFootView);
}

QString LQUserOderView::createdText(const QString &created) {
    // Dates are written once per list: local-time conversion is the costly part of a head row.
    auto it = m_createdTexts.constFind(created);
    if (it != m_createdTexts.constEnd()) return *it;
    const QString text = LQHelper::formatDateWithTimeInterval(TextNumbers::doubleValue(created),
                                                              QStringLiteral("yyyy-M-d HH:mm"));
    if (m_createdTexts.size() > 1000) m_createdTexts.clear();
    m_createdTexts.insert(created, text);
    return text;
}

int LQUserOderView::numberOfSectionsInTableView(TableView *) { return int(m_ordersArray.orders.size()); }

int LQUserOderView::numberOfRowsInSection(TableView *, int section) {
    if (section < 0 || section >= m_ordersArray.orders.size()) return 0;
    return int(m_ordersArray.orders.at(section).item_details().size()) + 2;
}

TableViewCell *LQUserOderView::cellForRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    const LQ_OrderItemData &order = m_ordersArray.orders.at(indexPath.section);
    const QList<LQ_OrderItemProductData> lines = order.item_details();
    if (indexPath.row == 0) {
        auto *cell = qobject_cast<LQOrderHeadTableCell *>(table->dequeueReusableCell(kHeadIdentifier));
        if (!cell) cell = new LQOrderHeadTableCell(kHeadIdentifier);
        // Every row writes its own texts, so a reused row never shows another order's.
        const OrderStatus::Look look = OrderStatus::judge(order);
        cell->setLabelContent(look.text);
        if (View::backgroundColor(cell->titleLabelView()) != look.color) cell->titleLabelView()->setBackgroundColor(look.color);
        const QString created = order.creation_time();
        cell->orderIdAndTimelLabel()->setText(
            created.isEmpty() ? QString() : QStringLiteral("订单号:%1  %2").arg(order.order_id(), createdText(created)));
        return cell;
    }
    if (indexPath.row <= lines.size()) {
        auto *cell = qobject_cast<LQOrderTableCell *>(table->dequeueReusableCell(kLineIdentifier));
        if (!cell) {
            cell = new LQOrderTableCell(kLineIdentifier);
            cell->textLabel()->setFont(Fonts::system(12));
            cell->textLabel()->setTextColor(Color::rgb(192, 192, 192));
            if (Label *detail = cell->detailTextLabel()) {
                detail->setFont(Fonts::system(12));
                detail->setTextColor(Color::rgb(192, 192, 192));
            }
        }
        cell->fill(lines.at(indexPath.row - 1), true);
        return cell;
    }
    auto *cell = qobject_cast<LQOrderFootTableCell *>(table->dequeueReusableCell(kFootIdentifier));
    if (!cell) cell = new LQOrderFootTableCell(kFootIdentifier);
    cell->setPoster(this);
    View::setTag(cell, indexPath.section);
    cell->totalPriceLabel()->setText(QStringLiteral("合计: %1").arg(order.total_price()));
    cell->setOrderStatus(order);
    return cell;
}

qreal LQUserOderView::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath) {
    if (indexPath.row == 0) return kHeadHeight;
    const int lines = numberOfRowsInSection(nullptr, indexPath.section) - 2;
    return indexPath.row <= lines ? kLineHeight : kFootHeight;
}

void LQUserOderView::didSelectRowAtIndexPath(TableView *table, const IndexPath &indexPath) {
    table->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row == 0 || indexPath.section >= m_ordersArray.orders.size()) return;
    if (auto *delegate = m_delegate.get()) delegate->pushUserOderDetailView(m_ordersArray.orders.at(indexPath.section));
}

void LQUserOderView::scrollViewDidScroll(ScrollView *scrollView) {
    if (!scrollView->isDragging()) return;
    const qreal y = scrollView->contentOffset().y();
    if (y > scrollView->contentSize().height() - scrollView->height() && !m_requeseType &&
        m_ordersArray.currentPage < m_ordersArray.totalGoodsPages)
        reloadKeepingOffset();
    const int row = int(y / 100);
    if (row <= m_currentRowIndex) return;
    m_currentRowIndex = row;
    if (row % 20 != 2) return;
    const int next = row / 20 + 2;
    if (next > m_ordersArray.totalGoodsPages) return;
    m_ordersArray.currentPage = next;
    m_ifFirstRequest = false;
    if (auto *delegate = m_delegate.get()) delegate->requestUserOderListAction(next);
}
