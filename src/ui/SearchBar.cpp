/*
 * Builds a search bar around a text field it owns, plus a cancel button made only when first asked
 * for. The bar is the field's delegate and passes each of the field's questions on to its own
 * delegate, answering yes when there is none. It reports text changes, the return key and cancel
 * presses to the delegate first and then through its signals. relayout places the field and the
 * button from the current size and from whether cancel shows, and paintEvent draws the background,
 * field backdrop, cancel key and magnifier under the child widgets.
 */
#include "ui/SearchBar.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/Fonts.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {
// Serves as both the button's width and, with a 5 point gap, the room the field leaves on the
// right.
constexpr int kCancelWidth = 60;
}

SearchBar::SearchBar(QWidget *parent) : QWidget(parent) {
    m_field = new TextField(this);
    m_field->setDelegate(this);
    m_field->setFont(Fonts::system(14));
    // The 26 point left margin keeps the text clear of the magnifier that paintEvent draws 13
    // points into the field.
    m_field->setTextMargins(26, 0, 6, 0);
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // m_lastText drops repeats of the same text, so a change is never reported twice. setText
        // also reaches this slot through the field, which is how it reports its change.
        if (text == m_lastText) return;
        m_lastText = text;
        // The delegate hears the change before the textDidChange signal fires.
        if (auto *d = m_delegate.get()) d->searchBarTextDidChange(this, text);
        emit textDidChange(text);
    });
    resize(320, 44);
}

QString SearchBar::text() const { return m_field->text(); }

void SearchBar::setText(const QString &text) { m_field->setText(text); }

void SearchBar::setPlaceholder(const QString &text) { m_field->setPlaceholderText(text); }
QString SearchBar::placeholder() const { return m_field->placeholderText(); }

// Creating the button calls relayout so it gets its place at once, and its visibility follows
// m_showsCancel. That way a restyled button stays hidden until the bar asks to show it.
Button *SearchBar::cancelButton() {
    if (!m_cancel) {
        m_cancel = new Button(this);
        m_cancel->setObjectName("searchBarCancel");
        m_cancel->setTitle(QStringLiteral("取消"));
        m_cancel->titleLabel()->setFont(Fonts::boldSystem(13));
        m_cancel->setTitleColor(QColor(255, 255, 255));
        m_cancel->setTitleColor(QColor(255, 220, 232), ControlState::Highlighted);
        m_cancel->addTarget(this, ControlEvent::TouchUpInside,
                            [this](Control *, const TouchEvent &) { pressCancel(); });
        m_cancel->setVisible(m_showsCancel);
        relayout();
    }
    return m_cancel;
}

// Calls cancelButton(), so the button is created even when the call only hides it.
void SearchBar::setShowsCancelButton(bool shows, bool) {
    m_showsCancel = shows;
    cancelButton()->setVisible(shows);
    relayout();
}

void SearchBar::setBarStyle(Style style) {
    // Any non-default style switches to a dark tint. Default leaves whatever tint is already set.
    if (style != Style::Default) m_tint = QColor(40, 40, 40);
    update();
}

void SearchBar::setTintColor(const QColor &color) {
    m_tint = color;
    update();
}

// The bar has no separate background colour; it is the tint that paintEvent draws as a gradient.
void SearchBar::setBackgroundColor(const QColor &color) { setTintColor(color); }

void SearchBar::setBackgroundImage(const QPixmap &image) {
    m_background = image;
    update();
}

void SearchBar::setSearchFieldBackgroundImage(const StretchableImage &image) {
    m_fieldBackground = image;
    update();
}

bool SearchBar::becomeFirstResponder() { return m_field->becomeFirstResponder(); }
bool SearchBar::resignFirstResponder() { return m_field->resignFirstResponder(); }
bool SearchBar::isFirstResponder() const { return m_field->isFirstResponder(); }

void SearchBar::typeText(const QString &text) { m_field->insertText(text); }
void SearchBar::pressSearch() { m_field->pressReturn(); }

