#pragma once

#include <QPointer>
#include <QString>

#include "ui/AlertView.h"

#include <QEventLoop>

// Stops the waiting loop of a ModalAlert question when a button is tapped.
class ModalAlertDelegate : public AlertViewDelegate {
public:
    explicit ModalAlertDelegate(QEventLoop *currentLoop);
    void alertViewClickedButtonAtIndex(AlertView *, int buttonIndex) override;
    unsigned index() const { return m_index; }
    bool answered() const { return m_answered; }

private:
    QPointer<QEventLoop> m_currentLoop;
    unsigned m_index = 0;
    bool m_answered = false;
};

// Questions that wait for their answer: the alert is shown and the event loop runs nested until
// a button is tapped, so timers, network answers and paints go on meanwhile.
class ModalAlert {
public:
    ModalAlert() = delete;

    // The tapped button: 0 the cancel button, then 1 and 2 for the others in order. Empty
    // other titles are left out.
    static unsigned queryWithTitle(const QString &title, const QString &message, const QString &cancelButton,
                                   const QString &otherButton = {}, const QString &otherButton1 = {});
    // "取消" / "确定": true for "确定".
    static bool confirm(const QString &title, const QString &message);
    // "否" / "是": true for "是".
    static bool ask(const QString &title, const QString &message);
    // One "确定" button; waits for it.
    static void showTip(const QString &title, const QString &message);
    static void showTip(const QString &title, const QString &message, const QString &cancelButton);
};
