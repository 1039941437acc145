#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/Clock.h"

// The measures of one toast look.
class iToastShowStyle {
public:
    iToastShowStyle(float labelWidth, float labelHeight, float textPadding, float buttonPadding,
                    float margin, float xOffset)
        : m_fToastLabelWidth(labelWidth), m_fToastLabelHeight(labelHeight),
          m_fToastTextPadding(textPadding), m_fToastButtonPaddding(buttonPadding),
          m_fToastMargin(margin), m_fToastXOffset(xOffset) {}

    // 1: narrow, one line; 0 and anything else: wide.
    static iToastShowStyle createiToastShowStyle(int style);

    float m_fToastLabelWidth;
    float m_fToastLabelHeight;
    float m_fToastTextPadding;
    float m_fToastButtonPaddding;
    float m_fToastMargin;
    float m_fToastXOffset;
};

class iToast;

class iToastDelegate {
public:
    virtual ~iToastDelegate() = default;
    // YES keeps the ground on screen when it is due for removal.
    virtual bool onRemovingToast(iToast *) { return false; }
};

// A short white text on a dark rounded ground over the window that fades by itself. The
// toast owns itself once shown: it goes away with its ground.
class iToast : public QObject {
    Q_OBJECT
public:
    explicit iToast(const QString &text = {});
    static iToast *makeToast(const QString &text);

    int toastPosition() const { return m_position; }
    void setToastPosition(int position) { m_position = position; }
    int toastDuration() const { return m_duration; }
    void setToastDuration(int ms) { m_duration = ms; }
    QString toastText() const { return m_text; }
    void setToastText(const QString &text) { m_text = text; }
    void setM_iToastDelegate(iToastDelegate *delegate) { m_delegate = delegate; }

    void show();
    void showByStyle(int style);
    void showByToastShowStyle(const iToastShowStyle &style);
    void hideToast();

    // The ground on screen (none before show and after removal).
    QWidget *view() const { return m_view; }
    // Seconds until the fade starts, from the duration.
    static int hideDelaySeconds(int durationMs);

private:
    void doHideToast();
    void onRemoveToast();

    int m_position = 1;
    int m_duration = 1000;
    QString m_text;
    QPointer<QWidget> m_view;
    iToastDelegate *m_delegate = nullptr;
    bool m_hiding = false;
};