// Only reports the press. Hiding the button or clearing the text is left to whoever listens.
void SearchBar::pressCancel() {
    if (auto *d = m_delegate.get()) d->searchBarCancelButtonClicked(this);
    emit cancelButtonClicked();
}

bool SearchBar::textFieldShouldBeginEditing(TextField *) {
    auto *d = m_delegate.get();
    // With no delegate, editing is allowed.
    return !d || d->searchBarShouldBeginEditing(this);
}

void SearchBar::textFieldDidBeginEditing(TextField *) {
    if (auto *d = m_delegate.get()) d->searchBarTextDidBeginEditing(this);
    emit textDidBeginEditing();
}

bool SearchBar::textFieldShouldEndEditing(TextField *) {
    auto *d = m_delegate.get();
    return !d || d->searchBarShouldEndEditing(this);
}

void SearchBar::textFieldDidEndEditing(TextField *) {
    if (auto *d = m_delegate.get()) d->searchBarTextDidEndEditing(this);
    emit textDidEndEditing();
}

bool SearchBar::textFieldShouldChangeCharactersInRange(TextField *, int location, int length,
                                                       const QString &replacement) {
    auto *d = m_delegate.get();
    return !d || d->searchBarShouldChangeTextInRange(this, location, length, replacement);
}

bool SearchBar::textFieldShouldReturn(TextField *) {
    if (auto *d = m_delegate.get()) d->searchBarSearchButtonClicked(this);
    emit searchButtonClicked();
    // Always lets the field handle return after reporting the search.
    return true;
}

void SearchBar::resizeEvent(QResizeEvent *) { relayout(); }

void SearchBar::relayout() {
    // The right reserve is 65 with cancel and 8 without. For example, a 320x44 bar with cancel
    // gives a field at (8,7) that is 247 wide, and a button at x 255 that is 60 wide. The std::max
    // keeps a very narrow bar from producing a negative field width.
    const int right = m_showsCancel ? kCancelWidth + 5 : 8;
    m_field->setGeometry(8, (height() - 30) / 2, std::max(0, width() - 8 - right), 30);
    // The button is placed even while hidden, so showing it later needs no relayout.
    if (m_cancel)
        m_cancel->setGeometry(width() - kCancelWidth - 5, (height() - 30) / 2, kCancelWidth, 30);
    update();
}

void SearchBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A background image is stretched over the whole bar and replaces both the gradient and the
    // bottom rule.
    if (!m_background.isNull()) {
        p.drawPixmap(rect(), m_background);
    } else {
        // A vertical gradient runs from a tint 12% lighter at the top to the tint itself at the
        // bottom, with a 1 point darker rule along the bottom edge.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, m_tint.lighter(112));
        gradient.setColorAt(1, m_tint);
        p.fillRect(rect(), gradient);
        p.fillRect(QRect(0, height() - 1, width(), 1), m_tint.darker(125));
    }
    // The backdrop is drawn from the field's current geometry, so it tracks relayout. The field
    // widget is painted above it.
    const QRectF field = QRectF(m_field->geometry());
    if (!m_fieldBackground.isNull()) {
        drawStretchable(p, field, m_fieldBackground);
    } else {
        p.setPen(QPen(QColor(0, 0, 0, 60), 1));
        p.setBrush(QColor(255, 255, 255));
        // The half-point inset lands the 1 point pen on whole pixels. A radius of 14 on a 30 point
        // high field gives nearly round ends.
        p.drawRoundedRect(field.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
    // The painted key is drawn only when the button has no background image of its own.
    if (m_showsCancel && m_cancel && m_cancel->currentBackgroundImage().isNull()) {
        // A deep key with a light rim: the screens' light grey title reads on it as a button.
        p.setPen(QPen(QColor(255, 255, 255, 190), 1));
        p.setBrush(QColor(160, 22, 78));
        p.drawRoundedRect(QRectF(m_cancel->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    // The magnifier.
    const QPointF lens = field.topLeft() + QPointF(13, field.height() / 2 - 1);
    p.setPen(QPen(QColor(140, 140, 140), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, 4.5, 4.5);
    p.drawLine(lens + QPointF(3.3, 3.3), lens + QPointF(7, 7));
}
