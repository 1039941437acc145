/*
 * Builds the three-row filter strip and keeps its highlight in step with the shopper's choice.
 * scrollViewWidth clears the strip and makes one LQCategoryRowView per list index 0 to 2. Each row
 * lays its entries out as buttons in a ScrollView, each button tagged with its entry index. A tap
 * goes from the row's buttonClicked to LQCategoryView::button with the entry and list index, and
 * on to the strip's own delegate. reloadButtonWithButtonTag then repaints, with highlighting being
 * the button's selected state plus its background picture.
 */
#include "home/LQCategoryView.h"

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/ImageExtensions.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"

// ---- LQCategoryRowView

LQCategoryRowView::LQCategoryRowView(const QRectF &frame,
                                     const QList<LQ_HomecCategoriesItemData> &categorys,
                                     int buttonTag, int arrayTag, QWidget *parent)
    : QWidget(parent), m_arrayTag(arrayTag), m_buttonTag(buttonTag) {
    View::setFrame(this, frame);
    m_scrollView = new ScrollView(this);
    View::setFrame(m_scrollView, QRectF(0, 0, 320, 30));
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);

    const QFont font = Fonts::system(14);
    qreal x = 10;
    for (int i = 0; i < categorys.size(); ++i) {
        const QString name = categorys.at(i).categoryName();
        // Each button is 5 wider than its title, and buttons sit 10 apart from x 10. For example,
        // titles 30 and 40 wide give buttons at x 10 (35 wide) and x 55 (45 wide), and a content
        // width of 110.
        const qreal w = TextMeasure::sizeWithFont(name, font).width() + 5;
        auto *button = new Button;
        button->addTarget(this, ControlEvent::TouchUpInside,
                          [this](Control *sender, const TouchEvent &) {
                              buttonClicked(static_cast<Button *>(sender));
                          });
        // Only entry buttonTag starts highlighted; a buttonTag outside the list leaves every entry
        // plain.
        setHighlighted(button, i == buttonTag);
        button->setTitle(name);
        button->titleLabel()->setFont(font);
        View::setTag(button, i);
        m_scrollView->addSubview(button, QRectF(x, 5, w, 21));
        button->show();
        m_buttons.append(button);
        x += w + 10;
    }
    m_scrollView->setContentSize(QSizeF(x, 30));
}

void LQCategoryRowView::setHighlighted(Button *button, bool highlighted) {
    const QPixmap picture =
        Bundle::imageNamed(highlighted ? QStringLiteral("category") : QStringLiteral("clear"));
    button->setBackgroundImage(stretchableImage(picture, 5, 0), ControlState::Normal);
    button->setSelected(highlighted);
}

bool LQCategoryRowView::isHighlighted(const Button *button) { return button->isSelected(); }

void LQCategoryRowView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The scroll view follows the row in width and height.
    View::setFrame(m_scrollView, QRectF(0, 0, width(), height()));
}

QList<Button *> LQCategoryRowView::buttons() const {
    QList<Button *> out;
    for (const QPointer<Button> &button : m_buttons)
        if (button) out.append(button);
    return out;
}

Button *LQCategoryRowView::buttonWithTag(int tag) const {
    for (Button *button : buttons())
        if (View::tag(button) == tag) return button;
    return nullptr;
}

void LQCategoryRowView::buttonClicked(Button *button) {
    // Without a live delegate the tap is dropped.
    if (auto *delegate = m_delegate.get()) delegate->button(this, View::tag(button), m_arrayTag);
}

// ---- LQCategoryView

LQCategoryView::LQCategoryView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}

void LQCategoryView::scrollViewWidth(const QList<QList<LQ_HomecCategoriesItemData>> &lists,
                                     int buttonTag, int) {
    View::setBackgroundColor(this, Color::rgb(66, 66, 66));
    LSAdditional::removeSubviews(this);
    QList<QPointer<LQCategoryRowView>> rows;
    for (int i = 0; i < 3; ++i) {
        // lists.value(i) gives an empty list for a missing index, so fewer than three lists still
        // yield three rows. Rows sit 35 apart from y 15, and the same buttonTag highlights that
        // entry in every row.
        auto *row = new LQCategoryRowView(QRectF(0, 15 + 35 * i, 320, 30), lists.value(i),
                                          buttonTag, i, this);
        View::setTag(row, i + 1);
        row->setDelegate(this);
        row->show();
        rows.append(row);
    }
    m_scrollView1 = rows.at(0);
    m_scrollView2 = rows.at(1);
    m_scrollView3 = rows.at(2);
}

LQCategoryRowView *LQCategoryView::rowView(int arrayTag) const {
    switch (arrayTag) {
        case 0:
            return m_scrollView1;
        case 1:
            return m_scrollView2;
        case 2:
            return m_scrollView3;
        default:
            return nullptr;
    }
}

void LQCategoryView::button(QWidget *, int buttonTag, int arrayTag) {
    // Passes the strip itself, not the row, as the view; the row is known from arrayTag.
    if (auto *delegate = m_delegate.get()) delegate->button(this, buttonTag, arrayTag);
}

void LQCategoryView::reloadButtonWithButtonTag(int buttonTag, int arrayTag, int lastButtonTag,
                                               int lastArrayTag) {
    for (int list = 0; list < 3; ++list) {
        LQCategoryRowView *row = rowView(list);
        if (!row) continue;
        // In the chosen row every button is repainted, so only entry buttonTag stays highlighted.
        // In the other rows only entry 0 is set highlighted, and their other buttons keep their
        // state.
        if (list == arrayTag) {
            for (Button *button : row->buttons())
                LQCategoryRowView::setHighlighted(button, View::tag(button) == buttonTag);
        } else if (Button *all = row->buttonWithTag(0)) {
            LQCategoryRowView::setHighlighted(all, true);
        }
    }
    // Runs after the loop, so it wins over it. The previous choice is cleared only when it was not
    // entry 0, so an "all" entry is never turned off here. If the previous choice is the same
    // entry as the new one, the new choice ends up cleared.
    if (lastButtonTag != 0)
        if (LQCategoryRowView *row = rowView(lastArrayTag))
            if (Button *last = row->buttonWithTag(lastButtonTag))
                LQCategoryRowView::setHighlighted(last, false);
}

// ---- LQBackgroundView

LQBackgroundView::LQBackgroundView(const QRectF &frame, QWidget *parent) : QWidget(parent) {
    View::setFrame(this, frame);
}
