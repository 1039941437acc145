/*
 * Builds the cells used by the filter pages: a category row with a hidden check mark, a row of
 * function buttons made once and refilled on each use, and a parent-category header with a clear
 * button over its left half. Views are placed in code with fixed frames. Thin white and grey
 * strips come from plainView and ignore the mouse, so they never take taps from the buttons
 * beneath them. A function button tap runs through its lambda to functionBtnClicked and then to
 * the delegate's selectedBtnIndex, and only once the row has been given its index path.
 */
#include "shell/views/FilterCells.h"

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

const QColor kFilterCellsRowGrey = Color::rgb(236, 236, 236);
const QColor kSelectedGrey = Color::rgb(217, 217, 217);
const QColor kFilterCellsPageGrey = Color::rgb(245, 245, 245);
const QColor kFilterCellsPink = Color::rgb(237, 20, 91);
// Button positions map to tags from here: position 2 carries tag 102, and functionButton finds
// buttons by that sum.
constexpr int kFirstFunctionTag = 100;

// Mouse-transparent, so a separator lying over a button lets the tap through to it.
QWidget *plainView(QWidget *parent, const QRectF &frame, const QColor &color) {
    auto *view = new QWidget(parent);
    View::setFrame(view, frame);
    View::setBackgroundColor(view, color);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// Made without a parent; the cell's background setters receive it.
QWidget *filledView(const QColor &color) {
    auto *view = new QWidget;
    View::setBackgroundColor(view, color);
    return view;
}

}  // namespace

// ---- CategoryFilterItemCell

CategoryFilterItemCell::CategoryFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : FilterItemCell(style, reuseIdentifier, parent) {
    setBackgroundColor(kFilterCellsRowGrey);
    setBackgroundView(filledView(kFilterCellsRowGrey));
    // A selected row switches from the row grey to the darker grey.
    setSelectedBackgroundView(filledView(kSelectedGrey));
    QWidget *content = contentView();
    m_categoryNameLabel = new Label(content);
    View::setFrame(m_categoryNameLabel, QRectF(50, 7, 180, 30));
    m_categoryNameLabel->setBackgroundColor(Color::clear());
    m_categoryNameLabel->setFont(Fonts::system(16));
    m_categoryNameLabel->setTextColor(Color::black());
    // A one-point white strip across the top of the row.
    plainView(content, QRectF(0, 0, 320, 1), Color::whiteColor());
    // The check mark is made hidden; setCellBeSelected shows it.
    createSelectedImageView();
}

void CategoryFilterItemCell::createSelectedImageView() {
    m_selectedImageView = new ImageView(Bundle::imageNamed(QStringLiteral("Filter")), contentView());
    View::setFrame(m_selectedImageView, QRectF(285, 16, 12, 9));
    m_selectedImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectedImageView->setVisible(false);
}

void CategoryFilterItemCell::setCellBeSelected(bool selected) { m_selectedImageView->setVisible(selected); }

void CategoryFilterItemCell::setCategoryName(const QString &name) { m_categoryNameLabel->setText(name); }

// ---- FunctionFilterItemCell

FunctionFilterItemCell::FunctionFilterItemCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : FilterItemCell(style, reuseIdentifier, parent) {}

// A blank or all-whitespace key is replaced with "name" and stored, so later calls return "name"
// directly.
QString FunctionFilterItemCell::functionNameKey() {
    if (m_functionNameKey.trimmed().isEmpty()) m_functionNameKey = QStringLiteral("name");
    return m_functionNameKey;
}

void FunctionFilterItemCell::createFunctionItemBtnByCount(int count) {
    // The buttons are built only once: a count below 1 or an existing set does nothing, so a later
    // call with another count keeps the first layout.
    if (count < 1 || !m_buttons.isEmpty()) return;
    // The width comes from m_cellWidth when it is positive, else the content view, else the cell
    // itself; width 300 and count 3 give w = 100 and buttons at x 0, 100 and 200.
    qreal rowWidth = m_cellWidth > 0 ? m_cellWidth : contentView()->width();
    if (rowWidth <= 0) rowWidth = width();
    const qreal w = rowWidth / count;
    const qreal h = height();
    for (int i = 0; i < count; ++i) {
        auto *button = new Button(this);
        View::setFrame(button, QRectF(i * w, 0, w, h));
        button->titleLabel()->setFont(Fonts::system(14));
        View::setTag(button, kFirstFunctionTag + i);
        // Hidden until setFunctionBtnsData gives the button an entry.
        button->setVisible(false);
        button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F7F7F7")), ControlState::Normal);
        button->setBackgroundImage(Bundle::imageNamed(QStringLiteral("F0F0F0")), ControlState::Highlighted);
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this, i](Control *, const TouchEvent &) { functionBtnClicked(i); });
        m_buttons << button;
        plainView(this, QRectF(i * w, 0, w - 1, 1), Color::whiteColor());
        // A grey divider at the right edge of every button except the last; with w = 100 they sit
        // at x 99 and 199.
        if (i + 1 < count) plainView(this, QRectF((i + 1) * w - 1, 0, 1, h), kFilterCellsRowGrey);
    }
}

