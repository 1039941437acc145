/*
 * Builds the order detail views. The section head has a pink bar, a title and a cancel button made
 * on demand. A framed text row and a four-line money summary row each draw through an
 * OrderCardLayer, and a rating row has a title column beside a star rating control. Labels of the
 * card rows are children of the card layer, so their x positions are in screen terms: x 20 lies 10
 * points inside the card's left edge.
 */
#include "orders/OrderDetailViews.h"

#include <QPainter>

#include "orders/OrderCard.h"
#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/GroupOutline.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "views/Controls.h"

// ---- Head

LQOrderDetailHeadView::LQOrderDetailHeadView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
    m_headView = new QWidget(this);
    // A 5-point bar on the card's left edge from 10 to 15, with the title starting 5 points after
    // it.
    View::setFrame(m_headView, QRectF(10, 0, 5, 30));
    View::setBackgroundColor(m_headView, Color::rgb(238, 11, 89));
    m_headView->show();
    m_titleLabel = makeOrderLabel(this, QRectF(20, 0, 100, 30), Fonts::boldSystem(14), Color::black(),
                                  TextAlignment::Left, Color::clear());
    m_titleLabel->setLineBreakMode(LineBreakMode::TailTruncation);
}

void LQOrderDetailHeadView::createLeftClickButtonIfNo() {
    // Creates the button at most once; later calls keep the existing one.
    if (m_cancelOrderButton) return;
    m_cancelOrderButton = new Button(Button::Type::Custom, this);
    m_cancelOrderButton->setObjectName(QStringLiteral("cancelOrderButton"));
    // Its right edge at 310 meets the card's right edge.
    View::setFrame(m_cancelOrderButton, QRectF(230, 0, 80, 30));
    m_cancelOrderButton->setBackgroundImage(Bundle::imageNamed(QStringLiteral("BillCancel")));
    m_cancelOrderButton->setTitle(QStringLiteral("取消订单"));
    m_cancelOrderButton->setTitleColor(Color::whiteColor());
    m_cancelOrderButton->titleLabel()->setFont(Fonts::system(13));
    m_cancelOrderButton->setTitleEdgeInsets(QMarginsF(15, 0, 0, 0));
    m_cancelOrderButton->show();
}

void LQOrderDetailHeadView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // Only the card's span from 10 to 310 is filled, and the margins stay unpainted.
    painter.fillRect(QRectF(10, 0, 300, height()), Color::rgb(240, 240, 240));
}

// ---- Text row

LQOrderDetailTableCell::LQOrderDetailTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    prepareOrderCardCell(this);
    m_card = new OrderCardLayer(this);
    m_card->setFramed(true);
    m_contenLabel = makeOrderLabel(m_card, QRectF(20, 10, 280, 40), Fonts::system(14), Color::black(),
                                   TextAlignment::Left, Color::whiteColor());
    m_contenLabel->setNumberOfLines(0);
    m_contenLabel->setLineBreakMode(LineBreakMode::CharacterWrap);
}

void LQOrderDetailTableCell::createContenLabelIfNo() {
    // The label keeps 10 points above and below: a row 60 high gives a label 40 high, and qMax
    // stops rows under 20 from giving a negative height.
    View::setFrame(m_contenLabel, QRectF(20, 10, 280, qMax<qreal>(0, height() - 20)));
}

void LQOrderDetailTableCell::resizeEvent(QResizeEvent *event) {
    TableViewCell::resizeEvent(event);
    // Runs on each resize, so the row height the table sets decides the label's height.
    createContenLabelIfNo();
}

// The card layer paints the row; the table's group outline has no place on a card.
void LQOrderDetailTableCell::paintEvent(QPaintEvent *) {}

// ---- Money summary

LQOrderDetailShowTableCell::LQOrderDetailShowTableCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    prepareOrderCardCell(this);
    m_card = new OrderCardLayer(this);
    m_card->setFramed(true);
    const QFont font = Fonts::system(14);
    const QStringList names = {QStringLiteral("运费"), QStringLiteral("现金券"), QStringLiteral("余额支付"),
                               QStringLiteral("实际支付")};
    // Addresses of the value members let the loop fill each one. Row i sits at y 10 + 20i, with
    // names at x 20 and right-aligned values from 220 to 300; the fourth row ends at 90.
    Label **values[] = {&m_shippingLabel, &m_cashCouponLabel, &m_accoutPayLabel, &m_payLabel};
    for (int i = 0; i < 4; ++i) {
        const qreal y = 10 + 20 * i;
        makeOrderLabel(m_card, QRectF(20, y, 100, 20), font, Color::black(), TextAlignment::Left, Color::whiteColor())
            ->setText(names.at(i));
        *values[i] = makeOrderLabel(m_card, QRectF(220, y, 80, 20), font, Color::black(), TextAlignment::Right,
                                    Color::whiteColor());
    }
}

// Empty for the same reason as the text row: the card layer does the painting.
void LQOrderDetailShowTableCell::paintEvent(QPaintEvent *) {}

// ---- Rating row

LQLableAndRateingCell::LQLableAndRateingCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent) {
    setBackgroundColor(Color::clear());
    setSelectionStyle(SelectionStyle::None);
    m_titleLable = makeOrderLabel(this, QRectF(15, 10, 60, 22), Fonts::system(14), Color::black(),
                                  TextAlignment::Center, Color::clear());
    m_ratingControl = new LQStarRatingView(QRectF(120, 2, 161, 40), 14, this);
    View::setBackgroundColor(m_ratingControl, Color::whiteColor());
    // Starts at 5 until something sets another rating.
    m_ratingControl->setRating(5);
    m_ratingControl->show();
}

void LQLableAndRateingCell::paintEvent(QPaintEvent *event) {
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The title column keeps inside the group's rounded outline and leaves its border showing.
    painter.setClipPath(GroupOutline::of(this));
    // The title column spans x 0 to 89 over a 45-point row, with its divider at 90.5.
    painter.fillRect(QRectF(0, 0, 89, 45), Color::rgb(252, 252, 252));
    painter.setPen(QPen(Color::rgb(238, 238, 238), 1));
    painter.drawLine(QPointF(90.5, 0), QPointF(90.5, 45));
    // The border is drawn last so the column fill doesn't cover it.
    GroupOutline::paintBorder(painter, this);
}
