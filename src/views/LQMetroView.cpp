/*
 * Lays out image tiles on a grid of square cells from each item's placement code and reports taps
 * on them to a delegate by item index. setMetroViewData reads every code twice. The first pass
 * finds the lowest cell row, which sets the view's height; the second creates one tile per valid
 * code. Each tile carries its item's index as its tag, and imageViewWasTapped hands that tag back
 * to the delegate.
 */
#include "views/LQMetroView.h"

#include <algorithm>

#include "api/LQNetworkingImageView.h"

LQMetroView::LQMetroView(const QRectF &frame, QWidget *parent) : QWidget(parent) { View::setFrame(this, frame); }

std::optional<LQMetroView::Placement> LQMetroView::parseCode(const QString &metro) {
    const QStringList parts = metro.split(QLatin1Char('_'));
    // Needs at least two parts split on '_', with the first two exactly two characters each; any
    // parts after the second are ignored. For example, "12_21" gives row 1, column 2, width 2,
    // height 1.
    if (parts.size() < 2 || parts.at(0).size() != 2 || parts.at(1).size() != 2) return std::nullopt;
    const int values[4] = {parts[0][0].digitValue(), parts[0][1].digitValue(), parts[1][0].digitValue(),
                           parts[1][1].digitValue()};
    // digitValue gives -1 for a non-digit, so one non-digit character rejects the whole code. A
    // zero digit still passes.
    for (int v : values)
        if (v < 0) return std::nullopt;
    return Placement{values[0], values[1], values[2], values[3]};
}

void LQMetroView::setMetroViewData(const QList<LQ_MallNewData> &items, qint8 type) {
    m_metroArray = items;
    m_metroType = type;
    const qreal cell = cellSize();
    m_metroRow = 0;
    for (const LQ_MallNewData &item : items)
        if (auto p = parseCode(item.metro())) m_metroRow = std::max(m_metroRow, p->row + p->height - 1);
    const QRectF f = View::frame(this);
    // The height is the lowest row times the cell size. For example, 3 rows of type 0 give 240.
    // With no valid code the height is 0.
    View::setFrame(this, QRectF(f.x(), f.y(), f.width(), m_metroRow * cell));
    // A malformed code skips its own tile only.
    for (int i = 0; i < items.size(); ++i) {
        const auto p = parseCode(items.at(i).metro());
        if (!p) continue;
        auto *tile = new LQTouchImageView(
            QRectF((p->column - 1) * cell, (p->row - 1) * cell, p->width * cell, p->height * cell), this);
        // The tag is the position in items, counting skipped malformed entries, so it always
        // indexes the data list.
        View::setTag(tile, i);
        tile->setDelegate(this);
        tile->setContentMode(ContentMode::ScaleToFill);
        LQNetworking::setImageWithURLString(tile, items.at(i).img(), LQImageAnimation::fade(0.6));
        tile->show();
    }
}

QList<LQTouchImageView *> LQMetroView::tiles() const {
    return findChildren<LQTouchImageView *>(QString(), Qt::FindDirectChildrenOnly);
}

void LQMetroView::imageViewWasTapped(LQTouchImageView *view) {
    // The delegate is held weakly; when it is gone the tap is dropped.
    if (auto *delegate = m_delegate.get()) delegate->clickMetroViewPushEvent(View::tag(view));
}
