/*
 * Implements a one-line text field on top of QLineEdit in which keys, input-method commits,
 * pastes, cuts, deletes and clear-button presses are all turned into insertText, deleteBackward,
 * clearText or a guarded base-class call. Each edit passes through mayChange, which first begins
 * editing through the shared EditingSession and then asks the delegate about the affected range.
 * The file also keeps the app-wide first responder pointer that EditingSession reads and writes
 * through the FirstResponder functions. Painting draws an optional background image or border,
 * then either the base class's text or, while idle eliding applies, an elided copy.
 */
#include "ui/TextField.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace {
// A QPointer, so a destroyed input reads as null here; the destructors of the kit's inputs also
// clear it themselves.
QPointer<QWidget> currentResponder;

// True when every character is an ASCII digit, or also '.' when decimal is set; empty text passes.
// For example, "3.5" passes only with decimal, and "-3" never passes.
bool onlyDigits(const QString &text, bool decimal) {
    for (QChar c : text) {
        if (!(c >= '0' && c <= '9') && !(decimal && c == '.')) return false;
    }
    return true;
}
}  // namespace

namespace FirstResponder {
QWidget *current() { return currentResponder; }
// Asks by name, so any widget with an invokable resignFirstResponder can be asked.
void resignCurrent() {
    if (!currentResponder) return;
    QWidget *w = currentResponder;
    // A direct connection runs the call before the check below, so the check sees what the
    // resigning input did to the pointer.
    QMetaObject::invokeMethod(w, "resignFirstResponder", Qt::DirectConnection);
    // Cleared only if the call left it still pointing at w, so an input that became current during
    // the call is kept.
    if (currentResponder == w) currentResponder = nullptr;
}
void setCurrent(QWidget *w) { currentResponder = w; }
}  // namespace FirstResponder

// No frame and a transparent base colour, so the background image or border drawn in paintEvent
// shows behind the text.
TextField::TextField(QWidget *parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::PlaceholderText, QColor(178, 178, 178));
    setPalette(p);
}

// Cleared here because the QPointer only resets once the QObject base destructor runs.
TextField::~TextField() {
    if (currentResponder == this) currentResponder = nullptr;
}

