#pragma once

#include <QPointer>
#include <functional>

#include "ui/TableViewCell.h"
#include "ui/ViewExtensions.h"

class ImageView;
class Label;
class TextBlock;

// The pay centre's rows that the special-price purchase shows as well.
namespace PayCenterRows {
// The card of the payment rows: the bounds white, then the left, bottom and right edges in
// light grey with no top line, so stacked rows read as one card.
void paintCard(QWidget *cell, qreal bottom);
Label *makeLabel(QWidget *parent, const QRectF &frame, qreal points, const QColor &color);
// A payment-road row's touch look: the header row takes no selection; a road row lights up
// light grey over its height.
void prepareStyleCell(TableViewCell *cell, bool headerRow, qreal rowHeight);
}  // namespace PayCenterRows

class LanQiPayCenterAddressCell;
namespace PayCenterRows {
// The address row decides its height: a hidden one kept under owner is filled like the shown
// one and measured.
qreal measureAddressRow(QPointer<LanQiPayCenterAddressCell> &measure, QWidget *owner,
                        const std::function<void(LanQiPayCenterAddressCell *)> &fill);
}  // namespace PayCenterRows

// The delivery-address row: text blocks stacked in a white block with a disclosure arrow;
// empty blocks collapse and the row takes the block's height. The receiver's name never shows
// on a line of its own (the pay centre puts it into the mobile line).
class LanQiPayCenterAddressCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiPayCenterAddressCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                                       QWidget *parent = nullptr);
    TextBlock *titleTB() const { return m_title; }
    TextBlock *receiverNameTB() const { return m_receiver; }
    TextBlock *addressTB() const { return m_address; }
    TextBlock *mobileTB() const { return m_mobile; }
    QWidget *backgroundV() const { return m_backgroundV; }
    ImageView *indicatorImageV() const { return m_indicator; }
    QWidget *selectedBackgroundV() const { return m_selectedBackgroundV; }
    void initUI();
    void updateUI();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    QWidget *m_backgroundV = nullptr;
    QWidget *m_selectedBackgroundV = nullptr;
    ImageView *m_indicator = nullptr;
    TextBlock *m_title = nullptr;
    TextBlock *m_receiver = nullptr;
    TextBlock *m_address = nullptr;
    TextBlock *m_mobile = nullptr;
};

// Declared for the payment-road row's delegate; the row itself never calls it.
class payStyleSelect {
public:
    virtual ~payStyleSelect() = default;
    virtual void payStyleChoosed(int style) = 0;
};

// A payment-road row: the road's picture, its name, and the check mark at the right.
class LanQiPayStyleCell : public TableViewCell {
    Q_OBJECT
public:
    explicit LanQiPayStyleCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    Label *label() const { return m_label; }
    ImageView *imageview() const { return m_check; }
    ImageView *standardImageView() const { return m_logo; }
    int isimageon() const { return m_isimageon; }
    void setIsimageon(int on) { m_isimageon = on; }
    payStyleSelect *delegate() const { return m_delegate.get(); }
    void setDelegate(payStyleSelect *delegate) { m_delegate = delegate; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Label *m_label;
    ImageView *m_check;
    ImageView *m_logo;
    int m_isimageon = 0;
    WeakDelegate<payStyleSelect> m_delegate;
};
