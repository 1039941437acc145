#pragma once

#include <QWidget>

#include "ui/ImageExtensions.h"
#include "ui/TextField.h"

class Button;
class SearchBar;

// The search bar's questions and reports (all optional).
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar *) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar *) {}
    virtual bool searchBarShouldEndEditing(SearchBar *) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar *) {}
    virtual void searchBarTextDidChange(SearchBar *, const QString &text) {}
    virtual bool searchBarShouldChangeTextInRange(SearchBar *, int location, int length,
                                                  const QString &replacement) {
        return true;
    }
    virtual void searchBarSearchButtonClicked(SearchBar *) {}
    virtual void searchBarCancelButtonClicked(SearchBar *) {}
};

// A search bar: a rounded field with a magnifier, an optional cancel button on the right, a
// tint or background image behind. The keyboard's search key is the return key.
class SearchBar : public QWidget, public TextFieldDelegate {
    Q_OBJECT
public:
    enum class Style { Default = 0, BlackOpaque = 1, BlackTranslucent = 2 };

    explicit SearchBar(QWidget *parent = nullptr);

    void setDelegate(SearchBarDelegate *delegate) { m_delegate = delegate; }
    QString text() const;
    // Sets the text and reports the change, as the phone does.
    void setText(const QString &text);
    void setPlaceholder(const QString &text);
    QString placeholder() const;
    void setShowsCancelButton(bool shows, bool animated = false);
    bool showsCancelButton() const { return m_showsCancel; }
    // The cancel button (made on first use) for restyling: title, colours, shadow.
    Button *cancelButton();
    TextField *textField() const { return m_field; }
    void setBarStyle(Style style);
    void setTintColor(const QColor &color);
    void setBackgroundColor(const QColor &color);
    void setBackgroundImage(const QPixmap &image);
    void setSearchFieldBackgroundImage(const StretchableImage &image);

    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;

    // What the keyboard and a finger on the cancel button do.
    void typeText(const QString &text);
    void pressSearch();
    void pressCancel();

signals:
    void textDidBeginEditing();
    void textDidEndEditing();
    void textDidChange(const QString &text);
    void searchButtonClicked();
    void cancelButtonClicked();

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    bool textFieldShouldBeginEditing(TextField *) override;
    void textFieldDidBeginEditing(TextField *) override;
    bool textFieldShouldEndEditing(TextField *) override;
    void textFieldDidEndEditing(TextField *) override;
    bool textFieldShouldChangeCharactersInRange(TextField *, int, int, const QString &) override;
    bool textFieldShouldReturn(TextField *) override;
    void relayout();

    WeakDelegate<SearchBarDelegate> m_delegate;
    TextField *m_field;
    Button *m_cancel = nullptr;
    bool m_showsCancel = false;
    QColor m_tint{236, 236, 236};
    QPixmap m_background;
    StretchableImage m_fieldBackground;
    QString m_lastText;
};
