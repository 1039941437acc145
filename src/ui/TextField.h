#pragma once

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/ViewExtensions.h"

enum class KeyboardType {
    Default = 0,
    ASCIICapable = 1,
    NumbersAndPunctuation = 2,
    URL = 3,
    NumberPad = 4,
    PhonePad = 5,
    NamePhonePad = 6,
    EmailAddress = 7,
    DecimalPad = 8,
};
enum class ReturnKeyType { Default = 0, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };
enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };

// The one text input that has the keyboard, app-wide (the phone's first responder).
namespace FirstResponder {
QWidget *current();
// Asks the current one to give up the keyboard.
void resignCurrent();
// For the kit's inputs as they take and give up the keyboard.
void setCurrent(QWidget *input);
}  // namespace FirstResponder

// The keyboard steps the kit's text inputs share: taking it from whoever has it, giving it back,
// and ending on a real move of focus. Each input brings its delegate's say and its own reports.
class EditingSession {
public:
    bool isEditing() const { return m_editing; }

    // Whether a key puts its text in, as Qt's own text inputs take it (a tab only where it is
    // text): each such key goes through the delegate rather than the base class.
    static bool insertsText(const QKeyEvent *event, bool tabIsText);

    template <class MayBegin, class DidBegin>
    bool begin(QWidget *input, MayBegin mayBegin, DidBegin didBegin) {
        if (m_editing) return true;
        if (!mayBegin()) return false;
        if (FirstResponder::current() && FirstResponder::current() != input)
            FirstResponder::resignCurrent();
        m_editing = true;
        FirstResponder::setCurrent(input);
        didBegin();
        return true;
    }

    template <class DidEnd>
    void end(QWidget *input, DidEnd didEnd) {
        if (!m_editing) return;
        m_editing = false;
        if (FirstResponder::current() == input) FirstResponder::setCurrent(nullptr);
        didEnd();
    }

    // `end` is the input's own end step, run once the delegate lets the keyboard go.
    template <class MayEnd, class End>
    bool resign(QWidget *input, MayEnd mayEnd, End end) {
        if (!m_editing || !mayEnd()) return false;
        m_resigning = true;
        input->clearFocus();
        m_resigning = false;
        end();
        return true;
    }

    // Focus that arrives by a tap or a tab begins editing, or is given back when editing may
    // not begin. True when the input keeps it.
    template <class Begin>
    bool focusTaken(QWidget *input, Begin begin) {
        if (m_editing || begin()) return true;
        input->clearFocus();
        return false;
    }

    // Focus leaving with the window (another window, a popup) keeps the keyboard, as on the
    // phone; only a real move to another input ends editing.
    bool focusLossEnds(const QWidget *input, const QFocusEvent *event) const {
        return !m_resigning && m_editing && event->reason() != Qt::ActiveWindowFocusReason &&
               event->reason() != Qt::PopupFocusReason && FirstResponder::current() != input;
    }

private:
    bool m_editing = false;
    bool m_resigning = false;
};

class TextField;
class QToolButton;

// The questions a text field asks (all optional; the defaults allow).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField *) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual bool textFieldShouldEndEditing(TextField *) { return true; }
    virtual void textFieldDidEndEditing(TextField *) {}
    // range in UTF-16 units of the present text, as on the phone.
    virtual bool textFieldShouldChangeCharactersInRange(TextField *, int location, int length,
                                                        const QString &replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField *) { return true; }
    virtual bool textFieldShouldReturn(TextField *) { return true; }
};

// A one-line text field. Every edit (typing, deleting, pasting, clearing) is first put to the
// delegate as a change of a range; the number pad takes digits only. Tests type with
// insertText/deleteBackward/pressReturn, which go through the same questions.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    void setDelegate(TextFieldDelegate *delegate) { m_delegate = delegate; }
    TextFieldDelegate *delegate() const { return m_delegate.get(); }

    void setSecureTextEntry(bool on);
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setKeyboardType(KeyboardType type);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setClearButtonMode(TextFieldViewMode mode);
    void setBorderStyle(TextBorderStyle style);
    void setTextColor(const QColor &color);
    void setBackgroundImage(const QPixmap &image);
    // A field that is not being edited shows the start of a text too long for it, ending in
    // "…" (a plain line edit scrolls to the text's end). text() stays whole.
    void setElidesWhileIdle(bool on);
    bool elidesWhileIdle() const { return m_elidesWhileIdle; }
    // What the field shows when it is not being edited.
    QString displayedText() const;

    bool becomeFirstResponder();
    Q_INVOKABLE bool resignFirstResponder();
    bool isFirstResponder() const { return m_session.isEditing(); }
    bool isEditing() const { return m_session.isEditing(); }

    // What a keyboard does.
    void insertText(const QString &text);
    void deleteBackward();
    void pressReturn();
    void clearText();

signals:
    void editingDidBegin();
    void editingChanged();
    void editingDidEnd();
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void inputMethodEvent(QInputMethodEvent *) override;
    void paintEvent(QPaintEvent *) override;

private:
    bool mayChange(int location, int length, const QString &replacement);
    QRect idleTextRect() const;
    QToolButton *clearButton() const;
    bool isOnClearButton(const QPointF &position) const;
    bool beginEditing();
    void endEditing();

    WeakDelegate<TextFieldDelegate> m_delegate;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    TextBorderStyle m_border = TextBorderStyle::None;
    QPixmap m_background;
    EditingSession m_session;
    bool m_elidesWhileIdle = false;
    bool m_clearPressed = false;
};