Button *FunctionFilterItemCell::functionButton(int position) const {
    // viewWithTag takes a non-const view, hence the const_cast; the result is null when there is
    // no child with that tag or the child is not a Button.
    return qobject_cast<Button *>(View::viewWithTag(const_cast<FunctionFilterItemCell *>(this), kFirstFunctionTag + position));
}

void FunctionFilterItemCell::setFunctionBtnsData(const QJsonArray &entries) {
    // The count is the number of entries even when fewer buttons exist.
    m_buttonsCount = int(entries.size());
    // Every button is hidden first, so entries past the last button, and entries that are not
    // objects, leave their buttons hidden.
    for (Button *button : std::as_const(m_buttons)) button->setVisible(false);
    for (int i = 0; i < entries.size(); ++i) {
        Button *button = functionButton(i);
        if (!button) continue;
        if (!entries.at(i).isObject()) continue;
        const QJsonObject entry = entries.at(i).toObject();
        button->setVisible(true);
        // A reused row never keeps an earlier entry's title: every shown button is titled here.
        QString title;
        QColor color = Color::black();
        // Hot entries read "name" if present, else "function_name"; they turn pink only when
        // isHotKey reads "1", which filterFieldText also gives for true or the number 1.
        if (entry.contains(QStringLiteral("isHotKey"))) {
            const QString nameKey = entry.contains(QStringLiteral("name")) ? QStringLiteral("name")
                                                                           : QStringLiteral("function_name");
            title = filterFieldText(entry, nameKey);
            if (filterFieldText(entry, QStringLiteral("isHotKey")) == QLatin1String("1")) color = kFilterCellsPink;
        } else {
            title = filterFieldText(entry, functionNameKey());
        }
        button->setTitle(title, ControlState::Normal);
        button->setTitleColor(color, ControlState::Normal);
        // Clears any earlier check image, so setSelectedFunctionIndex has to run after this to
        // show a selection.
        button->setImage(QPixmap(), ControlState::Normal);
    }
}

// An index with no button does nothing; other buttons keep whatever images they already have.
void FunctionFilterItemCell::setSelectedFunctionIndex(int index) {
    if (Button *button = functionButton(index))
        button->setImage(Bundle::imageNamed(QStringLiteral("Filter")), ControlState::Normal);
}

void FunctionFilterItemCell::functionBtnClicked(int position) {
    // A row without an index path drops the tap.
    if (!m_cellIndexPath) return;
    if (auto *delegate = m_delegate.get()) delegate->selectedBtnIndex(position, *m_cellIndexPath);
}

// ---- CategorySectionHeaderView

CategorySectionHeaderView::CategorySectionHeaderView(const QRectF &frame, const QString &text, const QFont &textFont,
                                                     bool imgIsLeft, qreal separateWidth, QWidget *parent)
    : TextAndRotateArrowButton(frame, text, textFont, imgIsLeft, separateWidth, parent) {
    setBackgroundColor(kFilterCellsPageGrey);
    setBackgroundImage(Bundle::imageNamed(QStringLiteral("F7F7F7")), ControlState::Normal);
    // The same image in both states, so the header looks the same while pressed.
    setBackgroundImage(Bundle::imageNamed(QStringLiteral("F7F7F7")), ControlState::Highlighted);
    createCategoryNameBtn();
}

void CategorySectionHeaderView::createCategoryNameBtn() {
    // Reads the frame that the base constructor has just set; a 320 by 56 header gets a 160 by 56
    // button.
    const QRectF bounds = View::frame(this);
    m_categoryNameBtn = new Button(this);
    View::setFrame(m_categoryNameBtn, QRectF(0, 0, bounds.width() / 2, bounds.height()));
    m_categoryNameBtn->setBackgroundColor(Color::clear());
    m_categoryNameBtn->show();
}
