#include "checkout/PayCenterCells.h"

#include <QPainter>

#include "checkout/PayCenterRules.h"
#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "views/Labels.h"

namespace {

QColor borderGrey() { return Color::rgb(220, 220, 220); }

// The white box with a grey border that every pay-centre row draws in 10..310.
void paintBox(QWidget *cell) {
    QPainter painter(cell);
    const QRectF box(10.5, 0, 299, cell->height() - 0.5);
    painter.fillRect(box, Color::whiteColor());
    painter.setPen(QPen(borderGrey(), 1));
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.bottomRight(), box.topRight());
}

Label *makeLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color) {
    auto *label = new Label(parent);
    View::setFrame(label, frame);
    label->setFont(Fonts::named(QStringLiteral("Helvetica"), points));
    label->setTextColor(color);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

// ---- Address row

LanQiPayCenterAddressCell::LanQiPayCenterAddressCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {
    auto make = [this](qreal points, const QColor &color) {
        auto *block = new TextBlock(QRectF(20, 0, 250, 0), this);
        block->setFont(Fonts::named(QStringLiteral("Helvetica"), points));
        block->setTextColor(color);
        block->setAttribute(Qt::WA_TransparentForMouseEvents);
        return block;
    };
    m_title = make(14, Color::black());
    m_receiver = make(14, Color::black());
    m_address = make(14, Color::black());
    m_mobile = make(13, Color::rgb(120, 120, 120));
    auto *arrow = new ImageView(Extend::noCacheImageNamed(QStringLiteral("DisclosureIndicator.png")), this);
    const QSizeF size = pointSize(arrow->image());
    View::setFrame(arrow, QRectF(284 - size.width() / 2, 25 - size.height() / 2, size.width(), size.height()));
    View::setTag(arrow, 57628);
    View::setFrame(this, QRectF(0, 0, 320, 50));
}

void LanQiPayCenterAddressCell::updateUI() {
    qreal y = 10;
    for (TextBlock *line : {m_title, m_receiver, m_address, m_mobile}) {
        line->setVisible(!line->text().isEmpty());
        if (line->text().isEmpty()) continue;
        line->adjustSize();
        LSAdditional::setTop(line, y);
        y += LSAdditional::height(line) + 4;
    }
    const qreal height = std::max<qreal>(50, y + 6);
    View::setFrame(this, QRectF(View::frame(this).topLeft(), QSizeF(320, height)));
    if (QWidget *arrow = View::viewWithTag(this, 57628))
        LSAdditional::setTop(arrow, (height - LSAdditional::height(arrow)) / 2);
}

void LanQiPayCenterAddressCell::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Color::rgb(236, 236, 236));
    painter.end();
    paintBox(this);
    QPainter top(this);
    top.setPen(QPen(borderGrey(), 1));
    top.drawLine(QPointF(10.5, 0.5), QPointF(309.5, 0.5));
}

// ---- Express / EMS radio row

LanQiEmsCell::LanQiEmsCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    auto make = [this](const QString &title, qreal x) {
        auto *button = new Button(this);
        View::setFrame(button, QRectF(x, 7, 120, 25));
        button->setImage(Bundle::imageNamed(QStringLiteral("radio_button_off")));
        button->setImage(Bundle::imageNamed(QStringLiteral("radio_button_on")), ControlState::Selected);
        button->setTitle(title);
        button->setTitleColor(Color::black());
        button->titleLabel()->setFont(Fonts::named(QStringLiteral("Helvetica"), 13));
        return button;
    };
    m_express = make(QStringLiteral("快递：5元"), 30);
    m_ems = make(QStringLiteral("EMS：15元"), 170);
    m_express->setSelected(true);
    m_express->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { choose(0); });
    m_ems->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) { choose(1); });
}

void LanQiEmsCell::choose(int button) {
    m_express->setSelected(button == 0);
    m_ems->setSelected(button == 1);
    if (!m_delegate) return;
    m_delegate->setCurrentbtn(button);
    m_delegate->deleveryChoosed(button == 1 ? 10.0f : 0.0f, m_indexPath);
}

// ---- Payment row

LanQiPayStyleCell::LanQiPayStyleCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_logo = new ImageView(this);
    View::setFrame(m_logo, QRectF(20, 12, 33, 33));
    m_logo->setContentMode(ContentMode::ScaleAspectFit);
    m_label = makeLabel(this, QRectF(60, 18, 208, 21), 14, Color::black());
    m_check = new ImageView(Bundle::imageNamed(QStringLiteral("CheckBox")), this);
    View::setFrame(m_check, QRectF(274, 18, 22, 22));
}

void LanQiPayStyleCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    if (height() > 1) paintBox(this);
}

// ---- Coupon row