void TextField::setSecureTextEntry(bool on) {
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

// Types with no branch here (Default, ASCIICapable, NumbersAndPunctuation, NamePhonePad) get no
// hint. Only NumberPad and DecimalPad are also enforced on input, in mayChange.
void TextField::setKeyboardType(KeyboardType type) {
    m_keyboardType = type;
    Qt::InputMethodHints hints = Qt::ImhNone;
    if (type == KeyboardType::NumberPad)
        hints = Qt::ImhDigitsOnly;
    else if (type == KeyboardType::DecimalPad)
        hints = Qt::ImhFormattedNumbersOnly;
    else if (type == KeyboardType::PhonePad)
        hints = Qt::ImhDialableCharactersOnly;
    else if (type == KeyboardType::EmailAddress)
        hints = Qt::ImhEmailCharactersOnly;
    else if (type == KeyboardType::URL)
        hints = Qt::ImhUrlCharactersOnly;
    setInputMethodHints(hints);
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
    // Every mode but Never turns on the same Qt clear button.
    setClearButtonEnabled(mode != TextFieldViewMode::Never);
    // The clear button is a part of the field: its presses reach the field itself, which clears
    // through the delegate and keeps the focus. A screen's tap that puts the keyboard away then
    // sees a tap on the field, as it does on the phone.
    if (QToolButton *button = clearButton()) button->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Takes the first direct QToolButton child of the line edit as Qt's clear button; null while the
// button is off.
QToolButton *TextField::clearButton() const {
    if (!isClearButtonEnabled()) return nullptr;
    return findChild<QToolButton *>(QString(), Qt::FindDirectChildrenOnly);
}

bool TextField::isOnClearButton(const QPointF &position) const {
    const QToolButton *button = clearButton();
    // Uses field coordinates; with empty text a press on the button's area counts as an ordinary
    // press.
    return button && !text().isEmpty() && button->geometry().contains(position.toPoint());
}

void TextField::setBorderStyle(TextBorderStyle style) {
    m_border = style;
    // Every bordered style gets the same 6 px on each side, so text stays clear of the border that
    // paintEvent draws.
    setTextMargins(style == TextBorderStyle::None ? QMargins() : QMargins(6, 0, 6, 0));
    update();
}

void TextField::setTextColor(const QColor &color) {
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    setPalette(p);
}

void TextField::setElidesWhileIdle(bool on) {
    m_elidesWhileIdle = on;
    update();
}

QRect TextField::idleTextRect() const {
    // Where a line edit without a frame puts its text: its contents, less the text margins and
    // the two-pixel inner margin each side.
    const QMargins margins = textMargins();
    // For example, with a bordered style (margins of 6) and a contents rect 200 wide, the text
    // gets 200 − 8 − 8 = 184 px.
    return contentsRect().adjusted(margins.left() + 2, margins.top(), -margins.right() - 2, -margins.bottom());
}

QString TextField::displayedText() const {
    // Masked echo modes always get the whole text, so paintEvent never draws a password elided.
    if (!m_elidesWhileIdle || m_session.isEditing() || echoMode() != QLineEdit::Normal)
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, idleTextRect().width());
}

void TextField::setBackgroundImage(const QPixmap &image) {
    m_background = image;
    update();
}

bool TextField::beginEditing() {
    const auto mayBegin = [this] {
        // A disabled field refuses without asking the delegate.
        return isEnabled() && (!m_delegate || m_delegate->textFieldShouldBeginEditing(this));
    };
    // On success the session has already made this field first responder before the delegate hears
    // did-begin, and that comes before editingDidBegin.
    return m_session.begin(this, mayBegin, [this] {
        if (m_delegate) m_delegate->textFieldDidBeginEditing(this);
        emit editingDidBegin();
    });
}

void TextField::endEditing() {
    m_session.end(this, [this] {
        if (m_delegate) m_delegate->textFieldDidEndEditing(this);
        emit editingDidEnd();
    });
}

bool TextField::becomeFirstResponder() {
    // Editing begins before focus is set, so the focusInEvent that follows finds the session
    // editing and does not ask the delegate again.
    if (!beginEditing()) return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

bool TextField::resignFirstResponder() {
    const auto mayEnd = [this] { return !m_delegate || m_delegate->textFieldShouldEndEditing(this); };
    // The session clears focus while it is marked as resigning, so focusOutEvent does not end
    // editing; the end is reported once, through endEditing.
    return m_session.resign(this, mayEnd, [this] { endEditing(); });
}

bool TextField::mayChange(int location, int length, const QString &replacement) {
    // Any edit on a field that is not editing tries to begin first, and a refusal drops the edit.
    if (!m_session.isEditing() && !beginEditing()) return false;
    // Deletions (empty replacement) skip the digit check, so a number pad can still erase text.
    if (!replacement.isEmpty() &&
        (m_keyboardType == KeyboardType::NumberPad || m_keyboardType == KeyboardType::DecimalPad) &&
        !onlyDigits(replacement, m_keyboardType == KeyboardType::DecimalPad))
        return false;
    auto *d = m_delegate.get();
    return !d || d->textFieldShouldChangeCharactersInRange(this, location, length, replacement);
}

void TextField::insertText(const QString &text) {
    // Positions are QString UTF-16 indices; a selection is the range replaced, otherwise an empty
    // range at the cursor.
    const int location = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().size()) : 0;
    if (!mayChange(location, length, text)) return;
    insert(text);
    emit editingChanged();
}

void TextField::deleteBackward() {
    // With no selection the range is the one unit before the cursor; at position 0 that is
    // location −1, and nothing is asked or deleted.
    int location = cursorPosition() - 1, length = 1;
    if (hasSelectedText()) {
        location = selectionStart();
        length = int(selectedText().size());
    }
    if (location < 0 || !mayChange(location, length, QString())) return;
    backspace();
    emit editingChanged();
}

void TextField::clearText() {
    // Skips mayChange, so clearing neither begins editing nor asks about a range; only
    // textFieldShouldClear can stop it.
    if (auto *d = m_delegate.get(); d && !d->textFieldShouldClear(this)) return;
    clear();
    emit editingChanged();
}

void TextField::pressReturn() {
    if (!m_session.isEditing() && !beginEditing()) return;
    // The delegate's answer does not stop the signal below.
    if (auto *d = m_delegate.get()) d->textFieldShouldReturn(this);
    emit returnPressed();
}

bool EditingSession::insertsText(const QKeyEvent *event, bool tabIsText) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar first = text.at(0);
    // Joiners and direction marks, which may come with Ctrl+Shift.
    if (first.category() == QChar::Other_Format) return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl and Ctrl+Shift combinations are shortcuts; a combination that includes Alt still counts
    // as text.
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    // A surrogate pair must arrive whole in one event to count.
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) ||
           (tabIsText && first == u'\t');
}

