#pragma once

#include "views/FormCells.h"

class ImageView;

// The row of the payment-status and order-submitted tables: a stretchable background picture
// under the two labels and a status icon at the right; no border lines of its own.
// Create with createCell<LQPayStatusTableCell>(reuseIdentifier, frame, tableViewStyle).
class LQPayStatusTableCell : public LQDoubleTextTableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("LQPayStatusTableCell");

    using LQDoubleTextTableViewCell::LQDoubleTextTableViewCell;

    void createCellDefaultUI() override;
    void createBackgroundImageViewWithFrame(const QRectF &frame);
    void createRightImageView();

    ImageView *backgroundImageView() const { return m_backgroundImageView; }
    ImageView *rightImageView() const { return m_rightImageView; }

    // Frames are given as the screens lay rows out across the whole 320-point width; a grouped
    // table insets its rows, so they are moved into the row's own coordinates here.
    void setBackgroundFrame(const QRectF &frame);
    void setTitleFrame(const QRectF &frame);
    void setValueFrame(const QRectF &frame);
    // The background picture by name, stretched with the caps given.
    void setBackgroundPicture(const QString &name, int leftCap, int topCap);
    // The icon at its own size, x 245, centred on a 44-point row and moved down by dy; an empty
    // name hides it.
    void setStatusIcon(const QString &name, qreal dy = 0);

protected:
    void paintEvent(QPaintEvent *) override {}

private:
    QRectF inRow(const QRectF &frame) const;

    ImageView *m_backgroundImageView = nullptr;
    ImageView *m_rightImageView = nullptr;
};