LanQiPayCenterCouponCell::LanQiPayCenterCouponCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_left = makeLabel(this, QRectF(20, 9, 60, 21), 13, Color::black());
    m_left->setText(QStringLiteral("现金券"));
    View::setTag(m_left, kFixedTag);

    Label *value = makeLabel(this, QRectF(80, 9, 150, 21), 13, Color::black());
    View::setTag(value, kValueTag);

    auto *choose = new QWidget(this);
    View::setFrame(choose, QRectF(80, 0, 225, 39));
    choose->setAttribute(Qt::WA_TransparentForMouseEvents);
    View::setTag(choose, kChooseTag);
    auto *arrow = new ImageView(Extend::noCacheImageNamed(QStringLiteral("DisclosureIndicator.png")), choose);
    const QSizeF size = pointSize(arrow->image());
    View::setFrame(arrow, QRectF(204 - size.width() / 2, 20 - size.height() / 2, size.width(), size.height()));

    m_subTitle = makeLabel(this, QRectF(80, 9, 180, 21), 13, Color::black());
    m_subTitle->setText(QStringLiteral("选择可用现金券"));
    m_subTitle->setTextAlignment(TextAlignment::Right);

    m_right = makeLabel(this, QRectF(160, 9, 100, 21), 13, Color::rgb(135, 135, 135));
    m_right->hide();

    m_cancel = new LanQiCouponButton(this);
    View::setFrame(m_cancel, QRectF(246, 7, 54, 25));
    View::setTag(m_cancel, kCancelTag);
    m_cancel->hide();
}

void LanQiPayCenterCouponCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    paintBox(this);
}

// ---- Submit row

LanQiPaySubmitCell::LanQiPaySubmitCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    m_button = new Button(this);
    View::setFrame(m_button, QRectF(10, 0, 300, 35));
    View::setTag(m_button, kButtonTag);
    m_button->setTitle(QStringLiteral("提交订单"));
    m_button->setTitleColor(Color::whiteColor());
    m_button->titleLabel()->setFont(Fonts::boldSystem(15));
}

// ---- Item lines

LanQiProductView::LanQiProductView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QList<int> LanQiProductView::lineHeightsForOrder(const LQ_CartDetailData &order) {
    QList<int> heights;
    for (const LQ_CartProductItemData &item : order.item_details())
        heights.append(PayCenterRules::itemLineHeight(PayCenterRules::itemLineText(item.item_short_name(), item.attribute())));
    return heights;
}

int LanQiProductView::heightForOrder(const LQ_CartDetailData &order) {
    int height = 0;
    for (int line : lineHeightsForOrder(order)) height += line;
    return height;
}

void LanQiProductView::buildView(const LQ_CartDetailData &order) { buildView(order, lineHeightsForOrder(order)); }

// A view shown again for another order keeps its labels and takes the new texts.
void LanQiProductView::buildView(const LQ_CartDetailData &order, const QList<int> &lineHeights) {
    const QList<LQ_CartProductItemData> items = order.item_details();
    while (m_names.size() > items.size()) {
        delete m_names.takeLast();
        delete m_prices.takeLast();
    }
    m_lineBottoms.clear();
    int y = 0;
    for (int i = 0; i < items.size(); ++i) {
        const LQ_CartProductItemData &item = items.at(i);
        const int height = lineHeights.value(i, 39);
        if (i >= m_names.size()) {
            Label *name = makeLabel(this, QRectF(), 13, Color::black());
            name->setNumberOfLines(2);
            name->show();
            m_names.append(name);
            Label *price = makeLabel(this, QRectF(), 13, Color::rgb(120, 120, 120));
            price->setTextAlignment(TextAlignment::Right);
            price->show();
            m_prices.append(price);
        }
        View::setFrame(m_names.at(i), QRectF(10, y + 4, 175, height - 8));
        m_names.at(i)->setText(PayCenterRules::itemLineText(item.item_short_name(), item.attribute()));
        View::setFrame(m_prices.at(i), QRectF(185, y, 105, height));
        m_prices.at(i)->setText(QStringLiteral("¥%1 x%2").arg(item.item_price(), item.quantity()));
        y += height;
        m_lineBottoms.append(y);
    }
    update();
}

void LanQiProductView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Color::whiteColor());
    painter.setPen(QPen(borderGrey(), 1));
    painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));
    for (int bottom : m_lineBottoms) painter.drawLine(QPointF(0, bottom - 0.5), QPointF(width(), bottom - 0.5));
}

// ---- Order header

LQOrderSectionHeaderView::LQOrderSectionHeaderView(const QRectF &frame, QWidget *parent)
    : LQModuleHeadView(frame, parent) {
    leftClickButton()->hide();
    m_subTitle = makeLabel(this, QRectF(70, 0, 200, 30), 12, Color::rgb(135, 135, 135));
}

void LQOrderSectionHeaderView::setTitleLabelText(const QString &text) {
    if (text == titleLabel()->text() && !text.isEmpty()) return;  // already sized
    titleLabel()->setText(text);
    const qreal width = QFontMetricsF(titleLabel()->font()).horizontalAdvance(text);
    View::setFrame(titleLabel(), QRectF(10, 0, width + 2, 30));
    LSAdditional::setLeft(m_subTitle, 10 + width + 8);
}

void LQOrderSectionHeaderView::setSubTitleLabelText(const QString &text) {
    if (text == m_subTitle->text() && !text.isEmpty()) return;  // already sized
    m_subTitle->setText(text);
    const qreal width = QFontMetricsF(m_subTitle->font()).horizontalAdvance(text);
    LSAdditional::setWidth(m_subTitle, std::min<qreal>(width + 2, 300 - LSAdditional::left(m_subTitle)));
}
