#pragma once

#include <QWidget>

#include "ui/TableViewCell.h"

class Button;
class Label;
class LQStarRatingView;
class OrderCardLayer;

// The head of an order-detail card: a grey band with a red marker, a bold title and, for an
// unpaid order, the cancel button.
class LQOrderDetailHeadView : public QWidget {
    Q_OBJECT
public:
    explicit LQOrderDetailHeadView(const QRectF &frame, QWidget *parent = nullptr);
    QWidget *headView() const { return m_headView; }
    Label *titleLabel() const { return m_titleLabel; }
    Button *cancelOrderButton() const { return m_cancelOrderButton; }
    void createLeftClickButtonIfNo();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QWidget *m_headView;
    Label *m_titleLabel;
    Button *m_cancelOrderButton = nullptr;
};

// A text row of the order detail; the label follows the row's height.
class LQOrderDetailTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQOrderDetailTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *contenLabel() const { return m_contenLabel; }

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void createContenLabelIfNo();
    OrderCardLayer *m_card;
    Label *m_contenLabel;
};

// The money summary: delivery, cash coupon, balance and what was actually paid.
class LQOrderDetailShowTableCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQOrderDetailShowTableCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *shippingLabel() const { return m_shippingLabel; }
    Label *cashCouponLabel() const { return m_cashCouponLabel; }
    Label *accoutPayLabel() const { return m_accoutPayLabel; }
    Label *payLabel() const { return m_payLabel; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    OrderCardLayer *m_card;
    Label *m_shippingLabel;
    Label *m_cashCouponLabel;
    Label *m_accoutPayLabel;
    Label *m_payLabel;
};

// One star rating of a product: a title on the left, five stars on the right.
class LQLableAndRateingCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LQLableAndRateingCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    Label *titleLable() const { return m_titleLable; }
    LQStarRatingView *ratingControl() const { return m_ratingControl; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_titleLable;
    LQStarRatingView *m_ratingControl;
};
