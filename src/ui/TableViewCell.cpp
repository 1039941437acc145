/*
 * Implements a table row widget: labels and an image view made on first request inside a content
 * view, plus an optional accessory, an edit-mode control, a delete confirmation button and the
 * selection look. Every setter that changes what takes room calls layoutSubviews, which derives
 * the content rect from the edit indent, the accessory and the delete state, then places the
 * labels according to the cell style. Selection lives in three fields (selected, highlighted,
 * fade): applyHighlight turns them into label highlighting and the selected background's
 * visibility, and paintEvent turns them into fills. A grouped row stores its position in a dynamic
 * property, so GroupOutline can shape and stroke the row from the cell alone.
 */
#include "ui/TableViewCell.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewExtensions.h"

namespace {
// Width of the strip kept for the editing control: contentRect moves the content right by this
// much in edit mode, and the control is sized to it.
constexpr int kEditingIndent = 38;
const QColor kBlueSelection(228, 56, 125);  // the shop's pink stands in for the phone's blue
// Fill used when the selection style is Gray; any other style that draws a fill uses the colour
// above.
const QColor kGraySelection(217, 217, 217);
// Border colour used when the cell's lanqi_groupBorder property holds no valid colour.
const QColor kGroupBorder(188, 188, 188);

// The round red minus (or green plus) shown in front of a row in edit mode.
class EditingControl : public QWidget {
public:
    // onTap runs when a press on the control is released; the control starts as tall as the
    // default row and layoutSubviews later stretches it to the cell height.
    EditingControl(TableViewCellEditingStyle style, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_style(style), m_onTap(std::move(onTap)) {
        setObjectName("lanqi_editingControl");
        resize(kEditingIndent, 44);
    }
    // Reused cells keep one control, so a new row's style and callback replace the old ones here.
    void setStyle(TableViewCellEditingStyle style, std::function<void()> onTap) {
        m_style = style;
        m_onTap = std::move(onTap);
        update();
    }

protected:
    // Accepting the press makes this widget take the mouse grab, so the release comes back here
    // instead of going to the cell or the table below it.
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    // The callback runs on any release, even one that ends outside the control.
    void mouseReleaseEvent(QMouseEvent *) override {
        if (m_onTap) m_onTap();
    }
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The circle's centre at x 19 is half of kEditingIndent, so it sits in the middle of the
        // indent strip.
        const QPointF c(19, height() / 2.0);
        const bool remove = m_style == TableViewCellEditingStyle::Delete;
        p.setPen(QPen(QColor(255, 255, 255), 2));
        p.setBrush(remove ? QColor(220, 38, 38) : QColor(40, 170, 70));
        p.drawEllipse(c, 10, 10);
        p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(-5, 0), c + QPointF(5, 0));
        // Only the insert style adds the vertical stroke that turns the minus into a plus.
        if (!remove) p.drawLine(c + QPointF(0, -5), c + QPointF(0, 5));
    }

private:
    TableViewCellEditingStyle m_style;
    std::function<void()> m_onTap;
};

// The 21 by 30 rounded gradient is painted once, on the first call, and the same pixmap is
// returned on every later call.
QPixmap deleteButtonBackground() {
    static QPixmap image = [] {
        QPixmap pixmap(21, 30);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 30);
        gradient.setColorAt(0, QColor(236, 72, 72));
        gradient.setColorAt(1, QColor(196, 20, 20));
        p.setPen(QPen(QColor(160, 16, 16), 1));
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0.5, 0.5, 20, 29), 6, 6);
        return pixmap;
    }();
    return image;
}

