/*
 * Builds a horizontally scrolling strip. The constructor places a clear-all image button at x 10,
 * then one tag button per filter item from left to right starting at x 45, then an empty count
 * label. Each tag button carries tag 100 + index and maps a tap back to m_filterItems through that
 * tag. Both kinds of button only forward to the weak delegate. setProductCountLabelText is called
 * later: it places the count after the tags using m_btnsTotalWidth and sets the content size so
 * the strip can scroll to it.
 */
#include "views/LQMallFilterItemsTopBar.h"

#include <QFontMetricsF>

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"

namespace {
// The tag titles and the count are measured with this same font, so the measured widths match the
// drawn text.
QFont helvetica(qreal points) { return Fonts::named(QStringLiteral("Helvetica"), points); }
}  // namespace

LQMallFilterItemsTopBar::LQMallFilterItemsTopBar(const QRectF &frame, const QList<FilterItemData> &filterItems,
                                                 QWidget *parent)
    : ScrollView(parent), m_filterItems(filterItems) {
    View::setFrame(this, frame);
    View::setBackgroundColor(this, Color::rgb(245, 245, 245));
    setShowsHorizontalScrollIndicator(false);
    createFilterAllDeleteBtn();
    createFilterItemBtnsWithItems(m_filterItems);
    createProductCountLabel();
}

void LQMallFilterItemsTopBar::createFilterAllDeleteBtn() {
    const QPixmap image = Bundle::imageNamed(QStringLiteral("FilterDelete"));
    const QSizeF size = pointSize(image);
    auto *button = new Button;
    button->setObjectName(QStringLiteral("clearAllFilterItemsBtn"));
    button->setBackgroundImage(image);
    button->addTarget(this, ControlEvent::TouchUpInside, [this](Control *, const TouchEvent &) {
        if (auto *delegate = m_delegate.get()) delegate->clearAllFilterItems();
    });
    // Centres the button in a 44-point band whatever the frame height; a 20-point-high image lands
    // at y 12.
    addSubview(button, QRectF(10, (44 - size.height()) / 2, size.width(), size.height()));
    button->show();
    m_clearAllFilterItemsBtn = button;
}

void LQMallFilterItemsTopBar::createFilterItemBtnsWithItems(const QList<FilterItemData> &items) {
    // An empty list leaves m_filterItemBtns and m_btnsTotalWidth as they were.
    if (items.isEmpty()) return;
    m_filterItemBtns.clear();
    m_btnsTotalWidth = 0;
    const QFontMetricsF metrics(helvetica(14));
    const StretchableImage background = stretchableImage(Bundle::imageNamed(QStringLiteral("FilterTag")), 17, 13);
    qreal x = 45;
    for (int i = 0; i < items.size(); ++i) {
        // The three trailing spaces widen the measured title inside the tag background, and the
        // frame adds 20 points more.
        const QString title = items.at(i).name() + QStringLiteral("   ");
        const qreal w = metrics.horizontalAdvance(title);
        auto *button = new Button;
        // The tag minus 100 is the item's index, and the tap handler reads it back.
        View::setTag(button, 100 + i);
        button->setBackgroundImage(background);
        button->setTitle(title);
        button->setTitleColor(Color::rgb(177, 177, 177));
        button->titleLabel()->setFont(helvetica(14));
        button->addTarget(this, ControlEvent::TouchUpInside, [this, button](Control *, const TouchEvent &) {
            const int index = View::tag(button) - 100;
            // The bounds check drops a tag that has no matching entry in m_filterItems.
            if (index >= 0 && index < m_filterItems.size())
                if (auto *delegate = m_delegate.get()) delegate->deleteFilterItem(m_filterItems.at(index));
        });
        // Example: a title measuring 60 points at x 45 gets the frame 45 to 125, so the next tag
        // starts at 135.
        addSubview(button, QRectF(x, 10, w + 20, 25));
        button->show();
        m_filterItemBtns << button;
        // From the frame as placed (whole points), so the count never overlaps the last tag.
        m_btnsTotalWidth = View::frame(button).right();
        x = m_btnsTotalWidth + 10;
    }
}

void LQMallFilterItemsTopBar::createProductCountLabel() {
    auto *label = new Label;
    label->setFont(helvetica(10));
    label->setTextColor(Color::rgb(177, 177, 177));
    label->setTextAlignment(TextAlignment::Left);
    addSubview(label, QRectF());
    label->show();
    m_productCountLabel = label;
}

void LQMallFilterItemsTopBar::setProductCountLabelText(const QString &text) {
    // Blank text leaves the label, its frame and the content size unchanged.
    if (!m_productCountLabel || text.trimmed().isEmpty()) return;
    const QFontMetricsF metrics(helvetica(10));
    const QSizeF s(metrics.horizontalAdvance(text), metrics.height());
    const qreal W = View::frame(this).width();
    const qreal H = View::frame(this).height();
    // The count is right-aligned 5 points from the edge when it fits after the tags and a 10-point
    // gap; otherwise it goes right after the tags. Example: tags end at 200, text is 40 wide and
    // the strip is 320: 255 is at most 320, so x is 275.
    const qreal x = m_btnsTotalWidth + 10 + s.width() + 5 > W ? m_btnsTotalWidth + 10 : W - s.width() - 5;
    View::setFrame(m_productCountLabel, QRectF(x, (H - s.height()) / 2, s.width(), s.height()));
    // The content width ends 5 points past the count as placed after the tags, so the strip
    // scrolls only when the tags and count are wider than the frame.
    setContentSize(QSizeF(m_btnsTotalWidth + 10 + s.width() + 5, H));
    m_productCountLabel->setText(text);
}
