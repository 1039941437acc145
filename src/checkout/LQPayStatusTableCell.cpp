/*
 * Builds the pay-status row on top of LQDoubleTextTableViewCell: a stretchable background picture,
 * the base class's two labels and a right-hand status icon, in that stacking order. Frames are
 * given in full-width screen coordinates and moved by inRow into the row's own space when the
 * table style is 1.
 */
#include "checkout/LQPayStatusTableCell.h"

#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewExtensions.h"

void LQPayStatusTableCell::createCellDefaultUI() {
    // The picture first, so that it lies beneath the labels; the icon last, above them.
    createBackgroundImageViewWithFrame(QRectF(QPointF(0, 0), View::frame(this).size()));
    LQDoubleTextTableViewCell::createCellDefaultUI();
    createRightImageView();
}

void LQPayStatusTableCell::createBackgroundImageViewWithFrame(const QRectF &frame) {
    m_backgroundImageView = new ImageView(this);
    View::setFrame(m_backgroundImageView, frame);
    m_backgroundImageView->show();
}

void LQPayStatusTableCell::createRightImageView() {
    m_rightImageView = new ImageView(this);
    // Hidden until setStatusIcon is given a name.
    View::setFrame(m_rightImageView, inRow(QRectF(280, 12, 20, 20)));
    m_rightImageView->hide();
}

QRectF LQPayStatusTableCell::inRow(const QRectF &frame) const {
    // Example: in style 1, a title at x 25 in the screen's layout lands at x 15 in the row.
    const qreal inset = m_tableViewStyle == 1 ? 10 : 0;
    return frame.translated(-inset, 0);
}

void LQPayStatusTableCell::setBackgroundFrame(const QRectF &frame) {
    View::setFrame(m_backgroundImageView, inRow(frame));
}

void LQPayStatusTableCell::setTitleFrame(const QRectF &frame) { View::setFrame(titleLabel(), inRow(frame)); }

void LQPayStatusTableCell::setValueFrame(const QRectF &frame) { View::setFrame(subTitleLabel(), inRow(frame)); }

void LQPayStatusTableCell::setBackgroundPicture(const QString &name, int leftCap, int topCap) {
    m_backgroundImageView->setImage(stretchableImage(Bundle::imageNamed(name), leftCap, topCap));
}

void LQPayStatusTableCell::setStatusIcon(const QString &name, qreal dy) {
    if (name.isEmpty()) {
        m_rightImageView->hide();
        return;
    }
    const QPixmap icon = Bundle::imageNamed(name);
    const QSizeF size = pointSize(icon);
    m_rightImageView->setImage(icon);
    // Example: a 24-point-high icon gets y (44 − 24) / 2 = 10 plus dy, and x 245 becomes 235 in a
    // grouped table.
    View::setFrame(m_rightImageView, inRow(QRectF(245, (44 - size.height()) / 2 + dy, size.width(), size.height())));
    m_rightImageView->show();
    // Raised so the icon stays above the background picture.
    m_rightImageView->raise();
}