// Outlines one row of a rounded group. The top corners are rounded for Top and Single, and the
// bottom corners for Bottom and Single; other rows get square corners. Starting at the middle of
// the left edge lets the top half and the bottom half be chosen independently. Each corner is a
// quadratic curve with the rect's corner as the control point and a radius of 8.
QPainterPath groupPath(const QRectF &r, TableViewCell::GroupPosition position) {
    const qreal radius = 8;
    const bool top = position == TableViewCell::GroupPosition::Top ||
                     position == TableViewCell::GroupPosition::Single;
    const bool bottom = position == TableViewCell::GroupPosition::Bottom ||
                        position == TableViewCell::GroupPosition::Single;
    QPainterPath path;
    path.moveTo(r.left(), r.center().y());
    if (top) {
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    } else {
        path.lineTo(r.topLeft());
        path.lineTo(r.topRight());
    }
    if (bottom) {
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
    } else {
        path.lineTo(r.bottomRight());
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

// The border a row strokes: its whole outline for the first row of a group; below it, the sides
// and the bottom only, since the row above already drew the line between the two (two 1-point
// lines side by side would read as one thick line).
QPainterPath groupBorderPath(const QRectF &r, TableViewCell::GroupPosition position) {
    if (position == TableViewCell::GroupPosition::Top || position == TableViewCell::GroupPosition::Single)
        return groupPath(r, position);
    const qreal radius = 8;
    QPainterPath path;
    // Callers pass the cell rect inset by 0.5, so top minus 0.5 is the cell's own top edge: for a
    // cell 44 high, r starts at y 0.5 and the stroke starts at y 0, where it meets the line the
    // row above drew.
    path.moveTo(r.left(), r.top() - 0.5);
    if (position == TableViewCell::GroupPosition::Bottom) {
        path.lineTo(r.left(), r.bottom() - radius);
        path.quadTo(r.bottomLeft(), QPointF(r.left() + radius, r.bottom()));
        path.lineTo(r.right() - radius, r.bottom());
        path.quadTo(r.bottomRight(), QPointF(r.right(), r.bottom() - radius));
    } else {
        path.lineTo(r.bottomLeft());
        path.lineTo(r.bottomRight());
    }
    // The path is left open, with no top segment, because that edge belongs to the row above.
    path.lineTo(r.right(), r.top() - 0.5);
    return path;
}
}  // namespace

// The content view exists from the start; the 320 by 44 size lasts only until the table gives the
// cell its geometry.
TableViewCell::TableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QWidget(parent), m_style(style), m_reuseIdentifier(reuseIdentifier) {
    m_contentView = new QWidget(this);
    m_contentView->setObjectName("contentView");
    resize(320, 44);
}

// Makes a new content view if the old one is gone or no longer a child of this cell. It is shown
// explicitly because a child added to a widget that is already visible stays hidden otherwise, and
// layout runs again so the new view gets its frame.
QWidget *TableViewCell::ensureContentView() {
    if (!m_contentView || m_contentView->parentWidget() != this) {
        m_contentView = new QWidget(this);
        m_contentView->setObjectName("contentView");
        m_contentView->show();
        layoutSubviews();
    }
    return m_contentView;
}

Label *TableViewCell::textLabel() {
    // A label taken out of the content view (cleared by a screen) is replaced.
    if (!m_textLabel || m_textLabel->parentWidget() != ensureContentView()) {
        // m_contentView is the view ensureContentView has just checked or made, so the label is
        // never parented to a stale view.
        m_textLabel = new Label(m_contentView);
        m_textLabel->setHighlightedTextColor(QColor(255, 255, 255));
        // Each cell style gets its own title font; Value2 also uses a blue-gray, right-aligned
        // title.
        switch (m_style) {
            case Style::Default:
                m_textLabel->setFont(Fonts::boldSystem(20));
                break;
            case Style::Value1:
                m_textLabel->setFont(Fonts::boldSystem(17));
                break;
            case Style::Subtitle:
                m_textLabel->setFont(Fonts::boldSystem(18));
                break;
            case Style::Value2:
                m_textLabel->setFont(Fonts::boldSystem(12));
                m_textLabel->setTextColor(QColor(82, 102, 145));
                m_textLabel->setTextAlignment(TextAlignment::Right);
                break;
        }
        m_textLabel->show();
        layoutSubviews();
    }
    return m_textLabel;
}

Label *TableViewCell::detailTextLabel() {
    // Default-style cells have no detail label, so callers must handle a null result.
    if (m_style == Style::Default) return nullptr;
    if (!m_detailTextLabel || m_detailTextLabel->parentWidget() != ensureContentView()) {
        m_detailTextLabel = new Label(m_contentView);
        m_detailTextLabel->setHighlightedTextColor(QColor(255, 255, 255));
        switch (m_style) {
            case Style::Value1:
                m_detailTextLabel->setFont(Fonts::system(17));
                m_detailTextLabel->setTextColor(QColor(56, 84, 135));
                m_detailTextLabel->setTextAlignment(TextAlignment::Right);
                break;
            case Style::Subtitle:
                m_detailTextLabel->setFont(Fonts::system(14));
                m_detailTextLabel->setTextColor(QColor(128, 128, 128));
                break;
            // Only Value2 reaches this branch, since Default has already returned.
            default:
                m_detailTextLabel->setFont(Fonts::boldSystem(15));
                break;
        }
        m_detailTextLabel->show();
        layoutSubviews();
    }
    return m_detailTextLabel;
}

ImageView *TableViewCell::imageView() {
    if (!m_imageView || m_imageView->parentWidget() != ensureContentView()) {
        m_imageView = new ImageView(m_contentView);
        m_imageView->setContentMode(ContentMode::Center);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(AccessoryType type) {
    m_accessoryType = type;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget *view) {
    // Hidden at once: a replaced accessory must not be painted until its deletion comes round.
    if (m_accessoryView && m_accessoryView != view) {
        m_accessoryView->hide();
        m_accessoryView->deleteLater();
    }
    m_accessoryView = view;
    if (view) {
        // Reparenting puts the view under the cell's ownership, and layoutSubviews then pins it to
        // the right edge.
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

// The old view is deleted later. The new one starts hidden beneath the other children and lets
// mouse events through; applyHighlight decides whether it shows.
void TableViewCell::setSelectedBackgroundView(QWidget *view) {
    if (m_selectedBackgroundView && m_selectedBackgroundView != view)
        m_selectedBackgroundView->deleteLater();
    m_selectedBackgroundView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->lower();
        view->setVisible(false);
    }
    layoutSubviews();
    applyHighlight();
}

// Unlike the selected background, this one is visible at once, and its presence stops paintEvent
// from filling the background colour.
void TableViewCell::setBackgroundView(QWidget *view) {
    if (m_backgroundView && m_backgroundView != view) m_backgroundView->deleteLater();
    m_backgroundView = view;
    if (view) {
        view->setParent(this);
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        view->lower();
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setBackgroundColor(const QColor &color) {
    m_backgroundColor = color;
    update();
}

// wasShowing is taken before the state changes, so the fade plays only when a visible selection is
// being cleared by an animated deselect and no highlight still holds it on. Any running fade is
// cancelled first, and the QPointer keeps both callbacks from touching a cell that was deleted
// mid-fade.
void TableViewCell::setSelected(bool selected, bool animated) {
    const bool wasShowing =
        (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    m_selected = selected;
    if (m_fadeAnimation) static_cast<Animator *>(m_fadeAnimation.data())->cancel();
    m_fade = 0;
    if (!selected && animated && wasShowing && !m_highlighted) {
        // The selection fades out, as after a tap on the phone.
        QPointer<TableViewCell> self(this);
        // Starting at 1 keeps the selected background visible through applyHighlight below,
        // because applyHighlight shows it while m_fade is above 0.
        m_fade = 1;
        m_fadeAnimation = Animator::run(
            this, 0.3,
            [self](qreal p) {
                if (self) {
                    // Over 0.3 seconds m_fade falls from 1 to 0, and any custom selected
                    // background fades with it.
                    self->m_fade = 1 - p;
                    if (self->m_selectedBackgroundView)
                        View::setAlpha(self->m_selectedBackgroundView, self->m_fade);
                    self->update();
                }
            },
            [self](bool) {
                if (self) {
                    // When the fade ends, the background's alpha is reset to 1 so the next
                    // selection shows it fully opaque.
                    self->m_fade = 0;
                    if (self->m_selectedBackgroundView)
                        View::setAlpha(self->m_selectedBackgroundView, 1);
                    self->applyHighlight();
                }
            });
    }
    applyHighlight();
}

// The animated flag is ignored; highlighting always changes at once.
void TableViewCell::setHighlighted(bool highlighted, bool) {
    m_highlighted = highlighted;
    applyHighlight();
}

// The selection counts as on while the cell is selected or highlighted, unless its style is None.
// Stacking the selected background under the content view keeps the labels above it. Text turns
// white for the Blue style or whenever a custom selected background exists, while the image
// follows on alone.
void TableViewCell::applyHighlight() {
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    if (m_selectedBackgroundView) {
        m_selectedBackgroundView->setVisible(on || m_fade > 0);
        if (on) m_selectedBackgroundView->stackUnder(m_contentView);
    }
    const bool whiteText =
        on && (m_selectionStyle == SelectionStyle::Blue || m_selectedBackgroundView);
    if (m_textLabel) m_textLabel->setHighlighted(whiteText);
    if (m_detailTextLabel) m_detailTextLabel->setHighlighted(whiteText);
    if (m_imageView) m_imageView->setHighlighted(on);
    update();
}

// Leaving edit mode also hides any delete confirmation. The control shows only in edit mode and
// only when its style is not None.
void TableViewCell::setEditing(bool editing, bool) {
    m_editing = editing;
    if (!editing) hideDeleteConfirmation();
    if (m_editingControlView)
        m_editingControlView->setVisible(editing &&
                                         m_editingControl != TableViewCellEditingStyle::None);
    layoutSubviews();
}

// The control is made on the first call; later calls only swap its style and callback.
void TableViewCell::setEditingControl(TableViewCellEditingStyle style,
                                      std::function<void()> onTap) {
    m_editingControl = style;
    if (!m_editingControlView)
        m_editingControlView = new EditingControl(style, onTap, this);
    else
        static_cast<EditingControl *>(m_editingControlView.data())->setStyle(style, onTap);
    m_editingControlView->setVisible(m_editing && style != TableViewCellEditingStyle::None);
    layoutSubviews();
}

// The button is made once per cell and its look is set then; each later call only sets the title
// and the handler. It is raised above the other children, and the accessory view is hidden while
// the button shows.
void TableViewCell::showDeleteConfirmation(const QString &title, std::function<void()> onDelete) {
    if (!m_deleteButton) {
        m_deleteButton = new Button(this);
        m_deleteButton->setObjectName("deleteConfirmationButton");
        m_deleteButton->setBackgroundImage(stretchableImage(deleteButtonBackground(), 10, 0));
        m_deleteButton->titleLabel()->setFont(Fonts::boldSystem(14));
    }
    m_deleteButton->removeTarget(nullptr);
    m_deleteButton->addTarget(nullptr, ControlEvent::TouchUpInside,
                              [onDelete](Control *, const TouchEvent &) { onDelete(); });
    m_deleteButton->setTitle(title);
    m_deleteButton->show();
    m_deleteButton->raise();
    if (m_accessoryView) m_accessoryView->hide();
    layoutSubviews();
    update();
}

Button *TableViewCell::deleteConfirmationButton() const { return m_deleteButton; }

// The confirmation counts as showing only if the button has been made and is not hidden.
bool TableViewCell::showingDeleteConfirmation() const {
    return m_deleteButton && !m_deleteButton->isHidden();
}

void TableViewCell::hideDeleteConfirmation() {
    if (m_deleteButton) m_deleteButton->hide();
    if (m_accessoryView) m_accessoryView->show();
    // The content gets back the room the button took.
    layoutSubviews();
    update();
}

// Clears selection, highlight, any fade and the delete button, with no animation; text, images,
// accessory and editing state are kept for the data source to set again.
void TableViewCell::prepareForReuse() {
    if (m_fadeAnimation) static_cast<Animator *>(m_fadeAnimation.data())->cancel();
    m_fade = 0;
    m_selected = false;
    m_highlighted = false;
    hideDeleteConfirmation();
    applyHighlight();
}

void TableViewCell::setSeparator(const QColor &color, bool visible) {
    // Returning early when nothing changed saves a relayout and a repaint on every reconfigure.
    if (m_separatorColor == color && m_separatorVisible == visible) return;
    m_separatorColor = color;
    m_separatorVisible = visible;
    layoutSubviews();
    update();
}

void TableViewCell::setGroupPosition(GroupPosition position) {
    if (m_group == position) return;
    m_group = position;
    // The property mirrors m_group so that GroupOutline, which only reads the cell, can find the
    // position.
    setProperty("lanqi_groupPosition", int(position));  // read by GroupOutline
    update();
}

// Example: a cell 320 wide with a 40-wide accessory view gets right = 320 - 60 = 260. With only an
// accessory type, and not editing, right = 287. In edit mode with a control, left = 38. Ungrouped
// rows with a separator leave their bottom pixel free. Both sizes are clamped at 0.
QRectF TableViewCell::contentRect() const {
    qreal left =
        m_editing && m_editingControl != TableViewCellEditingStyle::None ? kEditingIndent : 0;
    qreal right = width();
    const bool deleting = showingDeleteConfirmation();
    if (m_accessoryView && !deleting)
        right -= m_accessoryView->width() + 20;
    else if (m_accessoryType != AccessoryType::None && !m_editing && !deleting)
        right -= 33;
    const qreal bottom = height() - (m_separatorVisible && m_group == GroupPosition::None ? 1 : 0);
    return QRectF(left, 0, std::max<qreal>(0, right - left), std::max<qreal>(0, bottom));
}

void TableViewCell::layoutSubviews() {
    const QRectF content = contentRect();
    if (m_contentView) m_contentView->setGeometry(content.toRect());
    if (m_backgroundView) m_backgroundView->setGeometry(rect());
    if (m_selectedBackgroundView) m_selectedBackgroundView->setGeometry(rect());
    if (m_editingControlView) m_editingControlView->setGeometry(0, 0, kEditingIndent, height());
    if (m_accessoryView) {
        const QSize s = m_accessoryView->size();
        // The accessory sits 10 points from the right edge and is centred vertically; it keeps its
        // own size.
        m_accessoryView->move(width() - 10 - s.width(), (height() - s.height()) / 2);
    }
    if (m_deleteButton) {
        // The button is its title's width plus 24, 30 high, centred and 10 from the right; a title
        // 28 wide gives a button 52 wide at x = width - 62.
        const int w = int(TextMeasure::sizeWithFont(m_deleteButton->currentTitle(),
                                                    m_deleteButton->titleLabel()->font())
                              .width()) +
                      24;
        m_deleteButton->setGeometry(width() - w - 10, (height() - 30) / 2, w, 30);
    }
    // The image is clamped to a square as tall as the content; boundedTo clamps each side on its
    // own, so a 60 by 30 image in a 43-high row becomes 43 by 30 and the text starts at 63. A
    // missing or empty image is collapsed to nothing, and the text then starts at 10.
    const qreal h = content.height();
    qreal textLeft = 10;
    if (m_imageView) {
        const QSizeF image =
            m_imageView->image().isNull() ? QSizeF() : pointSize(m_imageView->image());
        if (!image.isEmpty()) {
            const QSizeF s = image.boundedTo(QSizeF(h, h));
            m_imageView->setGeometry(
                QRectF(10, (h - s.height()) / 2, s.width(), s.height()).toRect());
            textLeft = 10 + s.width() + 10;
        } else {
            m_imageView->setGeometry(0, 0, 0, 0);
        }
    }
    const qreal textWidth = std::max<qreal>(0, content.width() - textLeft - 10);
    switch (m_style) {
        case Style::Default:
            if (m_textLabel) m_textLabel->setGeometry(QRectF(textLeft, 0, textWidth, h).toRect());
            break;
        case Style::Value1: {
            // The detail gets its measured width, but never more than half the text area. With
            // textWidth 280 and a detail 90 wide, the detail starts at textLeft + 190 and the
            // title gets 185, which leaves a 5-point gap.
            const qreal detailWidth =
                m_detailTextLabel
                    ? std::min(textWidth / 2, TextMeasure::sizeWithFont(m_detailTextLabel->text(),
                                                                        m_detailTextLabel->font())
                                                  .width())
                    : 0;
            if (m_textLabel)
                m_textLabel->setGeometry(
                    QRectF(textLeft, 0, textWidth - detailWidth - 5, h).toRect());
            if (m_detailTextLabel)
                m_detailTextLabel->setGeometry(
                    QRectF(textLeft + textWidth - detailWidth, 0, detailWidth, h).toRect());
            break;
        }
        case Style::Value2:
            // Value2 uses a fixed 67-wide title column and starts the detail 73 points in, leaving
            // a 6-point gap.
            if (m_textLabel) m_textLabel->setGeometry(QRectF(textLeft, 0, 67, h).toRect());
            if (m_detailTextLabel)
                m_detailTextLabel->setGeometry(
                    QRectF(textLeft + 73, 0, std::max<qreal>(0, textWidth - 73), h).toRect());
            break;
        case Style::Subtitle: {
            // Subtitle stacks one line of each font and centres the pair vertically: y = (h - top
            // - bottom) / 2.
            const qreal top = m_textLabel ? TextMeasure::lineHeight(m_textLabel->font()) : 0;
            const qreal bottom =
                m_detailTextLabel ? TextMeasure::lineHeight(m_detailTextLabel->font()) : 0;
            const qreal y = (h - top - bottom) / 2;
            if (m_textLabel) m_textLabel->setGeometry(QRectF(textLeft, y, textWidth, top).toRect());
            if (m_detailTextLabel)
                m_detailTextLabel->setGeometry(
                    QRectF(textLeft, y + top, textWidth, bottom).toRect());
            break;
        }
    }
}

void TableViewCell::resizeEvent(QResizeEvent *) { layoutSubviews(); }

namespace GroupOutline {
namespace {
// The position is read back from the property that setGroupPosition writes.
TableViewCell::GroupPosition positionOf(const TableViewCell *cell) {
    return TableViewCell::GroupPosition(cell->property("lanqi_groupPosition").toInt());
}
}  // namespace

// An ungrouped cell fills its whole rect; a grouped cell's shape is inset by half a point so the
// 1-point border falls on whole pixels.
QPainterPath of(const TableViewCell *cell) {
    const auto position = positionOf(cell);
    if (position == TableViewCell::GroupPosition::None) {
        QPainterPath whole;
        whole.addRect(QRectF(cell->rect()));
        return whole;
    }
    return groupPath(QRectF(cell->rect()).adjusted(0.5, 0.5, -0.5, -0.5), position);
}

// Nothing is drawn for ungrouped cells. Clipping is turned off for the duration, and save and
// restore keep the caller's painter state.
void paintBorder(QPainter &painter, const TableViewCell *cell) {
    if (positionOf(cell) == TableViewCell::GroupPosition::None) return;
    const QColor separator = cell->property("lanqi_groupBorder").value<QColor>();
    painter.save();
    painter.setClipping(false);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(separator.isValid() ? separator : kGroupBorder, 1));
    painter.drawPath(groupBorderPath(QRectF(cell->rect()).adjusted(0.5, 0.5, -0.5, -0.5), positionOf(cell)));
    painter.restore();
}
}  // namespace GroupOutline

// The selection look also covers a running fade. It is drawn here only when there is no custom
// selected background, which shows itself instead. The fade's alpha applies only once the cell is
// neither selected nor highlighted.
void TableViewCell::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const bool on =
        (m_selected || m_highlighted || m_fade > 0) && m_selectionStyle != SelectionStyle::None;
    const bool selectedLook = on && !m_selectedBackgroundView;
    QColor selection = m_selectionStyle == SelectionStyle::Gray ? kGraySelection : kBlueSelection;
    if (!m_selected && !m_highlighted && m_fade > 0) selection.setAlphaF(float(m_fade));
    if (m_group != GroupPosition::None) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(GroupOutline::of(this), selectedLook ? selection : m_backgroundColor);
        GroupOutline::paintBorder(p, this);
    } else {
        // Grouped rows fill only their outline; ungrouped rows fill the rect, skipping the
        // background colour if a background view covers it.
        if (m_backgroundColor.alpha() > 0 && !m_backgroundView)
            p.fillRect(rect(), m_backgroundColor);
        if (selectedLook) p.fillRect(rect(), selection);
        if (m_separatorVisible) p.fillRect(QRect(0, height() - 1, width(), 1), m_separatorColor);
    }
    // The built-in marks are drawn only with no accessory view, outside edit mode and with no
    // delete button, the same cases where contentRect keeps 33 points for them.
    if (m_accessoryView || m_editing || showingDeleteConfirmation()) return;
    p.setRenderHint(QPainter::Antialiasing);
    const QColor mark = selectedLook ? QColor(255, 255, 255) : QColor(128, 128, 128);
    const qreal cy = height() / 2.0;
    // Each mark is drawn around x = width - 20.
    const qreal x = width() - 20;
    if (m_accessoryType == AccessoryType::DisclosureIndicator) {
        p.setPen(QPen(mark, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolyline(
            QPolygonF({QPointF(x - 4, cy - 6), QPointF(x + 2, cy), QPointF(x - 4, cy + 6)}));
    } else if (m_accessoryType == AccessoryType::Checkmark) {
        // The checkmark is pink, or white when the selection fill is behind it.
        p.setPen(QPen(selectedLook ? mark : QColor(228, 56, 125), 2.5, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPolyline(
            QPolygonF({QPointF(x - 8, cy), QPointF(x - 3, cy + 5), QPointF(x + 5, cy - 6)}));
    } else if (m_accessoryType == AccessoryType::DetailDisclosureButton) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(228, 56, 125));
        p.drawEllipse(QPointF(x - 2, cy), 11, 11);
        p.setPen(QPen(QColor(255, 255, 255), 2.5));
        p.drawPolyline(QPolygonF({QPointF(x - 5, cy - 5), QPointF(x, cy), QPointF(x - 5, cy + 5)}));
    }
}
