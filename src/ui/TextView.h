#pragma once

#include <QPlainTextEdit>

#include "ui/TextField.h"

class TextView;

// The questions and reports of a text view (all optional; the defaults allow).
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView *) { return true; }
    virtual void textViewDidBeginEditing(TextView *) {}
    virtual bool textViewShouldEndEditing(TextView *) { return true; }
    virtual void textViewDidEndEditing(TextView *) {}
    virtual bool textViewShouldChangeTextInRange(TextView *, int location, int length,
                                                 const QString &replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView *) {}
};

// A multi-line text view. Each change is put to the delegate first; after it the delegate is
// told and "UITextViewTextDidChangeNotification" is posted with the view as its object. Every
// road in (keys, input methods, the menu's Paste, Cut and Delete, dropped text) takes that way;
// undo is off, as an undo step could not be put to the delegate as one range.
class TextView : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr const char *kTextDidChangeNotification = "UITextViewTextDidChangeNotification";

    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    void setDelegate(TextViewDelegate *delegate) { m_delegate = delegate; }
    QString text() const { return toPlainText(); }
    void setText(const QString &text);
    void setEditable(bool on) { setReadOnly(!on); }
    bool isEditable() const { return !isReadOnly(); }
    void setTextColor(const QColor &color);
    void setPlaceholder(const QString &text);
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }

    bool becomeFirstResponder();
    Q_INVOKABLE bool resignFirstResponder();
    bool isFirstResponder() const { return m_session.isEditing(); }

    void insertText(const QString &text);
    void deleteBackward();

protected:
    void keyPressEvent(QKeyEvent *) override;
    void inputMethodEvent(QInputMethodEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;
    void paintEvent(QPaintEvent *) override;
    void insertFromMimeData(const QMimeData *source) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void dropEvent(QDropEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;

private:
    bool beginEditing();
    void endEditing();
    bool mayChange(int location, int length, const QString &replacement);
    void changed();
    void removeSelection();

    WeakDelegate<TextViewDelegate> m_delegate;
    KeyboardType m_keyboardType = KeyboardType::Default;
    ReturnKeyType m_returnKeyType = ReturnKeyType::Default;
    QString m_placeholder;
    EditingSession m_session;
};
