/*
 * Asks a question and blocks the caller until it is answered, by running a nested QEventLoop. The
 * stack delegate records the tapped index and quits that loop. queryWithTitle builds the alert,
 * and confirm, ask and showTip are fixed button sets over it.
 */
#include "shell/views/ModalAlert.h"

#include <QEventLoop>

ModalAlertDelegate::ModalAlertDelegate(QEventLoop *currentLoop) : m_currentLoop(currentLoop) {}

void ModalAlertDelegate::alertViewClickedButtonAtIndex(AlertView *, int buttonIndex) {
    // The index is stored before the loop quits, so queryWithTitle reads it as soon as exec
    // returns.
    m_index = unsigned(buttonIndex);
    m_answered = true;
    if (m_currentLoop) m_currentLoop->quit();
}

unsigned ModalAlert::queryWithTitle(const QString &title, const QString &message, const QString &cancelButton,
                                    const QString &otherButton, const QString &otherButton1) {
    QEventLoop loop;
    ModalAlertDelegate delegate(&loop);
    QStringList others;
    for (const QString &other : {otherButton, otherButton1})
        if (!other.isEmpty()) others << other;
    QPointer<AlertView> alert = new AlertView(title, message, &delegate, cancelButton, others);
    alert->show();
    // An alert that went away without a tap (its window closed) ends the wait as a cancel.
    QObject::connect(alert.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    // A tap that arrives during show has already quit the loop, and a quit before exec would not
    // end a later exec. So the wait only starts while there is still no answer.
    if (!delegate.answered()) loop.exec();
    // The delegate lives on this stack frame and dies on return, so an alert that outlives the
    // call must not keep pointing at it.
    if (alert) alert->setDelegate(nullptr);
    // When the alert is destroyed without a tap, nothing set the index, so it stays 0 and reads as
    // the cancel button.
    return delegate.index();
}

bool ModalAlert::confirm(const QString &title, const QString &message) {
    // Only the second button answers true; a cancel or a closed alert gives false.
    return queryWithTitle(title, message, QStringLiteral("取消"), QStringLiteral("确定")) == 1;
}

bool ModalAlert::ask(const QString &title, const QString &message) {
    return queryWithTitle(title, message, QStringLiteral("否"), QStringLiteral("是")) == 1;
}

void ModalAlert::showTip(const QString &title, const QString &message) {
    // The answer is dropped; the call only waits until the tip is dismissed.
    queryWithTitle(title, message, QStringLiteral("确定"));
}

void ModalAlert::showTip(const QString &title, const QString &message, const QString &cancelButton) {
    queryWithTitle(title, message, cancelButton);
}