void TextField::keyPressEvent(QKeyEvent *event) {
    // Return, Backspace and Paste are checked before insertsText, so their event text never
    // reaches insertText.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressReturn();
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        deleteBackward();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        insertText(QApplication::clipboard()->text());
        return;
    }
    if (event->matches(QKeySequence::Cut) || event->key() == Qt::Key_Delete) {
        // Delete with no selection removes the one unit after the cursor, asking about range
        // (cursor, 1); at the end of the text it does nothing.
        if (!hasSelectedText() && event->key() == Qt::Key_Delete) {
            const int at = cursorPosition();
            if (at < text().size() && mayChange(at, 1, QString())) {
                del();
                emit editingChanged();
            }
            return;
        }
        // Cut with no selection does nothing; with one, the base class runs only after the
        // delegate allows removing it.
        if (hasSelectedText() &&
            mayChange(selectionStart(), int(selectedText().size()), QString())) {
            QLineEdit::keyPressEvent(event);
            emit editingChanged();
        }
        return;
    }
    if (EditingSession::insertsText(event, false)) {
        insertText(event->text());
        return;
    }
    QLineEdit::keyPressEvent(event);  // cursor moves, selection, copy
}

void TextField::inputMethodEvent(QInputMethodEvent *event) {
    // Only committed text is routed; preedit composition still goes to the base class.
    if (!event->commitString().isEmpty()) {
        insertText(event->commitString());
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TextField::mousePressEvent(QMouseEvent *event) {
    // A press on a field that cannot begin editing is swallowed.
    if (!m_session.isEditing() && !beginEditing()) return;
    // A press on the clear button is kept from the base class; the clear happens on release, and
    // only if the pointer is still over the button.
    m_clearPressed = event->button() == Qt::LeftButton && isOnClearButton(event->position());
    if (m_clearPressed) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent *event) {
    if (m_clearPressed) {
        m_clearPressed = false;
        event->accept();
        if (isOnClearButton(event->position())) clearText();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::mouseMoveEvent(QMouseEvent *event) {
    // Swallowed so the base class does not start a drag selection from the clear button.
    if (m_clearPressed) {
        event->accept();
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void TextField::focusInEvent(QFocusEvent *event) {
    // If editing may not begin, focusTaken clears focus and the base class never sees the focus
    // arriving.
    if (m_session.focusTaken(this, [this] { return beginEditing(); })) QLineEdit::focusInEvent(event);
}

void TextField::focusOutEvent(QFocusEvent *event) {
    QLineEdit::focusOutEvent(event);
    // Focus going to a non-input widget while this field is still first responder leaves editing
    // on.
    if (m_session.focusLossEnds(this, event)) endEditing();
}

void TextField::paintEvent(QPaintEvent *event) {
    if (!m_background.isNull() || m_border != TextBorderStyle::None) {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A background image takes precedence over any border style.
        if (!m_background.isNull()) {
            p.drawPixmap(rect(), m_background);
        } else if (m_border == TextBorderStyle::RoundedRect) {
            p.setPen(QPen(QColor(191, 191, 191), 1));
            p.setBrush(QColor(255, 255, 255));
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        } else if (m_border == TextBorderStyle::Line || m_border == TextBorderStyle::Bezel) {
            p.setPen(QPen(QColor(128, 128, 128), 1));
            p.setBrush(QColor(255, 255, 255));
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    const QString shown = displayedText();
    // Only an elided display replaces the base painting, so the elided text is drawn without a
    // cursor or selection.
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(idleTextRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}
