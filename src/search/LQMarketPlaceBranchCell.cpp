/*
 * Draws a grid of tiles for either a top category's sub-categories or the whole function list.
 * Each tile is a grey bordered frame with a button of the same position on top of it. Every fill
 * first clears the grid through clearGrid and then adds one tile per entry with addTile. The
 * button's tap is routed to the delegate through a callback that depends on which of the two lists
 * filled the grid.
 */
#include "search/LQMarketPlaceBranchCell.h"

#include "platform/Fonts.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
const QColor kTileGrey = Color::rgb(235, 235, 235);
}

LQMarketPlaceBranchCell::LQMarketPlaceBranchCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent) {}

// Empties the grid before a refill. deleteLater removes the old children only once control returns
// to the event loop, so the second pass finds the same children and hides them at once, which
// keeps old tiles from drawing under the new ones.
void LQMarketPlaceBranchCell::clearGrid(bool isMallFunction) {
    QWidget *content = contentView();
    View::setBackgroundColor(content, kTileGrey);
    m_isMallFunction = isMallFunction;
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->deleteLater();
    for (QWidget *child : content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) child->hide();
    m_tiles.clear();
}

Button *LQMarketPlaceBranchCell::addTile(int index, const QString &title) {
    QWidget *content = contentView();
    // Three tiles per row. For example, index 4 gives column 1 and row 1, so x = 106.6 and y = 42.
    const qreal x = (index % 3) * 106.6;
    const qreal y = (index / 3) * 42;
    auto *tile = new QWidget(content);
    // The frame is one point wider and taller than its button, so neighbouring borders overlap
    // into single lines.
    View::setFrame(tile, QRectF(x, y, 107.6, 43));
    View::setBackgroundColor(tile, kTileGrey);
    View::setBorder(tile, 1, Color::rgb(0xd5, 0xd5, 0xd5));
    // The frame ignores the mouse, so taps reach the button that sits at the same spot.
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->show();
    auto *button = new Button(content);
    View::setFrame(button, QRectF(x, y, 106.6, 42));
    View::setTag(button, index);
    button->setTitle(title);
    button->setTitleColor(Color::rgb(86, 86, 86));
    button->titleLabel()->setFont(Fonts::system(12));
    button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("segmentController_select")), ControlState::Highlighted);
    button->show();
    m_tiles << button;
    return button;
}

void LQMarketPlaceBranchCell::addBranchArrayFromeClassify(const QList<LQ_MallCategoryItemData> &categories) {
    clearGrid(false);
    for (int i = 0; i < categories.size(); ++i) {
        const LQ_MallCategoryItemData &entry = categories.at(i);
        // Only the first entry shows the top category's own name and count (the "全部" tile). Every
        // other tile shows the sub-category's name and count, as "name(count)".
        const QString title = i == 0 ? QStringLiteral("%1(%2)").arg(entry.categoryFirst_name(), entry.countFirst())
                                     : QStringLiteral("%1(%2)").arg(entry.category_name(), entry.count());
        Button *button = addTile(i, title);
        // The lambda captures `i`, so the delegate gets the tile's index in `categories`.
        button->addTarget(this, ControlEvent::TouchUpInside, [this, i](Control *, const TouchEvent &event) {
            if (auto *delegate = m_delegate.get()) delegate->LQMarketPlaceBranchCellDelegateEvent(i, event);
        });
    }
}

void LQMarketPlaceBranchCell::addBranchArrayFromeClassify(const QList<LQ_MallFunctionItemData> &functions) {
    clearGrid(true);
    for (int i = 0; i < functions.size(); ++i) {
        Button *button = addTile(i, functions.at(i).function_name());
        button->addTarget(this, ControlEvent::TouchUpInside, [this, i](Control *, const TouchEvent &) {
            // m_isMallFunction was just set to true by clearGrid(true), so this callback always
            // reports a function grid.
            if (auto *delegate = m_delegate.get()) delegate->LQMarketPlaceBranchCellDelegateWithMallFunction(i, m_isMallFunction);
        });
    }
}
